#pragma once
// How the front end draws the house ad network's shown ads over the canvases. The house network stands in
// for the mediation network, so its creatives are what a player of the shipped game would see most: ads for
// the publisher's other games. Each one advertises a sibling app of the configuration's cross-promotion
// entries (PackageA .. PackageE): its name and, once the cross-promotion icons have cached it, its icon.
// Banners are strips (icon, name, "INSTALL"); the big banner a box; interstitial and rewarded cards fill
// the screen with a countdown. Banners change app every kRotateSeconds of real time.
//
// A source turns what is on the screen now into AdDraws; the default one reads AdNetwork::visibleAds() and
// the cross-promotion entries; a test or a tool may set its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

class Engine;
class Texture;

namespace app {

/// One shown ad as the front end draws it.
struct AdDraw {
    /// The ad's kind, for its look.
    enum class Kind { Banner, BigBanner, Interstitial, Rewarded, CloseButton };
    Kind kind = Kind::Banner;
    ScreenRect rect;  ///< screen pixels, (0, 0) bottom left
    Colour background{0.1f, 0.1f, 0.12f, 0.95f};
    Colour foreground{1.0f, 1.0f, 1.0f, 1.0f};
    Colour accent{0.2f, 0.7f, 0.3f, 1.0f};  ///< the call-to-action button
    std::string title;                      ///< the advertised game's name
    std::string body;                       ///< a line under it (countdown, tag line)
    std::string action;                     ///< the call to action ("INSTALL")
    const Texture* icon = nullptr;          ///< the game's icon; null draws its initial on a tile
};

/// Appends the ads shown now on a `screen`-sized target to `out` (called once per drawn frame).
using AdOverlaySource = std::function<void(Engine& engine, Vec2 screen, std::vector<AdDraw>& out)>;

/// Real seconds a banner shows one app before the next.
inline constexpr double kRotateSeconds = 8.0;

/// One sibling app as the creatives show it.
struct SiblingApp {
    std::string package;  ///< "com.steelshift.truckrun"
    std::string title;    ///< "Truck Run"
    Colour colour;        ///< its creatives' background
};

/// The apps of the cross-promotion entries, in entry order (empty before the configuration is read).
std::vector<SiblingApp> siblingApps();
/// The title of a package id: the game's known names, else its last part with a capital
/// ("com.example.zorbit" -> "Zorbit").
std::string titleOf(std::string_view package);

/// The house ad network's shown ads as creatives for the sibling apps (nothing when the service is not
/// installed). Icons are read from the data folder's cross-promotion cache, checked again every few
/// seconds until they are there.
AdOverlaySource houseAdSource();

}  // namespace app
}  // namespace steelshift
