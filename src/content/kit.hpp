#pragma once
// The content kit: the small builders every scene is written with. Each makes one object (or a small tree)
// under a parent and returns the component it made, so a scene never fetches again what it just built:
//
//     Canvas& c = kit::canvas(w);
//     Button& next = kit::button(c, "Btn_Next", {420, -280}, {200, 80}, "Next", kit::on(dialogs,
//     &GameDialogs::Btn_Next)); Healthbar& bar = kit::dial<Healthbar>(c, "Circlebar", {0, 0}, 140, 1.0f); //
//     goes round once in 1 s
//
// Click handlers reach their behaviour through a Ref (`kit::on`), never through a captured reference, so a
// handler whose target is gone is skipped. Prefabs (content/prefabs.hpp) are built from these pieces.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::content::kit {

/// The canvas size every screen is laid out in (pixels of a 1280 x 720 screen).
inline constexpr Vec2 kReference{1280.0f, 720.0f};

// The palette of the menus.
inline constexpr Colour kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr Colour kPanel{0.14f, 0.16f, 0.21f, 0.95f};
inline constexpr Colour kAccent{0.95f, 0.55f, 0.12f, 1.0f};
inline constexpr Colour kSteel{0.30f, 0.35f, 0.45f, 1.0f};
inline constexpr Colour kLock{0.05f, 0.05f, 0.07f, 0.8f};
inline constexpr Colour kTextWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour kCoinGold{1.0f, 0.85f, 0.2f, 1.0f};

/// Where a builder puts what it makes: under an object, or under the object of a component it was handed
/// (a Canvas, an Image, a Button ...). Holds a reference for the call only.
class Parent {
public:
    Parent(GameObject& object) : object_(&object) {}
    Parent(const Component& component) : object_(&component.gameObject()) {}
    GameObject& object() const { return *object_; }
    World& world() const { return object_->world(); }
    Transform& transform() const { return object_->transform(); }

private:
    GameObject* object_;
};

/// What a click does: handlers wired into a Button in order. Build one with `on(...)`; chain with `then`.
class OnClick {
public:
    OnClick() = default;
    /// Adds the handlers of `next` after these.
    OnClick& then(OnClick next) {
        for (auto& w : next.wires_) wires_.push_back(std::move(w));
        return *this;
    }
    /// Adds every handler to `button.onClick`.
    void wireInto(Button& button) const {
        for (const auto& w : wires_) w(button);
    }
    bool empty() const { return wires_.empty(); }

    template <class T, class Op, class... Bound>
    friend OnClick on(T& target, Op op, Bound... bound);

private:
    std::vector<std::function<void(Button&)>> wires_;
};

/// A click handler bound to `target` through a Ref: `op` is a member operation (called with `bound...`) or a
/// callable taking `T&`. Skipped once `target` is destroyed.
template <class T, class Op, class... Bound>
OnClick on(T& target, Op op, Bound... bound) {
    static_assert(std::is_base_of_v<Component, T>, "kit::on binds a component (a behaviour) of the scene");
    OnClick click;
    if constexpr (std::is_member_function_pointer_v<Op>) {
        click.wires_.push_back([ref = Ref<T>(target), op, bound...](Button& b) {
            if (T* t = ref.get()) b.onClick.add(*t, op, bound...);  // the handler itself holds a Ref too
        });
    } else {
        static_assert(sizeof...(Bound) == 0, "a callable handler takes the target only");
        static_assert(std::is_invocable_v<Op, T&>, "a callable handler is called with the target");
        click.wires_.push_back([ref = Ref<T>(target), op](Button& b) {
            b.onClick.add([ref, op] {
                if (T* t = ref.get()) op(*t);
            });
        });
    }
    return click;
}

/// How a button looks.
struct ButtonStyle {
    Colour colour = kSteel;
    int textSize = 34;
};
/// The look of the one button a screen leads with (Play, Select, a dialog's yes).
inline constexpr ButtonStyle kPrimary{kAccent, 34};

