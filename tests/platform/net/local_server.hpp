#pragma once
// A real HTTP server on 127.0.0.1 for the web tests, on a port the OS picks, serving from a background
// thread for as long as the object lives. Nothing else is ever contacted.
//
// Routes (fixed, so each test reads what it asks for):
//   /text          200 "hello from the server"          /bytes         200, the 256 byte values 0..255
//   /missing       404 "no such page"                   /broken        500 "it broke"
//   /stall         answers only when released (or after 10 s)
//   /big           200, 64 KiB with a Content-Length    /big-chunked   200, 64 KiB chunked (no length)
//   /to-text       302 to /text                         /to-passwd     302 to file:///etc/passwd
//   /loop          302 to itself

#include <atomic>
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

/// The test's HTTP server; stops and joins its thread on destruction.
class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// "http://127.0.0.1:PORT" + path.
    std::string url(std::string_view path) const;
    int port() const { return port_; }
    /// Requests that reached the server for `path` so far (counted before routing).
    int hits(std::string_view path) const;
    /// Requests of any path so far.
    int totalHits() const;
    /// Lets every stalled answer go (also done by the destructor, so teardown never waits).
    void releaseStalled();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    std::map<std::string, int, std::less<>> hits_;
};

/// A 127.0.0.1 port with nothing listening on it (bound by the OS, then closed).
int unusedPort();

}  // namespace steelshift::testing
