#pragma once
// What the crypto functions hand back: a value, or a message that says what was wrong with the input.
// Everything they read comes from files or the network, so failure is an ordinary outcome, not an
// exception. Messages never carry key material or pass phrases.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace steelshift::crypto {

/// Raw bytes (keys, salts, ciphertext); the owner of the vector owns the bytes.
using Bytes = std::vector<std::uint8_t>;

/// The reason an operation failed, as a sentence meant for a log line.
struct Error {
    std::string message;
};

/// Either a value or an Error; test with ok() before reading value().
template <typename T>
class [[nodiscard]] Result {
public:
    /// A successful result holding `value` (implicit, so `return bytes;` reads naturally).
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    /// A failed result holding `error` (implicit, so `return Error{"..."};` works).
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    /// True when a value is held.
    bool ok() const noexcept { return state_.index() == 0; }
    /// Same as ok().
    explicit operator bool() const noexcept { return ok(); }

    /// The value; throws std::bad_variant_access when this is an error (a programming error).
    const T& value() const& { return std::get<0>(state_); }
    /// The value; throws std::bad_variant_access when this is an error (a programming error).
    T& value() & { return std::get<0>(state_); }
    /// The value, moved out; throws std::bad_variant_access when this is an error.
    T value() && { return std::move(std::get<0>(state_)); }

    /// The error message; throws std::bad_variant_access when this holds a value.
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    // Index-based so that Result<std::string> stays unambiguous.
    std::variant<T, Error> state_;
};

}  // namespace steelshift::crypto
