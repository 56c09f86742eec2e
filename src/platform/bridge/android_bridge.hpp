#pragma once
// The Android bridge stand-in: what the game asks of the phone through the engine's Java bridge. On this
// machine nothing is launched; every request is traced and logged instead:
//   {"event":"share","action":"android.intent.action.SEND","type":"text/plain","subject":...,"text":...,
//    "chooser":"Share Via"}
//   {"event":"android","op":"call","class":"com.pux.exitdialog.ExitDialog","method":"instance"}
//   {"event":"device","op":"screen_never_sleeps"}
//
// Settings read:
//   game.package_id            the app's package identifier
//   android.exit_dialog_class  the Java class of the exit-dialog plug-in
//
// Install at start-up: engine.addService<AndroidBridge>(engine).

#include <string>
#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {

/// A share intent as the game builds it: ACTION_SEND with a subject and a text, wrapped in a chooser.
struct ShareIntent {
    /// Intent.ACTION_SEND.
    static constexpr std::string_view kActionSend = "android.intent.action.SEND";

    std::string action{kActionSend};
    std::string type = "text/plain";
    std::string subject;       ///< Intent.EXTRA_SUBJECT
    std::string text;          ///< Intent.EXTRA_TEXT
    std::string chooserTitle;  ///< title of the chooser the intent is wrapped in
};

/// The Android bridge of one engine. Owned by the engine; main thread only.
class AndroidBridge : public EngineSystem {
public:
    /// Default of android.exit_dialog_class.
    static constexpr std::string_view kDefaultExitDialogClass = "com.pux.exitdialog.ExitDialog";

    /// Reads its settings from `engine`; the engine outlives the service.
    explicit AndroidBridge(Engine& engine);

    /// The app's package identifier (game.package_id).
    const std::string& packageId() const { return packageId_; }
    /// Starts `intent` through its chooser from the current activity (traced as `share`).
    void share(const ShareIntent& intent);
    /// The Java class name of the exit-dialog plug-in (android.exit_dialog_class).
    const std::string& exitDialogClass() const { return exitDialogClass_; }
    /// Calls static or instance method `method` of Java class `className` (traced as `android`).
    void call(std::string_view className, std::string_view method);
    /// Keeps the screen on while the game runs (traced as `device`).
    void keepScreenOn();

    /// Share intents started so far (the last one is what the player saw).
    int shareCount() const { return shareCount_; }
    /// True once keepScreenOn was asked.
    bool screenKeptOn() const { return screenKeptOn_; }

private:
    Engine& engine_;
    std::string packageId_;
    std::string exitDialogClass_;
    int shareCount_ = 0;
    bool screenKeptOn_ = false;
};

}  // namespace steelshift
