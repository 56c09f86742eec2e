/*
 * Simulates an advertising network inside the game, with delays, fills and refusals driven by the
 * engine's real clock. Initialisation registers the ad units and starts a delay; a request then
 * marks a banner or slot as loading with a due time. The per-frame hook finishes the start-up,
 * runs the full-screen card and settles due loads, and it is from there that the events go out,
 * not from the request and show calls. At most one card is up at a time, and while it is up the
 * game's UI is covered. The front end reads what to draw from visibleAds.
 */
#include "platform/ads_network/ad_network.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/ui/ui.hpp"

namespace steelshift {

namespace {

// Real clocks are sums of frame lengths; a fill due at exactly the frame's end must not wait a frame more.
constexpr double kTimeSlack = 1e-6;

constexpr std::string_view kNoFill = "no fill";
constexpr std::string_view kBannerLabel = "House ad";
constexpr std::string_view kInterstitialLabel = "House ad";
constexpr std::string_view kRewardedLabel = "Watch to the end for your reward";

struct SizeDp {
    float width;  // 0: the screen's width
    float height;
};

SizeDp sizeDp(MaxAdSize size) {
    switch (size) {
        case MaxAdSize::Width300Height50:
            return {300, 50};
        case MaxAdSize::Width300Height250:
            return {300, 250};
        case MaxAdSize::Width320Height50:
            return {320, 50};
        case MaxAdSize::Width336Height280:
            return {336, 280};
        case MaxAdSize::Width728Height90:
            return {728, 90};
        case MaxAdSize::Width970Height90:
            return {970, 90};
        case MaxAdSize::Width970Height250:
            return {970, 250};
        case MaxAdSize::ScreenWidthHeight50:
            return {0, 50};
        case MaxAdSize::ScreenWidthHeight90:
            return {0, 90};
        case MaxAdSize::ScreenWidthHeight250:
            return {0, 250};
        case MaxAdSize::ScreenWidthHeight280:
            return {0, 280};
    }
    // Reached just for a value that matches no enumerator.
    return {320, 50};
}

// Boxes of 250 dp and more are the "big banner" (medium rectangle) slot; shorter ones are strips.
bool isBigBanner(MaxAdSize size) {
    return sizeDp(size).height >= 250.0f;
}

// Read as double, not through Settings::getFloat, so "0.2" is the same 0.2 the defaults are written in.
double readNumber(const Settings& settings, Log& log, std::string_view key, double fallback) {
    const std::optional<std::string> text = settings.get(key);
    if (!text) return fallback;
    double value = 0.0;
    const char* end = text->data() + text->size();
    // The whole text has to be a number: "0.5s" parses as 0.5 but stops before the end, so the
    // fallback is used. The same goes for empty text, a value out of range and NaN.
    const auto [stop, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc{} || stop != end || std::isnan(value)) {
        log.warning("ad network: ", key, " = '", *text, "' is not a number; using ", fallback);
        return fallback;
    }
    return value;
}

// A negative delay becomes 0 and not the fallback: "-1" means at once, while "abc" gives the
// default.
double readSeconds(const Settings& settings, Log& log, std::string_view key, double fallback) {
    const double value = readNumber(settings, log, key, fallback);
    if (value < 0.0) {
        log.warning("ad network: ", key, " = ", value, " is negative; using 0");
        return 0.0;
    }
    return value;
}

}  // namespace

std::string_view toString(MaxAdSize size) {
    switch (size) {
        case MaxAdSize::Width300Height50:
            return "300x50";
        case MaxAdSize::Width300Height250:
            return "300x250";
        case MaxAdSize::Width320Height50:
            return "320x50";
        case MaxAdSize::Width336Height280:
            return "336x280";
        case MaxAdSize::Width728Height90:
            return "728x90";
        case MaxAdSize::Width970Height90:
            return "970x90";
        case MaxAdSize::Width970Height250:
            return "970x250";
        case MaxAdSize::ScreenWidthHeight50:
            return "screenx50";
        case MaxAdSize::ScreenWidthHeight90:
            return "screenx90";
        case MaxAdSize::ScreenWidthHeight250:
            return "screenx250";
        case MaxAdSize::ScreenWidthHeight280:
            return "screenx280";
    }
    // Agrees with the fallback in sizeDp, so an unknown value is traced under the size it is drawn
    // in.
    return "320x50";
}

// Each default in the struct doubles as the fallback for its key, so a missing key leaves the
// field unchanged.
AdNetworkSettings AdNetworkSettings::read(const Settings& settings, Log& log) {
    AdNetworkSettings s;
    s.initDelay = readSeconds(settings, log, "ads.init_delay", s.initDelay);
    s.fillDelay = readSeconds(settings, log, "ads.fill_delay", s.fillDelay);
    s.interstitialCloseAfter =
        readSeconds(settings, log, "ads.interstitial_close_after", s.interstitialCloseAfter);
    s.rewardCountdown = readSeconds(settings, log, "ads.reward_countdown", s.rewardCountdown);
    const double rate = readNumber(settings, log, "ads.fill_rate", s.fillRate);
    // A rate of 1.5 becomes 1.0. The clamp returns a value within range untouched, so the
    // comparison below warns just when something was changed.
    s.fillRate = std::clamp(rate, 0.0, 1.0);
    if (s.fillRate != rate)
        log.warning("ad network: ads.fill_rate = ", rate, " is not within 0..1; using ", s.fillRate);
    s.seed = static_cast<std::uint32_t>(settings.getInt("ads.seed", static_cast<int>(s.seed)));
    return s;
}

// The generator starts from the default seed; initialize seeds it again once the real settings
// have been read.
AdNetwork::AdNetwork(Engine& engine) : engine_(engine), rng_(settings_.seed) {}

// --- the plug-in's operations -------------------------------------------------------------------------

void AdNetwork::initialize(AdUnits units) {
    // May be called again to add units. A later call registers what is new and returns early, so
    // the settings, the seed, the start-up unit and the due time of the first call stay in force.
    traceCall("init", units.startupUnit);
    const auto add = [](std::vector<std::string>& into, std::vector<std::string>& from) {
        for (std::string& unit : from) {
            // Empty names and duplicates are dropped, which keeps one entry per unit. The strings
            // are moved out of `units`, so its lists must not be read afterwards.
            if (unit.empty() || std::find(into.begin(), into.end(), unit) != into.end()) continue;
            into.push_back(std::move(unit));
        }
    };
    add(bannerUnits_, units.banners);
    // The old sizes mark where the new units begin. With two interstitials known and one added,
    // the loop below creates a slot for index 2 alone, and the first two keep their load state.
    // This keeps one slot per registered unit, which requestSlot and showCard depend on.
    const std::size_t oldInterstitials = interstitialUnits_.size();
    const std::size_t oldVideos = videoUnits_.size();
    add(interstitialUnits_, units.interstitials);
    add(videoUnits_, units.rewardedVideos);
    for (std::size_t i = oldInterstitials; i < interstitialUnits_.size(); ++i)
        interstitials_.push_back({interstitialUnits_[i]});
    for (std::size_t i = oldVideos; i < videoUnits_.size(); ++i) videos_.push_back({videoUnits_[i]});

    if (initializing_ || initialized_) {
        engine_.log().debug("ad network: already initialised; new ad units registered");
        return;
    }
    settings_ = AdNetworkSettings::read(engine_.settings(), engine_.log());
    rng_.seed(settings_.seed);
    startupUnit_ = std::move(units.startupUnit);
    initializing_ = true;
    initDue_ = engine_.time().realNow() + settings_.initDelay;
}

void AdNetwork::requestBanner(std::string_view unit, AdPosition position, MaxAdSize maxSize) {
    if (Trace& trace = engine_.trace(); trace.enabled()) {
        trace.emit("ad", {{"op", "request_banner"},
                          {"unit", unit},
                          {"position", static_cast<int>(position)},
                          {"size", toString(maxSize)}});
    }
    if (!known(Kind::Banner, unit, "request_banner")) return;
    Banner* banner = findBanner(unit);
    // The pointer is used at once and not kept, because a later emplace_back or erase can move the
    // banners.
    if (!banner) banner = &banners_.emplace_back(Banner{std::string(unit)});
    banner->position = position;
    banner->size = maxSize;
    banner->visible = true;
    // Unlike an interstitial or video request, asking again for a loaded banner starts its load
    // over. The banner drops out of visibleAds until the new fill arrives, and it is made visible
    // even if it had been hidden.
    banner->load = Load::Loading;
    banner->due = fillStart() + settings_.fillDelay;
}

void AdNetwork::showBanner(std::string_view unit, bool show) {
    traceCall(show ? "show_banner" : "hide_banner", unit);
    if (!known(Kind::Banner, unit, show ? "show_banner" : "hide_banner")) return;
    Banner* banner = findBanner(unit);
    if (!banner) {
        engine_.log().debug("ad network: banner '", unit, "' was not requested; nothing to ",
                            show ? "show" : "hide");
        return;
    }
    // Visibility is separate from loading: a banner hidden while it loads still fills and reports
    // it, but is not drawn until it is shown again.
    banner->visible = show;
}

void AdNetwork::destroyBanner(std::string_view unit) {
    traceCall("destroy_banner", unit);
    if (!known(Kind::Banner, unit, "destroy_banner")) return;
    // A pending load goes with the banner, so no event follows for it. The unit stays registered
    // and can be requested again.
    std::erase_if(banners_, [unit](const Banner& b) { return b.unit == unit; });
}

void AdNetwork::requestInterstitial(std::string_view unit) {
    traceCall("request_interstitial", unit);
    if (!known(Kind::Interstitial, unit, "request_interstitial")) return;
    requestSlot(Kind::Interstitial, unit);
}

// Looks the slot up without going through known, so asking about an unregistered unit just gives
// false and logs no warning.
bool AdNetwork::isInterstitialReady(std::string_view unit) const {
    const Slot* slot = findSlot(Kind::Interstitial, unit);
    return slot && slot->load == Load::Loaded;
}

void AdNetwork::showInterstitial(std::string_view unit) {
    traceCall("show_interstitial", unit);
    if (!known(Kind::Interstitial, unit, "show_interstitial")) return;
    showCard(Kind::Interstitial, unit);
}

void AdNetwork::requestRewardedVideo(std::string_view unit) {
    traceCall("request_video", unit);
    if (!known(Kind::RewardedVideo, unit, "request_video")) return;
    requestSlot(Kind::RewardedVideo, unit);
}

bool AdNetwork::hasRewardedVideo(std::string_view unit) const {
    const Slot* slot = findSlot(Kind::RewardedVideo, unit);
    return slot && slot->load == Load::Loaded;
}

void AdNetwork::showRewardedVideo(std::string_view unit) {
    traceCall("show_video", unit);
    if (!known(Kind::RewardedVideo, unit, "show_video")) return;
    showCard(Kind::RewardedVideo, unit);
}

// Leaves a trace event and changes no state.
void AdNetwork::reportApplicationOpen() {
    traceCall("app_open", "");
}

// --- the frame ----------------------------------------------------------------------------------------

void AdNetwork::beginFrame() {
    // The cover is lifted a frame after the card went, so the tap that closed it is not seen below it.
    if (covering_ && !card_) setCovered(false);

    if (initializing_ && engine_.time().realNow() + kTimeSlack >= initDue_) {
        // Both flags change before the event goes out, so a handler that calls initialize finds
        // the network up and just registers units, and its requests are timed from now.
        initializing_ = false;
        initialized_ = true;
        const std::string unit = startupUnit_;
        traceCall("initialized", unit);
        onSdkInitialized.emit(unit);
    }
    // The card goes before the fills. A card shown by a fill's handler is therefore announced on
    // the next frame, while a request made by a handler here can still be settled in this frame if
    // the fill delay is 0.
    if (card_) advanceCard();
    advanceFills();
}

void AdNetwork::advanceCard() {
    // The shown event is sent from here and not from showCard, so the code that called for the
    // card regains control before the handlers run. With a length of 0 the card is announced and
    // closed in this one call, in that order.
    if (!card_->announced) {
        card_->announced = true;
        const std::string unit = card_->unit;
        if (card_->kind == Kind::Interstitial) {
            traceCall("interstitial_shown", unit);
            onInterstitialShown.emit(unit);
        } else {
            traceCall("video_shown", unit);
            onRewardedVideoShown.emit(unit);
        }
    }
    // Only this hook takes a card down, so the handlers above left it up.
    const Card& card = *card_;
    const bool timeUp = engine_.time().realNow() + kTimeSlack >= card.ends;
    // An interstitial ends by its close button or by time; a rewarded card has no early way out
    // and runs its countdown to the end.
    if (card.kind == Kind::Interstitial) {
        if (closeTapped()) {
            closeCard("close_button");
        } else if (timeUp) {
            closeCard("timeout");
        }
    } else if (timeUp) {
        closeCard("countdown");
    }
}

// `by` appears in the interstitial's trace event alone. The local copy of the card keeps the
// unit's name alive even if a handler puts up another card. In that case beginFrame finds card_
// set again and leaves the cover on.
void AdNetwork::closeCard(std::string_view by) {
    // The card goes before the handlers run, so they may show the next one at once.
    const Card card = std::move(*card_);
    card_.reset();
    if (card.kind == Kind::Interstitial) {
        if (Trace& trace = engine_.trace(); trace.enabled())
            trace.emit("ad", {{"op", "interstitial_dismissed"}, {"unit", card.unit}, {"by", by}});
        onInterstitialDismissed.emit(card.unit);
        return;
    }
    if (Trace& trace = engine_.trace(); trace.enabled()) {
        trace.emit("ad", {{"op", "video_rewarded"},
                          {"unit", card.unit},
                          {"label", kRewardLabel},
                          {"amount", kRewardAmount}});
    }
    // The reward is reported before the close, so a handler of the closed event can rely on the
    // reward having been handed out.
    onRewardedVideoReceivedReward.emit(card.unit, kRewardLabel, kRewardAmount);
    traceCall("video_closed", card.unit);
    onRewardedVideoClosed.emit(card.unit);
}

bool AdNetwork::closeTapped() const {
    const ScreenRect button = closeButtonRect();
    const Input& input = engine_.input();
    // Both touches and the main pointer button count. A touch has to begin on the button; sliding
    // onto it does not close the card.
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began && button.contains(t.position)) return true;
    }
    return input.pointerButtonDown(0) && button.contains(input.pointerPosition());
}

