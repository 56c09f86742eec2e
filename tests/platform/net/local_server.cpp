#include "local_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <stdexcept>

namespace steelshift::testing {

namespace {

constexpr std::size_t kBigBytes = 64 * 1024;

}  // namespace

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    s.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[request.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello from the server", "text/plain");
    });
    s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        std::string body(256, '\0');
        for (int i = 0; i < 256; ++i) body[static_cast<std::size_t>(i)] = static_cast<char>(i);
        res.set_content(body, "application/octet-stream");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("it broke", "text/plain");
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return releasedFlag_; });
        res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kBigBytes, 'b'), "application/octet-stream");
    });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream",
            [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= kBigBytes) {
                    sink.done();
                    return true;
                }
                const std::string chunk(4096, 'c');
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
    });
    s.Get("/to-text", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    s.Get("/to-passwd",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });

    // Binding listens at once, so requests made before the thread runs wait in the backlog.
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread_ = std::thread([&s] { s.listen_after_bind(); });
}

LocalServer::~LocalServer() {
    releaseStalled();
    server_->stop();
    thread_.join();
}

std::string LocalServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LocalServer::hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

int LocalServer::totalHits() const {
    std::lock_guard lock(mutex_);
    return std::accumulate(hits_.begin(), hits_.end(), 0,
                           [](int sum, const auto& kv) { return sum + kv.second; });
}

void LocalServer::releaseStalled() {
    {
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
    }
    released_.notify_all();
}

int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket for finding a free port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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
