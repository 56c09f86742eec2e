/*
 * Serves the files of one folder over HTTP on the loopback address and paints square PNG pictures
 * for app packages. A request goes from the server's handler to a function that maps the path to a
 * file, checking each segment, and fills the server's own address into XML. The server's
 * constructor binds the port before it starts the listening thread, and its destructor stops and
 * joins that thread. Painting is separate from serving: a package name selects colours and an
 * emblem, which are drawn onto a pixel buffer in layers, later shapes covering earlier ones.
 */
#include "publisher.hpp"

#include <httplib.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace steelshift::publisher {

namespace {

// A name that passes has no slash and is neither "." nor "..", so appending it to a folder names
// an entry of that folder. isPackageId builds on this rule too.
bool safeSegment(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::string_view contentTypeOf(const std::filesystem::path& file) {
    // Only the last extension counts, so "N.1.png" is a PNG. The comparison is case-sensitive:
    // ".PNG" is sent as plain bytes.
    const std::string ext = file.extension().string();
    if (ext == ".xml") return "application/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again. `what` must not be empty: it would be found at every position and the loop
    // would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

Answer answer(const std::filesystem::path& root, std::string_view path, std::string_view origin) {
    Answer a;
    // Each early return below hands back this body, with the status and content type that a new
    // Answer starts with.
    a.body = "not found\n";
    if (path.empty() || path.front() != '/') return a;
    std::filesystem::path file = root;
    std::string_view rest = path.substr(1);
    // Walks the path one segment at a time. "/img/a.png" appends "img", then "a.png";
    // "/img//a.png" stops at the empty segment between the slashes; "/" skips the loop and fails
    // the regular-file test, because the root is a folder.
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (!safeSegment(segment)) return a;
        file /= std::string(segment);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
        if (rest.empty()) return a;  // a folder is not served
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return a;
    std::ifstream in(file, std::ios::binary);
    if (!in) return a;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    a.status = 200;
    a.contentType = std::string(contentTypeOf(file));
    a.body = bytes.str();
    // Only XML is rewritten; pictures go out byte for byte.
    if (a.contentType == "application/xml")
        a.body = replaceAll(std::move(a.body), kOriginPlaceholder, origin);
    return a;
}

Server::Server(std::filesystem::path root, int port) : root_(std::move(root)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root_, ec))
        throw std::runtime_error("the site folder " + root_.string() +
                                 " does not exist (tools/content/make_publisher_site.sh fills it)");
    server_ = std::make_unique<httplib::Server>();
    // Runs on httplib's threads, for any GET path. It uses `this`, so the Server must stay at its
    // address while it listens.
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        Answer a = answer(root_, request.path, origin());
        response.status = a.status;
        response.set_content(std::move(a.body), a.contentType);
    });
    // Port 0 lets the system choose a free port, and the chosen number is kept for origin(). A
    // failed bind leaves a value that is not positive. port_ has to be final before the thread
    // starts, because the handler reads it through origin().
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1 port " + std::to_string(port));
    // Bound and listening already: requests wait in the queue until the thread accepts them.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
}

Server::~Server() {
    // stop() makes the listening call return, so the join can finish. Both come before server_ is
    // freed, since the thread uses it through a plain pointer.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string Server::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int Server::requests() const {
    return requests_;
}

// --- pictures
// -------------------------------------------------------------------------------------------------

namespace {

struct Rgb {
    float r, g, b;
};

// t = 0 gives a, t = 1 gives b. Nothing is clamped here; put does that when it stores the colour.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A square RGBA canvas with the few shapes the emblems are made of; coordinates in pixels, y down.
class Raster {
public:
    // Four bytes per pixel, row by row, starting as opaque white.
    Raster() : px_(static_cast<std::size_t>(kPictureSide) * kPictureSide * 4, 255) {}