void AdNetwork::advanceFills() {
    // The slack is added once here and serves both passes. A load due at 2.0 is settled when the
    // summed clock reads 1.9999999, since that plus 0.000001 is past 2.0.
    const double now = engine_.time().realNow() + kTimeSlack;
    // Due loads are copied out first and settled in a second pass, since a handler may change the
    // banner list while it would otherwise be iterated. The fixed order of banners, interstitials,
    // videos also fixes which load gets which random draw, so a given seed repeats.
    due_.clear();
    for (const Banner& b : banners_) {
        if (b.load == Load::Loading && now >= b.due) due_.push_back({Kind::Banner, b.unit});
    }
    for (const Slot& s : interstitials_) {
        if (s.load == Load::Loading && now >= s.due) due_.push_back({Kind::Interstitial, s.unit});
    }
    for (const Slot& s : videos_) {
        if (s.load == Load::Loading && now >= s.due) due_.push_back({Kind::RewardedVideo, s.unit});
    }
    if (due_.empty()) return;

    // Handlers of one fill may request, destroy or show anything, so each entry is looked up afresh and
    // only a load still pending and due is settled. Nothing they call touches due_.
    const std::string error(kNoFill);
    for (const Due& d : due_) {
        if (d.kind == Kind::Banner) {
            Banner* b = findBanner(d.unit);
            // An earlier handler may have destroyed this banner or requested it again with a later
            // due time; either way the entry is stale and is skipped.
            if (!b || b->load != Load::Loading || now < b->due) continue;
            const bool filled = drawFill();
            // The result is stored before the event, so a handler already sees the final state.
            // After the event the pointer is not touched again, because the handler may have moved
            // or erased the banner.
            b->load = filled ? Load::Loaded : Load::Failed;
            if (filled) {
                traceCall("banner_loaded", d.unit);
                onBannerLoaded.emit(d.unit);
            } else {
                if (Trace& trace = engine_.trace(); trace.enabled())
                    trace.emit("ad", {{"op", "banner_failed"}, {"unit", d.unit}, {"error", error}});
                onBannerFailed.emit(d.unit, error);
            }
            continue;
        }
        Slot* s = findSlot(d.kind, d.unit);
        if (!s || s->load != Load::Loading || now < s->due) continue;
        const bool filled = drawFill();
        // Set before the event, so a handler of the loaded event may show the ad at once. A failed
        // slot is not retried by itself; it waits for a new request.
        s->load = filled ? Load::Loaded : Load::Failed;
        const bool video = d.kind == Kind::RewardedVideo;
        if (filled) {
            traceCall(video ? "video_loaded" : "interstitial_loaded", d.unit);
            (video ? onRewardedVideoLoaded : onInterstitialLoaded).emit(d.unit);
        } else {
            if (Trace& trace = engine_.trace(); trace.enabled()) {
                trace.emit("ad", {{"op", video ? "video_failed" : "interstitial_failed"},
                                  {"unit", d.unit},
                                  {"error", error}});
            }
            (video ? onRewardedVideoFailed : onInterstitialFailed).emit(d.unit, error);
        }
    }
}

