/*
 * Builds scene objects piece by piece: cameras, a light, coloured shapes and the UI elements of
 * the screens. The UI builders create an object under a parent, give it a rect and a graphic, and
 * hand back the component a caller is likely to adjust next. Larger pieces stack on smaller ones:
 * a button is a panel with a Button, then a caption, then its click handlers. A locked button gets
 * an overlay between body and caption, which catches presses and answers them by shaking the
 * button's rect and buzzing. The two sounds are made on first use and shared afterwards.
 */
#include "content/kit.hpp"

#include <cmath>

namespace steelshift::content::kit {

namespace {

// Offsets count from the parent's middle, so {0, 0} is dead centre whatever the parent's size.
RectLayout centredAt(Vec2 at, Vec2 size) {
    return RectLayout::anchored({0.5f, 0.5f}, at, size);
}

// The buzz of a locked button, synthesised once.
AudioClipRef lockedSound() {
    static const AudioClipRef clip = [] {
        SoundRecipe r;
        r.wave = Waveform::Square;
        r.frequency = 220.0f;
        r.endFrequency = 160.0f;
        r.duration = 0.14f;
        r.volume = 0.45f;
        r.sustain = 0.6f;
        r.release = 0.03f;
        return AudioClip::synthesise("ButtonLocked", r);
    }();
    return clip;
}

// A press on a locked button shakes it and buzzes, so the player sees it is shut rather than broken. It
// sits on the lock overlay, which covers the button and takes its presses until the screen unlocks the
// button by switching the overlay off. Real time: a frozen dialog still shakes.
class LockedShake : public Behaviour {
public:
    static constexpr double kSeconds = 0.35;
    static constexpr float kAmplitude = 12.0f;  // canvas units

    // Moves the button sideways on a sine that fades to nothing over kSeconds. At t = 0.026 s the
    // sine is near its first peak and fade is about 0.93, so the button stands roughly 11 units
    // right of rest.
    void update() override {
        if (!shaking_) return;
        UiRect* rect = button_.get();
        if (!rect) return;
        const double t = time().realNow() - startedAt_;
        if (t >= kSeconds) {
            // Puts back the exact rest position, since the last frame's offset is rarely zero.
            rect->anchoredPosition.x = restX_;
            shaking_ = false;
            return;
        }
        const double fade = 1.0 - t / kSeconds;
        rect->anchoredPosition.x = restX_ + kAmplitude * static_cast<float>(fade * std::sin(t * 60.0));
    }
    // Unlocking switches the overlay off, perhaps in mid-shake. No further update would then bring
    // the button back, so it returns to rest here.
    void onDisable() override {
        if (UiRect* rect = button_.get(); rect && shaking_) rect->anchoredPosition.x = restX_;
        shaking_ = false;
    }
    // Handles a press on the overlay. A press during a shake restarts the timer, and so the full
    // amplitude, and buzzes again.
    void Refuse(const PointerEventData&) {
        UiRect* rect = button_.get();
        if (!rect) return;
        // The rest position is read only when the button stands still. Reading it in mid-shake
        // would take a displaced x as rest, and repeated presses would make the button creep away.
        if (!shaking_) restX_ = rect->anchoredPosition.x;
        shaking_ = true;
        startedAt_ = time().realNow();
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(lockedSound());
        trace().emit("ui", {{"op", "locked"}, {"object", rect->gameObject().name()}});
    }

    // The rect that shakes is the locked button's, not the overlay's; the overlay and padlock move
    // along as its children. lockOverlay sets it, and while it is unset nothing shakes.
    Ref<UiRect> button_;

private:
    bool shaking_ = false;
    double startedAt_ = 0.0;
    // Meaningful only while shaking_ is true.
    float restX_ = 0.0f;
};

// One bar of the padlock drawing.
void padlockPart(GameObject& padlock, const char* name, Vec2 at, Vec2 size, Colour colour) {
    // Positions count from the padlock's centre. Parts take no hits, so a press on the drawing
    // still reaches the shade beneath.
    GameObject& o = padlock.world().create(padlock.name() + name, &padlock.transform());
    o.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, at, size));
    o.addComponent<Image>(colour).raycastTarget = false;
}

