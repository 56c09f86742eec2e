// Headless runs: a small scene played with a script gives the trace a reviewer expects, input commands
// reach the game frame by frame, and every way a run can stop says why.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/headless.hpp"
#include "app/session.hpp"
#include "local_server.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"
#include "support/temp_dir.hpp"

namespace steelshift::app {
namespace {

using steelshift::testing::TempDir;

// Announces itself, so a script can wait for the arena with log=.
class ArenaGate : public Behaviour {
public:
    // Logs in the frame that loads the arena, so a wait-for on the scene and a following one on
    // this line are both met in that same frame.
    void start() override { log().info("arena ready"); }
};

// The canvas button's click is wired to Go. The load it asks for shows up one frame later: a click
// in frame 32 gives the scene event in frame 33.
class TitleMenu : public Behaviour {
public:
    void Go() { scenes().load("Arena"); }
};

// What the game saw of the scripted input, frame by frame.
struct Seen {
    // The frame counters add a bool per update, so a count is the number of frames in which the
    // game saw the input held.
    int boostFrames = 0;
    int spaceFrames = 0;
    // Overwritten in each update, so after a run it holds the tilt of the last frame played.
    float lastTiltX = 0.0f;
    float dragX = 0.0f;
    int drags = 0;
    int steerFrames = 0;
};

// Reads input the way game code does, through update and a Drag event, and writes into a struct
// owned by the test. The results can therefore be read after the engine has shut down. seen has to
// be set before the first update.
class Probe : public Behaviour {
public:
    Seen* seen = nullptr;
    void update() override {
        seen->boostFrames += input().button("Boost");
        seen->spaceFrames += input().key(Key::Space);
        seen->lastTiltX = input().acceleration().x;
        // 0.25 has an exact binary form, so comparing floats with == works here. A value such as
        // 0.1 would depend on how it was rounded on the way.
        seen->steerFrames += input().axis("Steer") == 0.25f;
    }
    // Adding up the deltas gives the whole distance however many events the drag is split into.
    void OnDrag(const PointerEventData& e) {
        seen->dragX += e.delta.x;
        ++seen->drags;
    }
};

// Fixes the canvas at 1280 by 720, which the raw touch positions in these tests rely on: 640 360
// is its centre.
GameObject& canvasWith(World& w) {
    GameObject& canvas = w.create("Canvas");
    canvas.addComponent<Canvas>(Vec2{1280, 720});
    return canvas;
}

// The title scene has a button that leads to the arena. Given a Seen, it also gets a Probe and a
// wheel to drag. The pointer is captured by the scene's builder, so the struct must outlive the
// engine; the tests declare it first.
std::vector<SceneEntry> titleAndArena(Seen* seen = nullptr) {
    return {
        {"Title",
         [seen](World& w) {
             GameObject& canvas = canvasWith(w);
             TitleMenu& menu = w.create("Menu").addComponent<TitleMenu>();
             GameObject& go = w.create("Go", &canvas.transform());
             // Centred and 200 by 80, so it covers x 540 to 740 and y 320 to 400. A touch at 640
             // 360 lands on it.
             go.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, {0, 0}, {200, 80}));
             go.addComponent<Image>();
             go.addComponent<Button>().onClick.add(menu, &TitleMenu::Go);
             if (!seen) return;
             Probe& probe = w.create("Probe").addComponent<Probe>();
             probe.seen = seen;
             GameObject& wheel = w.create("Wheel", &canvas.transform());
             wheel.addComponent<UiRect>(RectLayout::anchored({0.0f, 0.0f}, {200, 200}, {160, 160}));
             wheel.addComponent<Image>();
             wheel.addComponent<EventTrigger>().add(EventTriggerType::Drag, probe, &Probe::OnDrag);
         }},
        {"Arena", [](World& w) { w.create("Gate").addComponent<ArenaGate>(); }},
    };
}

