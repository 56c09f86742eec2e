/*
 * Converts bytes to Base64 text and back, with strict checks on the way back. Encoding turns each
 * 3 bytes into 4 characters and pads the last group with '='. Decoding first validates the whole
 * text, in the order characters, length, padding, and only then looks up values, so the lookup
 * itself needs no checks. Failures come back as an Error that says what is wrong and, for most of
 * them, at which offset.
 */
#include "platform/crypto/base64.hpp"

#include <array>
#include <cstdio>

namespace steelshift::crypto {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr std::int8_t kNotInAlphabet = -1;

// Inverts kAlphabet at compile time: 'A' maps to 0 and '/' to 63, and every other byte keeps -1.
// With 256 entries any byte value is a valid index.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // The cast to unsigned char matters wherever char is signed: a byte above 0x7f would
        // otherwise become a negative index.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = makeDecodeTable();

constexpr bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Quotes printable characters and shows the rest in hex, so control bytes don't end up raw in the
// message. A space counts as unprintable here and reads "byte 0x20".
std::string describeCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte <= 0x7e) return std::string("character '") + c + "'";
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "byte 0x%02x", byte);
    return hex.data();
}

// Call only for characters already checked against the table: the -1 of a foreign one would become
// 0xffffffff and flood the whole group.
std::uint32_t sextet(char c) {
    return static_cast<std::uint32_t>(kDecodeTable[static_cast<unsigned char>(c)]);
}

Error error(const std::string& what) {
    return Error{"invalid Base64: " + what};
}

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // The exact output size, rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Example: "Man" is 0x4d616e, which splits into 19, 22, 5 and 46, giving "TWFu".
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kAlphabet[(group >> 6) & 0x3f];
        out += kAlphabet[group & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills 8 of the 12 bits in two characters and the rest are zero: "M" gives "TQ==".
    // Two bytes fill 16 of 18 bits: "Ma" gives "TWE=". The decoder insists on those zero bits.
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kPad;
        out += kPad;
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kAlphabet[(group >> 6) & 0x3f];
        out += kPad;
    }
    return out;
}

Result<Bytes> decodeBase64(std::string_view text) {
    while (!text.empty() && isWhitespace(text.back())) text.remove_suffix(1);

    // Characters first: a stray character is a better diagnosis than the length it throws off.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '=' passes here wherever it stands; its position and number are checked further down.
        if (text[i] == kPad || kDecodeTable[static_cast<unsigned char>(text[i])] != kNotInAlphabet) continue;
        std::string what = describeCharacter(text[i]) + " at offset " + std::to_string(i);
        if (isWhitespace(text[i])) what += " (whitespace is accepted only at the end)";
        return error(what);
    }
    // Padding is therefore required: "QUI" is refused while "QUI=" decodes. Empty text passes and
    // gives no bytes.
    if (text.size() % 4 != 0) {
        return error("length " + std::to_string(text.size()) + " is not a multiple of 4 (text cut short?)");
    }
    const std::size_t firstPad = text.find(kPad);
    std::size_t padCount = 0;
    if (firstPad != std::string_view::npos) {
        // After the first '=' only more of them may follow, so "QQ=A" fails with offsets 2 and 3.
        const std::size_t stray = text.find_first_not_of(kPad, firstPad);
        if (stray != std::string_view::npos) {
            return error("padding '=' at offset " + std::to_string(firstPad) +
                         " is followed by data at offset " + std::to_string(stray));
        }
        padCount = text.size() - firstPad;
        if (padCount > 2)
            return error(std::to_string(padCount) + " padding characters at the end (at most 2)");
    }

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    // A padded group is left for the code after the loop. Subtracting 4 can't underflow, because
    // text that holds a '=' and has passed the length check has at least 4 characters.
    const std::size_t fullGroupsEnd = padCount == 0 ? text.size() : text.size() - 4;
    for (std::size_t i = 0; i < fullGroupsEnd; i += 4) {
        const std::uint32_t group = (sextet(text[i]) << 18) | (sextet(text[i + 1]) << 12) |
                                    (sextet(text[i + 2]) << 6) | sextet(text[i + 3]);
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        out.push_back(static_cast<std::uint8_t>(group >> 8));
        out.push_back(static_cast<std::uint8_t>(group));
    }
    if (padCount == 0) return out;

    // The last group carries 1 or 2 bytes; the bits of its last character beyond them must be zero,
    // otherwise two different texts would decode to the same bytes and a damaged end would pass.
    const std::size_t last = fullGroupsEnd;
    std::uint32_t group = (sextet(text[last]) << 18) | (sextet(text[last + 1]) << 12);
    if (padCount == 1) group |= sextet(text[last + 2]) << 6;
    // With one '=' the top 16 of the 24 bits are data, with two only the top 8. "QQ==" gives
    // 0x410000 and passes as the byte 0x41; "QR==" gives 0x411000, whose leftover 0x1000 is
    // refused.
    const std::uint32_t unusedBits = padCount == 1 ? (group & 0xffu) : (group & 0xffffu);
    if (unusedBits != 0) {
        return error("unused bits of the character at offset " + std::to_string(text.size() - padCount - 1) +
                     " are not zero (damaged end?)");
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padCount == 1) out.push_back(static_cast<std::uint8_t>(group >> 8));
    return out;
}

}  // namespace steelshift::crypto