// --- what the front end draws -------------------------------------------------------------------------

const std::vector<ShownAd>& AdNetwork::visibleAds() {
    // Entries are overwritten in place, so a steady screen of ads keeps its strings' storage frame to frame.
    std::size_t count = 0;
    // Hands out the next entry, reusing an old one where there is one. The time and the close
    // button are cleared because banners do not set them and would otherwise keep a former card's
    // values. The reference holds until the next call, which may grow the vector.
    const auto next = [&]() -> ShownAd& {
        if (count == visible_.size()) visible_.emplace_back();
        ShownAd& ad = visible_[count++];
        ad.secondsLeft = 0.0f;
        ad.closeButton = {};
        return ad;
    };
    for (const Banner& b : banners_) {
        if (b.load != Load::Loaded || !b.visible) continue;
        ShownAd& ad = next();
        ad.kind = isBigBanner(b.size) ? ShownAdKind::BigBanner : ShownAdKind::Banner;
        ad.unit = b.unit;
        ad.rect = bannerRect(b);
        ad.label = kBannerLabel;
    }
    // The card comes last in the list, after the banners.
    if (card_) {
        ShownAd& ad = next();
        const bool interstitial = card_->kind == Kind::Interstitial;
        ad.kind = interstitial ? ShownAdKind::InterstitialCard : ShownAdKind::RewardedCard;
        ad.unit = card_->unit;
        ad.rect = {Vec2{0.0f}, screenSize()};
        ad.label = interstitial ? kInterstitialLabel : kRewardedLabel;
        // The time is held at 0 because the end may already have passed when the list is read
        // before the frame hook takes the card down.
        ad.secondsLeft = static_cast<float>(std::max(0.0, card_->ends - engine_.time().realNow()));
        if (interstitial) ad.closeButton = closeButtonRect();
    }
    // Drops leftovers: after three ads last time and one now, two entries go. The caller gets a
    // reference to this same vector, so the next call overwrites what it sees.
    visible_.resize(count);
    return visible_;
}

