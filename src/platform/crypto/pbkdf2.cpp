/*
 * Checks the sizes and the iteration count, then lets OpenSSL write the derived key straight into
 * a vector of the requested length. The same inputs give the same key, which is how a file's
 * stored salt leads back to the key it was enciphered under.
 */
#include "platform/crypto/pbkdf2.hpp"

#include <openssl/evp.h>

#include <limits>
#include <string>

namespace steelshift::crypto {

namespace {

// Far beyond any key we make; keeps the length inside OpenSSL's int and the allocation sane.
constexpr std::size_t kMaxKeyLength = 1u << 20;

}  // namespace

Result<Bytes> deriveKeyPbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                      int iterations, std::size_t keyLength) {
    if (iterations < 1) return Error{"PBKDF2 needs at least 1 iteration, got " + std::to_string(iterations)};
    if (keyLength == 0 || keyLength > kMaxKeyLength) {
        return Error{"PBKDF2 key length must be 1.." + std::to_string(kMaxKeyLength) + " bytes, got " +
                     std::to_string(keyLength)};
    }
    // The lengths are narrowed to int below. One past INT_MAX could turn negative, and OpenSSL
    // takes a pass phrase length of -1 as a request to measure it with strlen().
    constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (passPhrase.size() > kIntMax || salt.size() > kIntMax)
        return Error{"PBKDF2 pass phrase or salt is too long"};

    // OpenSSL wants non-null pointers even for empty inputs.
    static constexpr char kEmptyText[1] = {};
    static constexpr unsigned char kEmptySalt[1] = {};
    const char* pass = passPhrase.empty() ? kEmptyText : passPhrase.data();
    const unsigned char* saltBytes = salt.empty() ? kEmptySalt : salt.data();

    Bytes key(keyLength);
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(passPhrase.size()), saltBytes, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(key.size()), key.data()) != 1) {
        return Error{"PBKDF2-HMAC-SHA1 failed inside OpenSSL"};
    }
    return key;
}

}  // namespace steelshift::crypto
