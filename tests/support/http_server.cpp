#include "support/http_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <stdexcept>

namespace steelshift::testing {

HttpServer::HttpServer(int port) : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    s.Get(".*", [this](const httplib::Request& request, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // Counted before the lookup, so a path that ends in 404 shows up in the hit counts too.
        ++hits_[request.path];
        const auto it = routes_.find(request.path);
        if (it == routes_.end()) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
            return;
        }
        // A copy, because the wait below gives up the mutex and a test may replace this route
        // meanwhile.
        const Route route = it->second;
        if (route.stall) {
            // Waiting unlocks the mutex, so other requests and route changes go on. The flag is
            // never reset: once released, later stalls answer at once.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return releasedFlag_; });
            res.set_content("late", "text/plain");
            return;
        }
        if (!route.location.empty()) {
            res.set_redirect(route.location);
            return;
        }
        res.status = route.status;
        if (!route.chunked) {
            res.set_content(route.body, route.contentType);
            return;
        }
        // The provider runs after this handler has returned, so it owns its copy of the body and
        // its position. A body of 10000 bytes goes out as 4096, 4096 and 1808; the next call finds
        // nothing left and ends the answer.
        res.set_chunked_content_provider(
            route.contentType,
            [body = route.body, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= body.size()) {
                    sink.done();
                    return true;
                }
                const std::size_t n = std::min<std::size_t>(4096, body.size() - sent);
                const bool written = sink.write(body.data() + sent, n);
                sent += n;
                return written;
            });
    });
    // Binding listens at once, so requests made before the thread runs wait in the backlog.
    port_ = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    // Thrown before the thread starts, so none is left to join.
    if (port_ <= 0)
        throw std::runtime_error("the test server could not bind to 127.0.0.1:" + std::to_string(port));
    thread_ = std::thread([&s] { s.listen_after_bind(); });
}

HttpServer::~HttpServer() {
    // Must come first: the join would otherwise wait for a handler still stalling.
    releaseStalled();
    server_->stop();
    thread_.join();
}

void HttpServer::route(std::string_view path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[std::string(path)] = std::move(route);
}

void HttpServer::serve(std::string_view path, int status, std::string body, std::string contentType) {
    route(path, {.status = status, .body = std::move(body), .contentType = std::move(contentType)});
}

void HttpServer::serveChunked(std::string_view path, std::string body) {
    route(path, {.body = std::move(body), .contentType = "application/octet-stream", .chunked = true});
}

void HttpServer::redirect(std::string_view path, std::string location) {
    route(path, {.status = 302, .location = std::move(location)});
}

void HttpServer::stall(std::string_view path) {
    route(path, {.stall = true});
}

void HttpServer::releaseStalled() {
    {
        // Set under the mutex, so a handler about to sleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
    }
    released_.notify_all();
}

std::string HttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int HttpServer::hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

int HttpServer::totalHits() const {
    std::lock_guard lock(mutex_);
    return std::accumulate(hits_.begin(), hits_.end(), 0,
                           [](int sum, const auto& kv) { return sum + kv.second; });
}

int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket for finding a free port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the OS choose; getsockname then reads the choice back, in network byte order.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("could not find a free port on 127.0.0.1");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace steelshift::testing