// --- helpers ------------------------------------------------------------------------------------------

bool AdNetwork::known(Kind kind, std::string_view unit, std::string_view op) {
    // Guards the operations that name a unit: an unknown or empty name logs a warning and returns
    // false, and the caller then does nothing. For interstitials and videos, true also means that
    // a slot exists.
    const std::vector<std::string>& units = registered(kind);
    if (!unit.empty() && std::find(units.begin(), units.end(), unit) != units.end()) return true;
    const std::string_view what = kind == Kind::Banner         ? "banners"
                                  : kind == Kind::Interstitial ? "interstitials"
                                                               : "rewarded videos";
    if (units.empty()) {
        engine_.log().warning("ad network: unknown ad unit '", unit, "' (", op, "); no ", what,
                              " registered yet: initialise the ad network with them first");
    } else {
        engine_.log().warning("ad network: unknown ad unit '", unit, "' (", op, "); registered ", what, ": ",
                              join(units, ", "));
    }
    return false;
}

void AdNetwork::traceCall(std::string_view op, std::string_view unit) {
    // Tests whether tracing is on first, so the fields are not built for nothing.
    if (Trace& trace = engine_.trace(); trace.enabled()) trace.emit("ad", {{"op", op}, {"unit", unit}});
}

// Call it after known has accepted the unit, as the slot is used without a null check. A request
// while loading or loaded is ignored, so repeated requests do not push the due time back; from
// None or Failed a new load starts.
void AdNetwork::requestSlot(Kind kind, std::string_view unit) {
    Slot* slot = findSlot(kind, unit);
    if (slot->load == Load::Loaded || slot->load == Load::Loading) {
        engine_.log().debug("ad network: '", unit, "' is ", slot->load == Load::Loaded ? "loaded" : "loading",
                            " already");
        return;
    }
    slot->load = Load::Loading;
    slot->due = fillStart() + settings_.fillDelay;
}

