#pragma once
// Helpers shared by the crypto tests: hex notation, and reading the reference files kept in
// tests/data/crypto (copies of published and cross-checked vectors, so the tests need nothing
// outside the repository).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/result.hpp"

namespace steelshift::crypto::testing {

/// Bytes of a hex string ("00ff..."); throws std::invalid_argument on bad hex, so a typo fails loudly.
Bytes fromHex(std::string_view hex);
/// Lower-case hex of `bytes`.
std::string toHex(std::span<const std::uint8_t> bytes);
/// Bytes of a text, unchanged.
Bytes bytesOf(std::string_view text);
/// The whole content of tests/data/crypto/<name>; throws std::runtime_error when it cannot be read.
std::string readDataFile(const std::string& name);

/// One block of a Rijndael vector file: hex key, plaintext and ciphertext.
struct BlockVector {
    Bytes key;
    Bytes plain;
    Bytes cipher;
};
/// The records of a "key= / plain= / cipher=" file in file order.
std::vector<BlockVector> readBlockVectors(const std::string& name);

/// The enciphered configuration sample: pass phrase, Base64 text, and everything after the
/// "plaintext follows" comment line up to the end of the file.
struct CipherVector {
    std::string passPhrase;
    std::string base64;
    std::string textAfterMarker;
};
/// Reads the configuration sample file.
CipherVector readCipherVector(const std::string& name);

}  // namespace steelshift::crypto::testing
