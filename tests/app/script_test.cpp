// The run-script language: every command parses into what the player needs, and every bad line is refused
// with its number before a run starts.

#include <gtest/gtest.h>

#include "app/options.hpp"
#include "app/script.hpp"
#include "app/session.hpp"

namespace steelshift::app {
namespace {

// Feeds short script texts to parseScript and checks either the commands and header that come out
// or the text of the error. The line tables parse one row at a time, and SCOPED_TRACE puts the
// row's text into any failure. Commands are small records that share their texts through the
// script, so a name or condition is read by passing the command back to name() or condition().
// Later tests carry a parsed header on into withRunHeader and Settings, and check scene names
// against a build list either after parsing (checkScenes) or during it (sceneCheck). The last test
// covers the command line alone.
struct GoodLine {
    const char* line;
    ScriptOp op;
    // Empty for operations that name nothing; the test expects name() to give an empty string for
    // those too.
    std::string name;
    Key key;
    // Holds the drag offset in x and y, all three tilt numbers, or the axis value in x alone.
    // Parts that the line does not give are expected to be zero.
    Vec3 vector;
    // One field for several meanings: a length for wait, drag and hold, a time for at, a timeout
    // for wait-for. It is zero where the line carries no time.
    double seconds;
};

TEST(ScriptParser, EveryCommandParsesIntoItsOperation) {
    // A wait-for without a number must come out with kDefaultWaitForTimeout, while "wait-for
    // click=Play 2.5" keeps its own 2.5. "axis Horizontal off" becomes an operation of its own, so
    // it cannot be mistaken for an axis set to 0.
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
        // Must hold before front() is called below, and shows that the two lines in front added no
        // command.
        ASSERT_EQ(script.value().commands.size(), 1u);
        const ScriptCommand& cmd = script.value().commands.front();
        EXPECT_EQ(cmd.line, 3);
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(script.value().name(cmd), c.name);
        EXPECT_EQ(cmd.key, c.key);
        EXPECT_FLOAT_EQ(cmd.vector.x, c.vector.x);
        EXPECT_FLOAT_EQ(cmd.vector.y, c.vector.y);
        EXPECT_FLOAT_EQ(cmd.vector.z, c.vector.z);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    }
}

// For commands that carry a whole number or a screen point instead of a name or key.
struct RawLine {
    const char* line;
    ScriptOp op;
    // The frame, the finger or the pointer button, depending on the operation. Zero is also what
    // commands without a number give, so "click 100 200" and "pointer down 0" both expect 0 here.
    long number;
    // A screen point or a window size in x and y; z stays zero.
    Vec3 vector;
    double seconds;
};

TEST(ScriptParser, RawInputByPositionAndFrameParses) {
    // The word after "pointer" picks the operation: "pointer down 0" is a button press, while
    // "pointer 320.25 180" is a move to a point.
    const RawLine cases[] = {
        {"frame 42", ScriptOp::Frame, 42, Vec3(0.0f), 0.0},
        {"step 0.0167", ScriptOp::Step, 0, Vec3(0.0f), 0.0167},
        {"step 1e-04", ScriptOp::Step, 0, Vec3(0.0f), 1e-4},
        {"touch down 0 640 360", ScriptOp::TouchDown, 0, Vec3(640.0f, 360.0f, 0.0f), 0.0},
        {"touch move 2 12.5 -3", ScriptOp::TouchMove, 2, Vec3(12.5f, -3.0f, 0.0f), 0.0},
        {"touch up 1 0 0", ScriptOp::TouchUp, 1, Vec3(0.0f), 0.0},
        {"touch cancel 3 1 2", ScriptOp::TouchCancel, 3, Vec3(1.0f, 2.0f, 0.0f), 0.0},
        {"click 100 200", ScriptOp::Click, 0, Vec3(100.0f, 200.0f, 0.0f), 0.0},
        {"pointer 320.25 180", ScriptOp::Pointer, 0, Vec3(320.25f, 180.0f, 0.0f), 0.0},
        {"pointer down 0", ScriptOp::PointerDown, 0, Vec3(0.0f), 0.0},
        {"pointer up 2", ScriptOp::PointerUp, 2, Vec3(0.0f), 0.0},
        {"window 640 360", ScriptOp::Screen, 0, Vec3(640.0f, 360.0f, 0.0f), 0.0},
    };
    for (const RawLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parseScript(c.line);
        ASSERT_TRUE(script.ok()) << script.error();
        const ScriptCommand& cmd = script.value().commands.front();
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.number, c.number);
        // Whole vectors can be compared with == because the rows use values that a float holds
        // exactly, such as 12.5 and 320.25.
        EXPECT_EQ(cmd.vector, c.vector);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    }
    // A float written as its shortest text reads back bit for bit.
    auto exact = parseScript("touch down 0 333.33334 0.1");
    ASSERT_TRUE(exact.ok());
    // EXPECT_EQ is deliberate: EXPECT_FLOAT_EQ accepts neighbouring floats up to four steps away,
    // and would let a parser that is off by a last bit pass.
    EXPECT_EQ(exact.value().commands.front().vector.x, 333.33334f);
    EXPECT_EQ(exact.value().commands.front().vector.y, 0.1f);
}

