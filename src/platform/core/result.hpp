#pragma once
// What the engine's readers of outside input (files, XML, the web, ciphers) hand back: a value, or a
// sentence saying what went wrong and how to fix it. Everything they read comes from disk or the network,
// so failure is an ordinary outcome, not an exception.

#include <string>
#include <utility>
#include <variant>

namespace steelshift {

/// The reason an operation failed, as a sentence meant for a log line.
struct Failure {
    std::string message;
};

/// Either a value or a Failure; test ok() before reading value().
template <typename T>
class [[nodiscard]] Result {
public:
    /// A successful result (implicit, so `return text;` reads naturally).
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    /// A failed result (implicit, so `return Failure{"..."};` works).
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    /// True when a value is held.
    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    /// The value; throws std::bad_variant_access on a failure (a programming error).
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T value() && { return std::move(std::get<0>(state_)); }
    /// The failure's message; throws std::bad_variant_access when a value is held.
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    // Index-based so that Result<std::string> stays unambiguous.
    std::variant<T, Failure> state_;
};

/// The outcome of an operation without a value: ok, or a failure's message.
class [[nodiscard]] Status {
public:
    /// Success.
    Status() = default;
    /// A failure (implicit, so `return Failure{"..."};` works).
    Status(Failure failure) : error_(std::move(failure.message)), ok_(false) {}

    bool ok() const noexcept { return ok_; }
    explicit operator bool() const noexcept { return ok_; }
    /// The failure's message; empty on success.
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace steelshift
