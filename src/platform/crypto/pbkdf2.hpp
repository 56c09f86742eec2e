#pragma once
// Password-based key derivation, PBKDF2 with HMAC-SHA1 (RFC 2898), as the local configuration
// file's key is made. SHA-1 is what that file format fixed; it is not a choice for new formats.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/crypto/result.hpp"

namespace steelshift::crypto {

/// Derives `keyLength` bytes from `passPhrase` (any bytes, NULs included) and `salt`; fails for
/// zero iterations, a zero or oversized length, or when OpenSSL refuses. The caller owns the key
/// and should wipe it (OPENSSL_cleanse) when done.
Result<Bytes> deriveKeyPbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                      int iterations, std::size_t keyLength);

}  // namespace steelshift::crypto
