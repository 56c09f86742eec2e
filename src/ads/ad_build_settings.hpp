#pragma once
// The build settings the start-up host needs, read from the engine's settings file (assets/settings.ini):
//
//   game.package_id          the app's package identifier; names the local file and the in-app document
//   game.title               the app's display title, passed to the SDK
//   game.platform            android (default) | desktop: which start-up branch runs
//   links.privacy            the privacy-policy page stored as "PrivacyPolicy"
//   links.more_apps          the publisher's developer page stored as "MoreApps"
//   ads.cipher_pass_phrase   the 16-character pass phrase of the local configuration file (a secret)
//
// Reading them logs problems by key name only; the pass phrase's value never reaches the log or the trace.

#include <cstddef>
#include <string>

namespace steelshift {

class Log;
class Settings;

/// Which of the platform branches runs.
enum class StartupPlatform { android, desktop };

/// Build settings of the ad configuration.
struct AdBuildSettings {
    /// Length the pass phrase must have.
    static constexpr std::size_t kPassPhraseLength = 16;

    /// game.package_id.
    std::string packageId;
    /// game.title.
    std::string title;
    /// links.privacy.
    std::string privacyPolicy;
    /// links.more_apps.
    std::string moreApps;
    /// ads.cipher_pass_phrase: a secret, never log, trace or print it.
    std::string passPhrase;
    /// game.platform.
    StartupPlatform platform = StartupPlatform::android;

    /// Reads the keys above; unknown platforms, a missing pass phrase and one of the wrong length are warned
    /// about on `log` (by key name).
    static AdBuildSettings read(const Settings& settings, Log& log);
};

}  // namespace steelshift
