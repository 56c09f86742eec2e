/*
 * Passes the SDK's cipher calls on to steelshift::crypto and supplies the random bytes that
 * enciphering needs. Decrypt is a plain hand-over, while Encrypt first draws a salt and a vector.
 */
#include "ads/string_cipher.hpp"

#include <openssl/rand.h>

#include "platform/crypto/config_cipher.hpp"

namespace EncryptStringSample {

// 256 / 8 = 32 bytes. Changing a constant on one side alone stops the build here, instead of
// producing text the other side cannot read.
static_assert(StringCipher::Keysize / 8 == steelshift::crypto::kConfigKeySize);
static_assert(StringCipher::Keysize / 8 == steelshift::crypto::kConfigSaltSize);
static_assert(StringCipher::DerivationIterations == steelshift::crypto::kConfigKeyIterations);

steelshift::Result<std::string> StringCipher::Decrypt(std::string_view cipherText,
                                                      std::string_view passPhrase) {
    return steelshift::crypto::decipherText(cipherText, passPhrase);
}

steelshift::Result<std::string> StringCipher::Encrypt(std::string_view plainText,
                                                      std::string_view passPhrase) {
    // Two separate draws, so equal plaintexts give different texts. If either fails, its error is
    // returned before any enciphering.
    auto salt = Generate256BitsOfRandomEntropy();
    if (!salt) return steelshift::Failure{salt.error()};
    auto iv = Generate256BitsOfRandomEntropy();
    if (!iv) return steelshift::Failure{iv.error()};
    return steelshift::crypto::encipherText(plainText, passPhrase, salt.value(), iv.value());
}

steelshift::Result<std::vector<std::uint8_t>> StringCipher::Generate256BitsOfRandomEntropy() {
    std::vector<std::uint8_t> bytes(Keysize / 8);
    // RAND_bytes reports success only with 1; after any other result the buffer must not be used.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return steelshift::Failure{"the system's random generator failed; nothing was enciphered"};
    return bytes;
}

}  // namespace EncryptStringSample