void AdNetwork::showCard(Kind kind, std::string_view unit) {
    Slot* slot = findSlot(kind, unit);
    if (slot->load != Load::Loaded) {
        engine_.log().debug("ad network: '", unit, "' is not loaded; nothing shown");
        return;
    }
    // Checked before the slot is spent, so an ad refused because another card is up can still be
    // shown later.
    if (card_) {
        engine_.log().debug("ad network: '", card_->unit, "' is on the screen; '", unit, "' stays loaded");
        return;
    }
    // One load pays for one showing. The slot is free from this moment, so the next ad may be
    // requested while this card is still up.
    slot->load = Load::None;
    const double length =
        kind == Kind::Interstitial ? settings_.interstitialCloseAfter : settings_.rewardCountdown;
    card_ = Card{kind, std::string(unit), engine_.time().realNow() + length, false};
    // The UI is covered at once, before the card is announced on a later hook, so the controls
    // below get no input in between.
    setCovered(true);
}

// With start-up due at 3.0, a request at 1.0 counts from 3.0, while one made at 4.0 after start-up
// counts from 4.0. The fill delay is added by the caller.
double AdNetwork::fillStart() const {
    // Requests made while the network starts up are served once it is up.
    const double now = engine_.time().realNow();
    return initializing_ ? std::max(now, initDue_) : now;
}

