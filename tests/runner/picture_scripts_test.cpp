// Writes the scripts behind the course pictures (docs/screenshots/dog-run<n>.txt) when STEELSHIFT_PICTURE_SCRIPTS
// names a folder, and is skipped otherwise: the menu's way in, then the keys the test player presses on its way
// to the finish, each after the game time since the one before, with a picture at the start, at the course's
// sights and at the chest panel. Run the scripts with the program to make the pictures (see each one's head).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include "content/build_list.hpp"
#include "content/runner_course.hpp"
#include "platform/net/net.hpp"
#include "platform/store/store_service.hpp"
#include "progress/progress_keys.hpp"
#include "runner_game.hpp"
#include "support/runner_autopilot.hpp"
#include "world/scenery.hpp"

namespace steelshift {
namespace {

// Where a course shows what it is about: a picture when the runner's path comes within a few units of it.
struct Sight {
    const char* picture;
    float x, z;
};
struct CourseShots {
    std::vector<Sight> sights;
};

const CourseShots kShots[content::kDogRunCount] = {
    {{{"mid", 0.0f, 175.0f}}},
    {{{"mid", 0.0f, 1010.0f}, {"corner", 20.0f, 1070.0f}}},
    {{{"mid", 0.0f, 440.0f}, {"bridge-laying", 0.0f, 690.0f}, {"bridge", 0.0f, 775.0f}}},
    {{{"mid", 0.0f, 560.0f}, {"corner", -24.0f, 1135.0f}}},
};

std::string seconds(int frames) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(9) << static_cast<double>(frames) / 60.0;
    return s.str();
}

TEST(PictureScripts, TheTestPlayersWayToEachFinish) {
    const char* dir = std::getenv("STEELSHIFT_PICTURE_SCRIPTS");
    if (!dir || !*dir) GTEST_SKIP() << "set STEELSHIFT_PICTURE_SCRIPTS to a folder to write the scripts";
    for (int n = 0; n < content::kDogRunCount; ++n) {
        SCOPED_TRACE(n);
        SkyCont::loadlevelno = 1;  // a fresh program's variant
        testing::TestGame game(content::gameScenes());
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
        // The first course is open on a fresh save (its script pictures the panel's locks); the others are
        // played from a save with every course open.
        const bool fresh = n == 0;
        if (!fresh) game.store().SetInt(progress::kOpenedlevels, content::kDogRunCount);
        // The way in as the script taps it, with its waits.
        ASSERT_NO_FATAL_FAILURE(testing::openDogRunPanel(game));
        testing::tap(game, "BtnDogRun" + std::to_string(n + 1));
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == 41 + n; }, 5.0));
        game.runFor(0.5);
        testing::tap(game, "Btn_GotIt");
        ASSERT_TRUE(game.runUntil([&] { return game.world().find("playbutton") != nullptr; }, 3.0));
        testing::tap(game, "playbutton");
        testing::tap(game, "PlayGame");
        game.runFor(0.5);
        testing::tap(game, "StartMission");

        const std::string course = "dog-run" + std::to_string(n + 1);
        std::ostringstream out;
        out << "# " << content::kDogRunNames[n] << " from scene 0, as in docs/screenshots/" << course
            << "-*.png: the menu's Play, \"Dog Run\"\n"
               "# and the course's button, then the keys the test player pressed on its way to the finish "
               "(written by\n"
               "# STEELSHIFT_PICTURE_SCRIPTS=DIR test_runner --gtest_filter='PictureScripts.*'), the chest "
               "panel opened with 1 and B.\n"
            << (fresh ? "# Run from docs/screenshots/ with a fresh --data-dir D:\n"
                      : "# From a save with every course open, run from docs/screenshots/ with a fresh --data-dir:\n"
                        "#   steelshift-progress --data-dir D set Openedlevels int 4\n")
            << "#   steelshift --headless --offline --data-dir D --script " << course
            << ".txt\n"
               "wait-for scene=MainMenu 5\nwait 0.2\ntap BtnPlay\nwait-for scene=MissionSelection 5\nwait 0.2\n"
               "tap BtnDogRun\nwait 0.2\n"
            << (fresh ? "screenshot dog-run-panel.png\n" : "") << "tap BtnDogRun" << n + 1
            << "\nwait-for scene=" << 41 + n
            << " 5\nwait 0.5\ntap Btn_GotIt\nwait-for object=playbutton 3\n"
            << (fresh ? "screenshot dog-run1-intro.png\n" : "")
            << "tap playbutton\ntap PlayGame\nwait 0.5\ntap StartMission\n";

        testing::RunnerPilot pilot;
        int frame = 0, last = 0;
        const int startShot = 90;
        std::vector<bool> taken(kShots[n].sights.size(), false);
        auto wait = [&](int at) {
            if (at > last) out << "wait " << seconds(at - last) << "\n";
            last = at;
        };
        bool finished = false;
        for (; frame < 200 * 60 && !finished; ++frame) {
            if (frame == startShot) wait(frame), out << "screenshot " << course << "-start.png\n";
            const GameObject* body = game.world().findWithTag(kPlayerTag);
            for (std::size_t i = 0; body && i < taken.size(); ++i) {
                const Sight& s = kShots[n].sights[i];
                const Vec3 at = body->transform().position();
                if (!taken[i] && std::hypot(at.x - s.x, at.z - s.z) < 3.0f) {
                    taken[i] = true;
                    wait(frame);
                    out << "screenshot " << course << "-" << s.picture << ".png\n";
                }
            }
            if (const std::optional<Key> key = pilot.decide(game.world())) {
                wait(frame);
                out << "key tap " << keyName(*key) << "\n";
                game.tapKey(*key);
                // The script's tap takes its press frame; its next wait counts from the release.
                last = ++frame;
            } else {
                game.runFrames(1);
            }
            finished = game.world().find("successcontent") != nullptr;
        }
        ASSERT_TRUE(finished);
        for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(taken[i]) << kShots[n].sights[i].picture;
        out << "wait-for object=successcontent 30\nwait 1\nkey tap B\nkey tap 1\nwait 2.5\nscreenshot " << course
            << "-end.png\n";
        std::ofstream(std::filesystem::path(dir) / (course + ".txt")) << out.str();
    }
    SkyCont::loadlevelno = 1;
}

}  // namespace
}  // namespace steelshift
