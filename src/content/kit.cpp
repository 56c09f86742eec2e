#include "content/kit.hpp"

namespace steelshift::content::kit {

namespace {

RectLayout centredAt(Vec2 at, Vec2 size) {
    return RectLayout::anchored({0.5f, 0.5f}, at, size);
}

// The shade over a locked button and its padlock; made as the button's first child.
void lockOverlay(GameObject& button) {
    World& w = button.world();
    GameObject& lock = w.create(button.name() + "_Lock", &button.transform());
    lock.addComponent<UiRect>(RectLayout::stretched());
    lock.addComponent<Image>(kLock).raycastTarget = false;
    GameObject& padlock = w.create(button.name() + "_Padlock", &lock.transform());
    padlock.addComponent<UiRect>(centredAt({0.0f, 0.0f}, {36.0f, 44.0f}));
    padlock.addComponent<Image>(Colour{0.75f, 0.75f, 0.78f, 1.0f}).raycastTarget = false;
}

// The image and Button of a button, without its caption.
Button& buttonBody(Parent parent, std::string_view name, Vec2 at, Vec2 size, const ButtonStyle& style) {
    Image& face = panel(parent, name, centredAt(at, size), style.colour);
    return face.gameObject().addComponent<Button>();
}

void caption(Button& button, std::string text, const ButtonStyle& style) {
    label(button, button.gameObject().name() + "_Text", RectLayout::stretched(), std::move(text),
          style.textSize);
}

}  // namespace

Camera& camera(World& w, const Vec4& background) {
    GameObject& cam = w.object("Main Camera").tag("MainCamera").at({0.0f, 2.0f, -8.0f});
    cam.transform().lookAt({0.0f, 0.5f, 0.0f});
    Camera& c = cam.addComponent<Camera>();
    c.setBackgroundColour(background);
    return c;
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
    if (lock == Lock::byInteractable)
        b.setInteractable(false);
    else
        b.setEnabled(false);
    lockOverlay(b.gameObject());  // first child, before the caption
    caption(b, std::move(text), style);
    onClick.wireInto(b);
    return b;
}

Button& backButton(Parent parent, OnClick onClick) {
    // Bottom left: the top corners are the banners' slots.
    return button(parent, "BtnBack", {-540.0f, -300.0f}, {160.0f, 70.0f}, "Back", std::move(onClick));
}

Image& dialImage(Parent parent, std::string_view name, Vec2 at, float size, Colour colour, float fill) {
    Image& image = panel(parent, name, centredAt(at, {size, size}), colour, false);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.setFillAmount(fill);
    return image;
}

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
