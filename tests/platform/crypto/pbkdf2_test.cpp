/*
 * Runs the PBKDF2-HMAC-SHA1 key derivation against published vectors, then against inputs at the
 * edges of its range. The function reports failure through its result, so the tests check ok()
 * before they touch value() or error(). The last test also pins the error text, which has to name
 * the bad number without repeating the pass phrase.
 */
#include "platform/crypto/pbkdf2.hpp"

#include <gtest/gtest.h>

#include "test_data.hpp"

namespace steelshift::crypto {
namespace {

using namespace std::string_view_literals;
using testing::bytesOf;
using testing::toHex;

// RFC 6070. The 16 777 216-iteration vector is left out: it takes seconds and runs the same code
// as the 4096-iteration ones.
TEST(Pbkdf2HmacSha1, MatchesTheRfc6070Vectors) {
    const struct {
        // A view carries its own length, so "pass\0word"sv stays 9 bytes. Without the sv suffix it
        // would end at the NUL after 4.
        std::string_view password;
        std::string_view salt;
        int iterations;
        // SHA-1 gives 20 bytes per block, so 25 takes one whole block and 5 bytes of a second,
        // while 16 cuts the first one short.
        std::size_t length;
        std::string_view key;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + std::to_string(c.iterations));
        const auto key = deriveKeyPbkdf2HmacSha1(c.password, bytesOf(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key.ok()) << key.error();
        EXPECT_EQ(toHex(key.value()), c.key);
    }
}

TEST(Pbkdf2HmacSha1, AcceptsEmptyPassPhraseAndSalt) {
    const auto key = deriveKeyPbkdf2HmacSha1("", {}, 1000, 32);
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ(key.value().size(), 32u);
    // A longer key is the shorter one extended (block i of the output does not depend on the length).
    const auto longer = deriveKeyPbkdf2HmacSha1("", {}, 1000, 64);
    ASSERT_TRUE(longer.ok()) << longer.error();
    // The 32 bytes compared span all of block 1 and the first 12 bytes of block 2.
    EXPECT_EQ(Bytes(longer.value().begin(), longer.value().begin() + 32), key.value());
}

TEST(Pbkdf2HmacSha1, RefusesNonsensicalParameters) {
    const struct {
        int iterations;
        // 2^40 is above the (2^32 - 1) * 20 bytes that a four-byte block counter can number with
        // SHA-1.
        std::size_t length;
        std::string_view messagePart;
    } cases[] = {
        {0, 32, "at least 1 iteration, got 0"},
        {-5, 32, "at least 1 iteration, got -5"},
        {1000, 0, "key length must be"},
        {1000, std::size_t{1} << 40, "key length must be"},
    };
    for (const auto& c : cases) {
        const auto key = deriveKeyPbkdf2HmacSha1("password", bytesOf("salt"), c.iterations, c.length);
        ASSERT_FALSE(key.ok()) << c.iterations << " / " << c.length;
        EXPECT_NE(key.error().find(c.messagePart), std::string::npos) << key.error();
        EXPECT_EQ(key.error().find("password"), std::string::npos) << "pass phrase leaked: " << key.error();
    }
}

}  // namespace
}  // namespace steelshift::crypto