class HeadlessRun : public ::testing::Test {
protected:
    // Builds an engine through the same option parsing as a command line, with data and trace
    // inside the test's own folder. Options in extra are appended after the defaults.
    std::unique_ptr<Engine> start(std::vector<SceneEntry> scenes, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--offline",
                                         "--data-dir", (dir / "data").string(),
                                         "--trace",    (dir / "trace.jsonl").string(),
                                         "--set",      std::string("paths.assets=") + STEELSHIFT_ASSETS,
                                         "--set",      "log.console=error"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto options = parseOptions(args);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return an engine.
        EXPECT_TRUE(options.ok()) << options.error();
        options_ = options.value();
        auto engine = makeEngine(options_, std::move(scenes), "steelshift");
        EXPECT_TRUE(engine.ok()) << engine.error();
        // The result holds a unique_ptr, which cannot be copied, so it is moved out.
        return std::move(engine).value();
    }
    // Parses and plays a script to its end, or to whatever the plan stops at first, then shuts the
    // engine down. The caller still owns the engine object and may read its clock afterwards.
    RunOutcome play(Engine& engine, std::string_view scriptText, RunPlan plan = {}) {
        auto script = parseScript(scriptText);
        EXPECT_TRUE(script.ok()) << script.error();
        ScriptPlayer player(script.value());
        RunOutcome out = runHeadless(engine, plan, &player, {});
        // Shut down before returning, so that tests read the trace file of a finished run.
        engine.shutdown();
        return out;
    }
    // The trace file's script, ui and scene events, as "frame event what".
    std::vector<std::string> story() const {
        std::ifstream in(dir / "trace.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            // A small reader for flat JSON lines. It skips the key, its two quotes and the colon:
            // for frame that is 5 + 3 characters. A quoted value then runs to the next quote and a
            // number to the next comma. A key that is absent gives an empty string.
            auto field = [&](const std::string& key) {
                const auto at = line.find("\"" + key + "\":");
                if (at == std::string::npos) return std::string();
                std::size_t from = at + key.size() + 3;
                const bool quoted = line[from] == '"';
                if (quoted) ++from;
                const auto end = line.find(quoted ? "\"" : ",", from);
                return line.substr(from, end - from);
            };
            // Other kinds of event are dropped, so expected lists stay short and do not change
            // when the engine traces something else.
            const std::string event = field("event");
            if (event == "script")
                out.push_back(field("frame") + " script " + field("op") + " " + field("target"));
            if (event == "ui") out.push_back(field("frame") + " ui " + field("op") + " " + field("object"));
            if (event == "scene") out.push_back(field("frame") + " scene " + field("name"));
        }
        return out;
    }

    // GoogleTest makes a new fixture for each test, so tests do not share this folder. Engines
    // started within one test do share it, and its trace file.
    TempDir dir{"steelshift-headless"};
    Options options_;
};

TEST_F(HeadlessRun, AScriptedTapLoadsTheNextSceneAndTheTraceTellsTheStory) {
    auto engine = start(titleAndArena());
    const RunOutcome out = play(*engine,
                                "wait 0.5\n"
                                "tap Go\n"
                                "wait-for scene=Arena 1\n"
                                "wait-for \"log=arena ready\" 1\n");
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    EXPECT_EQ(out.summary, "the script ended");

    // Half a second is 30 frames; the tap goes down before frame 31 and up before frame 32, where the click
    // loads the arena for frame 33.
    const std::vector<std::string> expected = {
        "0 script wait 0.5",
        "1 scene Title",
        "30 script tap Go",
        "32 ui click Go",
        "32 script wait-for scene=Arena",
        "33 scene Arena",
        "33 script wait-for log=arena ready",
    };
    // A script line is stamped with the number of the last finished frame, which is why the first
    // one says 0. The tap takes frames 31 and 32, so the line after it is stamped 32. The second
    // wait-for starts in 33, once the scene is there.
    EXPECT_EQ(story(), expected);
    EXPECT_EQ(out.frames, 33);  // the arena's log line came in the frame that loaded it
}