    void put(int x, int y, Rgb c) {
        // Pixels outside the canvas are dropped here, so the shapes need no bounds checks of their
        // own.
        if (x < 0 || y < 0 || x >= kPictureSide || y >= kPictureSide) return;
        std::uint8_t* p =
            &px_[(static_cast<std::size_t>(y) * kPictureSide + static_cast<std::size_t>(x)) * 4];
        // Clamped first, then cut to a whole number: 1.0 becomes 255 and 0.5 becomes 127.
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
        p[3] = 255;
    }
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x)
                put(x, y, mix(top, bottom, static_cast<float>(y) / (kPictureSide - 1)));
    }
    // Pixels with equal x + y share a band, which makes the stripes diagonal. With `every` = 24,
    // sums 0 to 23 are tinted, 24 to 47 left alone, and so on; `every` must not be 0.
    void stripes(Rgb c, int every) {
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x)
                if (((x + y) / every) % 2 == 0) blend(x, y, c, 0.18f);
    }
    // x1 and y1 are exclusive: from 124 to 132 fills the eight columns 124 to 131.
    void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void disc(float cx, float cy, float r, Rgb c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, c);
    }
    // Two crossing rectangles leave out the four corners, and a disc fills each. The extra -1
    // follows from the exclusive far edge: for x from 74 to 182 with radius 18 the right centre is
    // 163, so the disc ends at column 181, the last one of the rectangle.
    void roundRect(int x0, int y0, int x1, int y1, float radius, Rgb c) {
        rect(x0 + static_cast<int>(radius), y0, x1 - static_cast<int>(radius), y1, c);
        rect(x0, y0 + static_cast<int>(radius), x1, y1 - static_cast<int>(radius), c);
        for (float cx : {x0 + radius, x1 - radius - 1})
            for (float cy : {y0 + radius, y1 - radius - 1}) disc(cx, cy, radius, c);
    }
    // Darkens the corners outside a rounded square, as app icons are cut.
    void iconFrame(Rgb border) {
        const float r = 40.0f;
        const float lo = r, hi = kPictureSide - 1 - r;
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x) {
                // Distance to the inner square from lo to hi, 0 inside it. At the middle of the
                // left edge, x = 0 gives d = 40 and x = 5 gives 35, both border, while x = 6 gives
                // 34 and keeps the picture: a border six pixels wide. The corner pixel has d of
                // about 56.6 and turns dark.
                const float dx = std::max({lo - x, 0.0f, x - hi});
                const float dy = std::max({lo - y, 0.0f, y - hi});
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > r)
                    put(x, y, {0.06f, 0.07f, 0.1f});
                else if (d > r - 6)
                    put(x, y, border);
            }
    }
    // Moves the pixels out, so nothing may be drawn on this raster afterwards.
    std::vector<std::uint8_t> take() { return std::move(px_); }

private:
    void blend(int x, int y, Rgb c, float t) {
        std::uint8_t* p =
            &px_[(static_cast<std::size_t>(y) * kPictureSide + static_cast<std::size_t>(x)) * 4];
        // Reads back the colour already there, so it has to run after the background it tints.
        const Rgb now{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        put(x, y, mix(now, c, t));
    }
    std::vector<std::uint8_t> px_;
};

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr Rgb kInk{0.1f, 0.1f, 0.13f};

void robot(Raster& r, Rgb body, Rgb eye) {
    r.rect(124, 36, 132, 70, kInk);
    r.disc(128, 34, 11, eye);
    r.roundRect(74, 66, 182, 150, 18, body);
    // The white discs come before the smaller ones in the eye colour, which would otherwise be
    // covered.
    r.disc(105, 104, 14, kWhite);
    r.disc(151, 104, 14, kWhite);
    r.disc(105, 104, 7, eye);
    r.disc(151, 104, 7, eye);
    r.rect(100, 128, 156, 136, kInk);
    r.roundRect(88, 156, 168, 222, 10, body);
    r.rect(60, 160, 82, 210, body);
    r.rect(174, 160, 196, 210, body);
}

void parkingSign(Raster& r, Rgb sign, Rgb letter) {
    r.roundRect(56, 46, 200, 206, 22, sign);
    r.rect(92, 72, 118, 182, letter);
    r.disc(136, 104, 38, letter);
    // Drawn in the sign's colour over the larger disc, this opens the hole in the letter. The two
    // bars at the end square off its left side, level with the disc's top (104 - 38 = 66) and
    // bottom (104 + 38 = 142).
    r.disc(136, 104, 16, sign);
    r.rect(92, 72, 118, 142, letter);
    r.rect(118, 66, 136, 90, letter);
    r.rect(118, 118, 136, 142, letter);
}

void truck(Raster& r, Rgb trailer, Rgb cab) {
    r.roundRect(30, 84, 160, 176, 8, trailer);
    r.roundRect(164, 108, 226, 176, 10, cab);
    r.rect(176, 118, 214, 142, {0.75f, 0.9f, 1.0f});
    for (float x : {66.0f, 124.0f, 196.0f}) {
        r.disc(x, 184, 20, kInk);
        r.disc(x, 184, 8, {0.7f, 0.7f, 0.72f});
    }
}

void helicopter(Raster& r, Rgb body, Rgb glass) {
    r.rect(34, 62, 214, 72, kInk);
    r.rect(120, 72, 128, 92, kInk);
    r.disc(118, 132, 46, body);
    r.rect(150, 120, 232, 136, body);
    r.rect(220, 100, 232, 150, body);
    r.disc(100, 124, 20, glass);
    r.rect(86, 184, 170, 192, kInk);
    r.rect(100, 172, 106, 184, kInk);
    r.rect(140, 172, 146, 184, kInk);
}

void dog(Raster& r, Rgb fur, Rgb dark) {
    r.roundRect(60, 116, 180, 168, 24, fur);
    r.disc(184, 100, 32, fur);
    r.rect(196, 66, 212, 96, dark);
    r.disc(214, 108, 8, dark);
    r.disc(190, 94, 5, kInk);
    r.rect(40, 112, 66, 124, fur);
    for (int x : {72, 100, 140, 164}) r.rect(x, 160, x + 14, 206, fur);
}

