#pragma once
// The web tests' server: the tests' one HTTP server (support/http_server.hpp) with fixed routes, so each
// test reads what it asks for:
//   /text          200 "hello from the server"          /bytes         200, the 256 byte values 0..255
//   /missing       404 "no such page"                   /broken        500 "it broke"
//   /stall         answers only when released (or after 10 s)
//   /big           200, 64 KiB with a Content-Length    /big-chunked   200, 64 KiB chunked (no length)
//   /to-text       302 to /text                         /to-passwd     302 to file:///etc/passwd
//   /loop          302 to itself

#include "support/http_server.hpp"

namespace steelshift::testing {

/// The web tests' HTTP server on a free port, with the routes above.
class LocalServer : public HttpServer {
public:
    LocalServer();
};

}  // namespace steelshift::testing