// Thousands of instant lines go into one frame: each is traced, in order, and the frame's other events still
// count for a wait-for although far more are written than a frame holds in memory.
TEST_F(HeadlessRun, AFrameOfThousandsOfInstantLinesTracesEveryOneInOrder) {
    constexpr int kInstant = 5000;
    std::string text = "wait 0.5\ntap Go\n";
    // Half of these are button presses and half are waits of zero. Neither takes up a frame, so
    // they pile up between frames 32 and 33.
    for (int i = 0; i < kInstant; ++i) text += i % 2 ? "wait 0\n" : "button down Boost\n";
    // The trace=scene condition is met by the arena's scene event, which came in the same frame as
    // the log line. If the flood of script events had pushed it out, this would time out and the
    // run would fail.
    text += "wait-for \"log=arena ready\" 1\nwait-for trace=scene 0.1\n";
    auto engine = start(titleAndArena());
    const RunOutcome out = play(*engine, text);
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    EXPECT_EQ(out.frames, 33);  // the arena's load and log line came in the frame of the instant lines

    std::ifstream in(dir / "trace.jsonl");
    std::vector<int> lines;
    int instantInFrame32 = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"script\"") == std::string::npos) continue;
        const auto at = line.find("\"line\":");
        ASSERT_NE(at, std::string::npos) << line;
        // The key with its quotes and colon is 7 characters long, and stoi stops at the first
        // character that is not a digit.
        lines.push_back(std::stoi(line.substr(at + 7)));
        // The closing quote after 0 matters: it keeps the opening wait of 0.5 from being counted
        // as instant.
        const bool instant = line.find("\"target\":\"Boost\"") != std::string::npos ||
                             line.find("\"op\":\"wait\",\"target\":\"0\"") != std::string::npos;
        // rfind from position 0 tests for a prefix, and the comma keeps frame 320 from matching
        // 32.
        instantInFrame32 += instant && line.rfind("{\"frame\":32,", 0) == 0;
    }
    // Two lines come before the instant ones and two after, so the script has 5004 lines, numbered
    // from 1.
    std::vector<int> expected(kInstant + 4);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(instantInFrame32, kInstant);
}

TEST_F(HeadlessRun, InputCommandsReachTheGameForExactlyTheirFrames) {
    Seen seen;
    auto engine = start(titleAndArena(&seen));
    const RunOutcome out = play(*engine,
                                "hold Boost 0.1\n"
                                "tilt 0.5 0 -0.87\n"
                                "key down Space\n"
                                "wait 0.05\n"
                                "key up Space\n"
                                "drag Wheel 60 0 0.1\n");
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    EXPECT_EQ(seen.boostFrames, 6);  // 0.1 s
    EXPECT_EQ(seen.spaceFrames, 3);  // 0.05 s
    // The tilt was set once near the start and still reads 0.5 in the last frame: it stays until
    // another command changes it.
    EXPECT_FLOAT_EQ(seen.lastTiltX, 0.5f);
    EXPECT_NEAR(seen.dragX, 60.0f, 0.01f);
    // A drag of 0.1 s spans about six frames. The exact number of events is left open; the
    // distance above is what must be right.
    EXPECT_GE(seen.drags, 5);
}

