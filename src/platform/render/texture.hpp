#pragma once
// Textures (RGBA pixels, decoded from PNG or JPEG files or made in code) and
// sprite assets (a rectangle of a texture with a pivot and a size in world
// units, as sprite renderers draw them; the user interface has its own Sprite).
//
// Pixel (0, 0) is the bottom-left corner of the picture, rows run upwards,
// as sprite rectangles and uvs count them.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace steelshift {

/// A picture of width x height RGBA8 pixels. A value type; renderers and sprites share it through
/// std::shared_ptr<const Texture>.
class Texture {
public:
    /// Largest width or height decode() accepts, so a hostile file cannot make us allocate gigabytes.
    static constexpr int kMaxSize = 8192;

    /// An empty (0 x 0) texture.
    Texture() = default;
    /// A width x height texture of transparent black (sizes below 0 count as 0).
    Texture(int width, int height, std::string name = {});

    /// Decodes a PNG or JPEG file held in memory. Returns nullopt and, when `error` is given, says why
    /// (not an image, truncated, too large ...); never crashes on bad input.
    static std::optional<Texture> decode(std::span<const std::uint8_t> bytes, std::string_view name = {},
                                         std::string* error = nullptr);
    static std::optional<Texture> decode(std::string_view bytes, std::string_view name = {},
                                         std::string* error = nullptr);
    /// Replaces size and pixels with a decoded PNG or JPEG (the name stays). On failure returns false,
    /// fills `error` and leaves the texture as it was.
    bool loadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    /// Size in pixels, and the name given to it (a file name, a cache key).
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The pixels, 4 bytes (R, G, B, A) each, bottom row first.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    /// The pixel at (x, y) as RGBA in 0..1; transparent black outside the picture.
    Vec4 pixel(int x, int y) const;
    /// Sets one pixel from RGBA in 0..1 (clamped); outside the picture it does nothing.
    void setPixel(int x, int y, const Vec4& colour);
    /// Changes with size or pixels, so the front end knows when to upload again; unique among all textures
    /// (a texture made where a freed one was never shares its version).
    std::uint32_t version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 0;
};

/// A rectangle in texture pixels: (x, y) is its bottom-left corner.
struct TextureRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// A rectangle of a texture drawn as a flat picture. Immutable; shared through std::shared_ptr<const
/// SpriteAsset>.
class SpriteAsset {
public:
    /// Pixels per world unit when a sprite is made without saying.
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    /// A sprite of `rect` of `texture`; `pivot` is the point (0..1 across the rectangle) the sprite sits
    /// on. Returns nullopt and says why in `error` when the texture is missing, the rectangle is empty or
    /// leaves the texture, or pixelsPerUnit is not positive.
    static std::optional<SpriteAsset> create(std::shared_ptr<const Texture> texture, const TextureRect& rect,
                                             const Vec2& pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = kDefaultPixelsPerUnit,
                                             std::string* error = nullptr);
    /// A sprite of the whole texture, pivot in the middle; nullopt when the texture is missing or empty.
    static std::optional<SpriteAsset> whole(std::shared_ptr<const Texture> texture,
                                            float pixelsPerUnit = kDefaultPixelsPerUnit,
                                            std::string* error = nullptr);

    /// The texture, the rectangle cut from it (pixels), the pivot (0..1) and pixels per world unit.
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const TextureRect& rect() const { return rect_; }
    const Vec2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Width and height in world units.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    /// The rectangle in uvs: (u0, v0, u1, v1).
    Vec4 uvRect() const;
    /// The sprite's corners in its object's local space (x-y plane): bottom-left and top-right.
    Vec2 localMin() const { return -pivot_ * size(); }
    Vec2 localMax() const { return (Vec2(1.0f) - pivot_) * size(); }

private:
    SpriteAsset() = default;

    std::shared_ptr<const Texture> texture_;
    TextureRect rect_;
    Vec2 pivot_{0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace steelshift
