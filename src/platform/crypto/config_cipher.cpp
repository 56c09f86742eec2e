/*
 * Turns configuration text into a self-contained Base64 form that carries its own salt and IV, and
 * back again. Both directions derive the key from the pass phrase and that salt, then hand it to
 * the CBC functions. Enciphering without a given salt and IV draws random ones and passes them to
 * the overload that does the work. Nothing is kept between calls.
 */
#include "platform/crypto/config_cipher.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <string>
#include <utility>

#include "platform/crypto/base64.hpp"
#include "platform/crypto/pbkdf2.hpp"
#include "platform/crypto/rijndael.hpp"

namespace steelshift::crypto {

namespace {

constexpr std::size_t kHeaderSize = kConfigSaltSize + kConfigIvSize;
// Even an empty plaintext gains a full block of padding, so the shortest decoded file is 32 + 32 +
// 32 = 96 bytes.
constexpr std::size_t kMinimumSize = kHeaderSize + Rijndael256::kBlockSize;

// Owns a derived key and wipes it however the function using it returns.
class DerivedKey {
public:
    // Moving the vector in keeps the buffer the key was written to, so the destructor wipes that
    // memory and not a copy of it.
    explicit DerivedKey(Bytes bytes) : bytes_(std::move(bytes)) {}
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
    ~DerivedKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

Result<Bytes> deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    return deriveKeyPbkdf2HmacSha1(passPhrase, salt, kConfigKeyIterations, kConfigKeySize);
}

}  // namespace

Result<std::string> decipherText(std::string_view base64Text, std::string_view passPhrase) {
    auto decoded = decodeBase64(base64Text);
    if (!decoded) return Error{"enciphered configuration text: " + decoded.error()};
    const Bytes& data = decoded.value();
    // Has to come before the slicing below, since first() and subspan() past the end are
    // undefined. Whole blocks are left to decryptCbc: 100 bytes pass here and are refused there,
    // because 36 bytes of ciphertext remain.
    if (data.size() < kMinimumSize) {
        return Error{"enciphered configuration text holds " + std::to_string(data.size()) +
                     " bytes; salt, IV and one cipher block need at least " + std::to_string(kMinimumSize)};
    }
    const std::span<const std::uint8_t> all(data);
    const auto salt = all.first(kConfigSaltSize);
    const auto iv = all.subspan(kConfigSaltSize, kConfigIvSize);
    const auto ciphertext = all.subspan(kHeaderSize);

    auto keyBytes = deriveKey(passPhrase, salt);
    if (!keyBytes) return Error{"enciphered configuration text: " + keyBytes.error()};
    const DerivedKey key(std::move(keyBytes).value());

    auto plain = decryptCbc(key.bytes(), iv, ciphertext);
    if (!plain) return Error{"enciphered configuration text: " + plain.error()};
    Bytes& bytes = plain.value();
    std::string text(bytes.begin(), bytes.end());
    // The text is copied out first; this wipe then clears the intermediate buffer before its
    // memory is freed.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

Result<std::string> encipherText(std::string_view plaintext, std::string_view passPhrase) {
    std::array<std::uint8_t, kConfigSaltSize> salt{};
    std::array<std::uint8_t, kConfigIvSize> iv{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
        RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        return Error{"the random generator could not supply a salt and IV"};
    }
    return encipherText(plaintext, passPhrase, salt, iv);
}

Result<std::string> encipherText(std::string_view plaintext, std::string_view passPhrase,
                                 std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv) {
    // The file stores no lengths and decipherText cuts at fixed offsets, so a salt or IV of
    // another size would shift everything after it.
    if (salt.size() != kConfigSaltSize || iv.size() != kConfigIvSize) {
        return Error{"configuration salt and IV must be " + std::to_string(kConfigSaltSize) + " and " +
                     std::to_string(kConfigIvSize) + " bytes, got " + std::to_string(salt.size()) + " and " +
                     std::to_string(iv.size())};
    }
    auto keyBytes = deriveKey(passPhrase, salt);
    if (!keyBytes) return Error{keyBytes.error()};
    const DerivedKey key(std::move(keyBytes).value());

    const auto* textBytes = reinterpret_cast<const std::uint8_t*>(plaintext.data());
    auto ciphertext = encryptCbc(key.bytes(), iv, std::span<const std::uint8_t>(textBytes, plaintext.size()));
    if (!ciphertext) return Error{ciphertext.error()};

    // The order must match the slicing in decipherText. A 40-byte plaintext pads to 64, giving 128
    // bytes here and 172 Base64 characters.
    Bytes file;
    file.reserve(kHeaderSize + ciphertext.value().size());
    file.insert(file.end(), salt.begin(), salt.end());
    file.insert(file.end(), iv.begin(), iv.end());
    file.insert(file.end(), ciphertext.value().begin(), ciphertext.value().end());
    return encodeBase64(file);
}

}  // namespace steelshift::crypto