bool AdNetwork::drawFill() {
    // Rates of 0 and 1 are decided without taking a number from the generator.
    if (settings_.fillRate >= 1.0) return true;
    if (settings_.fillRate <= 0.0) return false;
    // 24 bits of the generator by hand: the standard distributions differ between libraries, runs must not.
    const double draw = static_cast<double>(rng_() >> 8) / 16777216.0;
    // The draw lies from 0 up to but not including 1. A generator value of 0x40000000 gives
    // 4194304 / 16777216 = 0.25, which fills at a rate of 0.3 but not at 0.25.
    return draw < settings_.fillRate;
}

// Null means the unit has no banner at present, which is normal for a registered unit before its
// request or after its destruction.
AdNetwork::Banner* AdNetwork::findBanner(std::string_view unit) {
    for (Banner& b : banners_) {
        if (b.unit == unit) return &b;
    }
    return nullptr;
}

AdNetwork::Slot* AdNetwork::findSlot(Kind kind, std::string_view unit) {
    for (Slot& s : slots(kind)) {
        if (s.unit == unit) return &s;
    }
    return nullptr;
}

const AdNetwork::Slot* AdNetwork::findSlot(Kind kind, std::string_view unit) const {
    for (const Slot& s : slots(kind)) {
        if (s.unit == unit) return &s;
    }
    return nullptr;
}

