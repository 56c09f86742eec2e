/*
 * Converts between bytes and hex and parses the reference files into records for the tests. Both
 * readers load a whole file through readDataFile and pick out "name=value" lines with valueOf,
 * passing over lines they do not know. Bad hex, an unreadable file or a missing marker throws, so
 * broken test data stops a test instead of weakening it.
 */
#include "test_data.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace steelshift::crypto::testing {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

// Takes the value of a "name=value" line; false for any other line.
bool valueOf(std::string_view line, std::string_view name, std::string& value) {
    // The length test comes first so that line[name.size()] exists. The '=' must follow the name
    // directly: "keys=00" is not taken for "key", while "key=" matches with an empty value.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != '=')
        return false;
    value = std::string(line.substr(name.size() + 1));
    return true;
}

}  // namespace

Bytes fromHex(std::string_view hex) {
    // An even length guarantees that hex[i + 1] below stays in range.
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
    Bytes out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // "a0" becomes 10 * 16 + 0 = 160.
        out.push_back(static_cast<std::uint8_t>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])));
    }
    return out;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string readDataFile(const std::string& name) {
    const std::string path = std::string(STEELSHIFT_TEST_DATA) + "/crypto/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test data file " + path);
    std::ostringstream content;
    // An empty file makes this insertion set the stream's fail bit, but str() still returns an
    // empty string.
    content << in.rdbuf();
    return content.str();
}

std::vector<BlockVector> readBlockVectors(const std::string& name) {
    std::istringstream in(readDataFile(name));
    std::vector<BlockVector> vectors;
    std::string line;
    std::string value;
    BlockVector current;
    while (std::getline(in, line)) {
        if (valueOf(line, "key", value)) current.key = fromHex(value);
        if (valueOf(line, "plain", value)) current.plain = fromHex(value);
        // The cipher line closes a record, so it has to come after the key and plain lines it
        // belongs with.
        if (valueOf(line, "cipher", value)) {
            current.cipher = fromHex(value);
            vectors.push_back(current);
            // Clearing the record keeps a key or plaintext from leaking into a following record
            // that lacks its own.
            current = {};
        }
    }
    return vectors;
}

CipherVector readCipherVector(const std::string& name) {
    const std::string content = readDataFile(name);
    CipherVector vector;
    // Lines are walked by offset because the text after the marker must be cut from content byte
    // for byte.
    std::size_t lineStart = 0;
    while (lineStart < content.size()) {
        const std::size_t lineEnd = content.find('\n', lineStart);
        // For "ab\ncd" the first pass has lineEnd 2 and next 3, so the line is 3 - 0 - 1 = 2
        // characters. The last line has no newline, so next is 5 and nothing is subtracted.
        const std::size_t next = lineEnd == std::string::npos ? content.size() : lineEnd + 1;
        const std::string_view line(content.data() + lineStart,
                                    next - lineStart - (lineEnd == std::string::npos ? 0 : 1));
        if (line.starts_with("# plaintext follows")) {
            // If the marker ends the file, next equals the size and substr gives an empty text
            // instead of throwing.
            vector.textAfterMarker = content.substr(next);
            return vector;
        }
        std::string value;
        if (valueOf(line, "passphrase", value)) vector.passPhrase = value;
        if (valueOf(line, "base64", value)) vector.base64 = value;
        lineStart = next;
    }
    throw std::runtime_error(name + " has no '# plaintext follows' line");
}

}  // namespace steelshift::crypto::testing
