/*
 * Checks the Rijndael cipher with 32-byte blocks, its 16-byte AES sibling, and the CBC mode with
 * PKCS#7 padding built on the wide block. Single blocks are compared with a reference file, with
 * their own inverse, and with OpenSSL where the block size is that of AES. The CBC tests then use
 * the block cipher as a tool: they recompute the chaining by hand and craft ciphertexts that
 * decipher to a chosen padding. Random data comes from generators with fixed seeds, so a failure
 * repeats on the next run.
 */
#include "platform/crypto/rijndael.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <random>
#include <stdexcept>

#include "test_data.hpp"

namespace steelshift::crypto {
namespace {

using testing::toHex;

constexpr std::size_t kBlock = Rijndael256::kBlockSize;
using Block = std::array<std::uint8_t, kBlock>;

// The generator is taken by reference, so successive calls continue one sequence and give fresh
// data. Each byte is the low 8 bits of one draw.
Bytes randomBytes(std::mt19937& random, std::size_t size) {
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// Throws on a refused key because the fatal ASSERT macros work only in functions returning void.
// The test then fails with the cipher's own message.
Rijndael256 makeCipher(std::span<const std::uint8_t> key) {
    auto cipher = Rijndael256::create(key);
    if (!cipher) throw std::runtime_error(cipher.error());
    return std::move(cipher).value();
}

TEST(Rijndael256, MatchesTheReferenceBlocksBothWays) {
    const auto vectors = testing::readBlockVectors("rijndael256-blocks.txt");
    // An empty list would skip the loop below and let the test pass without checking a single
    // block.
    ASSERT_GE(vectors.size(), 2u) << "reference file parsed to too few records";
    for (const auto& v : vectors) {
        SCOPED_TRACE("key " + toHex(v.key));
        // The fixed-size spans below are built from vectors, and a length other than kBlock would
        // be undefined behaviour, so both sizes are asserted first.
        ASSERT_EQ(v.plain.size(), kBlock);
        ASSERT_EQ(v.cipher.size(), kBlock);
        const Rijndael256 cipher = makeCipher(v.key);
        EXPECT_EQ(cipher.rounds(), 14);
        Block out{};
        cipher.encryptBlock(std::span<const std::uint8_t, kBlock>(v.plain), out);
        EXPECT_EQ(toHex(out), toHex(v.cipher));
        // Deciphers the reference ciphertext, not the block just computed, so an error in
        // encryptBlock cannot hide one in decryptBlock.
        cipher.decryptBlock(std::span<const std::uint8_t, kBlock>(v.cipher), out);
        EXPECT_EQ(toHex(out), toHex(v.plain));
    }
}

// The wide block has published vectors only for 256-bit keys; for 128- and 192-bit keys we rely on
// the round trip here plus the AES check below, which drives the same key schedule with every size.
TEST(Rijndael256, DecryptInvertsEncryptForEveryKeySizeAndInPlace) {
    std::mt19937 random(7);
    for (const std::size_t keySize : {16u, 24u, 32u}) {
        SCOPED_TRACE("key bytes " + std::to_string(keySize));
        const Bytes key = randomBytes(random, keySize);
        const Rijndael256 cipher = makeCipher(key);
        EXPECT_EQ(cipher.rounds(), 14) << "Nr = max(Nk, Nb) + 6 with Nb = 8";
        for (int trial = 0; trial < 50; ++trial) {
            const Bytes plain = randomBytes(random, kBlock);
            Block block{};
            std::copy(plain.begin(), plain.end(), block.begin());
            // Input and output are the same array. Code that wrote output bytes before it had
            // finished reading the input would fail the round trip.
            cipher.encryptBlock(block, block);
            // Without this check, a cipher that left the block unchanged would pass the round
            // trip.
            EXPECT_NE(toHex(block), toHex(plain));
            cipher.decryptBlock(block, block);
            EXPECT_EQ(toHex(block), toHex(plain));
        }
    }
}

TEST(Rijndael256, KeysOfDifferentSizesGiveDifferentCiphers) {
    // A 16-byte key must not be silently padded or truncated to another size's schedule.
    const Bytes key32 = testing::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Block plain{};
    std::vector<std::string> outputs;
    for (const std::size_t size : {16u, 24u, 32u}) {
        Block out{};
        // The three keys are prefixes of one another and the plaintext is the same, so a cipher
        // that used just the first 16 key bytes would give three equal outputs.
        makeCipher(std::span(key32).first(size)).encryptBlock(plain, out);
        outputs.push_back(toHex(out));
    }
    // Inequality does not carry over from one pair to the next, so all three pairs are compared.
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_NE(outputs[1], outputs[2]);
    EXPECT_NE(outputs[0], outputs[2]);
}

TEST(Rijndael256, RefusesKeysOfOtherLengths) {
    // The sizes sit one byte either side of 16, 24 and 32, plus 0, 1 and 64. 20 is a whole number
    // of 4-byte words, so a check for divisibility by 4 alone would let it through.
    for (const std::size_t size : {0u, 1u, 15u, 17u, 20u, 23u, 25u, 31u, 33u, 64u}) {
        const Bytes key(size, 0x5a);
        const auto cipher = Rijndael256::create(key);
        ASSERT_FALSE(cipher.ok()) << size;
        EXPECT_NE(cipher.error().find("got " + std::to_string(size)), std::string::npos) << cipher.error();
        EXPECT_FALSE(Aes::create(key).ok()) << size;
    }
}

// The 4-column instance is AES, which OpenSSL has: agreement on random keys and blocks for all three
// key sizes checks the S-box, the round tables, the key schedule (including the extra SubWord of
// 256-bit keys) and the equivalent inverse cipher that the 256-bit block shares.
TEST(RijndaelAsAes, AgreesWithOpenSslForEveryKeySize) {
    std::mt19937 random(42);
    const struct {
        std::size_t keySize;
        const EVP_CIPHER* (*evp)();
        // With a 4-column block the key length decides the count: key words + 6, so 24 bytes are 6
        // words and give 12 rounds. The 8-column block has 14 for all three sizes.
        int rounds;
    } cases[] = {{16, EVP_aes_128_ecb, 10}, {24, EVP_aes_192_ecb, 12}, {32, EVP_aes_256_ecb, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key bytes " + std::to_string(c.keySize));
        for (int trial = 0; trial < 20; ++trial) {
            const Bytes key = randomBytes(random, c.keySize);
            // Eight blocks go to OpenSSL in one call. ECB enciphers each block on its own, so the
            // result can be compared with separate encryptBlock calls.
            const Bytes plain = randomBytes(random, Aes::kBlockSize * 8);
            auto cipher = Aes::create(key);
            ASSERT_TRUE(cipher.ok()) << cipher.error();
            EXPECT_EQ(cipher.value().rounds(), c.rounds);

            // A failed ASSERT returns from the test at once, and the deleter still frees the
            // context.
            std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
            ASSERT_EQ(EVP_EncryptInit_ex(ctx.get(), c.evp(), nullptr, key.data(), nullptr), 1);
            // The input is a whole number of blocks, so with padding off EVP_EncryptUpdate
            // delivers all of the ciphertext and no final call is needed.
            EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
            Bytes expected(plain.size());
            int written = 0;
            ASSERT_EQ(EVP_EncryptUpdate(ctx.get(), expected.data(), &written, plain.data(),
                                        static_cast<int>(plain.size())),
                      1);
            ASSERT_EQ(static_cast<std::size_t>(written), plain.size());

            for (std::size_t offset = 0; offset < plain.size(); offset += Aes::kBlockSize) {
                std::array<std::uint8_t, Aes::kBlockSize> out{};
                cipher.value().encryptBlock(
                    std::span<const std::uint8_t, Aes::kBlockSize>(plain.data() + offset, Aes::kBlockSize),
                    out);
                const auto want = std::span(expected).subspan(offset, Aes::kBlockSize);
                ASSERT_EQ(toHex(out), toHex(want));
                // The input is OpenSSL's ciphertext, and out is overwritten with the recovered
                // plaintext.
                cipher.value().decryptBlock(std::span<const std::uint8_t, Aes::kBlockSize>(want), out);
                ASSERT_EQ(toHex(out), toHex(std::span(plain).subspan(offset, Aes::kBlockSize)));
            }
        }
    }
}

// --- CBC with PKCS#7 -------------------------------------------------------------------------------

const Bytes kKey = testing::fromHex("8f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0");
// The vector is one full block of 32 bytes, since it is XORed byte for byte with the first
// plaintext block.
const Bytes kIv = testing::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf");

TEST(RijndaelCbc, RoundTripsEveryPaddingLengthAndChainsBlocks) {
    std::mt19937 random(99);
    // The lengths lie on and around the block edges at 32 and 64. Zero shows that an empty text
    // still becomes one block, made of padding alone.
    for (const std::size_t length : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 100u, 4096u}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes plain = randomBytes(random, length);
        const auto ciphertext = encryptCbc(kKey, kIv, plain);
        ASSERT_TRUE(ciphertext.ok()) << ciphertext.error();
        // 31 bytes give (0 + 1) * 32 = 32, but 32 bytes give (1 + 1) * 32 = 64, because a text
        // that fills its block gets a whole block of padding.
        EXPECT_EQ(ciphertext.value().size(), (length / kBlock + 1) * kBlock)
            << "PKCS#7 always adds 1..32 bytes";

        // Each block is E(plain ^ previous cipher block), the last plain block ending in its padding.
        Bytes padded = plain;
        // The fill value equals the number of bytes added. For length 33 the ciphertext has 64
        // bytes, so 31 bytes of value 31 are appended; for length 32 it is 32 bytes of value 32.
        padded.resize(ciphertext.value().size(),
                      static_cast<std::uint8_t>(ciphertext.value().size() - length));
        const Rijndael256 cipher = makeCipher(kKey);
        for (std::size_t offset = 0; offset < padded.size(); offset += kBlock) {
            Block block{};
            for (std::size_t i = 0; i < kBlock; ++i) {
                // At offset 0 the vector stands in for the previous block. At offset 64, byte 0 is
                // XORed with ciphertext byte 32, the start of the block before.
                block[i] =
                    padded[offset + i] ^ (offset == 0 ? kIv[i] : ciphertext.value()[offset - kBlock + i]);
            }
            cipher.encryptBlock(block, block);
            ASSERT_EQ(toHex(block), toHex(std::span(ciphertext.value()).subspan(offset, kBlock)))
                << "block at " << offset;
        }

        const auto back = decryptCbc(kKey, kIv, ciphertext.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), plain);
    }
}

TEST(RijndaelCbc, RefusesBadKeyIvAndCiphertextLengths) {
    // A well-formed length, so in the cases that use it only the key or the vector can cause the
    // refusal.
    const Bytes twoBlocks(2 * kBlock, 0x11);
    const struct {
        const char* name;
        Bytes key;
        Bytes iv;
        Bytes ciphertext;
        // Part of the expected message, so a case cannot pass by being refused for another reason.
        std::string_view messagePart;
    } cases[] = {
        {"empty ciphertext", kKey, kIv, {}, "non-zero multiple of 32 bytes, got 0"},
        {"one byte short", kKey, kIv, Bytes(twoBlocks.begin(), twoBlocks.end() - 1), "got 63"},
        {"one byte long", kKey, kIv, Bytes(33, 0x11), "got 33"},
        {"short IV", kKey, Bytes(16, 0), twoBlocks, "initialisation vector must be 32 bytes, got 16"},
        {"long IV", kKey, Bytes(33, 0), twoBlocks, "initialisation vector must be 32 bytes, got 33"},
        {"bad key", Bytes(31, 0), kIv, twoBlocks, "key must be 16, 24 or 32 bytes, got 31"},
    };
    for (const auto& c : cases) {
        const auto plain = decryptCbc(c.key, c.iv, c.ciphertext);
        ASSERT_FALSE(plain.ok()) << c.name;
        EXPECT_NE(plain.error().find(c.messagePart), std::string::npos) << c.name << ": " << plain.error();
    }
    // Encryption takes a plaintext of any length, so only the vector and the key are left to
    // refuse.
    EXPECT_FALSE(encryptCbc(kKey, Bytes(16, 0), twoBlocks).ok());
    EXPECT_FALSE(encryptCbc(Bytes(8, 0), kIv, twoBlocks).ok());
}

// Builds a one-block ciphertext whose deciphered block is exactly `lastBlock`, so each padding rule
// can be hit on purpose.
Bytes cipherBlockFor(const Block& lastBlock) {
    Block block{};
    // CBC decryption of a first block XORs the deciphered bytes with the vector. Applying the same
    // XOR before enciphering cancels it, and decryptCbc sees lastBlock again.
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = lastBlock[i] ^ kIv[i];
    makeCipher(kKey).encryptBlock(block, block);
    return Bytes(block.begin(), block.end());
}

TEST(RijndaelCbc, ChecksPaddingStrictly) {
    // Fills the block with one value and writes the tail over its end. {0x01} gives 31 bytes of
    // 0x41 and then a 1; an empty tail with fill 33 gives 33 in every place.
    auto blockEndingWith = [](std::initializer_list<std::uint8_t> tail, std::uint8_t fill = 0x41) {
        Block block{};
        block.fill(fill);
        std::copy(tail.begin(), tail.end(), block.end() - static_cast<std::ptrdiff_t>(tail.size()));
        return block;
    };
    Block allThirtyTwo{};
    allThirtyTwo.fill(32);
    Block thirtyTwoButOne = allThirtyTwo;
    // The wrong byte is the one farthest from the end, so a check that stopped before covering all
    // 32 padding bytes would accept it.
    thirtyTwoButOne[0] = 31;

    // The last byte says how many bytes to check. In {3, 2, 3, 3} the last three are 2, 3, 3 and
    // the 2 is wrong; in {0x41, 4, 4, 4} the fourth byte from the end should be 4 but is 0x41.
    const struct {
        const char* name;
        Block block;
        int plainLength;  // -1: must be refused
    } cases[] = {
        {"pad 1", blockEndingWith({0x01}), 31},
        {"pad 4", blockEndingWith({4, 4, 4, 4}), 28},
        {"whole block of 32", allThirtyTwo, 0},
        {"pad byte 0", blockEndingWith({0x00}), -1},
        {"pad byte 33", blockEndingWith({}, 33), -1},
        {"pad byte 0xff", blockEndingWith({0xff}), -1},
        {"pad bytes differ", blockEndingWith({3, 2, 3, 3}), -1},
        {"pad 4 with only 3", blockEndingWith({0x41, 4, 4, 4}), -1},
        {"32 with one byte off at the start", thirtyTwoButOne, -1},
    };
    for (const auto& c : cases) {
        const auto plain = decryptCbc(kKey, kIv, cipherBlockFor(c.block));
        if (c.plainLength < 0) {
            // The streamed text is evaluated only when the assertion fails, so value() is not
            // called on a refused result.
            ASSERT_FALSE(plain.ok()) << c.name << " passed as " << toHex(plain.value());
            EXPECT_NE(plain.error().find("padding"), std::string::npos) << c.name << ": " << plain.error();
        } else {
            ASSERT_TRUE(plain.ok()) << c.name << ": " << plain.error();
            // What remains is the block without its padding: a pad of 4 leaves the first 28 bytes,
            // and a pad of 32 leaves an empty text.
            EXPECT_EQ(plain.value(), Bytes(c.block.begin(), c.block.begin() + c.plainLength)) << c.name;
        }
    }
}

}  // namespace
}  // namespace steelshift::crypto
