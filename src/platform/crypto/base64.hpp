#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding, one unbroken line.
//
// Decoding is strict because its input is a shipped file: a text that would decode only by
// guessing (a stray character, a cut-off end, padding in the middle, unused bits set in the last
// character) is a damaged file and is reported as such. The one leniency is trailing whitespace
// (space, tab, CR, LF): editors and tools like to end files with a newline. Whitespace anywhere
// else, line-wrapped (MIME) text and the URL-safe alphabet are refused.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/result.hpp"

namespace steelshift::crypto {

/// Encodes `bytes` as padded Base64 without line breaks; the output is 4 * ceil(n / 3) characters.
std::string encodeBase64(std::span<const std::uint8_t> bytes);

/// Decodes padded Base64 (trailing whitespace ignored); the error names the offset and what is wrong.
Result<Bytes> decodeBase64(std::string_view text);

}  // namespace steelshift::crypto
