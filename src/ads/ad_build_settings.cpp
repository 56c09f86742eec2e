/*
 * Turns the settings into one AdBuildSettings value, with a default for each absent entry. A bad
 * platform name or pass phrase is only logged and the result is returned anyway, so callers can
 * receive an unusable phrase.
 */
#include "ads/ad_build_settings.hpp"

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace steelshift {

AdBuildSettings AdBuildSettings::read(const Settings& settings, Log& log) {
    AdBuildSettings s;
    s.packageId = settings.getString("game.package_id", "com.steelshift.game");
    s.title = settings.getString("game.title", "Steelshift");
    s.privacyPolicy = settings.getString("links.privacy", "");
    s.moreApps = settings.getString("links.more_apps", "");
    s.passPhrase = settings.getString("ads.cipher_pass_phrase", "");

    // Only "desktop" assigns the platform; "android" and unknown names keep the initial value from
    // AdBuildSettings, which the warning takes to be android.
    const std::string platform = settings.getString("game.platform", "android");
    if (platform == "desktop") {
        s.platform = StartupPlatform::desktop;
    } else if (platform != "android") {
        log.warning("settings: game.platform is '", platform,
                    "'; expected android or desktop, so android it is");
    }
    if (s.passPhrase.empty()) {
        log.warning(
            "settings: ads.cipher_pass_phrase is not set, so the local ad configuration cannot be read");
    } else if (s.passPhrase.size() != kPassPhraseLength) {
        // A phrase of the wrong length is kept as given, neither cut nor cleared.
        log.warning("settings: ads.cipher_pass_phrase has ", s.passPhrase.size(),
                    " characters; it must have ", kPassPhraseLength,
                    " (the local ad configuration was enciphered with such a phrase)");
    }
    return s;
}

}  // namespace steelshift
