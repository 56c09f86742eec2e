#pragma once
// The small operations every shell behaviour shares: the button click, the Android branch, switching an
// object that the level may not provide, opening an address for the player and the app store's link.

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

/// The app store's link to an app: this prefix and the package id.
inline constexpr std::string_view kStoreLinkPrefix = "market://details?id=";
/// The app store's link to the app with `packageId`.
std::string storeLink(std::string_view packageId);

/// Plays `clip` once on the AudioSource of `self`'s object: the button sound every shell handler starts with.
/// A missing source or clip only writes a debug line.
void playButtonSound(Behaviour& self, const AudioClipRef& clip);
/// True when the Android branches run (game.platform is not "desktop").
bool runsAsAndroid(const Behaviour& self);
/// Switches `object` on or off when the level provides it.
void setActiveIfThere(const Ref<GameObject>& object, bool active);
/// Opens `address` for the player through the web service; without one (a bare test engine) it only writes
/// a debug line. True when the address was handed on.
bool openAddress(Behaviour& self, std::string_view address);
/// The banner and the selection interstitial (`_interstitialOnSelectionId`): what a paid continue shows, for
/// the game subsystems that may not reach the ad wrapper themselves.
void showBannerAndSelectionAd(Engine& engine);
/// Shows the end-of-gameplay interstitial (`_interstitialOnGpEndId`): what gameplay behaviours above the
/// shell show before they open a result dialog.
void showGameplayEndAd(Behaviour& self);

}  // namespace steelshift
