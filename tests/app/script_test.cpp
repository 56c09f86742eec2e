// The run-script language: every command parses into what the player needs, and every bad line is refused
// with its number before a run starts.

#include <gtest/gtest.h>

#include "app/options.hpp"
#include "app/script.hpp"
#include "app/session.hpp"

namespace steelshift::app {
namespace {

struct GoodLine {
    const char* line;
    ScriptOp op;
    std::string name;
    Key key;
    Vec3 vector;
    double seconds;
};

TEST(ScriptParser, EveryCommandParsesIntoItsOperation) {
    const GoodLine cases[] = {
        {"wait 1.5", ScriptOp::Wait, "", Key::None, Vec3(0.0f), 1.5},
        {"at 4", ScriptOp::At, "", Key::None, Vec3(0.0f), 4.0},
        {"wait-for scene=1", ScriptOp::WaitFor, "", Key::None, Vec3(0.0f), kDefaultWaitForTimeout},
        {"wait-for click=Play 2.5", ScriptOp::WaitFor, "", Key::None, Vec3(0.0f), 2.5},
        {"tap Play", ScriptOp::Tap, "Play", Key::None, Vec3(0.0f), 0.0},
        {"tap \"Car blue_1\"   # quoted names keep their spaces", ScriptOp::Tap, "Car blue_1", Key::None,
         Vec3(0.0f), 0.0},
        {"drag Wheel 120 -30 0.5", ScriptOp::Drag, "Wheel", Key::None, Vec3(120.0f, -30.0f, 0.0f), 0.5},
        {"key down Space", ScriptOp::KeyDown, "", Key::Space, Vec3(0.0f), 0.0},
        {"key up Escape", ScriptOp::KeyUp, "", Key::Escape, Vec3(0.0f), 0.0},
        {"key tap F1", ScriptOp::KeyTap, "", Key::F1, Vec3(0.0f), 0.0},
        {"button down Fire1", ScriptOp::ButtonDown, "Fire1", Key::None, Vec3(0.0f), 0.0},
        {"button up Fire1", ScriptOp::ButtonUp, "Fire1", Key::None, Vec3(0.0f), 0.0},
        {"hold Jump 0.25", ScriptOp::Hold, "Jump", Key::None, Vec3(0.0f), 0.25},
        {"tilt 0.3 -0.2 -0.93", ScriptOp::Tilt, "", Key::None, Vec3(0.3f, -0.2f, -0.93f), 0.0},
        {"axis Horizontal -1", ScriptOp::Axis, "Horizontal", Key::None, Vec3(-1.0f, 0.0f, 0.0f), 0.0},
        {"axis Horizontal off", ScriptOp::AxisOff, "Horizontal", Key::None, Vec3(0.0f), 0.0},
        {"screenshot out/menu.png", ScriptOp::Screenshot, "out/menu.png", Key::None, Vec3(0.0f), 0.0},
        {"quit", ScriptOp::Quit, "", Key::None, Vec3(0.0f), 0.0},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parseScript(std::string("# a comment line\n\n") + c.line);
        ASSERT_TRUE(script.ok()) << script.error();
        ASSERT_EQ(script.value().commands.size(), 1u);
        const ScriptCommand& cmd = script.value().commands.front();
        EXPECT_EQ(cmd.line, 3);
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_EQ(cmd.key, c.key);
        EXPECT_FLOAT_EQ(cmd.vector.x, c.vector.x);
        EXPECT_FLOAT_EQ(cmd.vector.y, c.vector.y);
        EXPECT_FLOAT_EQ(cmd.vector.z, c.vector.z);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    }
}

TEST(ScriptParser, WaitForKeepsItsCondition) {
    auto script = parseScript("wait-for scene=LevelSelection\nwait-for scene=3\nwait-for log=ready 1");
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& c = script.value().commands;
    EXPECT_EQ(c[0].condition.kind, Condition::Kind::Scene);
    EXPECT_EQ(c[0].condition.value, "LevelSelection");
    EXPECT_FALSE(c[0].condition.sceneIndex.has_value());
    EXPECT_EQ(c[1].condition.sceneIndex, 3);
    EXPECT_EQ(c[2].condition.kind, Condition::Kind::Log);
    EXPECT_EQ(c[2].condition.text(), "log=ready");
}

struct BadLine {
    const char* line;
    const char* says;
};

TEST(ScriptParser, BadLinesAreRefusedWithTheirNumberAndWhatIsWrong) {
    const BadLine cases[] = {
        {"jump", "unknown command 'jump'"},
        {"wait", "'wait' takes 1 argument"},
        {"wait soon", "wait must be a number of seconds"},
        {"wait -1", "wait must be a number of seconds"},
        {"at 1 2", "'at' takes 1 argument"},
        {"wait-for", "'wait-for' takes an event"},
        {"wait-for level=3", "unknown event 'level=3'"},
        {"wait-for scene=", "unknown event 'scene='"},
        {"wait-for scene=-2", "scene index must be 0 or more"},
        {"wait-for quit never", "the timeout must be a number of seconds"},
        {"tap", "'tap' takes 1 argument"},
        {"tap \"Car blue", "no closing '\"'"},
        {"drag Wheel 10 0", "'drag' takes 4 arguments"},
        {"drag Wheel left 0 1", "DX and DY numbers"},
        {"key press Space", "'key' takes down, up or tap"},
        {"key down Spacebar", "unknown key 'Spacebar'"},
        {"button hold Jump", "'button' takes down or up"},
        {"hold Jump", "'hold' takes 2 arguments"},
        {"tilt 0 0", "'tilt' takes 3 arguments"},
        {"tilt 0 x 0", "tilt needs three numbers"},
        {"axis Horizontal 2", "from -1 to 1 or 'off'"},
        {"screenshot", "'screenshot' takes 1 argument"},
        {"quit now", "'quit' takes 0 arguments"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parseScript(std::string("wait 1\n") + c.line + "\nwait 2", "demo.txt");
        ASSERT_FALSE(script.ok());
        EXPECT_NE(script.error().find("demo.txt:2: "), std::string::npos) << script.error();
        EXPECT_NE(script.error().find(c.says), std::string::npos) << script.error();
    }
}

TEST(ScriptParser, EveryBadLineIsReportedNotJustTheFirst) {
    auto script = parseScript("tap Play\nwiat 1\nwait 1\nkey down Nope\n", "s.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("s.txt:2: unknown command 'wiat'"), std::string::npos) << script.error();
    EXPECT_NE(script.error().find("s.txt:4: unknown key 'Nope'"), std::string::npos) << script.error();
    EXPECT_EQ(script.error().find("s.txt:1:"), std::string::npos);
    EXPECT_EQ(script.error().find("s.txt:3:"), std::string::npos);
}

TEST(ScriptParser, AMissingFileSaysSo) {
    auto script = loadScript("/nonexistent/steelshift/script.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("cannot read the script"), std::string::npos);
}

TEST(ScriptScenes, ScenesNamedByTheScriptAndUntilMustBeInTheBuildList) {
    const std::vector<SceneEntry> scenes = {{"Startup", [](World&) {}}, {"MainMenu", [](World&) {}}};
    auto options = parseOptions({"--until", "scene=Menu", "--script", "run.txt"});
    ASSERT_TRUE(options.ok()) << options.error();
    auto script = parseScript("wait 1\nwait-for scene=5\nwait-for scene=MainMenu\nwait-for scene=1");
    ASSERT_TRUE(script.ok());

    Status s = checkScenes(options.value(), &script.value(), scenes);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("--until: scene 'Menu' is not in the build list; known: Startup, MainMenu"),
              std::string::npos)
        << s.error();
    EXPECT_NE(s.error().find("run.txt:2: scene 5 is outside the build list"), std::string::npos)
        << s.error();
    EXPECT_EQ(s.error().find("line 3"), std::string::npos);
    EXPECT_EQ(s.error().find("line 4"), std::string::npos);
}

TEST(CommandLine, FlagsParseAndMistakesAreNamed) {
    auto ok = parseOptions({"--headless", "--until", "scene=1", "--seconds", "20", "--screenshot", "a.png",
                            "--at", "1.5", "--offline", "--platform", "desktop", "--scene", "MainMenu",
                            "--set", "log.console=error", "--data-dir", "d"});
    ASSERT_TRUE(ok.ok()) << ok.error();
    const Options& o = ok.value();
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.offline);
    ASSERT_TRUE(o.until);
    EXPECT_EQ(o.until->sceneIndex, 1);
    EXPECT_DOUBLE_EQ(*o.seconds, 20.0);
    EXPECT_DOUBLE_EQ(*o.screenshotAt, 1.5);
    EXPECT_EQ(o.platform, "desktop");
    EXPECT_EQ(o.scene, "MainMenu");
    EXPECT_EQ(o.dataDir, "d");

    auto bad =
        parseOptions({"--seconds", "soon", "--platform", "ios", "--at", "2", "--until", "when", "--bogus"});
    ASSERT_FALSE(bad.ok());
    for (const char* says :
         {"--seconds expects a number of seconds", "--platform expects android or desktop",
          "--at needs --screenshot", "--until: unknown event 'when'", "unknown option '--bogus'"})
        EXPECT_NE(bad.error().find(says), std::string::npos) << says << "\n" << bad.error();
}

}  // namespace
}  // namespace steelshift::app
