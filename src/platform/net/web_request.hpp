#pragma once
// One web request: a GET of text or bytes that the Net service runs in the background of the frames.
//
//   auto request = net(*this).get(url);
//   co_await done(request);
//   if (request->succeeded()) use(request->text()); else log().warning(request->error());
//
// Holders share the request (std::shared_ptr). It finishes in a later frame's beginFrame, so a sequence
// waiting on it resumes in that frame's sequence phase. When the last holder lets go of a running request,
// the transfer is cancelled and its handle freed. Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/sequence.hpp"

namespace steelshift {

class Net;

/// Limits of one request; unset values come from the settings (net.max_bytes, net.total_timeout).
struct WebRequestOptions {
    /// Largest body accepted, in bytes; 0 takes the setting.
    std::size_t maxBytes = 0;
    /// Whole-transfer time limit in seconds; 0 takes the setting.
    float totalTimeout = 0.0f;
};

/// A GET request and, once done(), its outcome. Made by Net::get; shared by its holders.
class WebRequest {
    struct Token {
        explicit Token() = default;
    };

public:
    /// Made by Net::get only (the token keeps make_shared usable without opening the constructor).
    WebRequest(Token, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// The address as given.
    const std::string& url() const { return url_; }
    /// True once it succeeded, failed or was cancelled.
    bool done() const { return state_ != State::Running; }
    /// True when done with a body: HTTP status 2xx, or a file address read whole.
    bool succeeded() const { return state_ == State::Succeeded; }
    /// Why it failed, as a sentence for the log ("" while running and on success).
    const std::string& error() const { return error_; }
    /// The final HTTP status after redirects; 0 without an HTTP answer (file addresses, refusals).
    long status() const { return status_; }
    /// The body as text (bytes as received; also kept for error statuses, up to the byte limit).
    const std::string& text() const { return body_; }
    /// The body as bytes (a view of text(), valid while the request lives).
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    /// Stops a running request (done, error "cancelled", transfer freed); a no-op once done.
    void cancel();

private:
    friend class Net;
    enum class State : std::uint8_t { Running, Succeeded, Failed };

    std::string url_;
    std::string body_;
    std::string error_;
    std::string reason_;  // reason phrase of the last status line ("Not Found"), for error messages
    long status_ = 0;
    State state_ = State::Running;
    bool overLimit_ = false;  // the write callback stopped the transfer at the byte limit
    std::size_t maxBytes_ = 0;
    float totalTimeout_ = 0.0f;
    Net* net_ = nullptr;          // while running; cleared when the service goes first
    void* easy_ = nullptr;        // the transfer's curl handle, while it runs over http(s)
    std::filesystem::path file_;  // a file address, read in the next frame
    char curlError_[256] = {};    // CURL_ERROR_SIZE, checked in net.cpp
    std::uint64_t serial_ = 0;    // the run's http(s) requests in the order they started, from 1
    bool finished_ = false;       // the transfer ended while replies are held (curlCode_ says how)
    int curlCode_ = 0;
};

/// The predicate of done(): holds the request while a sequence waits for it.
struct RequestDone {
    std::shared_ptr<WebRequest> request;
    bool operator()() const { return request->done(); }
};

/// Waits until `request` is done (checked once per frame from the next frame on). The awaitable owns the
/// request; it is made here, outside the sequence, because until() refuses owning predicates.
inline WaitUntil<RequestDone> done(std::shared_ptr<WebRequest> request) {
    return {RequestDone{std::move(request)}};
}

}  // namespace steelshift
