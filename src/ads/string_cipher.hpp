#pragma once
// StringCipher: the local configuration file's encipherment, under the names the SDK knows it by.
//
// The text is Base64 of salt (32 bytes) + initialisation vector (32 bytes) + ciphertext; the key is
// PBKDF2-HMAC-SHA1 of the pass phrase and the salt (1000 iterations, 32 bytes) and the cipher Rijndael with a
// 256-bit block in CBC mode with PKCS#7 padding. The work is done by steelshift::crypto; this class only
// keeps the SDK's names. Failures come back as a Result whose message never carries the pass phrase.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace EncryptStringSample {

/// Deciphers and enciphers configuration text. Stateless; any thread.
class StringCipher {
public:
    /// Key and block size in bits.
    static constexpr int Keysize = 256;
    /// PBKDF2 iterations of the key derivation.
    static constexpr int DerivationIterations = 1000;

    /// The plaintext of `cipherText` (Base64, trailing whitespace allowed) under `passPhrase`; fails for bad
    /// Base64, a text too short, a ciphertext that is not whole blocks or bad padding (wrong pass phrase).
    static steelshift::Result<std::string> Decrypt(std::string_view cipherText, std::string_view passPhrase);
    /// One line of Base64 of a fresh random salt, a fresh random vector and the ciphertext of `plainText`.
    static steelshift::Result<std::string> Encrypt(std::string_view plainText, std::string_view passPhrase);
    /// Keysize / 8 bytes from the system's cryptographic random generator.
    static steelshift::Result<std::vector<std::uint8_t>> Generate256BitsOfRandomEntropy();
};

}  // namespace EncryptStringSample
