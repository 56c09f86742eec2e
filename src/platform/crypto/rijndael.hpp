#pragma once
// Rijndael, the block cipher AES was chosen from, in the form the local configuration file needs:
// a 256-bit block. AES fixed the block at 128 bits, so no library we can link offers this one and
// we carry our own, written from the Rijndael definition (Daemen & Rijmen).
//
// The cipher is a template over the block width in 32-bit columns so that the very same code also
// runs as AES (4 columns); the tests hold that instance against OpenSSL's AES, which checks the
// round function and the key schedule for every key size, and the 8-column instance against the
// published 256-bit-block vectors.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/result.hpp"

namespace steelshift::crypto {

/// Rijndael with `BlockWords` columns per block (4: AES, 8: 256-bit block) and a 128-, 192- or 256-bit
/// key. Holds the expanded key, wiped on destruction and after a move; not copyable.
template <int BlockWords>
class Rijndael {
    static_assert(BlockWords == 4 || BlockWords == 8, "only 128- and 256-bit blocks are built");

public:
    /// Block length in bytes (16 or 32).
    static constexpr std::size_t kBlockSize = 4 * BlockWords;

    /// Expands `key` (16, 24 or 32 bytes; the caller keeps ownership); any other length is an error.
    static Result<Rijndael> create(std::span<const std::uint8_t> key);

    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;
    /// Takes over the key schedule; `other`'s copy is wiped (it then enciphers under an all-zero schedule).
    Rijndael(Rijndael&& other) noexcept;
    Rijndael& operator=(Rijndael&&) = delete;
    /// Wipes the key schedule with OPENSSL_cleanse.
    ~Rijndael();

    /// Enciphers one block; `in` and `out` may be the same memory.
    void encryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                      std::span<std::uint8_t, kBlockSize> out) const;
    /// Deciphers one block; `in` and `out` may be the same memory.
    void decryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                      std::span<std::uint8_t, kBlockSize> out) const;

    /// Number of rounds for this key (10..14).
    int rounds() const { return rounds_; }

private:
    Rijndael() = default;

    // Up to 14 rounds plus the initial key addition, one word per column each.
    static constexpr std::size_t kMaxScheduleWords = static_cast<std::size_t>(BlockWords) * 15;

    int rounds_ = 0;
    // Round keys for enciphering, and for the "equivalent inverse cipher": the same keys in reverse
    // round order with InvMixColumns folded in, so deciphering runs on the same table shape.
    std::array<std::uint32_t, kMaxScheduleWords> encryptKeys_{};
    std::array<std::uint32_t, kMaxScheduleWords> decryptKeys_{};
};

extern template class Rijndael<4>;
extern template class Rijndael<8>;

/// Rijndael with a 256-bit block, the cipher of the local configuration file.
using Rijndael256 = Rijndael<8>;
/// Rijndael with a 128-bit block, i.e. AES; here to check the shared code against OpenSSL.
using Aes = Rijndael<4>;

/// Rijndael-256 in CBC mode with PKCS#7 padding: `key` 16, 24 or 32 bytes, `iv` 32 bytes. The result
/// is 1..32 bytes longer than `plaintext`, a multiple of 32. Errors for a bad key or IV length only.
Result<Bytes> encryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plaintext);

/// Inverse of encryptCbc. Errors for a bad key or IV length, a ciphertext that is not a non-zero
/// multiple of 32 bytes, or bad padding (the usual sign of a wrong key or a damaged ciphertext).
Result<Bytes> decryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> ciphertext);

}  // namespace steelshift::crypto
