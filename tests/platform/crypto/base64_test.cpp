#include "platform/crypto/base64.hpp"

#include <gtest/gtest.h>

#include <random>

#include "test_data.hpp"

namespace steelshift::crypto {
namespace {

using testing::bytesOf;

struct KnownPair {
    std::string_view plain;
    std::string_view encoded;
};

// RFC 4648, section 10: every padding length, both ways.
constexpr KnownPair kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    for (const auto& [plain, encoded] : kRfc4648) {
        SCOPED_TRACE(std::string(plain));
        EXPECT_EQ(encodeBase64(bytesOf(plain)), encoded);
        const auto decoded = decodeBase64(encoded);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), bytesOf(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    std::mt19937 random(20240611);
    for (std::size_t length = 0; length <= 300; ++length) {
        Bytes data(length);
        for (std::size_t i = 0; i < length; ++i) {
            // The first 256 bytes walk all values, so '+', '/' and both ends of the alphabet appear.
            data[i] = i < 256 ? static_cast<std::uint8_t>(i) : static_cast<std::uint8_t>(random());
        }
        const std::string encoded = encodeBase64(data);
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
        const auto decoded = decodeBase64(encoded);
        ASSERT_TRUE(decoded.ok()) << "length " << length << ": " << decoded.error();
        EXPECT_EQ(decoded.value(), data) << "length " << length;
    }
}

TEST(Base64, IgnoresWhitespaceAtTheEndOnly) {
    const struct {
        std::string_view text;
        std::string_view plain;
    } cases[] = {
        {"Zm9v\n", "foo"},       {"Zm9v\r\n", "foo"}, {"Zg==\n", "f"},
        {"Zm8= \t\r\n\n", "fo"}, {"\n", ""},          {"", ""},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeBase64(c.text);
        ASSERT_TRUE(decoded.ok()) << testing::toHex(bytesOf(c.text)) << ": " << decoded.error();
        EXPECT_EQ(decoded.value(), bytesOf(c.plain));
    }
}

TEST(Base64, RefusesMalformedTextWithAMessageThatNamesTheFault) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::string_view messagePart;
    } cases[] = {
        // Characters outside the alphabet, wherever they are.
        {"Zm9v!A==", "character '!' at offset 4"},
        {"Zm-9", "character '-' at offset 2"},  // URL-safe alphabet
        {"Zm_9", "character '_' at offset 2"},
        {"Zm9\0"sv, "byte 0x00 at offset 3"},
        {"Zm9v\xc3\xa9", "byte 0xc3 at offset 4"},
        // Whitespace before or inside the text (line-wrapped Base64 included).
        {" Zm9v", "byte 0x20 at offset 0 (whitespace is accepted only at the end)"},
        {"Zm9v\nZm9v", "byte 0x0a at offset 4"},
        {"Zm9v\r\nZm9v\n", "byte 0x0d at offset 4"},
        // Lengths that are not whole groups: a cut-off file.
        {"Z", "length 1 is not a multiple of 4"},
        {"Zm9", "length 3 is not a multiple of 4"},
        {"Zm9vY", "length 5 is not a multiple of 4"},
        {"Zg=", "length 3 is not a multiple of 4"},
        // Padding in the wrong place or too much of it.
        {"Zg=a", "padding '=' at offset 2 is followed by data at offset 3"},
        {"=Zm9", "padding '=' at offset 0 is followed by data at offset 1"},
        {"Zg==Zm9v", "padding '=' at offset 2 is followed by data at offset 4"},
        {"Z===", "3 padding characters"},
        {"====", "4 padding characters"},
        {"Zm9v====", "4 padding characters"},
        // Bits past the last byte must be zero ('h' and '9' end in set bits; 'g' and '8' do not).
        {"Zh==", "unused bits of the character at offset 1"},
        {"Zm9=", "unused bits of the character at offset 2"},
        {"Zm9vZm9=", "unused bits of the character at offset 6"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeBase64(c.text);
        ASSERT_FALSE(decoded.ok()) << testing::toHex(bytesOf(c.text)) << " decoded";
        EXPECT_NE(decoded.error().find(c.messagePart), std::string::npos)
            << testing::toHex(bytesOf(c.text)) << ": " << decoded.error();
    }
}

}  // namespace
}  // namespace steelshift::crypto
