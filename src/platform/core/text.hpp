#pragma once
// Small string helpers for log lines and messages, so engine code does not
// reach for iostreams (GCC 12 has no <format>).

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace steelshift {

namespace detail {

inline void appendOne(std::string& out, std::string_view s) {
    out.append(s);
}
inline void appendOne(std::string& out, const char* s) {
    out.append(s ? s : "(null)");
}
inline void appendOne(std::string& out, const std::string& s) {
    out.append(s);
}
inline void appendOne(std::string& out, char c) {
    out.push_back(c);
}
inline void appendOne(std::string& out, bool b) {
    out.append(b ? "true" : "false");
}

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
         !std::is_same_v<T, char>) void appendOne(std::string& out, T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc{} ? end : buf);
}

}  // namespace detail

/// Concatenates strings, characters, numbers (shortest round-trip form) and bools.
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    (detail::appendOne(out, parts), ...);
    return out;
}

/// Joins `items` with `separator` ("a, b, c").
template <class Range>
std::string join(const Range& items, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& item : items) {
        if (!first) out.append(separator);
        detail::appendOne(out, item);
        first = false;
    }
    return out;
}

/// Hash for string-keyed maps that accepts std::string_view look-ups without allocating.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace steelshift
