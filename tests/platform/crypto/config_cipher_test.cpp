/*
 * Checks the config cipher against a stored sample and against itself. The sample is deciphered to
 * its known document and then rebuilt from its own salt and IV, which pins the format in both
 * directions; round trips with fresh salts and IVs cover other text shapes. The remaining tests
 * feed damaged texts, wrong pass phrases and wrong lengths, and expect an error that names the
 * cause without quoting the pass phrase. The enciphered form is Base64 over 32 bytes of salt, 32
 * bytes of IV and then whole 32-byte cipher blocks.
 */
#include "platform/crypto/config_cipher.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/crypto/base64.hpp"
#include "test_data.hpp"

namespace steelshift::crypto {
namespace {

using testing::bytesOf;

class ConfigCipher : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the sample is read again every time and no
    // test can see another's changes.
    const testing::CipherVector sample_ = testing::readCipherVector("config-cipher-vector.txt");

    // The sample's decoded bytes: salt, IV, ciphertext.
    Bytes decodedSample() const {
        // ASSERT macros need a function returning void, so a bad sample is reported by throwing,
        // which GoogleTest turns into a failure of the running test.
        auto bytes = decodeBase64(sample_.base64);
        if (!bytes) throw std::runtime_error(bytes.error());
        return std::move(bytes).value();
    }
};

TEST_F(ConfigCipher, DeciphersTheSampleFileToItsDocument) {
    // Checked first so that an incomplete sample file shows up as such and not as a cipher error.
    ASSERT_FALSE(sample_.passPhrase.empty());
    ASSERT_FALSE(sample_.base64.empty());
    const auto plain = decipherText(sample_.base64, sample_.passPhrase);
    ASSERT_TRUE(plain.ok()) << plain.error();
    // The sample file's own newline after the last line was enciphered too: the plaintext is the
    // text after the marker line byte for byte.
    EXPECT_EQ(plain.value(), sample_.textAfterMarker);
    EXPECT_TRUE(plain.value().starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
}

// Enciphering depends on nothing but text, pass phrase, salt and IV, so reusing the sample's salt
// and IV must give the identical Base64 text.
TEST_F(ConfigCipher, ReproducesTheSampleFromItsSaltAndIv) {
    const Bytes decoded = decodedSample();
    // Both spans point into decoded, which has to stay alive and unchanged until encipherText
    // returns.
    const auto salt = std::span(decoded).first(kConfigSaltSize);
    const auto iv = std::span(decoded).subspan(kConfigSaltSize, kConfigIvSize);
    const auto text = encipherText(sample_.textAfterMarker, sample_.passPhrase, salt, iv);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), sample_.base64);
}

// The Base64 decoder accepts whitespace at the end of the text, so callers need not trim what they
// read.
TEST_F(ConfigCipher, AcceptsTheTextAsReadFromAFileWithItsLineEnd) {
    for (const std::string_view ending : {"\n", "\r\n", "\n\n"}) {
        const auto plain = decipherText(sample_.base64 + std::string(ending), sample_.passPhrase);
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_EQ(plain.value(), sample_.textAfterMarker);
    }
}

TEST_F(ConfigCipher, RoundTripsTextsOfEveryShapeWithFreshSaltAndIv) {
    // Kept in a named string because the array below holds only views, which would dangle on a
    // temporary.
    const std::string longText(10000, 'x');
    // The lengths surround the 32-byte block: 31 bytes need one pad byte, and a full 32 need
    // another block so that padding is always present. The text with a NUL passes its length of 10
    // explicitly, since a view made from the bare literal would stop after "nul".
    const std::string_view texts[] = {
        "",
        "a",
        std::string_view("0123456789abcdef0123456789abcde"),   // 31: one pad byte
        std::string_view("0123456789abcdef0123456789abcdef"),  // 32: a whole block of padding
        "<IDs xmlURL=\"http://127.0.0.1/\" /> \xc3\xa9\xe2\x82\xac",
        std::string_view("nul\0inside", 10),
        longText,
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE("length " + std::to_string(text.size()));
        // The call without salt and IV picks its own, so equal inputs must give different texts
        // that both decipher to the same plaintext.
        const auto first = encipherText(text, sample_.passPhrase);
        const auto second = encipherText(text, sample_.passPhrase);
        ASSERT_TRUE(first.ok()) << first.error();
        ASSERT_TRUE(second.ok()) << second.error();
        EXPECT_NE(first.value(), second.value()) << "salt and IV must be fresh for every call";
        for (const auto* enciphered : {&first.value(), &second.value()}) {
            const auto plain = decipherText(*enciphered, sample_.passPhrase);
            ASSERT_TRUE(plain.ok()) << plain.error();
            EXPECT_EQ(plain.value(), text);
        }
    }
}