void badge(Raster& r, Rgb ring, Rgb star) {
    // Each smaller disc covers the middle of the one before, leaving an outer ring 22 pixels wide
    // (84 - 62).
    r.disc(128, 128, 84, ring);
    r.disc(128, 128, 62, star);
    r.disc(128, 128, 30, ring);
}

struct Theme {
    std::string_view word;
    Rgb top, bottom, first, second;
    // Called with `first` and `second` as its two colours, in that order.
    void (*emblem)(Raster&, Rgb, Rgb);
};

// Order matters: themeOf takes the first entry whose word occurs anywhere in the package name, so
// a name with both "robot" and "dog" gets the robot.
const std::array<Theme, 5> kThemes = {{
    {"robot", {0.95f, 0.55f, 0.12f}, {0.55f, 0.18f, 0.05f}, {0.78f, 0.8f, 0.86f}, {0.2f, 0.6f, 1.0f}, robot},
    {"parking",
     {0.2f, 0.45f, 0.95f},
     {0.05f, 0.15f, 0.45f},
     {1.0f, 1.0f, 1.0f},
     {0.15f, 0.35f, 0.9f},
     parkingSign},
    {"truck", {0.95f, 0.82f, 0.2f}, {0.6f, 0.4f, 0.05f}, {0.85f, 0.2f, 0.15f}, {0.25f, 0.3f, 0.4f}, truck},
    {"heli",
     {0.45f, 0.75f, 0.95f},
     {0.1f, 0.3f, 0.2f},
     {0.25f, 0.45f, 0.25f},
     {0.75f, 0.9f, 1.0f},
     helicopter},
    {"dog", {0.55f, 0.85f, 0.4f}, {0.15f, 0.4f, 0.1f}, {0.65f, 0.42f, 0.22f}, {0.35f, 0.2f, 0.1f}, dog},
}};

std::uint32_t hashOf(std::string_view s) {
    std::uint32_t h = 2166136261u;
    // The unsigned cast gives the same hash whether char is signed or not, and unsigned overflow
    // wraps, so a package keeps its colour on each run.
    for (char c : s) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

Theme themeOf(std::string_view package) {
    for (const Theme& t : kThemes)
        if (package.find(t.word) != std::string_view::npos) return t;
    const std::uint32_t h = hashOf(package);
    // One hash byte per channel, from 0.3 up to 0.3 + 255 / 400, about 0.94, so no channel is ever
    // clamped.
    const Rgb hue{0.3f + (h & 0xff) / 400.0f, 0.3f + ((h >> 8) & 0xff) / 400.0f,
                  0.3f + ((h >> 16) & 0xff) / 400.0f};
    return {"", hue, mix(hue, kInk, 0.7f), kWhite, hue, badge};
}

bool isPackageId(std::string_view id) {
    // Stricter than a path segment: "a..b" and "a-b" are both refused. writePictures uses the id
    // as the start of a file name, so a slash must not get through.
    return safeSegment(id) && id.find("..") == std::string_view::npos &&
           id.find('-') == std::string_view::npos;
}

}  // namespace

std::vector<std::uint8_t> paintPicture(std::string_view package, int variant) {
    const Theme t = themeOf(package);
    Raster r;
    // A variant outside 0 to 2 wraps round: 4 paints like 1. Values whose remainder is neither 0
    // nor 1, negative remainders included, take the last branch.
    switch (variant % 3) {
        case 0:
            r.gradient(t.top, t.bottom);
            break;
        case 1:
            r.gradient(t.bottom, t.top);
            r.stripes(kWhite, 24);
            break;
        default:
            r.gradient(mix(t.top, kWhite, 0.35f), t.top);
            r.disc(128, 128, 110, mix(t.bottom, t.top, 0.4f));
            break;
    }
    // The emblem goes over the finished background, and the frame comes last so that it also cuts
    // whatever reaches the corners.
    t.emblem(r, t.first, t.second);
    r.iconFrame(mix(t.top, kWhite, 0.5f));
    return r.take();
}

bool writePictures(const std::filesystem::path& folder, std::string_view package, std::string* error) {
    if (!isPackageId(package)) {
        if (error)
            *error = "'" + std::string(package) + "' is not a package id (letters, digits, '_' and '.')";
        return false;
    }
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, writing the first picture
    // fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::array<std::string, 3> names = {".png", ".1.png", ".2.png"};
    for (int v = 0; v < 3; ++v) {
        const std::vector<std::uint8_t> px = paintPicture(package, v);
        const std::filesystem::path file =
            folder / (std::string(package) + names[static_cast<std::size_t>(v)]);
        // Four channels and side * 4 bytes per row match the raster's layout. A result of 0 means
        // failure; variants written before it stay in the folder.
        if (!stbi_write_png(file.string().c_str(), kPictureSide, kPictureSide, 4, px.data(),
                            kPictureSide * 4)) {
            if (error) *error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace steelshift::publisher
