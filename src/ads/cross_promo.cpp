/*
 * Fetches, caches and shows the promotional icons. Each icon polls update() until the
 * configuration yields its entry; the first of a class to take it keeps it in statics shared by
 * that class and starts a caching pass, which records in miconok, icon1ok and icon2ok what can be
 * shown. Once checkall is set, update() reads those flags and starts either one still picture or a
 * cycle of sequences, each starting the next. File names derived from an entry pass isPackageId()
 * before they are used on disk, and a download is decoded before it is saved.
 */
#include "ads/cross_promo.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ads/brevano_ads.hpp"
#include "platform/files/files.hpp"
#include "platform/net/net.hpp"

namespace steelshift {

namespace {

constexpr std::string_view kSpriteShader = "Sprites/Default";
constexpr std::string_view kStorePrefix = "market://details?id=";
// Suffixes of the main picture and of the two extras, in display order.
constexpr std::array<std::string_view, 3> kPictureSuffix = {".png", ".1.png", ".2.png"};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Any value except exactly "desktop" counts as Android, even a misspelt one.
bool onAndroid(const Settings& settings) {
    return settings.getString("game.platform", "android") != "desktop";
}

float approach(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

bool isPackageId(std::string_view name) {
    if (!isSafeFileName(name)) return false;
    if (name.find("..") != std::string_view::npos) return false;
    // all_of() is true for an empty range, so an empty name is left to isSafeFileName(). Unlike
    // isalnum(), the spelled-out ranges do not depend on the locale and are defined for negative
    // char values.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    });
}

bool isWebAddress(std::string_view address) {
    return startsWith(address, "http://") || startsWith(address, "https://");
}

std::string iconServer(const Settings& settings) {
    std::string server = settings.getString("ads.icon_server", kDefaultIconServer);
    // A key that is set but blank would otherwise reach back(), which is undefined on an empty
    // string.
    if (server.empty()) server = kDefaultIconServer;
    if (server.back() != '/') server += '/';
    return server;
}

std::optional<std::string> crossPromoEntry(int n) {
    using PuxAdSdk::BrevanoAds;
    switch (n) {
        case 1:
            return BrevanoAds::getaddsurlpackage();
        case 2:
            return BrevanoAds::getaddsurlpackage2();
        case 3:
            return BrevanoAds::getaddsurlpackage3();
        case 4:
            return BrevanoAds::getaddsurlpackage4();
        case 5:
            return BrevanoAds::getaddsurlpackage5();
        default:
            return std::nullopt;
    }
}

// --- ScreenFader -------------------------------------------------------------------------------------------

void ScreenFader::FadeToBlack(float speed) {
    fadeSpeed = speed;
    DoFade = true;
    UnDoFade = false;
}

void ScreenFader::FadeToClear(float speed) {
    fadeSpeed = speed;
    UnDoFade = true;
    DoFade = false;
}

// Each frame covers a fraction of the remaining distance: at speed 0.8 and a 0.1 s frame, t is
// 0.08 and alpha goes from 0 to 0.08, then to 0.1536. The clamp stops a long frame from
// overshooting. The flags are not cleared on arrival, so the colour is held until the other fade
// is requested.
void ScreenFader::update() {
    if (!DoFade && !UnDoFade) return;
    // Unscaled: the icons fade in the menus and over frozen dialogs alike.
    const float t = std::clamp(fadeSpeed * time().realFrameTime(), 0.0f, 1.0f);
    const Vec4 target = DoFade ? Vec4(1.0f) : Vec4(0.0f);
    if (sr) {
        const Vec4 c = sr->colour();
        sr->setColour(c + (target - c) * t);
    } else if (FadeImg) {
        Colour& c = FadeImg->colour;
        c = {approach(c.r, target.x, t), approach(c.g, target.y, t), approach(c.b, target.z, t),
             approach(c.a, target.w, t)};
    }
}

// --- MiniAd_Hide -------------------------------------------------------------------------------------------

void MiniAd_Hide::update() {
    if (!closebtn) return;
    const Image* image = gameObject().template getComponent<Image>();
    const bool hasPicture = image && image->sprite;
    // setActive() is called only when the state has to change. On a shared object, showPicture()
    // giving the image its sprite is what brings the button up.
    if (closebtn->activeSelf() != hasPicture) closebtn->setActive(hasPicture);
}

void MiniAd_Hide::HideMiniAd() {
    if (MiniADPanell) MiniADPanell->setActive(false);
    gameObject().setActive(false);
}

// --- MiniADdIconScript -------------------------------------------------------------------------------------

template <int N>
void MiniADdIconScript<N>::start() {
    currentpos = transform().position();
    dontshow = false;
    checkshowadd = true;
    if (auto* image = gameObject().template getComponent<Image>()) image->setEnabled(false);
    if (auto* sprite = gameObject().template getComponent<SpriteRenderer>()) sprite->setEnabled(false);
    const bool canShow = gameObject().template getComponent<Image>() || gameObject().template getComponent<MeshFilter>() ||
                         gameObject().template getComponent<SpriteRenderer>();
    if (!canShow) {
        // A holder without a renderer only keeps the cache filled.
        checkshowadd = false;
        // checkurl is static: if another icon of the class has already taken the entry, update()
        // will not start the pass for this object, so it starts here.
        if (checkurl) startSequence("Temp_atbackend_GetAddPackage", Temp_atbackend_GetAddPackage());
    }
    ++checkcount;
}

template <int N>
void MiniADdIconScript<N>::onEnable() {
    // Before the first start() the counter is 0, and start() clears dontshow itself. Later,
    // clearing it lets update() start the display again from the main picture.
    if (checkcount > 0) dontshow = false;
}

template <int N>
void MiniADdIconScript<N>::update() {
    // tempurl belongs to the object but checkurl to the class, so among several icons of one class
    // only the first with a filled tempurl takes the entry.
    if (!checkurl) {
        // The configuration may arrive in any frame; until then the entry reads as empty.
        if (tempurl.empty()) {
            tempurl = crossPromoEntry(N).value_or(std::string{});
            return;
        }
        tempaddpackage = tempurl;
        // Set before the name check, so a bad entry is logged here once and not in every frame.
        // checkall then stays false and no display starts.
        checkurl = true;
        const std::string name = getFileName(tempaddpackage);
        if (!isPackageId(name)) {
            // The name becomes a file in the data folder and part of a store link: never take a path.
            log().warning("cross-promo icon ", N,
                          ": entry ignored, its file name is not a package id (letters, digits, '_', '.')");
            return;
        }
        // On the desktop url stays empty and startDownload() refuses it, so the main picture can
        // come only from the cache; the extras are still requested from the icon server.
        if (onAndroid(settings())) {
            url = tempaddpackage;
            miniicon_url = std::string(kStorePrefix) + name;
        }
        startSequence("Temp_atbackend_GetAddPackage", Temp_atbackend_GetAddPackage());
        return;
    }
    if (!checkall || !checkshowadd || dontshow) return;
    // The main picture with just one extra matches neither branch, and the icon keeps waiting.
    // dontshow is set before the sequence starts; without it the next frame would start another.
    if (miconok && !icon1ok && !icon2ok) {
        dontshow = true;
        startSequence("GetAddPackage", GetAddPackage());
    } else if (miconok && icon1ok && icon2ok) {
        dontshow = true;
        startSequence("GetAddPackage0", GetAddPackage0());
    }
}

// "host/icons/com.a.b.png" gives "com.a.b": only the last dot and what follows are cut, because
// the id has dots of its own. An address with a dot that ends in "/" gives an empty name.
template <int N>
std::string MiniADdIconScript<N>::getFileName(std::string_view s) {
    const std::size_t slash = s.rfind('/');
    if (slash == std::string_view::npos || s.find('.') == std::string_view::npos) return std::string(s);
    const std::string_view last = s.substr(slash + 1);
    // A dot only in the host ("http://pux.games/icon") leaves the last part whole.
    return std::string(last.substr(0, last.rfind('.')));
}

template <int N>
void MiniADdIconScript<N>::OnMiniaddicon() {
    net(*this).openUrl(miniicon_url);
}

// Measured from currentpos, not from where the object is now, so repeated calls do not add up:
// with currentpos.x at 10 the object lands on 6 each time.
template <int N>
void MiniADdIconScript<N>::setback() {
    transform().setPosition({currentpos.x - 4.0f, currentpos.y, 0.0f});
}

template <int N>
void MiniADdIconScript<N>::setforth() {
    transform().setPosition({currentpos.x + 4.0f, currentpos.y, 0.0f});
}

template <int N>
void MiniADdIconScript<N>::onmove() {
    startpos = {currentpos.x, currentpos.y, 0.0f};
}

template <int N>
void MiniADdIconScript<N>::setoriginalpos() {
    transform().setPosition(currentpos);
}

template <int N>
Sequence MiniADdIconScript<N>::WaitForRealSeconds(float delay) {
    co_await realSeconds(delay);
}

namespace {

// Shared by every icon class: the address of picture `picture` (0 main, 1 and 2 extras) of package `name`.
std::string pictureAddress(const Settings& settings, const std::string& mainUrl, const std::string& name,
                           int picture) {
    if (picture == 0) return mainUrl;
    return iconServer(settings) + "moreadicons/" + name + std::string(kPictureSuffix[picture]);
}

// Starts a download of `address`, or gives null (with a log line) for one we do not fetch.
std::shared_ptr<WebRequest> startDownload(Component& owner, const std::string& address) {
    // Callers must test for null before waiting on the result. An empty main address ends here
    // too.
    if (!isWebAddress(address)) {
        owner.engine().log().warning("cross-promo: not downloading '", redactUrl(address),
                                     "': only http and https addresses are fetched");
        return nullptr;
    }
    return net(owner).get(address, WebRequestOptions{.maxBytes = kMaxIconBytes});
}

// Decodes a finished download; a failed request, an oversized body or bytes that are no picture give nullopt.
std::optional<Texture> decodeDownload(Log& log, const WebRequest& request, const std::string& file) {
    if (!request.succeeded()) {
        log.warning("cross-promo: download of ", file, " failed: ", request.error());
        return std::nullopt;
    }
    std::string error;
    auto texture = Texture::decode(request.bytes(), file, &error);
    if (!texture) log.warning("cross-promo: downloaded ", file, " is not a picture: ", error);
    return texture;
}

// The cached `file` decoded; a file that does not decode is removed, so it is fetched again, not shown
// broken.
std::optional<Texture> decodeCached(const Paths& paths, Log& log, const std::string& file) {
    if (!dataFileExists(paths, file)) return std::nullopt;
    auto bytes = readDataFile(paths, file, kMaxIconBytes);
    std::optional<Texture> texture;
    std::string error = "unreadable";
    if (bytes) texture = Texture::decode(bytes.value(), file, &error);
    if (texture) return texture;
    log.warning("cross-promo: cached ", file, " does not decode (", error, "); fetching it again");
    std::error_code ignored;
    // The error_code overload does not throw if the removal fails. The name must be vetted
    // beforehand: given an absolute path, operator/ would discard the data folder.
    std::filesystem::remove(paths.data / file, ignored);
    return std::nullopt;
}

bool saveDownload(const Paths& paths, Log& log, const WebRequest& request, const std::string& file) {
    // Writes the body as received. Callers decode it first, so an error page sent with a success
    // status does not enter the cache.
    const Status saved = writeDataFile(paths, file, request.text());
    if (!saved) log.warning("cross-promo: could not cache ", file, ": ", saved.error());
    return static_cast<bool>(saved);
}

}  // namespace

// Decoded pictures are dropped here; only files and flags remain, and beginPicture() decodes again
// for display. Pictures are fetched one after another, so with nothing cached and every request
// failing, the pass makes 1 + 2 + 2 = 5 requests.
template <int N>
Sequence MiniADdIconScript<N>::Temp_atbackend_GetAddPackage() {
    const std::string name = getFileName(tempaddpackage);
    if (!isPackageId(name)) {
        log().warning("cross-promo icon ", N, ": nothing cached, the entry's file name is not a package id");
        co_return;
    }
    const std::array<bool*, 3> cached = {&miconok, &icon1ok, &icon2ok};
    for (int picture = 0; picture < 3; ++picture) {
        const std::string file = name + std::string(kPictureSuffix[picture]);
        if (decodeCached(paths(), log(), file)) {
            *cached[picture] = true;
            // A cached main picture may already show while the extras are still fetched.
            if (picture == 0) checkall = true;
            continue;
        }
        // The icon server sometimes drops a request; an extra gets a second try.
        const int attempts = picture == 0 ? 1 : 2;
        for (int attempt = 0; attempt < attempts && !*cached[picture]; ++attempt) {
            auto request = startDownload(*this, pictureAddress(settings(), url, name, picture));
            if (!request) break;
            co_await done(request);
            // The order matters: only a body that decodes is saved, and only a saved one sets the
            // flag. A body that is no picture uses up an attempt like a failed request.
            if (decodeDownload(log(), *request, file) && saveDownload(paths(), log(), *request, file))
                *cached[picture] = true;
        }
    }
    // Set even when downloads failed: it means the flags are final, not that they are true.
    // Without a main picture update() then starts nothing.
    checkall = true;
}

// Gives a decoded texture, a running download, or neither when the name or address is refused. The
// caller waits for a download if there is one, then calls showPicture(), which treats neither as a
// failure.
template <int N>
typename MiniADdIconScript<N>::Pending MiniADdIconScript<N>::beginPicture(int picture) {
    Pending pending;
    const std::string name = getFileName(tempaddpackage);
    if (!isPackageId(name)) return pending;
    pending.file = name + std::string(kPictureSuffix[picture]);
    pending.texture = decodeCached(paths(), log(), pending.file);
    if (!pending.texture)
        pending.download = startDownload(*this, pictureAddress(settings(), url, name, picture));
    return pending;
}

template <int N>
bool MiniADdIconScript<N>::showPicture(Pending& pending) {
    // The download must be finished by now. A failed save is only logged: the picture still shows,
    // and the next beginPicture() has to fetch it again.
    if (!pending.texture && pending.download) {
        pending.texture = decodeDownload(log(), *pending.download, pending.file);
        if (pending.texture) saveDownload(paths(), log(), *pending.download, pending.file);
    }
    if (!pending.texture) {
        // Better no icon than a broken one.
        log().warning("cross-promo icon ", N, ": no picture ", pending.file, "; icon switched off");
        gameObject().setActive(false);
        return false;
    }
    // Decoded pictures are RGBA8 at their own size (no DXT1 on the desktop).
    auto texture = std::make_shared<const Texture>(std::move(*pending.texture));
    auto sprite = SpriteAsset::whole(texture);
    tempaddsprite = sprite ? std::make_shared<const SpriteAsset>(std::move(*sprite)) : nullptr;
    // The first component found wins and is the only one to get the picture. The image and sprite
    // branches also undo the switch-off done in start().
    if (auto* filter = gameObject().template getComponent<MeshFilter>()) {
        filter->setMesh(quadmesh);
        if (auto* renderer = gameObject().template getComponent<MeshRenderer>()) {
            renderer->material().texture = texture;
            renderer->material().shader = kSpriteShader;
        }
    } else if (auto* image = gameObject().template getComponent<Image>()) {
        image->setEnabled(true);
        image->sprite = std::make_shared<const Sprite>(
            Sprite{pending.file, Vec2(float(texture->width()), float(texture->height())), texture});
    } else if (auto* renderer = gameObject().template getComponent<SpriteRenderer>()) {
        renderer->setEnabled(true);
        renderer->setSprite(tempaddsprite);
        renderer->material().shader = kSpriteShader;
    }
    return true;
}

template <int N>
void MiniADdIconScript<N>::fade(bool toBlack, float speed) {
    // The fader calls only set direction and speed; ScreenFader::update() moves the colour in
    // later frames, so the sequences must wait the time out themselves.
    auto* fader = gameObject().template getComponent<ScreenFader>();
    if (!fader) {
        // The cycle still runs; it only swaps pictures without the fade.
        log().debug("cross-promo icon ", N, ": no ScreenFader on '", gameObject().name(), "'");
        return;
    }
    if (toBlack)
        fader->FadeToBlack(speed);
    else
        fader->FadeToClear(speed);
}

template <int N>
Sequence MiniADdIconScript<N>::GetAddPackage() {
    auto picture = beginPicture(0);
    if (picture.download) co_await done(picture.download);
    showPicture(picture);
}

// One round takes 4 + 1.5 + 2.5 + 1.5 + 2.5 = 12 s of real time, plus any downloads. A picture
// that cannot be shown ends the cycle: the object is off and no next step is started.
template <int N>
Sequence MiniADdIconScript<N>::GetAddPackage0() {
    auto picture = beginPicture(0);
    if (picture.download) co_await done(picture.download);
    if (!showPicture(picture)) co_return;
    co_await realSeconds(4.0f);
    fade(true, 0.8f);
    startSequence("goblack", goblack());
}

template <int N>
Sequence MiniADdIconScript<N>::goblack() {
    log().debug("gb0");
    // At speed 0.8 the fade covers about 70 % of the way in 1.5 s (1 - e^-1.2), so the next step
    // begins before the colour has fully arrived.
    co_await realSeconds(1.5f);
    log().debug("gb1");
    startSequence("GetAddPackage1", GetAddPackage1());
}

template <int N>
Sequence MiniADdIconScript<N>::GetAddPackage1() {
    // Requested before the picture is looked up, so the colour already moves while a download runs
    // and the old picture is still in place.
    fade(false, 1.5f);
    auto picture = beginPicture(1);
    if (picture.download) co_await done(picture.download);
    if (!showPicture(picture)) co_return;
    co_await realSeconds(2.5f);
    fade(true, 0.8f);
    startSequence("goblack2", goblack2());
}

template <int N>
Sequence MiniADdIconScript<N>::goblack2() {
    co_await realSeconds(1.5f);
    startSequence("GetAddPackage2", GetAddPackage2());
}

template <int N>
Sequence MiniADdIconScript<N>::GetAddPackage2() {
    fade(false, 1.5f);
    auto picture = beginPicture(2);
    if (picture.download) co_await done(picture.download);
    if (!showPicture(picture)) co_return;
    co_await realSeconds(2.5f);
    // No fade is requested before this hand-over, so the fade to clear stays in force until
    // GetAddPackage0() asks for the next one. Starting a new sequence lets this one end, so rounds
    // do not nest.
    startSequence("GetAddPackage0", GetAddPackage0());
}

// The members are defined only in this source, so each N needs a line here to match the extern one
// in the header. A sixth icon would also need the static_assert and crossPromoEntry() extended.
template class MiniADdIconScript<1>;
template class MiniADdIconScript<2>;
template class MiniADdIconScript<3>;
template class MiniADdIconScript<4>;
template class MiniADdIconScript<5>;

}  // namespace steelshift