// The overlay of a locked button, made as its first child: a light shade, so the caption stays readable,
// and a padlock drawn in the top right corner beside the caption, not over it.
void lockOverlay(GameObject& button) {
    World& w = button.world();
    GameObject& lock = w.create(button.name() + "_Lock", &button.transform());
    lock.addComponent<UiRect>(RectLayout::stretched());
    lock.addComponent<Image>(Colour{0.02f, 0.02f, 0.04f, 0.45f});
    lock.addComponent<AudioSource>();
    LockedShake& shake = lock.addComponent<LockedShake>();
    shake.button_ = *button.getComponent<UiRect>();
    lock.addComponent<EventTrigger>().add(EventTriggerType::PointerDown, shake, &LockedShake::Refuse);

    GameObject& padlock = w.create(button.name() + "_Padlock", &lock.transform());
    padlock.addComponent<UiRect>(RectLayout::anchored({1.0f, 1.0f}, {-22.0f, -26.0f}, {28.0f, 34.0f}));
    const Colour steel{0.86f, 0.86f, 0.9f, 1.0f};
    const Colour dark{0.15f, 0.15f, 0.18f, 1.0f};
    padlockPart(padlock, "_ShackleLeft", {-8.0f, 7.0f}, {4.0f, 14.0f}, steel);
    padlockPart(padlock, "_ShackleRight", {8.0f, 7.0f}, {4.0f, 14.0f}, steel);
    padlockPart(padlock, "_ShackleTop", {0.0f, 14.0f}, {20.0f, 4.0f}, steel);
    // Made after the shackle bars so that it covers their lower ends: the bars reach down to y = 0
    // and the body up to y = 3. The keyhole follows for the same reason.
    padlockPart(padlock, "_Body", {0.0f, -7.0f}, {26.0f, 20.0f}, Colour{0.95f, 0.72f, 0.18f, 1.0f});
    padlockPart(padlock, "_Keyhole", {0.0f, -6.0f}, {4.0f, 9.0f}, dark);
}

// The image and Button of a button, without its caption.
Button& buttonBody(Parent parent, std::string_view name, Vec2 at, Vec2 size, const ButtonStyle& style) {
    Image& face = panel(parent, name, centredAt(at, size), style.colour);
    return face.gameObject().addComponent<Button>();
}

// Shared by plain and locked buttons, so that a locked one can slip its overlay in before the
// text.
void caption(Button& button, std::string text, const ButtonStyle& style) {
    label(button, button.gameObject().name() + "_Text", RectLayout::stretched(), std::move(text),
          style.textSize);
}

}  // namespace

// The default view stands 8 units back and 2 up, tilted down about 11 degrees towards a point just
// above the origin.
Camera& camera(World& w, const Vec4& background) {
    return camera(w, background, {0.0f, 2.0f, -8.0f}, {0.0f, 0.5f, 0.0f});
}

Camera& camera(World& w, const Vec4& background, const Vec3& at, const Vec3& target) {
    // The position must be set before lookAt, because the direction to the target is worked out
    // from it.
    GameObject& cam = w.object("Main Camera").tag("MainCamera").at(at);
    cam.transform().lookAt(target);
    Camera& c = cam.addComponent<Camera>();
    c.setBackgroundColour(background);
    return c;
}

Light& sun(World& w, float intensity) {
    GameObject& o = w.object("Directional Light").rotated({50.0f, -30.0f, 0.0f});
    Light& light = o.addComponent<Light>(LightType::Directional);
    light.setIntensity(intensity);
    return light;
}

MeshRenderer& shape(World& w, std::string_view name, PrimitiveMesh mesh, const Vec3& at, const Vec3& scale,
                    const Vec4& colour, Transform* parent) {
    GameObject& o = w.object(name, parent).at(at).scaled(scale);
    MeshRenderer& r = o.addComponent<MeshRenderer>(mesh);
    r.material().colour = colour;
    return r;
}

