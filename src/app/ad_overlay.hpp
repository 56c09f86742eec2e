#pragma once
// How the front end draws the house ad network's shown ads (banner strips, the 300 x 250 big banner,
// interstitial and rewarded cards) over the canvases: a source turns what is on the screen now into cards.
// The default source reads AdNetwork::visibleAds(); a test or a tool may set its own.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/canvas.hpp"

namespace steelshift {

class Engine;

namespace app {

/// One shown ad as the front end draws it: a coloured card with a title and a line of text.
struct AdDraw {
    /// The ad's kind, for its look.
    enum class Kind { Banner, BigBanner, Interstitial, Rewarded };
    Kind kind = Kind::Banner;
    ScreenRect rect;  ///< screen pixels, (0, 0) bottom left
    Colour background{0.1f, 0.1f, 0.12f, 0.95f};
    Colour foreground{1.0f, 1.0f, 1.0f, 1.0f};
    std::string title;
    std::string body;
};

/// Appends the ads shown now on a `screen`-sized target to `out` (called once per drawn frame).
using AdOverlaySource = std::function<void(Engine& engine, Vec2 screen, std::vector<AdDraw>& out)>;

/// The house ad network's shown ads (nothing when the service is not installed).
AdOverlaySource houseAdSource();

}  // namespace app
}  // namespace steelshift
