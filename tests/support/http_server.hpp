#pragma once
// The one HTTP server of the tests: a real server on 127.0.0.1 inside the test, serving from a background
// thread for as long as the object lives. Each test says what its paths answer (the web tests' fixed routes,
// the publisher's configuration, the icon server's pictures); every other path is 404 "no such page".
// Nothing but 127.0.0.1 is ever contacted.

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

/// A configurable HTTP server on 127.0.0.1; stops and joins its thread on destruction. Routes may be changed
/// while it runs (any thread).
class HttpServer {
public:
    /// Listens on `port` (0: a free port the OS picks). Throws when the port cannot be bound.
    explicit HttpServer(int port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// `path` answers `status` with `body` (with a Content-Length).
    void serve(std::string_view path, int status, std::string body, std::string contentType = "text/xml");
    /// `path` answers 200 with `body` in 4 KiB chunks, without a Content-Length.
    void serveChunked(std::string_view path, std::string body);
    /// `path` answers 302 to `location`.
    void redirect(std::string_view path, std::string location);
    /// `path` answers "late" only when released (or after 10 s).
    void stall(std::string_view path);
    /// Lets stalled answers go (the destructor does it too, so teardown never waits).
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
        std::string body{};
        std::string contentType{};
        std::string location{};
        bool stall = false;
        bool chunked = false;
    };
    void route(std::string_view path, Route route);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    std::map<std::string, Route, std::less<>> routes_;
    std::map<std::string, int, std::less<>> hits_;
};

/// A 127.0.0.1 port with nothing listening on it (bound by the OS, then closed).
int unusedPort();

}  // namespace steelshift::testing
