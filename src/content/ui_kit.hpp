#pragma once
// The pieces the menu scenes are made of: a camera, a 1280x720 canvas, coloured panels, labels, buttons with
// a caption, lock overlays and the click sound.

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::content::ui {

inline constexpr Vec2 kReference{1280.0f, 720.0f};

// The palette of the menus.
inline constexpr Colour kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr Colour kPanel{0.14f, 0.16f, 0.21f, 0.95f};
inline constexpr Colour kAccent{0.95f, 0.55f, 0.12f, 1.0f};
inline constexpr Colour kSteel{0.30f, 0.35f, 0.45f, 1.0f};
inline constexpr Colour kLock{0.05f, 0.05f, 0.07f, 0.8f};
inline constexpr Colour kTextWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// "Main Camera" tagged "MainCamera" with a clear colour.
GameObject& camera(World& w, const Vec4& background);
/// A screen-space canvas of the reference size.
GameObject& canvas(World& w, std::string_view name = "Canvas");
/// A coloured rectangle under `parent`.
GameObject& panel(World& w, GameObject& parent, std::string_view name, const RectLayout& layout, Colour colour);
/// A text label under `parent` (not a ray-cast target).
GameObject& label(World& w, GameObject& parent, std::string_view name, const RectLayout& layout,
                  std::string text, int size, Colour colour = kTextWhite);
/// A button (Image + Button + caption) centred at `position` from the canvas centre.
GameObject& button(World& w, GameObject& parent, std::string_view name, Vec2 position, Vec2 size, Colour colour,
                   std::string caption, int textSize = 34);
/// A level or category button that starts locked: its first child is the lock overlay (the selection screens
/// switch child 0 off to unlock) and its Button is not clickable (not interactable, or disabled when
/// `byInteractable` is false), as the screen that unlocks it expects.
GameObject& lockedButton(World& w, GameObject& parent, std::string_view name, Vec2 position, Vec2 size,
                         Colour colour, std::string caption, bool byInteractable, int textSize = 30);
/// A filled radial dial image (starts empty).
GameObject& dial(World& w, GameObject& parent, std::string_view name, Vec2 position, float size, Colour colour);
/// The menus' button click, synthesised once.
AudioClipRef clickSound();

}  // namespace steelshift::content::ui
