// Settings from outside are checked: numbers that are not finite never reach the game, rules refuse values
// out of range and keep the one before, files that are folders or too large are not read, and the engine's
// clock survives a NaN step.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/core/engine.hpp"
#include "platform/core/text_file.hpp"
#include "support/temp_dir.hpp"

namespace steelshift {
namespace {

// Each row holds a key, a kind, the lowest and highest value, and the choices. The range counts
// for Number and Whole only, and the choices for Choice, separated by a bar. "keys.*" covers every
// key that begins with "keys.", such as keys.button.Jump.
constexpr SettingRule kRules[] = {
    {"time.fixed_step", SettingRule::Kind::Number, 0.001, 1.0, {}},
    {"window.width", SettingRule::Kind::Whole, 320.0, 7680.0, {}},
    {"window.vsync", SettingRule::Kind::Switch, 0.0, 0.0, {}},
    {"log.console", SettingRule::Kind::Choice, 0.0, 0.0, "debug|info"},
    {"keys.*", SettingRule::Kind::Text, 0.0, 0.0, {}},
};

TEST(SettingsCheck, NumbersThatAreNotFiniteReadAsTheFallback) {
    for (const char* text : {"nan", "-nan", "NAN", "inf", "-inf", "infinity", "1e999"}) {
        Settings s;
        // No rules are set here, so it is the read that turns the value down. "1e999" is written
        // as a plain number but is too large for a double, so checking for the words nan and inf
        // would not be enough.
        s.set("time.fixed_step", text);
        EXPECT_EQ(s.getFloat("time.fixed_step", 0.02f), 0.02f) << text;
    }
    Settings s;
    s.set("time.fixed_step", "0.01");
    EXPECT_EQ(s.getFloat("time.fixed_step", 0.02f), 0.01f);
}

TEST(SettingsCheck, RefusedValuesKeepTheValueBeforeAndSayWhy) {
    struct Case {
        const char* key;
        const char* value;
        bool taken;
        const char* why;  // in the message when refused
    };
    // Both ends of a range are allowed: 0.001 and 1 are taken for the step and 320 for the width,
    // while 7681 is one too many.
    const Case cases[] = {
        {"time.fixed_step", "nan", false, "a finite number from 0.001 to 1"},
        {"time.fixed_step", "-nan", false, "finite number"},
        {"time.fixed_step", "inf", false, "finite number"},
        {"time.fixed_step", "-inf", false, "finite number"},
        {"time.fixed_step", "0", false, "from 0.001 to 1"},
        {"time.fixed_step", "2", false, "from 0.001 to 1"},
        {"time.fixed_step", "0.001", true, ""},
        {"time.fixed_step", "1", true, ""},
        {"window.width", "abc", false, "a whole number from 320 to 7680"},
        {"window.width", "1280.5", false, "whole number"},
        {"window.width", "7681", false, "whole number"},
        {"window.width", "320", true, ""},
        {"window.vsync", "maybe", false, "true or false"},
        {"window.vsync", "off", true, ""},
        {"log.console", "loud", false, "one of debug|info"},
        {"log.console", "debug", true, ""},
        {"keys.button.Jump", "anything", true, ""},
    };
    for (const Case& c : cases) {
        Settings s;
        // These are the values a refusal must fall back to. They are set before the rules and all
        // satisfy them.
        s.set("time.fixed_step", "0.02");
        s.set("window.width", "1280");
        s.set("window.vsync", "true");
        s.set("log.console", "info");
        s.setRules(kRules, true);
        const std::string before = s.getString(c.key);
        std::vector<std::string> errors;
        s.loadText(std::string(c.key) + " = " + c.value + "\n", "player.ini", &errors);
        s.applyArguments({"--set", std::string(c.key) + "=" + c.value}, &errors);
        if (c.taken) {
            EXPECT_EQ(s.getString(c.key), c.value) << c.key << " " << c.value;
            // The message is built only when the check fails, which means there is an error, so
            // front() is not called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        EXPECT_EQ(s.getString(c.key), before) << c.key << " " << c.value;
        // Must stop the test on failure, because the lines below index both errors.
        ASSERT_EQ(errors.size(), 2u) << c.key << " " << c.value;
        EXPECT_NE(errors[0].find(std::string("player.ini:1: ") + c.key + " = '" + c.value + "' refused"),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find(std::string("--set ") + c.key), std::string::npos) << errors[1];
        EXPECT_NE(errors[1].find("keeping '" + before + "'"), std::string::npos) << errors[1];
    }
}

TEST(SettingsCheck, UnknownKeysAreReportedOnceRulesAskForIt) {
    Settings s;
    s.set("game.title", "Steelshift");  // known: it came before (the built-in file)
    s.setRules(kRules, true);
    std::vector<std::string> errors;
    // Only the misspelt key is reported: game.title had a value before the rules were set, and
    // keys.back matches "keys.*". The bad key does not keep the others from being applied.
    s.applyArguments({"--set", "game.title=Other", "--set", "windw.width=800", "--set", "keys.back=Escape"},
                     &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown setting 'windw.width'"), std::string::npos) << errors[0];
    EXPECT_EQ(s.getString("game.title"), "Other");
}

TEST(SettingsCheck, AFileThatIsAFolderADeviceOrTooLargeIsNotRead) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    {
        // The inner block closes the stream, so the whole file is on disk before it is read.
        std::ofstream big(dir / "big.ini");
        const std::string line = "# " + std::string(1021, 'x') + "\n";  // 1 KiB a line
        // The <= writes one line more than fits the limit: at 1 MiB, 1025 lines of 1024 bytes make
        // 1049600 bytes, 1024 over.
        for (std::size_t i = 0; i <= kMaxSettingsFileBytes / line.size(); ++i) big << line;
    }
    struct Case {
        std::filesystem::path file;
        const char* why;
    };
    const Case cases[] = {
        {dir / "folder", "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {dir / "big.ini", "more than the 1 MiB it may have"},
        {dir / "missing.ini", "there is no such file"},
    };
    for (const Case& c : cases) {
        Settings s;
        std::vector<std::string> errors;
        EXPECT_FALSE(s.loadFile(c.file, &errors)) << c.file;
        ASSERT_EQ(errors.size(), 1u);
        // A position of 0 means that the message begins with this text; the reason may stand
        // anywhere after it.
        EXPECT_EQ(errors[0].find("cannot read the settings file '" + c.file.string() + "': "), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
}

TEST(SettingsCheck, ANanOrInfiniteStepNeverStopsTheClock) {
    for (const char* step : {"nan", "-nan", "inf"}) {
        EngineConfig config;
        // The config is given no rules here, so the bad text gets as far as the engine, which must
        // fall back to its own defaults for both the step and the cap.
        config.settings.set("time.fixed_step", step);
        config.settings.set("time.frame_cap", step);
        Engine engine(std::move(config));
        EXPECT_EQ(engine.time().fixedStep(), 0.02f) << step;
        EXPECT_EQ(engine.time().frameTimeCap(), 1.0f / 3.0f) << step;
        // Before, this never returned: a NaN step is never owed, so the step loop never ended.
        for (int i = 0; i < 60; ++i) engine.tick(1.0 / 60.0);
        // 60 ticks of 1/60 s make 1 s, which is 50 steps of the default 0.02 s.
        EXPECT_EQ(engine.time().fixedSteps(), 50) << step;
    }
    Time time;
    // Goes past the settings: the setter itself must ignore a step that is not finite and keep the
    // one it had.
    time.setFixedStep(std::nanf(""));
    time.setFixedStep(INFINITY);
    EXPECT_EQ(time.fixedStep(), 0.02f);
}

}  // namespace
}  // namespace steelshift
