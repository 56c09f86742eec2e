#pragma once
// The web service: GET requests on libcurl's multi interface, polled once per frame in beginFrame (never
// waiting on the network inside a frame), network reachability, and opening addresses for the player.
//
// Install at start-up: engine.addService<Net>(engine). Behaviours reach it with net(*this).
//
// Rules every request follows:
//   - http and https only; redirects followed to http and https only, at most net.max_redirects;
//     TLS peer and host always verified; no proxy unless net.proxy names one;
//   - file addresses only for files inside paths().assets (see file_address.hpp); read in the next frame;
//   - while unreachable (setting net.offline, the --offline switch, setReachable(false)) an http(s) request
//     fails at once and nothing is contacted; file addresses still work;
//   - time limits net.connect_timeout and net.total_timeout (seconds), stalls below net.low_speed_limit
//     bytes/s for net.low_speed_time s, and a body limit of net.max_bytes enforced while receiving.
// Each finished request is a trace event
//   {"event":"web","op":"get","url":...,"status":200,"bytes":512,"error":""}
// (user name and password stripped from the address), and each opened address
//   {"event":"url","address":"market://details?id=com.pux.robot"}

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/net/web_request.hpp"

namespace steelshift {

/// Defaults of the net.* settings.
struct NetDefaults {
    static constexpr float kConnectTimeout = 10.0f;  ///< seconds
    static constexpr float kTotalTimeout = 30.0f;    ///< seconds
    static constexpr int kLowSpeedLimit = 10;        ///< bytes per second
    static constexpr float kLowSpeedTime = 15.0f;    ///< seconds below the limit before giving up
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;  ///< 8 MiB
    static constexpr int kMaxRedirects = 5;
};

/// The web service of one engine. Owned by the engine; main thread only.
class Net : public EngineSystem {
public:
    /// Reads the net.* settings of `engine`; the engine outlives the service.
    explicit Net(Engine& engine);
    ~Net() override;
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    /// Starts a GET of `url`; any phase may call it. The result is never null: a refused address or an
    /// unreachable network gives a request that is already done with the reason in error().
    std::shared_ptr<WebRequest> get(std::string_view url, WebRequestOptions options = {});

    /// True while the network counts as reachable.
    bool reachable() const { return reachable_; }
    /// Marks the network reachable or not (the --offline switch, tests). Running transfers carry on.
    void setReachable(bool reachable) { reachable_ = reachable; }

    /// Opens `address` for the player (system browser, app store). Only http, https and market:// addresses
    /// are accepted; others are refused with a log line and false. On the desktop nothing is launched yet:
    /// the address is logged and traced as a `url` event.
    bool openUrl(std::string_view address);

    /// Sees every http(s) reply as it is handed to the game, by the request's number: the run's http(s)
    /// requests in the order they started, from 1 (a recording of the run writes them). Empty to stop.
    void setReplyListener(std::function<void(std::uint64_t serial)> listener) {
        replyListener_ = std::move(listener);
    }
    /// Replays a recording: while on, no http(s) reply reaches the game until letReply names it. Replies
    /// arrive on the wall clock; held this way they arrive in the frames the recording says.
    void holdReplies(bool hold) { holding_ = hold; }
    /// Lets the reply to request `serial` through in the next beginFrame, waiting for it there (within the
    /// transfer's own time limits) when the server has not answered yet.
    void letReply(std::uint64_t serial) { letThrough_.push_back(serial); }

    /// Requests still running (transfers and file reads); for tests and the inspector.
    std::size_t runningCount() const { return transfers_.size() + fileReads_.size(); }

    /// Polls the transfers once (curl_multi_perform without waiting) and finishes what is complete.
    void beginFrame() override;
    /// Cancels what still runs, so no transfer outlives the engine.
    void shutdown() override;

private:
    friend class WebRequest;

    void startHttp(WebRequest& request);
    void readFiles();
    void collectFinished();
    void deliverLetThrough();
    void finishTransfer(WebRequest& request, int curlCode);
    void succeed(WebRequest& request);
    void fail(WebRequest& request, std::string error);
    void complete(WebRequest& request);
    void release(WebRequest& request);
    std::string limitsHint(const WebRequest& request) const;
    std::string transferError(const WebRequest& request, int curlCode) const;
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

    Engine* engine_;
    void* multi_ = nullptr;               // CURLM*
    std::vector<WebRequest*> transfers_;  // running http(s) requests; not owned (holders own them)
    std::vector<WebRequest*> fileReads_;  // file addresses waiting for the next frame
    std::vector<WebRequest*> scratch_;
    bool reachable_ = true;
    float connectTimeout_;
    float totalTimeout_;
    int lowSpeedLimit_;
    float lowSpeedTime_;
    std::size_t maxBytes_;
    int maxRedirects_;
    std::string proxy_;
    std::string userAgent_;
    std::uint64_t serial_ = 0;
    bool holding_ = false;
    std::vector<std::uint64_t> letThrough_;
    std::function<void(std::uint64_t)> replyListener_;
};

/// The web service of a component's engine (installed by the start-up).
inline Net& net(const Component& component) {
    return component.engine().service<Net>();
}

/// `url` with any user name and password removed, for logs and the trace.
std::string redactUrl(std::string_view url);

}  // namespace steelshift
