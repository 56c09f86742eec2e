// Textures decoded from PNG and JPEG files (the cross-promotion icons come
// from the network, so bad files must give an error, never a crash) and
// sprite assets cut from them.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/texture.hpp"

namespace steelshift {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Receives an encoder's output through its context pointer. It appends instead of assigning,
// because the encoder may hand over one file in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// `rgba` is top row first, as image files store it.
Bytes encodePng(int width, int height, const Bytes& rgba) {
    Bytes out;
    // The last argument is the row stride in bytes. Rows are packed without padding, so a picture
    // 3 pixels wide has a stride of 12.
    stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

Bytes encodeJpeg(int width, int height, const Bytes& rgb) {
    Bytes out;
    // Three channels, so no alpha goes in; 95 is the encoder's quality setting, kept high to hold
    // the colour error down.
    stbi_write_jpg_to_func(appendBytes, &out, width, height, 3, rgb.data(), 95);
    return out;
}

TEST(Texture, DecodesAPngWithItsBottomRowFirst) {
    // 3 x 2: top row red, green, blue; bottom row half-transparent white, black, yellow.
    const Bytes top{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    const Bytes bottom{255, 255, 255, 128, 0, 0, 0, 255, 255, 255, 0, 255};
    Bytes rgba = top;
    rgba.insert(rgba.end(), bottom.begin(), bottom.end());
    std::string error;
    const auto texture = Texture::decode(encodePng(3, 2, rgba), "icon.png", &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->name(), "icon.png");
    ASSERT_EQ(texture->pixels().size(), 3u * 2u * 4u);
    // The second row of the file has to come back as y = 0. White stays at 1 beside an alpha of
    // 128/255, so colours must not be multiplied by alpha on the way.
    EXPECT_EQ(texture->pixel(0, 0), Vec4(1, 1, 1, 128.0f / 255.0f)) << "(0, 0) is the bottom-left pixel";
    EXPECT_EQ(texture->pixel(2, 0), Vec4(1, 1, 0, 1));
    EXPECT_EQ(texture->pixel(0, 1), Vec4(1, 0, 0, 1));
    EXPECT_EQ(texture->pixel(2, 1), Vec4(0, 0, 1, 1));
    // Valid x runs from 0 to 2, so 3 is the first column outside. Such a read gives all zeros,
    // alpha included.
    EXPECT_EQ(texture->pixel(3, 0), Vec4(0)) << "outside the picture";
}

TEST(Texture, DecodesAJpeg) {
    // Left half orange, right half sky blue; JPEG is lossy, so colours are compared loosely.
    const int w = 16;
    const int h = 8;
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bytes px = x < w / 2 ? Bytes{240, 140, 20} : Bytes{90, 170, 230};
            rgb.insert(rgb.end(), px.begin(), px.end());
        }
    std::string error;
    const auto texture = Texture::decode(encodeJpeg(w, h, rgb), "photo.jpg", &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), w);
    EXPECT_EQ(texture->height(), h);
    // Both samples sit well inside their halves, away from the colour edge between x = 7 and x =
    // 8, where lossy compression could blend the two.
    const Vec4 left = texture->pixel(2, 4);
    const Vec4 right = texture->pixel(13, 4);
    // A tolerance of 0.06 allows about 15 of 255 steps. Red and blue differ between the halves by
    // far more than that, so swapped halves or channels would still fail.
    EXPECT_NEAR(left.x, 240 / 255.0f, 0.06f);
    EXPECT_NEAR(left.z, 20 / 255.0f, 0.06f);
    EXPECT_NEAR(right.x, 90 / 255.0f, 0.06f);
    EXPECT_NEAR(right.z, 230 / 255.0f, 0.06f);
    // Alpha is compared exactly: JPEG carries none, so the decoder has to fill in full opacity.
    EXPECT_EQ(left.w, 1.0f);
}

TEST(Texture, BadFilesGiveAClearErrorAndLeaveTheTextureAsItWas) {
    // The parentheses matter: they make 16 bytes of value 200, which is 2 x 2 RGBA pixels, while
    // braces would make a list of two bytes.
    const Bytes png = encodePng(2, 2, Bytes(16, 200));
    // Guards the edits below: the header bytes must exist, and the unsigned size - 12 must not
    // wrap round.
    ASSERT_GT(png.size(), 40u);
    Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes scrambled = png;
    // Stops 12 bytes before the end, so the closing IEND chunk (length, type and checksum, 4 bytes
    // each) stays intact.
    for (std::size_t i = 40; i < scrambled.size() - 12; ++i) scrambled[i] ^= 0x5A;  // the compressed pixels
    Bytes huge = png;
    // The header's width and height (bytes 16..23, big-endian) claim 10000 x 10000: 400 MB of pixels.
    for (const std::size_t at : {16u, 20u}) {
        // Big-endian 00 00 27 10 is 39 * 256 + 16 = 10000.
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0x27;
        huge[at + 3] = 0x10;
    }
    struct BadCase {
        std::string what;
        Bytes bytes;
        // Text the error must contain. Truncated and scrambled files ask only for the image name,
        // which leaves the decoder's wording open.
        std::string mentions;
    };
    const std::vector<BadCase> cases = {
        {"empty", {}, "empty"},
        {"not an image",
         {'<', 'h', 't', 'm', 'l', '>', 'n', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd'},
         "not a readable"},
        {"truncated", truncated, "icon"},
        {"scrambled pixels", scrambled, "icon"},
        {"huge picture", huge, "10000x10000"},
    };
    for (const BadCase& c : cases) {
        // A fresh texture for every case, so one failure cannot affect the next.
        Texture texture(2, 1, "icon");
        texture.setPixel(0, 0, {1, 0, 0, 1});
        // Read after setPixel, so a later difference could only come from loadImage.
        const std::uint32_t version = texture.version();
        std::string error;
        EXPECT_FALSE(texture.loadImage(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("icon"), std::string::npos) << "the error names the image: " << error;
        EXPECT_EQ(texture.width(), 2) << c.what;
        EXPECT_EQ(texture.pixel(0, 0), Vec4(1, 0, 0, 1)) << c.what;
        EXPECT_EQ(texture.version(), version) << c.what;
        // Leaves out the error pointer, which is optional; failure must then show in the empty
        // result alone.
        EXPECT_FALSE(Texture::decode(c.bytes, "icon")) << c.what;
    }
}

TEST(Texture, LoadImageReplacesSizeAndPixelsAndCountsTheChange) {
    Texture texture(512, 512, "tempaddsprite");
    const std::uint32_t before = texture.version();
    ASSERT_TRUE(texture.loadImage(encodePng(1, 1, {10, 20, 30, 255})));
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.height(), 1);
    EXPECT_EQ(texture.name(), "tempaddsprite");
    EXPECT_GT(texture.version(), before);
    // This position was inside the old 512 x 512 picture but is outside the new 1 x 1 one, so the
    // bounds check has to follow the loaded size. The buffer stays at one pixel of 4 bytes.
    texture.setPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
    EXPECT_EQ(texture.pixels().size(), 4u);
    texture.setPixel(0, 0, {2, -1, 0.5f, 1});
    // 2 becomes 1 and -1 becomes 0; 0.5 * 255 = 127.5 is stored as 128, hence 128/255 when read
    // back.
    EXPECT_EQ(texture.pixel(0, 0), Vec4(1, 0, 128.0f / 255.0f, 1)) << "channels are clamped";
    // A texture made later never shares a version with one made before, wherever it is made.
    const Texture other(4, 4);
    EXPECT_NE(other.version(), texture.version());
    EXPECT_NE(other.version(), before);
}

TEST(SpriteAsset, CutsARectangleWithAPivotAndAWorldSize) {
    auto texture = std::make_shared<const Texture>(256, 128, "atlas");
    std::string error;
    // The rectangle is x, y, width, height in pixels. At 32 pixels per unit, 128 x 64 pixels
    // become 4 x 2 units.
    const auto sprite = SpriteAsset::create(texture, {64, 32, 128, 64}, {0.5f, 0.0f}, 32.0f, &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->size(), Vec2(4, 2));
    // Holds the minimum corner, then the maximum: 64/256 and 32/128 give 0.25, while (64 +
    // 128)/256 and (32 + 64)/128 give 0.75.
    EXPECT_EQ(sprite->uvRect(), Vec4(0.25f, 0.25f, 0.75f, 0.75f));
    // The minimum is the negated pivot times the size, (-0.5 * 4, 0 * 2); adding the size gives
    // the maximum (2, 2).
    EXPECT_EQ(sprite->localMin(), Vec2(-2, 0)) << "pivot at the bottom middle";
    EXPECT_EQ(sprite->localMax(), Vec2(2, 2));

    const auto whole = SpriteAsset::whole(texture);
    ASSERT_TRUE(whole);
    // Without a stated scale, 100 pixels make one unit: 256 becomes 2.56 and 128 becomes 1.28.
    EXPECT_EQ(whole->size(), Vec2(2.56f, 1.28f));
    EXPECT_EQ(whole->pivot(), Vec2(0.5f));
}

TEST(SpriteAsset, RefusesRectanglesItCannotDraw) {
    auto texture = std::make_shared<const Texture>(64, 64, "icon");
    struct BadCase {
        std::string what;
        std::shared_ptr<const Texture> texture;
        TextureRect rect;
        float pixelsPerUnit;
    };
    // Each row breaks one rule and keeps the rest valid. For the right edge, 60 + 8 = 68 exceeds
    // the width of 64.
    const std::vector<BadCase> cases = {
        {"no texture", nullptr, {0, 0, 8, 8}, 100},
        {"empty rectangle", texture, {0, 0, 0, 8}, 100},
        {"past the right edge", texture, {60, 0, 8, 8}, 100},
        {"below the bottom", texture, {0, -1, 8, 8}, 100},
        {"no pixels per unit", texture, {0, 0, 8, 8}, 0},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(SpriteAsset::create(c.texture, c.rect, {0.5f, 0.5f}, c.pixelsPerUnit, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(SpriteAsset::whole(std::make_shared<const Texture>(0, 0)))
        << "an empty texture has no sprite";
}

}  // namespace
}  // namespace steelshift