std::vector<std::string>& AdNetwork::registered(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return bannerUnits_;
        case Kind::Interstitial:
            return interstitialUnits_;
        case Kind::RewardedVideo:
            return videoUnits_;
    }
    return bannerUnits_;
}

Vec2 AdNetwork::screenSize() const {
    const Ui* ui = engine_.findService<Ui>();
    // Without a Ui service the reference size stands in, so rectangles and close-button hits can
    // still be worked out.
    return ui ? ui->screenSize() : Vec2{1280.0f, 720.0f};
}

float AdNetwork::pixelsPerDp() const {
    const Vec2 screen = screenSize();
    // The smaller of the two ratios keeps the scale uniform and limited by the tighter side of the
    // screen.
    return std::min(screen.x / kScreenWidthDp, screen.y / kScreenHeightDp);
}

ScreenRect AdNetwork::bannerRect(const Banner& banner) const {
    const Vec2 screen = screenSize();
    const float scale = pixelsPerDp();
    const SizeDp dp = sizeDp(banner.size);
    // A width of 0 takes the whole screen, and a wider box is cut to it: at 2 pixels per dp, 728
    // dp would be 1456 pixels and becomes 1280 on a 1280-pixel screen. The height is not limited.
    const Vec2 size{dp.width > 0.0f ? std::min(dp.width * scale, screen.x) : screen.x, dp.height * scale};
    const float left = 0.0f;
    const float centre = (screen.x - size.x) * 0.5f;
    const float right = screen.x - size.x;
    // The origin is the bottom left corner and y grows upwards. At 2 pixels per dp on 1280x720, a
    // 320x50 banner measures 640x100, so at the top right its corner is at (640, 620).
    const float top = screen.y - size.y;
    switch (banner.position) {
        case AdPosition::TopLeft:
            return {{left, top}, size};
        case AdPosition::TopCenter:
            return {{centre, top}, size};
        case AdPosition::TopRight:
            return {{right, top}, size};
        case AdPosition::Centered:
            return {{centre, (screen.y - size.y) * 0.5f}, size};
        case AdPosition::BottomLeft:
            return {{left, 0.0f}, size};
        case AdPosition::BottomCenter:
            return {{centre, 0.0f}, size};
        case AdPosition::BottomRight:
            return {{right, 0.0f}, size};
    }
    return {{left, top}, size};
}

// Serves both the drawing in visibleAds and the hit test in closeTapped, so the button is tapped
// where it is seen. Its top right corner lies one margin in from the screen's.
ScreenRect AdNetwork::closeButtonRect() const {
    const Vec2 screen = screenSize();
    const float scale = pixelsPerDp();
    const float side = kCloseButtonDp * scale;
    const float margin = kCloseMarginDp * scale;
    return {{screen.x - margin - side, screen.y - margin - side}, {side, side}};
}

void AdNetwork::setCovered(bool covered) {
    // Remembered even when there is no Ui, and kept after the card has gone; beginFrame uses this
    // flag to tell that a cover is still to be lifted.
    covering_ = covered;
    if (Ui* ui = engine_.findService<Ui>()) ui->setCovered(covered);
}

}  // namespace steelshift
