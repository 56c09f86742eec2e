#pragma once
// The crypto functions hand back the engine's Result: a value, or a message that says what was wrong with
// the input. Messages never carry key material or pass phrases.

#include <cstdint>
#include <vector>

#include "platform/core/result.hpp"

namespace steelshift::crypto {

/// Raw bytes (keys, salts, ciphertext); the owner of the vector owns the bytes.
using Bytes = std::vector<std::uint8_t>;

/// The reason an operation failed, as a sentence meant for a log line.
using Error = Failure;
using steelshift::Result;

}  // namespace steelshift::crypto
