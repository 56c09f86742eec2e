#include "local_server.hpp"

namespace steelshift::testing {

namespace {

constexpr std::size_t kBigBytes = 64 * 1024;

std::string everyByte() {
    std::string body(256, '\0');
    for (int i = 0; i < 256; ++i) body[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return body;
}

}  // namespace

LocalServer::LocalServer() {
    serve("/text", 200, "hello from the server", "text/plain");
    serve("/bytes", 200, everyByte(), "application/octet-stream");
    serve("/missing", 404, "no such page", "text/plain");
    serve("/broken", 500, "it broke", "text/plain");
    stall("/stall");
    serve("/big", 200, std::string(kBigBytes, 'b'), "application/octet-stream");
    serveChunked("/big-chunked", std::string(kBigBytes, 'c'));
    redirect("/to-text", "/text");
    redirect("/to-passwd", "file:///etc/passwd");
    redirect("/loop", "/loop");
}

}  // namespace steelshift::testing
