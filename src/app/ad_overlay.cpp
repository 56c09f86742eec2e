/*
 * Turns the house network's visible ads into drawable creatives, once for each call of the source
 * that houseAdSource returns. Each call builds the sibling list again from
 * BrevanoAds::arrpackages, so entries that arrive later show up without a restart. It then picks
 * an app for each ad by real time and position, asks the icon cache for its picture and appends
 * the result to the caller's list. The appended icons are pointers into that cache, which lives as
 * long as some copy of the source does.
 */
#include "app/ad_overlay.hpp"

#include <array>
#include <cmath>
#include <map>

#include "ads/brevano_ads.hpp"
#include "ads/cross_promo.hpp"
#include "platform/ads_network/ad_network.hpp"
#include "platform/files/files.hpp"
#include "platform/render/texture.hpp"

namespace steelshift::app {

namespace {

struct KnownTitle {
    std::string_view package;
    std::string_view title;
};
// The publisher's games as their store pages name them.
constexpr std::array<KnownTitle, 5> kKnownTitles = {{
    {"com.steelshift.robotcity", "Robot City"},
    {"com.steelshift.parkingpro", "Parking Pro"},
    {"com.steelshift.truckrun", "Truck Run"},
    {"com.steelshift.heliwar", "Heli War"},
    {"com.steelshift.dogrunner", "Dog Runner"},
}};

// Indexed by an app's place in the sibling list and wrapped round, so a sixth app would get the
// first colour again.
constexpr std::array<Colour, 5> kPalette = {{
    {0.55f, 0.2f, 0.06f, 0.97f},
    {0.08f, 0.2f, 0.5f, 0.97f},
    {0.5f, 0.36f, 0.05f, 0.97f},
    {0.1f, 0.32f, 0.22f, 0.97f},
    {0.2f, 0.38f, 0.1f, 0.97f},
}};

constexpr double kIconRecheckSeconds = 2.0;
constexpr std::size_t kMaxIconBytes = 4 * 1024 * 1024;

// Icons of the cache by file name; a missing one is looked for again now and then, never every frame.
class IconCache {
public:
    // The pointer returned leads into a map node. Nodes of a std::map do not move when others are
    // added, and a loaded texture is not replaced, so the pointer holds for the cache's lifetime.
    const Texture* icon(const Paths& paths, const std::string& package, double now) {
        Entry& e = entries_[package];
        if (e.texture) return &*e.texture;
        if (now < e.nextLook) return nullptr;
        // Set before the file is tried, so a missing, unreadable or undecodable icon waits alike:
        // a failed look at 10.0 s is repeated from 12.0 s on.
        e.nextLook = now + kIconRecheckSeconds;
        const std::string file = package + ".png";
        // The id is checked before the name built from it reaches the file system.
        if (!isPackageId(package) || !dataFileExists(paths, file)) return nullptr;
        auto bytes = readDataFile(paths, file, kMaxIconBytes);
        if (bytes) e.texture = Texture::decode(bytes.value(), file);
        return e.texture ? &*e.texture : nullptr;
    }

private:
    struct Entry {
        std::optional<Texture> texture;
        double nextLook = 0.0;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// Fills in what all kinds of ad have in common; the caller adds the body and may change the
// action. A null app gives a card for the publisher itself, and its icon stays null.
AdDraw creative(AdDraw::Kind kind, const ScreenRect& rect, const SiblingApp* app, const Texture* icon) {
    AdDraw ad;
    ad.kind = kind;
    ad.rect = rect;
    if (app) {
        ad.title = app->title;
        ad.background = app->colour;
        ad.icon = icon;
    } else {
        ad.title = "Steelshift Games";
        ad.background = {0.15f, 0.16f, 0.22f, 0.97f};
    }
    ad.action = "INSTALL";
    return ad;
}

}  // namespace

std::string titleOf(std::string_view package) {
    for (const KnownTitle& k : kKnownTitles)
        if (k.package == package) return std::string(k.title);
    // An id without a dot is used whole. One that ends in a dot leaves an empty string, which is
    // why emptiness is tested before the first character is read.
    const auto dot = package.rfind('.');
    std::string last(dot == std::string_view::npos ? package : package.substr(dot + 1));
    if (!last.empty() && last[0] >= 'a' && last[0] <= 'z') last[0] = static_cast<char>(last[0] - 'a' + 'A');
    return last;
}

std::vector<SiblingApp> siblingApps() {
    std::vector<SiblingApp> apps;
    for (const auto& entry : PuxAdSdk::BrevanoAds::arrpackages) {
        if (!entry || entry->empty()) continue;
        const std::string package = MiniADdIcon_script::getFileName(*entry);
        if (!isPackageId(package)) continue;
        // The colour index is the number of apps accepted so far, so skipped entries use up no
        // colour: with the second of three entries empty, the other two get colours 0 and 1.
        apps.push_back({package, titleOf(package), kPalette[apps.size() % kPalette.size()]});
    }
    return apps;
}

AdOverlaySource houseAdSource() {
    // Held by shared pointer because a std::function can be copied; all copies then use the same
    // loaded icons.
    auto icons = std::make_shared<IconCache>();
    return [icons](Engine& engine, Vec2, std::vector<AdDraw>& out) {
        AdNetwork* ads = engine.findService<AdNetwork>();
        if (!ads) return;
        const std::vector<ShownAd>& shown = ads->visibleAds();
        if (shown.empty()) return;
        const std::vector<SiblingApp> apps = siblingApps();
        const double now = engine.time().realNow();
        // At 20 s this is 20 / 8 = 2. With three apps the first ad takes index 2 and the second (2
        // + 1) % 3 = 0. When there are more ads than apps, the apps repeat.
        const auto rotation = static_cast<std::size_t>(now / kRotateSeconds);
        std::size_t slot = 0;
        for (const ShownAd& s : shown) {
            // Each ad on the screen shows another app, and every one moves on in turn.
            const SiblingApp* app = apps.empty() ? nullptr : &apps[(rotation + slot++) % apps.size()];
            const Texture* icon = app ? icons->icon(engine.paths(), app->package, now) : nullptr;
            // Rounded up, so 4.2 s left reads as 5 and the countdown does not show 0 while time
            // remains.
            const int left = static_cast<int>(std::ceil(s.secondsLeft));
            switch (s.kind) {
                case ShownAdKind::Banner:
                    out.push_back(creative(AdDraw::Kind::Banner, s.rect, app, icon));
                    break;
                case ShownAdKind::BigBanner: {
                    AdDraw ad = creative(AdDraw::Kind::BigBanner, s.rect, app, icon);
                    ad.body = "Free on Google Play";
                    out.push_back(std::move(ad));
                    break;
                }
                case ShownAdKind::InterstitialCard: {
                    AdDraw ad = creative(AdDraw::Kind::Interstitial, s.rect, app, icon);
                    ad.body = cat("Play it free  -  closes in ", left, " s");
                    out.push_back(std::move(ad));
                    break;
                }
                case ShownAdKind::RewardedCard: {
                    AdDraw ad = creative(AdDraw::Kind::Rewarded, s.rect, app, icon);
                    ad.body = cat("Your reward in ", left, " s");
                    ad.action = "PLAY NOW";
                    out.push_back(std::move(ad));
                    break;
                }
            }
            // A close button without width means the ad cannot be closed now. The button is
            // appended after its own ad, so it follows that ad in the list.
            if (s.closeButton.size.x > 0.0f) {
                AdDraw close;
                close.kind = AdDraw::Kind::CloseButton;
                close.rect = s.closeButton;
                close.background = {0.9f, 0.9f, 0.92f, 1.0f};
                close.foreground = {0.05f, 0.05f, 0.08f, 1.0f};
                close.title = "X";
                out.push_back(std::move(close));
            }
        }
    };
}

}  // namespace steelshift::app
