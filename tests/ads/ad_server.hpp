#pragma once
// The publisher's configuration server, played by a real HTTP server on 127.0.0.1 inside the test (the
// serving code follows tests/platform/net/local_server.*). Each test says what its paths answer; everything
// else is 404. Nothing but 127.0.0.1 is ever contacted.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace steelshift::testing {

/// A configurable HTTP server on 127.0.0.1; stops and joins its thread on destruction.
class AdServer {
public:
    /// Listens on `port` (0: any free port). Throws when the port cannot be bound.
    explicit AdServer(int port = 0);
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    /// `path` answers `status` with `body`.
    void serve(std::string_view path, int status, std::string body);
    /// `path` answers 302 to `location`.
    void redirect(std::string_view path, std::string location);
    /// `path` answers only when released (or after 10 s).
    void stall(std::string_view path);
    /// Lets stalled answers go (the destructor does it too).
    void releaseStalled();

    /// "http://127.0.0.1:PORT" + path.
    std::string url(std::string_view path) const;
    int port() const { return port_; }
    /// Requests that reached `path` so far.
    int hits(std::string_view path) const;
    /// Requests of any path so far.
    int totalHits() const;

private:
    struct Route {
        int status = 200;
        std::string body;
        std::string location;
        bool stall = false;
    };

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    std::map<std::string, Route, std::less<>> routes_;
    std::map<std::string, int, std::less<>> hits_;
};

/// A 127.0.0.1 port with nothing listening on it.
int unusedPort();

}  // namespace steelshift::testing
