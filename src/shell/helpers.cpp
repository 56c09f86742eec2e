/*
 * Gathers the small steps the shell's behaviours share, so that a missing piece of a level or
 * engine ends in a skipped step instead of a null access. The functions keep no state of their
 * own: each works on the behaviour, object or engine passed in.
 */
#include "shell/helpers.hpp"

#include "ads/ad_placements.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/net/net.hpp"

namespace steelshift {

std::string storeLink(std::string_view packageId) {
    return std::string(kStoreLinkPrefix) + std::string(packageId);
}

void playButtonSound(Behaviour& self, const AudioClipRef& clip) {
    auto* source = self.gameObject().getComponent<AudioSource>();
    if (!source || !clip) {
        self.log().debug("'", self.gameObject().name(), "' has no button sound to play");
        return;
    }
    source->playOneShot(clip);
}

bool runsAsAndroid(const Behaviour& self) {
    // Compares with the exact text "desktop"; a missing setting falls back to "android", so a
    // value such as "Desktop" also takes the Android branches.
    return self.settings().getString("game.platform", "android") != "desktop";
}

void setActiveIfThere(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

bool openAddress(Behaviour& self, std::string_view address) {
    Net* web = self.engine().findService<Net>();
    if (!web) {
        self.log().debug(self.gameObject().name(), ": no web service; '", address, "' is not opened");
        return false;
    }
    return web->openUrl(address);
}

void showBannerAndSelectionAd(Engine& engine) {
    MoPubAds::showBanner(engine);
    MoPubAds::showAd(engine, MoPubAds::_interstitialOnSelectionId);
}

void showGameplayEndAd(Behaviour& self) {
    MoPubAds::showAd(self.engine(), MoPubAds::_interstitialOnGpEndId);
}

}  // namespace steelshift
