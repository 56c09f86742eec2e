#pragma once
// What the user interface shows: images (with the fill that health bars and
// progress dials use), text labels, and 3D text placed in the world.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/math.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

/// Decoded pixels on the drawing side; defined by the image loader, only passed around here.
class Texture;

/// A picture an image shows: a name the front end can look up among the bundled pictures, its size in
/// pixels, and optionally the decoded texture it comes from (downloaded icons). Shared by the images that
/// show it.
struct Sprite {
    std::string name;
    Vec2 size{0.0f};                         ///< pixels
    std::shared_ptr<const Texture> texture;  ///< null: the front end finds the picture by name
};

/// How an image covers its rect.
enum class ImageType : std::uint8_t {
    Simple,  ///< the whole sprite stretched over the rect
    Filled,  ///< only the part given by fillAmount, grown by fillMethod from fillOrigin
};

/// Direction in which a filled image grows.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A sprite (or a plain colour) over its rect; a raycast target unless told otherwise.
class Image : public UiComponent {
public:
    Image() : UiComponent(UiKind::Image) {}
    explicit Image(Colour tint) : UiComponent(UiKind::Image), colour(tint) {}

    /// Fraction shown when filled, 0..1. Any phase.
    float fillAmount() const { return fillAmount_; }
    /// Sets the fill, kept within 0..1 (NaN gives 0), so damage and dials can add freely.
    void setFillAmount(float amount);

    std::shared_ptr<const Sprite> sprite;  ///< null: a plain rectangle in `colour`
    Colour colour = kWhite;                ///< tint of the sprite (the rectangle's colour without one)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
    /// 2 top, 3 left (Radial180 uses 0..3 as bottom, left, top, right edges).
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< radial fills
    bool raycastTarget = true;  ///< takes (and blocks) pointer hits

private:
    float fillAmount_ = 1.0f;
};

/// Where text sits inside its rect (or around its anchor point, for 3D text).
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A text label on a canvas.
class Text : public UiComponent {
public:
    Text() : UiComponent(UiKind::Text) {}
    explicit Text(std::string content, int size = 14)
        : UiComponent(UiKind::Text), text(std::move(content)), fontSize(size) {}

    std::string text;
    int fontSize = 14;  ///< canvas units
    Colour colour{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = true;  ///< takes (and blocks) pointer hits; a button's label passes its hits up
};

/// Text drawn in the world at its object's transform (a 3D text mesh), not on a canvas.
class Text3D : public Component {
public:
    Text3D() = default;
    explicit Text3D(std::string content) : text(std::move(content)) {}

    /// The component's own enabled flag.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    std::string text;
    float characterSize = 1.0f;  ///< world units per font unit
    int fontSize = 0;            ///< 0: the font's own size
    Colour colour = kWhite;
    TextAnchor anchor = TextAnchor::UpperLeft;  ///< point of the text at the object's position

private:
    bool enabled_ = true;
};

}  // namespace steelshift
