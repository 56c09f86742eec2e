#pragma once
// The bundled font (assets/fonts/DejaVuSans.ttf), baked once into a one-channel atlas with stb_truetype,
// and the text layout the canvas and 3D text share. The atlas also holds a white patch, so plain
// rectangles and glyphs draw from one texture and a canvas stays one batch between pictures.
//
// Glyph metrics are in baked pixels, y up from the baseline; scale them by size / bakedSize(). Atlas rows
// are stored top row first as stb bakes them, and the uvs count the same way.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

namespace steelshift::app {

/// A baked font: atlas pixels, glyph boxes and line metrics. Immutable once loaded; shared by renderers.
class Font {
public:
    /// One glyph: its box around the pen position (baked pixels, y up) and its place in the atlas.
    struct Glyph {
        Vec2 min{0.0f};  ///< bottom-left corner relative to the pen on the baseline
        Vec2 max{0.0f};  ///< top-right corner
        Vec4 uv{0.0f};   ///< u0, v0 (at min), u1, v1 (at max)
        float advance = 0.0f;
    };

    /// Reads a TrueType file and bakes Latin-1 (32..126, 160..255) at `bakedPixels`.
    static Result<Font> load(const std::filesystem::path& file, float bakedPixels = 64.0f);
    /// Same from the file's bytes.
    static Result<Font> bake(const std::vector<std::uint8_t>& ttf, float bakedPixels = 64.0f);

    /// The glyph of a code point; '?' for one outside the baked ranges.
    const Glyph& glyph(char32_t codePoint) const;
    /// Pixel height the glyphs were baked at.
    float bakedSize() const { return bakedSize_; }
    /// Distance from the baseline up to the tallest glyph, and down (negative), in baked pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    /// Baseline to baseline, in baked pixels.
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    /// Width of one line of UTF-8 text at `pixels` size.
    float lineWidth(std::string_view utf8, float pixels) const;

    /// Atlas size and pixels (one byte each: coverage), top row first.
    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    /// A uv inside the atlas's white patch, for plain rectangles.
    Vec2 whiteUv() const { return whiteUv_; }

private:
    Font() = default;

    std::vector<Glyph> glyphs_;  // index: code point - 32 for 32..126, then 160..255 after them
    std::vector<std::uint8_t> atlas_;
    int width_ = 0;
    int height_ = 0;
    float bakedSize_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    Vec2 whiteUv_{0.0f};
};

/// Decodes the next UTF-8 code point from `text` at `i` and moves `i` past it; bad bytes give U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace steelshift::app