Canvas& canvas(World& w, std::string_view name) {
    GameObject& o = w.create(name);
    Canvas& c = o.addComponent<Canvas>(kReference);
    // The whole 1280 x 720 layout fits any window; another shape gets the extra room at its sides.
    c.scaleMode = CanvasScaleMode::Expand;
    o.addComponent<UiRect>(RectLayout::stretched());
    return c;
}

UiRect& group(Parent parent, std::string_view name) {
    GameObject& o = parent.world().create(name, &parent.transform());
    return o.addComponent<UiRect>(RectLayout::stretched());
}

Image& panel(Parent parent, std::string_view name, const RectLayout& layout, Colour colour, bool takesHits) {
    GameObject& o = parent.world().create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    Image& image = o.addComponent<Image>(colour);
    image.raycastTarget = takesHits;
    return image;
}

Text& label(Parent parent, std::string_view name, const RectLayout& layout, std::string text, int size,
            Colour colour) {
    GameObject& o = parent.world().create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    Text& t = o.addComponent<Text>(std::move(text), size);
    t.colour = colour;
    t.alignment = TextAnchor::MiddleCenter;
    // Lets presses through to what lies beneath; on a locked button the caption sits above the
    // overlay and would otherwise block it.
    t.raycastTarget = false;
    return t;
}

Text& title(Parent parent, std::string text, int size, Colour colour) {
    // Between the banners' slots at the top corners (320 x 50 each), and right of the big banner's.
    return label(parent, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -70.0f}, {600.0f, 90.0f}),
                 std::move(text), size, colour);
}

Button& button(Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string text, OnClick onClick,
               ButtonStyle style) {
    Button& b = buttonBody(parent, name, at, size, style);
    caption(b, std::move(text), style);
    onClick.wireInto(b);
    return b;
}

Button& lockedButton(Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string text, Lock lock,
                     OnClick onClick, ButtonStyle style) {
    Button& b = buttonBody(parent, name, at, size, style);
    // Unlocking must undo the same switch that is set here, besides hiding the overlay.
    if (lock == Lock::byInteractable)
        b.setInteractable(false);
    else
        b.setEnabled(false);
    lockOverlay(b.gameObject());  // first child, before the caption
    caption(b, std::move(text), style);
    onClick.wireInto(b);
    return b;
}

// The offset suits a parent that fills the 1280 x 720 canvas: the button's left edge is then 20
// units from the side and its lower edge 25 from the bottom.
Button& backButton(Parent parent, OnClick onClick) {
    // Bottom left: the top corners are the banners' slots.
    return button(parent, "BtnBack", {-540.0f, -300.0f}, {160.0f, 70.0f}, "Back", std::move(onClick));
}

// The single size serves as width and height, keeping the dial round. It takes no hits.
Image& dialImage(Parent parent, std::string_view name, Vec2 at, float size, Colour colour, float fill) {
    Image& image = panel(parent, name, centredAt(at, {size, size}), colour, false);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.setFillAmount(fill);
    return image;
}

Image& fillBar(Parent parent, std::string_view name, const RectLayout& layout, Colour colour, float fill) {
    Image& image = panel(parent, name, layout, colour, false);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.setFillAmount(fill);
    return image;
}

// The pitch drops from 1200 to 700 within 0.06 s, far higher and shorter than the locked buzz, so
// the two are easy to tell apart.
AudioClipRef clickSound() {
    static const AudioClipRef clip = [] {
        SoundRecipe r;
        r.wave = Waveform::Square;
        r.frequency = 1200.0f;
        r.endFrequency = 700.0f;
        r.duration = 0.06f;
        r.volume = 0.5f;
        r.sustain = 0.3f;
        r.release = 0.02f;
        return AudioClip::synthesise("ButtonClick", r);
    }();
    return clip;
}

}  // namespace steelshift::content::kit
