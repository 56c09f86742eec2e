#pragma once
// steelshift-publisher: the publisher's web server on this machine. It serves a site folder (the remote ad
// configuration document under adconfig/, the cross-promotion pictures under moreadicons/) on 127.0.0.1, so
// a game run goes through the whole online start-up without the publisher's real servers
// (docs/publisher.md). `./play` starts it on a free port and points the game at it.
//
// XML documents are served with "{{origin}}" replaced by the server's own address ("http://127.0.0.1:PORT"),
// so the addresses inside the configuration (icons, xmlURL) lead back to the same server whatever its port.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace steelshift::publisher {

/// The placeholder in served XML documents that becomes the server's own address.
inline constexpr std::string_view kOriginPlaceholder = "{{origin}}";

/// What the server answers one GET with.
struct Answer {
    int status = 404;
    std::string contentType = "text/plain";
    std::string body;
};

/// The answer to a GET of `path` ("/adconfig/com.steelshift.game.xml") from the site at `root`, for a
/// server reached at `origin`. Only files inside `root` whose path segments are letters, digits, '_', '-'
/// and '.' (and none is "." or "..") are served; anything else is 404.
Answer answer(const std::filesystem::path& root, std::string_view path, std::string_view origin);

/// The site served on 127.0.0.1 from a thread of its own; stops and joins on destruction.
class Server {
public:
    /// Listens on `port` of 127.0.0.1 (0: a free one) and serves `root`. Fails with the reason as a
    /// std::runtime_error when the folder is missing or the port cannot be bound.
    Server(std::filesystem::path root, int port);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:PORT".
    std::string origin() const;
    /// Requests answered so far (any status).
    int requests() const;

private:
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

// --- the sibling apps' pictures
// ------------------------------------------------------------------------------

/// Side of the pictures, in pixels.
inline constexpr int kPictureSide = 256;

/// A picture for the promoted app `package` ("com.steelshift.truckrun"): its emblem (a robot, a parking
/// sign, a truck, a helicopter, a dog, by the words in the id; other ids get a badge in a colour of their
/// own) on its colours. Variant 0 is the main icon, 1 and 2 the two extra pictures of the animated cycle.
/// RGBA rows, top first.
std::vector<std::uint8_t> paintPicture(std::string_view package, int variant);

/// Writes the three pictures of `package` into `folder` as N.png, N.1.png and N.2.png. False (and the
/// reason) when a file cannot be written or the id is not a package id.
bool writePictures(const std::filesystem::path& folder, std::string_view package, std::string* error);

}  // namespace steelshift::publisher
