/*
 * Answers the game's phone requests by recording them: each call leaves a trace entry, and share()
 * and keepScreenOn() also update state that can be read back. Settings are read once, in the
 * constructor, so a later change to them does not reach this service.
 */
#include "platform/bridge/android_bridge.hpp"

namespace steelshift {

AndroidBridge::AndroidBridge(Engine& engine)
    : engine_(engine),
      packageId_(engine.settings().getString("game.package_id")),
      exitDialogClass_(engine.settings().getString("android.exit_dialog_class", kDefaultExitDialogClass)) {
    // Debug only: bare test engines have no build settings, and a warning would be noise in every one of
    // them.
    if (packageId_.empty())
        engine.log().debug(
            "android bridge: game.package_id is not set; store links and the share text "
            "will carry an empty id (set it in assets/settings.ini)");
}

void AndroidBridge::share(const ShareIntent& intent) {
    ++shareCount_;
    // The log line leaves out the shared text; the trace entry carries all five fields.
    engine_.log().info("android bridge: share '", intent.subject, "' through chooser '", intent.chooserTitle,
                       "'");
    engine_.trace().emit("share", {{"action", intent.action},
                                   {"type", intent.type},
                                   {"subject", intent.subject},
                                   {"text", intent.text},
                                   {"chooser", intent.chooserTitle}});
}

void AndroidBridge::call(std::string_view className, std::string_view method) {
    engine_.log().debug("android bridge: ", className, ".", method, "()");
    // The names are only recorded and no class is looked up, so a misspelt one gives no error.
    engine_.trace().emit("android", {{"op", "call"}, {"class", className}, {"method", method}});
}

void AndroidBridge::keepScreenOn() {
    // No method clears this flag again.
    screenKeptOn_ = true;
    engine_.trace().emit("device", {{"op", "screen_never_sleeps"}});
}

}  // namespace steelshift