TEST(ScriptParser, TheRunHeaderSaysHowTheRunWasSetUp) {
    // Every kind of header line once, then one frame command, so that the header is closed by
    // ordinary input.
    auto script = parseScript(
        "# a recording\n"
        "run scene MainMenu\n"
        "run platform desktop\n"
        "run offline yes\n"
        "run window 800 480\n"
        "run mouse touch\n"
        "run seed ads.seed 7\n"
        "run set \"keys.back=Escape Backspace\"\n"
        "frame 1\n");
    ASSERT_TRUE(script.ok()) << script.error();
    const RunHeader& h = script.value().header;
    EXPECT_EQ(h.scene, "MainMenu");
    EXPECT_EQ(h.platform, "desktop");
    EXPECT_EQ(h.offline, true);
    EXPECT_EQ(h.window, (std::pair<int, int>{800, 480}));
    EXPECT_EQ(h.mouseIsTouch, true);
    // A seed line ends up as a plain setting with its number kept as text, in the same list as
    // "run set" and in the order of the lines. The window size is not in this list; it has a field
    // of its own.
    const std::vector<std::pair<std::string, std::string>> settings = {{"ads.seed", "7"},
                                                                       {"keys.back", "Escape Backspace"}};
    EXPECT_EQ(h.settings, settings);
    // The seven run lines leave no commands behind; only "frame 1" does.
    EXPECT_EQ(script.value().commands.size(), 1u);

    // Folded into a command line, the header fills what the command line leaves open, and the command line's
    // own --set still wins.
    auto options = parseOptions({"--headless", "--platform", "android", "--set", "ads.seed=9"});
    ASSERT_TRUE(options.ok());
    // The options name a platform and a seed that clash with the header, and leave the scene,
    // offline and window size open, so both sides of the merge are seen.
    const Options o = withRunHeader(options.value(), h);
    EXPECT_EQ(o.scene, "MainMenu");
    EXPECT_EQ(o.platform, "android");
    EXPECT_TRUE(o.offline);
    // Settings travel in the options as arguments, so which value wins shows only once they are
    // applied: ads.seed is 7 in the header and 9 on the command line, and 9 must come out.
    Settings applied;
    applied.applyArguments(o.args);
    EXPECT_EQ(applied.getInt("ads.seed"), 9);
    // Comes from "run window 800 480", which the merge has to turn into a window setting.
    EXPECT_EQ(applied.getInt("window.width"), 800);
    EXPECT_EQ(applied.getString("keys.back"), "Escape Backspace");
}

TEST(ScriptParser, WaitForKeepsItsCondition) {
    // A scene by name, a scene by index, and a log text followed by a timeout.
    auto script = parseScript("wait-for scene=LevelSelection\nwait-for scene=3\nwait-for log=ready 1");
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& c = script.value().commands;
    auto condition = [&](std::size_t i) { return script.value().condition(c[i]); };
    EXPECT_EQ(condition(0).kind, Condition::Kind::Scene);
    EXPECT_EQ(condition(0).value, "LevelSelection");
    // A name leaves the index empty, and only a number such as "scene=3" fills it; code that looks
    // up the scene can tell the two forms apart by this.
    EXPECT_FALSE(condition(0).sceneIndex.has_value());
    EXPECT_EQ(condition(1).sceneIndex, 3);
    EXPECT_EQ(condition(2).kind, Condition::Kind::Log);
    // The text is the event alone: the trailing 1 of "log=ready 1" is the timeout and is not part
    // of the condition.
    EXPECT_EQ(condition(2).text(), "log=ready");
}

// A 4 MiB script is half a million lines: a command is a few numbers, and each text is kept once however
// many lines use it.
static_assert(sizeof(ScriptCommand) <= 40, "a command holds no strings of its own");