TEST_F(ConfigCipher, RefusesDamagedTextsAndWrongPassPhrases) {
    const Bytes decoded = decodedSample();
    // Applies one change to a copy of the decoded bytes and encodes the result again, so the
    // Base64 stays valid and the fault is met by the later checks on length or padding.
    auto reencoded = [&](auto change) {
        Bytes bytes = decoded;
        change(bytes);
        return encodeBase64(bytes);
    };
    const std::string base64 = sample_.base64;
    // Each case names the check that should stop it. Cutting 10 bytes breaks the 32-byte block
    // size; cutting 32 keeps it, but leaves a last block that does not end in padding. The byte at
    // size - 33 is the last one of the block before the final block. Keeping 64 bytes leaves salt
    // and IV without the one cipher block that makes the minimum 96. Dropping 5 characters from
    // whole groups of 4 leaves a remainder of 3.
    const struct {
        const char* name;
        std::string text;
        std::string passPhrase;
        std::string_view messagePart;
    } cases[] = {
        // Each wrong pass phrase here was checked to give bad padding; a wrong phrase passes the
        // padding check by chance about once in 256, so the list is fixed rather than generated.
        {"wrong pass phrase", base64, "K7d2Qm9xT4wB8pLy", "padding"},
        {"empty pass phrase", base64, "", "padding"},
        {"pass phrase with trailing newline", base64, sample_.passPhrase + "\n", "padding"},
        {"last byte flipped", reencoded([](Bytes& b) { b.back() ^= 0x01; }), sample_.passPhrase, "padding"},
        // In CBC this flips exactly the pad byte of the last block.
        {"pad byte flipped through the block before", reencoded([](Bytes& b) { b[b.size() - 33] ^= 0x01; }),
         sample_.passPhrase, "padding"},
        {"salt damaged, so the key changes", reencoded([](Bytes& b) { b[0] ^= 0x80; }), sample_.passPhrase,
         "padding"},
        {"last cipher block cut off", reencoded([](Bytes& b) { b.resize(b.size() - 32); }),
         sample_.passPhrase, "padding"},
        {"ten bytes cut off", reencoded([](Bytes& b) { b.resize(b.size() - 10); }), sample_.passPhrase,
         "non-zero multiple of 32"},
        {"only salt and IV", reencoded([](Bytes& b) { b.resize(64); }), sample_.passPhrase, "at least 96"},
        {"empty text", "", sample_.passPhrase, "holds 0 bytes"},
        {"Base64 cut in the middle", base64.substr(0, base64.size() - 5), sample_.passPhrase,
         "not a multiple of 4"},
        {"stray character", base64.substr(0, 10) + "!" + base64.substr(11), sample_.passPhrase,
         "character '!' at offset 10"},
        {"line-wrapped", base64.substr(0, 76) + "\n" + base64.substr(76), sample_.passPhrase, "offset 76"},
    };
    for (const auto& c : cases) {
        const auto plain = decipherText(c.text, c.passPhrase);
        ASSERT_FALSE(plain.ok()) << c.name << " deciphered";
        EXPECT_NE(plain.error().find(c.messagePart), std::string::npos) << c.name << ": " << plain.error();
        // Searching for an empty string matches at position 0, so the leak check would fail for
        // the empty pass phrase whatever the message says.
        if (!c.passPhrase.empty()) {
            EXPECT_EQ(plain.error().find(c.passPhrase), std::string::npos)
                << c.name << " leaks the pass phrase";
        }
    }
}

// This suite has its own name because GoogleTest does not allow TEST and TEST_F under one suite
// name, and it needs no sample.
TEST(ConfigCipherSaltAndIv, MustHaveTheirFormatLengths) {
    const Bytes good(32, 7);
    const struct {
        Bytes salt;
        // Either value may be one byte short, one byte long or empty while the other is right, so
        // each length has to be checked separately.
        Bytes iv;
    } cases[] = {{Bytes(31, 7), good}, {good, Bytes(33, 7)}, {{}, good}, {good, {}}};
    for (const auto& c : cases) {
        // Wrong lengths must come back as an error result; they are neither padded nor cut to fit.
        const auto text = encipherText("text", "secret-phrase-16", c.salt, c.iv);
        ASSERT_FALSE(text.ok()) << c.salt.size() << " / " << c.iv.size();
        EXPECT_NE(text.error().find("must be 32 and 32 bytes"), std::string::npos) << text.error();
        EXPECT_EQ(text.error().find("secret-phrase-16"), std::string::npos);
    }
}

}  // namespace
}  // namespace steelshift::crypto
