// The window front end under a real X server: it opens, draws, takes a clicked button, and pauses when it
// loses the focus. Where there is no display the test starts its own Xvfb on a free display number; with
// neither it skips and says why. Label: window (ctest -L window).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/window.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"
#include "program_run.hpp"
#include "support/temp_dir.hpp"
#include "support/test_game.hpp"

namespace steelshift::app {
namespace {

using steelshift::testing::TestGame;

// The X display the test uses: $DISPLAY, or an Xvfb of its own for as long as it lives.
class TestDisplay {
public:
    TestDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            ready_ = true;
            return;
        }
        const char* xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            why_ = "no DISPLAY and no Xvfb (install xvfb)";
            return;
        }
        int number = 90;
        while (number < 200 && (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")))
            ++number;
        const std::string display = ":" + std::to_string(number);
        pid_ = fork();
        if (pid_ == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(xvfb, "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        // Ready once its socket exists; a server that died early is reported, not waited for.
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 500 && !std::filesystem::exists(socket); ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                why_ = "Xvfb did not start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!std::filesystem::exists(socket)) {
            why_ = "Xvfb did not open its socket";
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        ready_ = true;
    }
    ~TestDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string why_;
};

class Pressed : public Behaviour {
public:
    int clicks = 0;
    void Press() { ++clicks; }
};

class WindowFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << display.why();
        Settings settings;
        settings.set("window.width", "640");
        settings.set("window.height", "360");
        settings.set("audio.enabled", "false");
        settings.set("window.vsync", "false");
        game = std::make_unique<TestGame>(std::vector<SceneEntry>{}, settings);
        game->build([&](World& w) {
            w.object("Main Camera")
                .tag("MainCamera")
                .get()
                .addComponent<Camera>()
                .setBackgroundColour({1.0f, 0.0f, 0.0f, 1.0f});
            GameObject& canvas = w.create("Canvas");
            canvas.addComponent<Canvas>(Vec2{1280, 720});
            pressed = &w.create("Handlers").addComponent<Pressed>();
            GameObject& button = w.create("Press", &canvas.transform());
            button.addComponent<UiRect>(RectLayout::anchored({0.5f, 0.5f}, {0, 0}, {400, 200}));
            button.addComponent<Image>(Colour{0.0f, 0.0f, 1.0f, 1.0f});
            button.addComponent<Button>().onClick.add(*pressed, &Pressed::Press);
        });
        auto opened = Window::open(game->engine(), std::string(STEELSHIFT_ASSETS) + "/fonts/DejaVuSans.ttf");
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
    }
    void TearDown() override {
        window.reset();
        game.reset();
    }
    // The button's centre as a window point (origin top left).
    Vec2 buttonPoint() {
        const auto rect = game->engine().service<Ui>().screenRectOf(*game->world().find("Press"));
        EXPECT_TRUE(rect.has_value());
        return {rect->centre().x, window->drawableSize().y - rect->centre().y};
    }

    TestDisplay display;
    std::unique_ptr<TestGame> game;
    std::unique_ptr<Window> window;
    Pressed* pressed = nullptr;
};

TEST_F(WindowFrontEnd, OpensDrawsAFrameAndAClickedButtonRunsItsHandlerOnce) {
    ASSERT_TRUE(window->step(1.0 / 60.0));
    const Picture frame = window->capture();
    ASSERT_EQ(frame.width, 640);
    const auto corner = frame.at(5, 5);
    EXPECT_GT(corner[0], 240);
    EXPECT_LT(corner[2], 20);
    const auto middle = frame.at(320, 180);
    EXPECT_GT(middle[2], 240);
    EXPECT_LT(middle[0], 20);

    const Vec2 at = buttonPoint();
    window->pushMouseButton(at, true);
    ASSERT_TRUE(window->step(1.0 / 60.0));
    window->pushMouseButton(at, false);
    ASSERT_TRUE(window->step(1.0 / 60.0));
    ASSERT_TRUE(window->step(1.0 / 60.0));
    // The mouse is touch 0 and the pointer at once; the button still clicks once.
    EXPECT_EQ(pressed->clicks, 1);

    // A click beside the button does nothing.
    window->pushMouseButton({10, 10}, true);
    window->step(1.0 / 60.0);
    window->pushMouseButton({10, 10}, false);
    window->step(1.0 / 60.0);
    EXPECT_EQ(pressed->clicks, 1);
}

TEST_F(WindowFrontEnd, LosingTheFocusPausesTheFramesAndTheFirstFrameBackIsClamped) {
    ASSERT_TRUE(window->step(1.0 / 60.0));
    const auto frames = game->time().frame();
    window->pushFocus(false);
    ASSERT_TRUE(window->step(1.0 / 60.0));
    ASSERT_TRUE(window->step(1.0 / 60.0));
    EXPECT_TRUE(window->paused());
    EXPECT_EQ(game->time().frame(), frames);

    window->pushFocus(true);
    ASSERT_TRUE(window->step(5.0));  // the player was away for a while
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(game->time().frame(), frames + 1);
    EXPECT_LE(game->time().realFrameTime(), 1.0f / 60.0f + 1e-6f);
}

// A player's run in the window (scripted here, so the test knows where it goes), recorded; the recording
// alone replays it headless to the same trace and the same stored progress, though the window's frames had
// the lengths the machine gave them.
TEST(WindowRecording, ReplaysHeadlessToTheSameTraceAndStore) {
    using namespace steelshift::app::testing;
    TestDisplay display;
    if (!display.ready()) GTEST_SKIP() << display.why();
    steelshift::testing::TempDir dir("steelshift-window-recording");
    const auto tour = dir / "tour.txt";
    {
        std::ofstream out(tour);
        out << "wait-for scene=MainMenu 10\n"
               "tap BtnPlay\n"
               "wait-for scene=MissionSelection 10\n"
               "wait 0.3\n"
               "tap BtnCategory1\n"
               "wait-for scene=LevelSelection 10\n"
               "wait 0.5\n"
               "quit\n";
    }
    const auto recording = dir / "run.txt";
    const ProgramRun played =
        runProgram({"--offline", "--data-dir", (dir / "window").string(), "--script", tour.string(),
                    "--record", recording.string(), "--trace", (dir / "window.jsonl").string(), "--set",
                    "audio.enabled=false", "--set", "window.width=640", "--set", "window.height=360", "--set",
                    "window.vsync=false", "--set", "log.console=error"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream in(recording);
    std::string header((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(header.find("run window 640 360"), std::string::npos) << header.substr(0, 400);
    EXPECT_NE(header.find("run mouse touch"), std::string::npos) << header.substr(0, 400);

    const ProgramRun replayed =
        runProgram({"--headless", "--data-dir", (dir / "headless").string(), "--script", recording.string(),
                    "--trace", (dir / "headless.jsonl").string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

    const auto window = traceLines(dir / "window.jsonl", dir / "window", TraceView::Game);
    const auto headless = traceLines(dir / "headless.jsonl", dir / "headless", TraceView::Game);
    const long at = firstDifference(window, headless);
    EXPECT_EQ(at, -1) << "first difference at event " << at << ":\n  "
                      << (at >= 0 && at < static_cast<long>(window.size()) ? window[at] : "(end)") << "\n  "
                      << (at >= 0 && at < static_cast<long>(headless.size()) ? headless[at] : "(end)");
    EXPECT_NE(std::find_if(window.begin(), window.end(),
                           [](const std::string& l) {
                               return l.find("\"name\":\"LevelSelection\"") != std::string::npos;
                           }),
              window.end());
    const auto store = storeOf(dir / "window");
    EXPECT_FALSE(store.empty());
    EXPECT_EQ(store, storeOf(dir / "headless"));
}

}  // namespace
}  // namespace steelshift::app
