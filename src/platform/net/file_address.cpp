/*
 * Converts between paths and file addresses, and limits which files an address may name. Reading
 * an address runs in two stages: the text is checked and percent-decoded first, then the file
 * system resolves the result and it is compared with the asset folder. The order matters, because
 * the folder test compares path components only and means something only for two canonical paths.
 * Each refusal returns a Failure with its reason, so nothing past that point sees a half-checked
 * path.
 */
#include "platform/net/file_address.hpp"

#include <system_error>

#include "platform/core/text.hpp"

namespace steelshift {

namespace fs = std::filesystem;

namespace {

// Returns -1 for a character that is no hex digit, so callers test the sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case or it can't match.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// Works by components, not characters: for root /a/assets, the path /a/assets2/x becomes
// ../assets2/x and is refused, though the strings share a prefix. The root itself gives "." and
// doesn't count as inside.
bool isInside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

std::string fileUrl(const fs::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath.string()) {
        // Unsigned, because a byte above 127 may be negative as a char and would index kHex out of
        // range. A space, 0x20, becomes %20.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(kHex[b >> 4]);
            url.push_back(kHex[b & 15]);
        }
    }
    return url;
}

Result<fs::path> resolveAssetFileUrl(std::string_view url, const fs::path& assetsRoot) {
    if (!startsWithNoCase(url, "file://")) return Failure{cat("'", url, "' is not a file address")};
    std::string_view rest = url.substr(7);
    const std::size_t slash = rest.find('/');
    // Without a slash the host is all of `rest`, so a bare host name is judged here before the
    // missing path is reported.
    const std::string_view host = rest.substr(0, slash);
    // The length test makes this an exact match; the prefix test alone would accept longer names
    // that begin with localhost.
    const bool local = host.empty() || (host.size() == 9 && startsWithNoCase(host, "localhost"));
    if (!local)
        return Failure{cat("file address '", url, "' names host '", host, "'; only local files are read")};
    if (slash == std::string_view::npos) return Failure{cat("file address '", url, "' has no path")};
    const std::string_view encoded = rest.substr(slash);
    // Tested before decoding, so a file name that holds these characters can still be written with
    // %3F or %23.
    if (encoded.find_first_of("?#") != std::string_view::npos)
        return Failure{cat("file address '", url, "' has a query or fragment; give the plain path")};

    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded.push_back(encoded[i]);
            continue;
        }
        // Both digits must exist: in an address ending in "%4", i + 2 equals the size and the
        // escape is refused. "%2F" gives 2 * 16 + 15 = 47, a slash.
        const int hi = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(encoded[i + 2]) : -1;
        if (lo < 0) return Failure{cat("file address '", url, "' has a bad %-escape")};
        decoded.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    // An escape of %00 gets this far. System calls take C strings and would stop at the NUL,
    // naming another file than the text checked here.
    if (decoded.find('\0') != std::string::npos)
        return Failure{cat("file address '", url, "' contains a NUL byte")};

    const fs::path path(decoded);
    // ".." is refused outright rather than resolved: an asset address has no reason to climb.
    for (const fs::path& part : path) {
        // Runs on the decoded text, so %2E%2E is caught too. Whole components are compared, so a
        // name like a..b passes.
        if (part == "..")
            return Failure{cat("file address '", url, "' contains '..'; name the asset directly")};
    }

    std::error_code ec;
    // The root is made canonical as well; if it were itself reached through a symlink, no resolved
    // file would appear to lie inside it.
    const fs::path root = fs::canonical(assetsRoot, ec);
    if (ec) return Failure{cat("the asset folder '", assetsRoot.string(), "' is missing: ", ec.message())};
    const fs::path real = fs::canonical(path, ec);
    if (ec) return Failure{cat("file address '", url, "': ", ec.message())};
    if (!isInside(real, root))
        return Failure{cat("file address '", url, "' refused: it resolves to '", real.string(),
                           "', outside the app's asset folder '", root.string(), "'")};
    if (!fs::is_regular_file(real, ec)) return Failure{cat("file address '", url, "' is not a regular file")};
    // Returns the resolved path, not the one written in the address, so the caller opens the file
    // that was checked.
    return real;
}

}  // namespace steelshift
