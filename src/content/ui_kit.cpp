/*
 * Builds the basic pieces of the menu scenes as game objects and returns each by reference, so the
 * caller can wire handlers or adjust components afterwards. The pieces are layered: a button, a
 * locked button and a dial all start as a panel, which supplies the UiRect and Image, and then
 * gain a control, a caption or fill settings. Everything but the camera and the canvas hangs under
 * a parent's transform, so the order of creation matters where a caller looks children up by
 * index.
 */
#include "content/ui_kit.hpp"

#include "platform/render/camera.hpp"

namespace steelshift::content::ui {

GameObject& camera(World& w, const Vec4& background) {
    GameObject& cam = w.object("Main Camera").tag("MainCamera").at({0.0f, 2.0f, -8.0f});
    cam.transform().lookAt({0.0f, 0.5f, 0.0f});
    cam.addComponent<Camera>().setBackgroundColour(background);
    return cam;
}

GameObject& canvas(World& w, std::string_view name) {
    GameObject& c = w.create(name);
    c.addComponent<Canvas>(kReference);
    c.addComponent<UiRect>(RectLayout::stretched());
    return c;
}

GameObject& panel(World& w, GameObject& parent, std::string_view name, const RectLayout& layout, Colour colour) {
    GameObject& o = w.create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    o.addComponent<Image>(colour);
    return o;
}

GameObject& label(World& w, GameObject& parent, std::string_view name, const RectLayout& layout,
                  std::string text, int size, Colour colour) {
    GameObject& o = w.create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    Text& t = o.addComponent<Text>(std::move(text), size);
    t.colour = colour;
    t.alignment = TextAnchor::MiddleCenter;
    // A caption stretched over a button would otherwise take the pointer hits meant for the
    // button's own Image.
    t.raycastTarget = false;
    return o;
}

GameObject& button(World& w, GameObject& parent, std::string_view name, Vec2 position, Vec2 size, Colour colour,
                   std::string caption, int textSize) {
    GameObject& b = panel(w, parent, name, RectLayout::anchored({0.5f, 0.5f}, position, size), colour);
    b.addComponent<Button>();
    label(w, b, std::string(name) + "_Text", RectLayout::stretched(), std::move(caption), textSize);
    return b;
}

namespace {
// Switching the returned object off hides the padlock too, because the padlock is its child.
// Neither image is a ray-cast target, so the overlay is purely visual; what blocks the click is
// the state lockedButton gives the Button.
GameObject& lockOverlay(World& w, GameObject& button) {
    GameObject& lock = w.create(std::string(button.name()) + "_Lock", &button.transform());
    lock.addComponent<UiRect>(RectLayout::stretched());
    Image& shade = lock.addComponent<Image>(kLock);
    shade.raycastTarget = false;
    GameObject& padlock = w.create(std::string(button.name()) + "_Padlock", &lock.transform());
    padlock.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 44.0f}));
    padlock.addComponent<Image>(Colour{0.75f, 0.75f, 0.78f, 1.0f}).raycastTarget = false;
    return lock;
}
}  // namespace

GameObject& lockedButton(World& w, GameObject& parent, std::string_view name, Vec2 position, Vec2 size,
                         Colour colour, std::string caption, bool byInteractable, int textSize) {
    GameObject& b = panel(w, parent, name, RectLayout::anchored({0.5f, 0.5f}, position, size), colour);
    Button& control = b.addComponent<Button>();
    if (byInteractable)
        control.setInteractable(false);
    else
        control.setEnabled(false);
    // Keep this before the label: created later, the overlay would no longer be child 0.
    lockOverlay(w, b);  // first child
    label(w, b, std::string(name) + "_Text", RectLayout::stretched(), std::move(caption), textSize);
    return b;
}

GameObject& dial(World& w, GameObject& parent, std::string_view name, Vec2 position, float size, Colour colour) {
    GameObject& d = panel(w, parent, name, RectLayout::anchored({0.5f, 0.5f}, position, {size, size}), colour);
    // The dereference needs no check because panel has just added the Image.
    Image& image = *d.getComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.setFillAmount(0.0f);
    image.raycastTarget = false;
    return d;
}

AudioClipRef clickSound() {
    // The static local runs the recipe on the first call; later calls share the same clip.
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

}  // namespace steelshift::content::ui
