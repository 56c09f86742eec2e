/*
 * Decodes image bytes into RGBA pixels, reads and writes single pixels, and builds sprites from
 * checked rectangles of a texture. Loading and sprite creation report failure through their return
 * value, with a message in the error string when the caller passes one. Whatever changes pixels
 * also takes a new version, so cached uploads can be seen to be out of date.
 */
#include "platform/render/texture.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/core/text.hpp"

namespace steelshift {

namespace {

void fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5, then 128. Clamping
// first keeps the result within 0 to 255.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Versions are unique across all textures, not counted per texture: the front end keys its uploads by a
// texture's address and version, and a new texture may be made where a freed one was.
std::uint32_t nextVersion() {
    // Atomic, so textures made or changed on different threads still draw different numbers. The
    // first one handed out is 1.
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

}  // namespace

// Negative sides become 0 before the casts to size_t, which would otherwise turn them into huge
// sizes. The pixel buffer is sized from width_ and height_, so the class must declare those two
// before pixels_. New pixels are transparent black.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0),
      version_(nextVersion()) {}

std::optional<Texture> Texture::decode(std::span<const std::uint8_t> bytes, std::string_view name,
                                       std::string* error) {
    Texture texture(0, 0, std::string(name));
    if (!texture.loadImage(bytes, error)) return std::nullopt;
    return texture;
}

std::optional<Texture> Texture::decode(std::string_view bytes, std::string_view name, std::string* error) {
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name, error);
}

// The members are assigned only after decoding has succeeded, so a failed load leaves the earlier
// picture, size and version as they were.
bool Texture::loadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string label = name_.empty() ? std::string("image") : cat("image '", name_, "'");
    if (bytes.empty()) {
        fail(error, cat(label, " is empty (0 bytes); expected a PNG or JPEG file"));
        return false;
    }
    // stb takes the length as an int, so a larger size must be refused before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        fail(error, cat(label, " is too large to decode (", bytes.size(), " bytes)"));
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    // Read the header first so a file claiming an enormous picture is refused before anything is allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        fail(error, cat(label, " is not a readable PNG or JPEG (", stbi_failure_reason(), ")"));
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
        fail(error,
             cat(label, " is ", w, "x", h, " pixels; at most ", kMaxSize, "x", kMaxSize, " is accepted"));
        return false;
    }
    // The final 4 asks for RGBA output whatever the file holds, while channels receives the file's
    // own count. The row arithmetic below relies on four bytes per pixel.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!decoded) {
        fail(error, cat(label, " could not be decoded (", stbi_failure_reason(), ")"));
        return false;
    }
    // stb gives the top row first; our pixel rows start at the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4u;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
    // With h = 3, decoded row 0 lands in row 2, row 1 stays in place and row 2 lands in row 0.
    for (int row = 0; row < h; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - row) * rowBytes,
                    decoded + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    version_ = nextVersion();
    return true;
}

Vec4 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4(0.0f);
    // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return Vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const Vec4& colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    pixels_[at] = toByte(colour.x);
    pixels_[at + 1] = toByte(colour.y);
    pixels_[at + 2] = toByte(colour.z);
    pixels_[at + 3] = toByte(colour.w);
    // Each write inside the picture takes a new version, even when the colour is unchanged; a
    // write outside returns earlier and takes none.
    version_ = nextVersion();
}

std::optional<SpriteAsset> SpriteAsset::create(std::shared_ptr<const Texture> texture,
                                               const TextureRect& rect, const Vec2& pivot,
                                               float pixelsPerUnit, std::string* error) {
    if (!texture) {
        fail(error, "a sprite needs a texture");
        return std::nullopt;
    }
    // Written as a negated comparison so that a NaN side is refused too.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        fail(error, cat("sprite rectangle of texture '", texture->name(), "' is empty (", rect.width, "x",
                        rect.height, ")"));
        return std::nullopt;
    }
    // The far edges may touch the border: x 48 with width 16 fits a texture 64 wide, while x 49
    // does not.
    if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.width > static_cast<float>(texture->width()) ||
        rect.y + rect.height > static_cast<float>(texture->height())) {
        fail(error,
             cat("sprite rectangle (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height,
                 ") leaves texture '", texture->name(), "' of ", texture->width(), "x", texture->height()));
        return std::nullopt;
    }
    if (!(pixelsPerUnit > 0.0f)) {
        fail(error, cat("sprite pixels per unit must be positive (got ", pixelsPerUnit, ")"));
        return std::nullopt;
    }
    SpriteAsset sprite;
    sprite.texture_ = std::move(texture);
    sprite.rect_ = rect;
    sprite.pivot_ = pivot;
    sprite.pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

std::optional<SpriteAsset> SpriteAsset::whole(std::shared_ptr<const Texture> texture, float pixelsPerUnit,
                                              std::string* error) {
    // Checked here as well as in create(), because the texture's size is read before create() is
    // called.
    if (!texture) {
        fail(error, "a sprite needs a texture");
        return std::nullopt;
    }
    const TextureRect rect{0.0f, 0.0f, static_cast<float>(texture->width()),
                           static_cast<float>(texture->height())};
    // The rectangle is built before the texture is moved away. A texture without pixels gives an
    // empty rectangle, which create() refuses.
    return create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit, error);
}

// Gives the left, bottom, right and top edges as fractions of the texture. In a 64x64 texture, a
// 16x16 rectangle at (16, 32) gives (0.25, 0.5, 0.5, 0.75). create() accepts only a non-empty
// rectangle inside the texture, which keeps both divisors above zero.
Vec4 SpriteAsset::uvRect() const {
    const Vec2 size{static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    return {rect_.x / size.x, rect_.y / size.y, (rect_.x + rect_.width) / size.x,
            (rect_.y + rect_.height) / size.y};
}

}  // namespace steelshift
