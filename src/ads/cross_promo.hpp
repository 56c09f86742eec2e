#pragma once
// The cross-promotion icons: up to five small icons in the menus, each advertising another app of the
// publisher. The ad configuration names the apps ("PackageA" .. "PackageE", read through BrevanoAds); each
// entry is the address of an icon picture whose file name, without extension, is the app's package id.
//
// One icon behaviour per entry, MiniADdIcon_script .. MiniADdIcon5_script, all one template: the number picks
// the entry and gives each class its own statics. The first icon of a class to take its entry runs the
// caching pass (main picture from the entry, two extra pictures from the icon server); the icons then show a
// still picture, or cycle through all three with fades when every one is cached.
//
// Build settings (assets/settings.ini):
//   game.platform     android (default) | desktop: on the desktop no address is taken from the entry
//   ads.icon_server   where the extra pictures live, "moreadicons/N.1.png" and "moreadicons/N.2.png" below it
//
// Cache: the per-user data folder, files N.png, N.1.png, N.2.png, raw bytes as downloaded.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/net/web_request.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift {

/// Largest icon picture taken from the network or the cache, in bytes (4 MiB).
inline constexpr std::size_t kMaxIconBytes = std::size_t{4} << 20;
/// The icon server when ads.icon_server is not set: this machine, so a headless run contacts nobody.
inline constexpr std::string_view kDefaultIconServer = "http://127.0.0.1:8766/";

/// True for a package id as the store knows them: letters, digits, '_' and '.', never "..", at most
/// kMaxSafeFileNameLength bytes. Icon file names pass this before they touch the data folder.
bool isPackageId(std::string_view name);
/// True for an http:// or https:// address (the only ones the icons download).
bool isWebAddress(std::string_view address);
/// The icon server of the settings (ads.icon_server, else kDefaultIconServer), always ending in "/".
std::string iconServer(const Settings& settings);

/// Fades a sprite renderer or an image between clear and opaque white, in real time. On the icon object.
class ScreenFader : public Behaviour {
public:
    /// Lerp factor per real second of the running fade.
    float fadeSpeed = 1.5f;
    /// The sprite renderer faded (editor); takes precedence over FadeImg.
    Ref<SpriteRenderer> sr;
    /// The image faded when there is no sprite renderer (editor).
    Ref<Image> FadeImg;
    /// Fading towards opaque white.
    bool DoFade = false;
    /// Fading towards clear.
    bool UnDoFade = false;

    /// Starts fading towards opaque white at `speed`.
    void FadeToBlack(float speed);
    /// Starts fading towards clear at `speed`.
    void FadeToClear(float speed);
    /// Moves the colour one real frame towards the target of the running fade.
    void update() override;
};

/// Shows the close button of a mini-ad panel while its picture is there, and hides the panel.
class MiniAd_Hide : public Behaviour {
public:
    /// The close button (editor).
    Ref<GameObject> closebtn;
    /// The panel switched off with this object (editor).
    Ref<GameObject> MiniADPanell;

    /// Keeps closebtn active exactly while the image on this object has a sprite.
    void update() override;
    /// Switches this object and MiniADPanell off.
    void HideMiniAd();
};

/// The entry of icon class N (1..5): BrevanoAds::getaddsurlpackage() .. getaddsurlpackage5().
std::optional<std::string> crossPromoEntry(int n);

/// Cross-promotion icon number N (1..5). Each N is its own class with its own statics.
template <int N>
class MiniADdIconScript : public Behaviour {
    static_assert(N >= 1 && N <= 5, "the configuration carries five cross-promotion entries");

public:
    /// Address of the main icon picture (the entry, on Android).
    static inline std::string url;
    /// Store link of the promoted app; MiniADdIcon2_script's also serves the start-up's new-version offer.
    static inline std::string miniicon_url;
    /// The configuration entry as taken.
    static inline std::string tempaddpackage;
    /// The entry has been taken.
    static inline bool checkurl = false;
    /// The main picture is cached.
    static inline bool miconok = false;
    /// The first extra picture is cached.
    static inline bool icon1ok = false;
    /// The second extra picture is cached.
    static inline bool icon2ok = false;
    /// The caching pass has finished.
    static inline bool checkall = false;

    /// Mesh given to a mesh filter that shows the icon (editor).
    std::shared_ptr<const Mesh> quadmesh;
    /// Sprite made from the picture shown last.
    std::shared_ptr<const SpriteAsset> tempaddsprite;
    /// A display has been started (cleared when the object is switched on again).
    bool dontshow = false;
    /// The entry as read, empty until the configuration has it.
    std::string tempurl;
    /// The object can show the icon (it has an image, a mesh filter or a sprite renderer).
    bool checkshowadd = false;
    /// Position saved by onmove().
    Vec3 startpos{0.0f};
    /// Position before the first frame.
    Vec3 currentpos{0.0f};
    /// How many times start() ran.
    int checkcount = 0;

    /// Hides the renderers until a picture is there; a holder without renderers only runs the caching pass.
    void start() override;
    /// Switching the object on again restarts the display.
    void onEnable() override;
    /// Takes the entry once it arrives, then starts the still or animated display once the cache is ready.
    void update() override;

    /// The part of `s` after its last "/" up to its last "." when `s` has both, else `s` unchanged.
    static std::string getFileName(std::string_view s);
    /// Tap: opens miniicon_url for the player.
    void OnMiniaddicon();
    /// Moves the object 4 units left of currentpos (z = 0).
    void setback();
    /// Moves the object 4 units right of currentpos (z = 0).
    void setforth();
    /// startpos = currentpos with z = 0.
    void onmove();
    /// Moves the object back to currentpos.
    void setoriginalpos();

    /// Waits `delay` seconds of real time.
    Sequence WaitForRealSeconds(float delay);
    /// The caching pass: main picture from url, extras from the icon server; sets the flags, then checkall.
    Sequence Temp_atbackend_GetAddPackage();
    /// The still icon: the main picture once.
    Sequence GetAddPackage();
    /// The cycle's first step: main picture, 4 s, fade to black, goblack.
    Sequence GetAddPackage0();
    /// 1.5 s, then GetAddPackage1.
    Sequence goblack();
    /// Fade to clear, first extra picture, 2.5 s, fade to black, goblack2.
    Sequence GetAddPackage1();
    /// 1.5 s, then GetAddPackage2.
    Sequence goblack2();
    /// Fade to clear, second extra picture, 2.5 s, GetAddPackage0 again.
    Sequence GetAddPackage2();

private:
    // A picture on its way to the screen: decoded from the cache at once, or waiting for its download.
    struct Pending {
        std::string file;
        std::optional<Texture> texture;
        std::shared_ptr<WebRequest> download;
    };

    Pending beginPicture(int picture);
    bool showPicture(Pending& pending);
    void fade(bool toBlack, float speed);
};

using MiniADdIcon_script = MiniADdIconScript<1>;   ///< Entry "PackageA".
using MiniADdIcon2_script = MiniADdIconScript<2>;  ///< Entry "PackageB".
using MiniADdIcon3_script = MiniADdIconScript<3>;  ///< Entry "PackageC".
using MiniADdIcon4_script = MiniADdIconScript<4>;  ///< Entry "PackageD".
using MiniADdIcon5_script = MiniADdIconScript<5>;  ///< Entry "PackageE".

extern template class MiniADdIconScript<1>;
extern template class MiniADdIconScript<2>;
extern template class MiniADdIconScript<3>;
extern template class MiniADdIconScript<4>;
extern template class MiniADdIconScript<5>;

}  // namespace steelshift