/// How a locked button refuses clicks until its screen unlocks it (the screen's own rule says which).
enum class Lock {
    byInteractable,  ///< the Button is not interactable
    byEnabled,       ///< the Button component is disabled
};

/// "Main Camera" tagged "MainCamera", looking at the stage, clearing to `background`.
Camera& camera(World& w, const Vec4& background);
/// "Main Camera" tagged "MainCamera" at `at`, looking at `target`, clearing to `background`.
Camera& camera(World& w, const Vec4& background, const Vec3& at, const Vec3& target);
/// "Directional Light": the one light of a scene, from the upper left.
Light& sun(World& w, float intensity = 1.0f);
/// A primitive mesh in one flat colour: the silhouettes levels are built from.
MeshRenderer& shape(World& w, std::string_view name, PrimitiveMesh mesh, const Vec3& at, const Vec3& scale,
                    const Vec4& colour, Transform* parent = nullptr);
/// A screen-space canvas of the reference size.
Canvas& canvas(World& w, std::string_view name = "Canvas");
/// An empty rect that fills its parent: a group of elements switched on and off together.
UiRect& group(Parent parent, std::string_view name);
/// A coloured rectangle. A panel that only decorates should say `takesHits = false`, so taps fall through.
Image& panel(Parent parent, std::string_view name, const RectLayout& layout, Colour colour,
             bool takesHits = true);
/// A centred text label (never a tap target).
Text& label(Parent parent, std::string_view name, const RectLayout& layout, std::string text, int size,
            Colour colour = kTextWhite);
/// A screen's heading at the top centre, between the banners' slots.
Text& title(Parent parent, std::string text, int size = 44, Colour colour = kAccent);
/// A button (image, Button, caption "<name>_Text") centred at `at` from its parent's centre.
Button& button(Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string caption,
               OnClick onClick = {}, ButtonStyle style = {});
/// A button that starts locked: its first child is the lock overlay (a screen switches child 0 off to unlock
/// it) and its Button refuses clicks as `lock` says.
Button& lockedButton(Parent parent, std::string_view name, Vec2 at, Vec2 size, std::string caption, Lock lock,
                     OnClick onClick = {}, ButtonStyle style = {kSteel, 30});
/// A screen's Back button at the bottom left (the top corners are the banners').
Button& backButton(Parent parent, OnClick onClick);
/// A radial filled image, empty or filled to `fill` (a spinner, a dial's face).
Image& dialImage(Parent parent, std::string_view name, Vec2 at, float size, Colour colour, float fill = 0.0f);

/// What `dial<Filler>` can drive: a behaviour with the progress dial's two fields.
template <class F>
concept DialFiller = std::derived_from<F, Behaviour> && requires(F f, Image& image) {
    f.circularSilder = Ref<Image>(image);
    f.time = 1.0f;
};

/// A radial dial whose `Filler` (Healthbar and its named copies) takes it round once in `seconds`.
template <DialFiller Filler>
Filler& dial(Parent parent, std::string_view name, Vec2 at, float size, float seconds,
             Colour colour = kAccent) {
    Image& face = dialImage(parent, name, at, size, colour);
    Filler& filler = face.gameObject().template addComponent<Filler>();
    filler.circularSilder = face;
    filler.time = seconds;
    return filler;
}

/// A horizontal bar filled from the left to `fill` (a loading bar, a health bar).
Image& fillBar(Parent parent, std::string_view name, const RectLayout& layout, Colour colour,
               float fill = 1.0f);

/// The menus' button click, synthesised once.
AudioClipRef clickSound();

/// A behaviour of a menu screen on `host`, with the audio source and the click its buttons play.
template <class Screen>
Screen& menuBehaviour(GameObject& host) {
    host.addComponent<AudioSource>();
    Screen& screen = host.addComponent<Screen>();
    screen.buttonSound = clickSound();
    return screen;
}

}  // namespace steelshift::content::kit