TEST(ScriptParser, ANameOrEventUsedByManyLinesIsKeptOnce) {
    std::string text;
    // Even lines wait and odd lines tap, 500 of each, so command 998 is a wait-for and command 999
    // a tap.
    for (int i = 0; i < 1000; ++i) text += i % 2 ? "tap BtnPlay\n" : "wait-for scene=MainMenu 2\n";
    // These become commands 1000, 1001 and 1002, which brings the total to 1003.
    text += "button down \"Car blue_1\"\nwait-for scene=Garage\nquit\n";
    auto script = parseScript(text);
    ASSERT_TRUE(script.ok()) << script.error();
    const Script& s = script.value();
    ASSERT_EQ(s.commands.size(), 1003u);
    // The first entry is the empty name, which serves commands that name nothing. The others
    // follow in the order of first use, however often they are used later.
    EXPECT_EQ(s.names, (std::vector<std::string>{"", "BtnPlay", "Car blue_1"}));
    // 501 wait-for lines share two conditions, scene=MainMenu and scene=Garage.
    ASSERT_EQ(s.conditions.size(), 2u);
    EXPECT_EQ(s.name(s.commands[1]), "BtnPlay");
    EXPECT_EQ(s.name(s.commands[999]), "BtnPlay");
    EXPECT_EQ(s.condition(s.commands[998]).text(), "scene=MainMenu");
    // The timeout is stored in the command and not in the shared condition, so lines that wait for
    // the same event can still differ in how long they wait.
    EXPECT_DOUBLE_EQ(s.commands[998].seconds, 2.0);
    EXPECT_EQ(s.name(s.commands[1000]), "Car blue_1");
    EXPECT_EQ(s.condition(s.commands[1001]).value, "Garage");
    EXPECT_EQ(s.name(s.commands[1002]), "");  // quit names nothing
    EXPECT_EQ(s.name(s.commands[0]), "");     // a wait-for's index is an event's, not a name's
}

// One refused line, used for commands and for header lines alike.
struct BadLine {
    const char* line;
    // A piece of the expected message, searched for inside the whole error, so the words around it
    // may change.
    const char* says;
};

