/*
 * Turns a TrueType font into a one-channel atlas with glyph boxes and line metrics, and measures
 * UTF-8 text against it. Loading reads the whole file and hands its bytes to baking, which packs
 * two character ranges, paints the white patch below them, then converts the packer's boxes to
 * y-up glyphs. Lookup and measuring rely on the glyph table keeping the order in which the ranges
 * were packed.
 */
#include "app/font.hpp"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/text.hpp"

namespace steelshift::app {

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kWhiteRows = 4;  // the white patch under the glyphs
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;
constexpr int kLatinFirst = 160;
constexpr int kLatinCount = 96;

// Gives the table slot of a code point: the first range fills slots 0 to 94, the second 95 to 190.
// For example, 233 lands in 95 + (233 - 160) = 168, and anything outside both ranges shares the
// slot of '?', 31.
std::size_t glyphIndex(char32_t c) {
    if (c >= kAsciiFirst && c < kAsciiFirst + kAsciiCount) return c - kAsciiFirst;
    if (c >= kLatinFirst && c < kLatinFirst + kLatinCount) return kAsciiCount + (c - kLatinFirst);
    return '?' - kAsciiFirst;
}

}  // namespace

// Needs i < text.size(), since the lead byte is read unchecked. Every path moves i forward by at
// least one, so a loop over bad input still ends.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps only the lead byte's payload: five, four or three bits. For 0xC3 0xA9 that is 3, and
    // (3 << 6) | 0x29 gives 233.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is decoded afresh and a valid
            // character there is not lost.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

Result<Font> Font::load(const std::filesystem::path& file, float bakedPixels) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{cat("cannot read the font '", file.string(), "': is the asset folder complete?")};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bake(bytes, bakedPixels);
}

Result<Font> Font::bake(const std::vector<std::uint8_t>& ttf, float bakedPixels) {
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0)
        return Failure{"the font file is not a TrueType font"};

    Font font;
    font.width_ = kAtlasSize;
    font.height_ = kAtlasSize + kWhiteRows;
    font.bakedSize_ = bakedPixels;
    font.atlas_.assign(static_cast<std::size_t>(font.width_) * static_cast<std::size_t>(font.height_), 0);

    std::vector<stbtt_packedchar> packed(kAsciiCount + kLatinCount);
    stbtt_pack_context pack;
    // Glyphs go in the top kAtlasSize rows; the rows below stay for the white patch.
    if (!stbtt_PackBegin(&pack, font.atlas_.data(), kAtlasSize, kAtlasSize, kAtlasSize, 1, nullptr))
        return Failure{"cannot start baking the font"};
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = bakedPixels;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = bakedPixels;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    // The second range must start right after the first, because glyphIndex counts on that layout.
    ranges[1].chardata_for_range = packed.data() + kAsciiCount;
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!ok)
        return Failure{cat("the font does not fit a ", kAtlasSize, " pixel atlas at ", bakedPixels, " px")};

    for (int row = kAtlasSize; row < font.height_; ++row)
        for (int x = 0; x < kWhiteRows; ++x)
            font.atlas_[static_cast<std::size_t>(row * font.width_ + x)] = 255;
    const float w = static_cast<float>(font.width_);
    const float h = static_cast<float>(font.height_);
    // Aims at the middle of the 4 by 4 patch, (2, 1026) in pixels, so linear filtering blends only
    // white texels.
    font.whiteUv_ = {2.0f / w, (static_cast<float>(kAtlasSize) + kWhiteRows * 0.5f) / h};

    font.glyphs_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = font.glyphs_[i];
        // stb measures y downwards from the baseline; ours goes up.
        g.min = {p.xoff, -p.yoff2};
        g.max = {p.xoff2, -p.yoff};
        // Atlas rows count downwards, so the glyph's bottom edge takes the larger row, y1.
        g.uv = {p.x0 / w, p.y1 / h, p.x1 / w, p.y0 / h};
        g.advance = p.xadvance;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixels);
    font.ascent_ = static_cast<float>(ascent) * scale;
    font.descent_ = static_cast<float>(descent) * scale;
    font.lineGap_ = static_cast<float>(gap) * scale;
    return font;
}

const Font::Glyph& Font::glyph(char32_t codePoint) const {
    return glyphs_[glyphIndex(codePoint)];
}

// Sums advances up to the first newline, without kerning, then scales from baked pixels to the
// requested size.
float Font::lineWidth(std::string_view utf8, float pixels) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        if (c == '\n') break;
        width += glyph(c).advance;
    }
    return width * pixels / bakedSize_;
}

}  // namespace steelshift::app