TEST_F(HeadlessRun, RawInputEntersAtItsFrameAndStepsSetTheFramesLength) {
    auto engine = start(titleAndArena());
    const RunOutcome out = play(*engine,
                                "frame 10\n"
                                "touch down 0 640 360\n"
                                "frame 11\n"
                                "touch up 0 640 360\n"
                                "step 0.05\n"
                                "frame 20\n");
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    std::vector<std::string> clicks;
    // The script's own lines are left out, leaving what the game did in answer to the raw touches.
    for (const std::string& line : story())
        if (line.find(" script ") == std::string::npos) clicks.push_back(line);
    // Input given after "frame 11" enters before that frame runs, so the release makes its click
    // in 11 and the scene follows in 12.
    const std::vector<std::string> expected = {"1 scene Title", "11 ui click Go", "12 scene Arena"};
    EXPECT_EQ(clicks, expected);
    // Ten frames of a 60th, then nine of 50 ms: the game's clock and the run's agree.
    EXPECT_EQ(out.frames, 19);
    // Frames 1 to 10 take 1/60 s and frames 11 to 19 take 0.05 s, about 0.617 s in total. The
    // script ends on reaching frame 20, before that frame is played.
    EXPECT_NEAR(out.seconds, 10.0 / 60.0 + 9 * 0.05, 1e-9);
    EXPECT_NEAR(engine->time().now(), out.seconds, 1e-9);
}

TEST_F(HeadlessRun, ARecordedRunReplaysTheSameInputToTheGame) {
    const auto recording = dir / "recording.txt";
    Seen recorded;
    {
        auto engine = start(titleAndArena(&recorded));
        auto recorder = ScriptRecorder::open(recording.string(), *engine, {"Title", false, 0.0});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        auto script = parseScript(
            "hold Boost 0.1\ntilt 0.5 0 -0.87\nkey down Space\nwait 0.05\nkey up Space\naxis Steer 0.25\n"
            "drag Wheel 60 0 0.1\nwait 0.2\naxis Steer off\ntap Go\nwait-for scene=Arena 1\n");
        ASSERT_TRUE(script.ok()) << script.error();
        ScriptPlayer player(script.value());
        // The recorder is lent as a plain pointer; the test keeps ownership, because it still has
        // to call finish after the run.
        const RunOutcome out = runHeadless(*engine, {}, &player, {}, recorder.value().get());
        ASSERT_EQ(out.exitCode, 0) << out.summary;
        ASSERT_TRUE(recorder.value()->finish().ok());
        engine->shutdown();
    }
    // Script lines are dropped because a recording need not use the same commands as the script
    // that made it. What must match is the game's events and their frames.
    const auto game = [&] {
        std::vector<std::string> out;
        for (const std::string& line : story())
            if (line.find(" script ") == std::string::npos) out.push_back(line);
        return out;
    };
    // Taken now because the replay below writes its trace to the same path.
    const std::vector<std::string> recordedStory = game();

    auto replay = loadScript(recording.string());
    ASSERT_TRUE(replay.ok()) << replay.error();
    EXPECT_EQ(replay.value().header.scene, "Title");
    EXPECT_EQ(replay.value().header.offline, true);
    Seen replayed;
    auto engine = start(titleAndArena(&replayed));
    ScriptPlayer player(replay.value());
    const RunOutcome out = runHeadless(*engine, {}, &player, {});
    engine->shutdown();
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    EXPECT_EQ(game(), recordedStory);
    EXPECT_EQ(replayed.boostFrames, recorded.boostFrames);
    EXPECT_EQ(replayed.spaceFrames, recorded.spaceFrames);
    EXPECT_EQ(replayed.lastTiltX, recorded.lastTiltX);
    // Compared exactly, not within a tolerance: a recording has to bring back the same float
    // values, or a long replay could drift away from its run.
    EXPECT_EQ(replayed.dragX, recorded.dragX);
    EXPECT_EQ(replayed.drags, recorded.drags);
    EXPECT_EQ(replayed.steerFrames, recorded.steerFrames);
    // Without these two checks the comparisons above would also pass if neither run had seen any
    // input, as 0 equals 0.
    EXPECT_GT(recorded.steerFrames, 0);
    EXPECT_GT(recorded.drags, 0);
}

