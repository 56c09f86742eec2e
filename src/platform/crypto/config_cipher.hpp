#pragma once
// The local configuration file's encipherment: Base64 of salt (32 bytes) + IV (32 bytes) +
// ciphertext, where the ciphertext is Rijndael-256 CBC with PKCS#7 padding under the key
// PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations, 32 bytes). The game reads such a file at
// start-up; the content tool writes one.
//
// The pass phrase is a secret of the build: it never appears in an error message.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/result.hpp"

namespace steelshift::crypto {

/// Salt length at the start of the decoded file, in bytes.
inline constexpr std::size_t kConfigSaltSize = 32;
/// Initialisation vector length after the salt, in bytes.
inline constexpr std::size_t kConfigIvSize = 32;
/// Derived key length, in bytes (a 256-bit Rijndael key).
inline constexpr std::size_t kConfigKeySize = 32;
/// PBKDF2 iteration count fixed by the file format.
inline constexpr int kConfigKeyIterations = 1000;

/// Deciphers a configuration file's Base64 text (trailing whitespace allowed) to its plaintext.
/// Errors for bad Base64, a text too short to hold salt, IV and one block, a ciphertext length that
/// is not whole blocks, or bad padding (wrong pass phrase or damaged file).
Result<std::string> decipherText(std::string_view base64Text, std::string_view passPhrase);

/// Enciphers `plaintext` with a fresh random salt and IV from OpenSSL's RAND_bytes; the result is
/// one line of Base64. Errors only when the random generator fails.
Result<std::string> encipherText(std::string_view plaintext, std::string_view passPhrase);

/// Same with the given `salt` (32 bytes) and `iv` (32 bytes), for reproducible files and tests;
/// errors for other lengths. Never reuse a salt and IV pair for different files in earnest.
Result<std::string> encipherText(std::string_view plaintext, std::string_view passPhrase,
                                 std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv);

}  // namespace steelshift::crypto