TEST(ScriptParser, BadLinesAreRefusedWithTheirNumberAndWhatIsWrong) {
    // Several rows sit just past a limit: finger 64 where 63 is the last, pointer button 3 where 2
    // is the last, frame 0 where 1 is the first. "pointer x 3" is refused as a bad point, since x
    // is neither down nor up and the line is then read as a position.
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
        {"frame 0", "frame must be a frame number (1 or more)"},
        {"frame soon", "frame must be a frame number"},
        {"step 0", "step must be the seconds of one frame"},
        {"step -0.1", "step must be the seconds of one frame"},
        {"touch press 0 1 2", "'touch' takes down, move, up or cancel"},
        {"touch down 64 1 2", "a finger is a number from 0 to 63"},
        {"touch down 0 1", "'touch' takes 4 arguments"},
        {"touch down 0 left 2", "a screen point is two numbers"},
        {"click 10", "'click' takes 2 arguments"},
        {"pointer down 3", "a pointer button is 0 (primary), 1 (secondary) or 2 (middle)"},
        {"pointer x 3", "a screen point is two numbers"},
        {"window 0 360", "a window size is two whole numbers"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parseScript(std::string("wait 1\n") + c.line + "\nwait 2", "demo.txt");
        ASSERT_FALSE(script.ok());
        // The colon and space after the 2 keep this from matching a longer number such as 20.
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

TEST(ScriptParser, BadHeaderLinesAreRefusedWithTheirNumber) {
    const BadLine cases[] = {
        {"run offline maybe", "'run offline' takes yes or no"},
        {"run platform ios", "'run platform' takes android or desktop"},
        {"run colour red", "unknown 'run' line 'colour'"},
        {"run set novalue", "'run set' takes KEY=VALUE"},
        {"run seed ads.seed -1", "a seed is a whole number"},
        {"run window 640", "'run window' takes 2 arguments"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parseScript(std::string("run scene 1\n") + c.line + "\nwait 2", "rec.txt");
        ASSERT_FALSE(script.ok());
        EXPECT_NE(script.error().find(cat("rec.txt:2: ", c.says)), std::string::npos) << script.error();
    }
}

TEST(ScriptParser, FramesThatGoBackAndHeaderLinesAfterTheInputAreRefused) {
    auto script = parseScript(
        "run offline yes\nframe 10\ntouch down 0 1 1\nframe 10\nframe 9\nrun offline no\n", "rec.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(
        script.error().find("rec.txt:5: frame 9 comes after frame 10 (line 4): frame numbers never go back"),
        std::string::npos)
        << script.error();
    EXPECT_NE(script.error().find("rec.txt:6: 'run' lines come before the first command (line 2)"),
              std::string::npos)
        << script.error();
    // Only a smaller number is refused; repeating the current frame is allowed, so input on both
    // sides of the repeat belongs to frame 10.
    EXPECT_EQ(script.error().find("rec.txt:4:"), std::string::npos) << "a frame may be named twice";
}

TEST(ScriptParser, TheHeaderEndsAtTheFirstCommandEvenARefusedOne) {
    auto script = parseScript("run offline yes\ntuch down 0 1 1\nrun offline no\n", "rec.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("rec.txt:2: unknown command 'tuch'"), std::string::npos) << script.error();
    EXPECT_NE(script.error().find("rec.txt:3: 'run' lines come before the first command (line 2)"),
              std::string::npos)
        << script.error();
}

TEST(ScriptParser, AMissingFileSaysSo) {
    auto script = loadScript("/nonexistent/steelshift/script.txt");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("cannot read the script"), std::string::npos);
}

TEST(ScriptScenes, ScenesNamedByTheScriptAndUntilMustBeInTheBuildList) {
    // Only names and positions matter here, so the builders are empty: Startup is scene 0,
    // MainMenu is scene 1, and 5 is out of range.
    const std::vector<SceneEntry> scenes = {{"Startup", [](World&) {}}, {"MainMenu", [](World&) {}}};
    auto options = parseOptions({"--until", "scene=Menu", "--script", "run.txt"});
    ASSERT_TRUE(options.ok()) << options.error();
    // Parsed without a scene check, so "scene=5" is accepted at this point and is left for
    // checkScenes to find.
    auto script = parseScript("wait 1\nwait-for scene=5\nwait-for scene=MainMenu\nwait-for scene=1");
    ASSERT_TRUE(script.ok());

    // Looks at the --until condition and the script in one call, and the status has to carry the
    // mistakes of both.
    Status s = checkScenes(options.value(), &script.value(), scenes);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("--until: scene 'Menu' is not in the build list; known: Startup, MainMenu"),
              std::string::npos)
        << s.error();
    EXPECT_NE(s.error().find("run.txt:2: scene 5 is outside the build list"), std::string::npos) << s.error();
    EXPECT_EQ(s.error().find("line 3"), std::string::npos);
    EXPECT_EQ(s.error().find("line 4"), std::string::npos);
}

TEST(ScriptScenes, ARecordingsStartSceneIsCheckedOnItsLineAmongTheOtherMistakes) {
    const std::vector<SceneEntry> scenes = {{"Startup", [](World&) {}}, {"MainMenu", [](World&) {}}};
    // With a scene check handed in, unknown scenes are found during parsing and are listed with
    // the syntax mistakes, each under its own line number.
    auto script = parseScript("run scene Menu\nrun offline maybe\nframe 1\nwait-for scene=7\n", "rec.txt",
                              sceneCheck(scenes));
    ASSERT_FALSE(script.ok());
    const std::string& e = script.error();
    const auto first = e.find("rec.txt:1: scene 'Menu' is not in the build list; known: Startup, MainMenu");
    const auto second = e.find("rec.txt:2: 'run offline' takes yes or no");
    const auto fourth = e.find("rec.txt:4: scene 7 is outside the build list");
    // These must stop the test: npos is the largest value of its type, so a missing message would
    // otherwise pass the order checks below.
    ASSERT_NE(first, std::string::npos) << e;
    ASSERT_NE(second, std::string::npos) << e;
    ASSERT_NE(fourth, std::string::npos) << e;
    EXPECT_LT(first, second);
    EXPECT_LT(second, fourth);
    // Scene 1 is the last valid index of the two, and "run scene" accepts an index as well as a
    // name.
    EXPECT_TRUE(parseScript("run scene 1\nframe 1\n", "rec.txt", sceneCheck(scenes)).ok());
}

TEST(CommandLine, FlagsParseAndMistakesAreNamed) {
    auto ok = parseOptions({"--headless", "--until", "scene=1", "--seconds", "20", "--screenshot", "a.png",
                            "--at", "1.5", "--offline", "--platform", "desktop", "--scene", "MainMenu",
                            "--set", "log.console=error", "--data-dir", "d"});
    ASSERT_TRUE(ok.ok()) << ok.error();
    const Options& o = ok.value();
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.offline);
    // Checked with ASSERT because the next line looks inside the condition.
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
    // All five mistakes have to be in the one error. "--at 2" is a valid number and is refused
    // only because no --screenshot goes with it.
    for (const char* says :
         {"--seconds expects a number of seconds", "--platform expects android or desktop",
          "--at needs --screenshot", "--until: unknown event 'when'", "unknown option '--bogus'"})
        EXPECT_NE(bad.error().find(says), std::string::npos) << says << "\n" << bad.error();

    auto recording = parseOptions({"--record", "run.txt", "--quiet"});
    ASSERT_TRUE(recording.ok()) << recording.error();
    EXPECT_EQ(recording.value().record, "run.txt");
    EXPECT_TRUE(recording.value().quiet);
    // The same path is given for reading and for writing; playing one script while recording to
    // another file is not what is refused here.
    auto over = parseOptions({"--script", "run.txt", "--record", "run.txt"});
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find("--record would overwrite the --script it plays"), std::string::npos);
}

}  // namespace
}  // namespace steelshift::app