TEST_F(HeadlessRun, ARecordingsHeaderKeepsTheRunsSettingsButNoSecretAndNoFolder) {
    const auto recording = dir / "recording.txt";
    auto engine =
        start(titleAndArena(), {"--set", "ads.cipher_pass_phrase=AAAABBBBCCCCDDDD", "--set",
                                "audio.volume=0.5", "--set", "keys.button.Jump=W", "--platform", "desktop"});
    // No frame is run between open and finish, so the file holds just the header and an immediate
    // quit.
    auto recorder = ScriptRecorder::open(recording.string(), *engine, {"Title", false, 0.0});
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    ASSERT_TRUE(recorder.value()->finish().ok());
    engine->shutdown();
    std::ifstream in(recording);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("AAAABBBBCCCCDDDD"), std::string::npos) << text;
    EXPECT_NE(text.find("# ads.cipher_pass_phrase differs from the build's; a secret, so not recorded"),
              std::string::npos)
        << text;
    // start() does set paths.assets, so there was a folder that could have been written.
    EXPECT_EQ(text.find("paths."), std::string::npos) << text;
    // Most of these end in a newline so that the whole value is compared: 0.55 would not pass for
    // 0.5.
    for (const char* line :
         {"run scene Title\n", "run platform desktop\n", "run offline yes\n", "run window 1280 720\n",
          "run set audio.volume=0.5\n", "run set keys.button.Jump=W\n", "\nframe 1\nquit\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The file must also load again, including the comment line that stands in for the secret.
    auto parsed = loadScript(recording.string());
    EXPECT_TRUE(parsed.ok()) << parsed.error();
}

// Asks the test's server for a page when it starts and logs when the answer came.
class Fetcher : public Behaviour {
public:
    // Filled in by the scene's builder after the component is added, which works because start
    // runs later.
    std::string url;
    void start() override { startSequence("Fetch", Fetch()); }
    // A coroutine: it is suspended at co_await while frames go on, and the log line marks the
    // frame in which the game was handed the reply.
    Sequence Fetch() {
        auto request = net(*this).get(url);
        co_await done(request);
        log().info("reply came: ", request->text());
    }
};

TEST_F(HeadlessRun, AReplayHandsEachWebReplyToTheGameInTheFrameTheRecordingHadIt) {
    steelshift::testing::LocalServer server;
    const std::string url = server.url("/stall");
    // Makes a new list for each engine, because start() takes its scenes by value and moves them
    // on.
    auto scenes = [&] {
        return std::vector<SceneEntry>{
            {"Web", [url](World& w) { w.create("Fetcher").addComponent<Fetcher>().url = url; }}};
    };
    // Keeps whole trace lines, frame numbers included, so comparing two of these lists also
    // compares when the reply came.
    auto webStory = [&] {
        std::vector<std::string> out;
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"web\"") != std::string::npos ||
                line.find("\"reply came") != std::string::npos)
                out.push_back(line);
        return out;
    };
    const auto recording = dir / "recording.txt";
    {
        // The server answers once the wall clock says so: somewhere in a few hundred frames.
        auto engine = start(scenes());
        // start() passes --offline, so the net has to be switched on again before the request can
        // go out.
        engine->settings().set("net.offline", "false");
        engine->service<Net>().setReachable(true);
        auto recorder = ScriptRecorder::open(recording.string(), *engine, {"Web", false, 0.0});
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        std::thread answer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            server.releaseStalled();
        });
        // The run's clock runs far ahead of the wall's: up to the run's limit for the server's answer.
        auto script = parseScript("wait-for \"log=reply came\" 600\nwait 0.1\n");
        ScriptPlayer player(script.value());
        const RunOutcome out = runHeadless(*engine, {}, &player, {}, recorder.value().get());
        // Joined before the next ASSERT: a failed one returns from the test, and destroying a
        // thread that is still joinable ends the whole process.
        answer.join();
        ASSERT_EQ(out.exitCode, 0) << out.summary;
        ASSERT_TRUE(recorder.value()->finish().ok());
        engine->shutdown();
    }
    const std::vector<std::string> recorded = webStory();
    // One web event and one log line. This also keeps the final comparison from passing on two
    // empty lists.
    ASSERT_EQ(recorded.size(), 2u);
    const std::string text = [&] {
        std::ifstream in(recording);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    EXPECT_NE(text.find("run replies held\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nreply 1\n"), std::string::npos) << text;

    // Now the server answers at once; held, the reply still comes in the recorded frame.
    auto replay = loadScript(recording.string());
    ASSERT_TRUE(replay.ok()) << replay.error();
    auto engine = start(scenes());
    engine->service<Net>().setReachable(true);
    // Puts the recorded run's settings onto this engine, and must come before the first frame so
    // that the request is already handled under them.
    applyRunHeader(*engine, replay.value().header);
    ScriptPlayer player(replay.value());
    const RunOutcome out = runHeadless(*engine, {}, &player, {});
    engine->shutdown();
    EXPECT_EQ(out.exitCode, 0) << out.summary;
    EXPECT_EQ(webStory(), recorded);
}

// One row per way to stop. The summary is looked for as a part of the real one, so a row may leave
// out surrounding words.
struct Ending {
    const char* name;
    const char* script;
    RunPlan plan;
    int exitCode;
    const char* summary;
};

TEST_F(HeadlessRun, EveryWayARunStopsSaysWhy) {
    RunPlan untilArena;
    untilArena.until = parseCondition("scene=Arena").value();
    // Together with until, seconds is a deadline: passing it is a failure with exit code 1. On its
    // own, as in twoSeconds, it is the planned length and ends with 0.
    untilArena.seconds = 1.0;
    RunPlan untilClick;
    untilClick.until = parseCondition("click=Go").value();
    RunPlan picture;
    picture.screenshot = "never.png";
    // With a length set, the run goes on after the script's last line: a script of 0.1 s still
    // runs 2 s. The script's own quit does end it early.
    RunPlan twoSeconds;
    twoSeconds.seconds = 2.0;

    const Ending cases[] = {
        {"a tap on nothing",
         "tap Nothing",
         {},
         1,
         "script line 1 (tap): no active canvas object named 'Nothing'"},
        {"a wait-for that times out",
         "wait 0.1\nwait-for scene=Arena 0.5",
         {},
         1,
         "script line 2 (wait-for): 'scene=Arena' did not happen within 0.5 s"},
        {"until that never comes", "", untilArena, 1, "'scene=Arena' did not happen within 1 s"},
        {"until that comes", "wait 0.2\ntap Go", untilClick, 0, "'click=Go' happened"},
        {"the script's quit", "wait 0.1\nquit\nwait 5", twoSeconds, 0, "the script quit"},
        {"seconds that run out", "wait 0.1", twoSeconds, 0, "ran 2 s"},
        {"a picture without a renderer", "", picture, 1, "no offscreen renderer"},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, since play() shuts down the one it was given.
        auto engine = start(titleAndArena());
        const RunOutcome out = play(*engine, c.script, c.plan);
        EXPECT_EQ(out.exitCode, c.exitCode) << out.summary;
        EXPECT_NE(out.summary.find(c.summary), std::string::npos) << out.summary;
    }
}

TEST_F(HeadlessRun, TheStartSceneIsChosenByNameOrIndexAndUnknownOnesAreRefused) {
    {
        auto engine = start(titleAndArena(), {"--scene", "Arena"});
        RunPlan plan;
        // With no script to end the run, the frame count does: one frame is enough for the start
        // scene to become active.
        plan.frames = 1;
        runHeadless(*engine, plan, nullptr, {});
        EXPECT_EQ(engine->scenes().activeName(), "Arena");
    }
    // Parsing accepts the unknown name. It is makeEngine, which is given the scene list, that can
    // refuse it and name the known scenes in build order.
    auto options = parseOptions({"--scene", "Arena2", "--data-dir", (dir / "data").string()});
    ASSERT_TRUE(options.ok());
    auto refused = makeEngine(options.value(), titleAndArena(), "steelshift");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "scene 'Arena2' is not in the build list; known: Title, Arena");
}

}  // namespace
}  // namespace steelshift::app
