// The runner's courses open one by one as they are finished: from scene 0 through the menu's Play and
// "Dog Run", the panel offers as many courses as the save's finished-course count (the first always, all four
// at most); a locked course refuses its tap, and a finish of the first course, back through the end dialog's
// way to the menu, finds the second one open.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/build_list.hpp"
#include "content/runner_course.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"
#include "progress/progress_keys.hpp"
#include "runner/runner_game.hpp"
#include "support/runner_autopilot.hpp"
#include "world/scenery.hpp"

namespace steelshift {
namespace {

using testing::tap;

std::string courseButton(int n) {
    return "BtnDogRun" + std::to_string(n);
}

struct CoursePanel {
    CoursePanel() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
    }
    ~CoursePanel() { SkyCont::loadlevelno = 1; }

    // From scene 0 to the menu (or from wherever the game is, once the menu loads), Play, then "Dog Run".
    void openPanel(bool fromSceneZero = true) { testing::openDogRunPanel(game, fromSceneZero); }
    Button* button(int n) {
        GameObject* o = game.world().find(courseButton(n));
        return o ? o->getComponent<Button>() : nullptr;
    }
    bool lockShown(int n) {
        GameObject* lock = game.world().find(courseButton(n) + "_Lock");
        return lock && lock->activeInHierarchy();
    }
    int scenesLoaded() { return static_cast<int>(game.traced("scene").size()); }

    // Every course button is clickable exactly when it is one of the first `open`, and shows its lock
    // otherwise.
    void expectOpen(int open) {
        for (int n = 1; n <= content::kDogRunCount; ++n) {
            SCOPED_TRACE("course " + std::to_string(n));
            ASSERT_NE(button(n), nullptr);
            EXPECT_EQ(button(n)->interactable(), n <= open);
            EXPECT_EQ(lockShown(n), n > open);
        }
    }
    // A tap on a locked course: the panel stays, nothing loads.
    void expectRefused(int n) {
        const int loads = scenesLoaded();
        tap(game, courseButton(n));
        game.runFrames(5);
        EXPECT_EQ(scenesLoaded(), loads) << courseButton(n) << " loaded a scene";
        EXPECT_EQ(game.scenes().activeIndex(), content::kCategoryScreen);
        GameObject* panel = game.world().find("DogRunPanel");
        EXPECT_TRUE(panel && panel->activeInHierarchy());
    }
    // A tap on an open course loads it.
    void expectLoads(int n) {
        tap(game, courseButton(n));
        EXPECT_TRUE(game.runUntil(
            [&] { return game.scenes().activeName() == content::kDogRunNames[n - 1]; }, 2.0))
            << courseButton(n) << " did not load its course";
    }

    testing::TestGame game;
};

struct SavedCount {
    const char* save;
    std::optional<int> stored;         ///< "Openedlevels" as an integer (nothing when unset)
    std::optional<std::string> text;   ///< or as a string, as a damaged or foreign save may hold it
    int open;                          ///< courses the panel opens
};

class CoursesOfASave : public ::testing::TestWithParam<SavedCount> {};

TEST_P(CoursesOfASave, OpenAsManyAsTheSaveHasFinishedAndRefuseTheRest) {
    const SavedCount& c = GetParam();
    CoursePanel run;
    if (c.stored) run.game.store().set(progress::kOpenedlevels, *c.stored);
    if (c.text) run.game.store().SetString(progress::kOpenedlevels.name, *c.text);
    ASSERT_NO_FATAL_FAILURE(run.openPanel());
    ASSERT_NO_FATAL_FAILURE(run.expectOpen(c.open));
    if (c.open < content::kDogRunCount) run.expectRefused(c.open + 1);
    // Looking is not finishing: the count stays what the save holds.
    if (c.stored) {
        EXPECT_EQ(run.game.store().GetInt(progress::kOpenedlevels.name, -100), *c.stored);
    }
    run.expectLoads(c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CoursesOfASave,
    ::testing::Values(SavedCount{"Fresh", std::nullopt, std::nullopt, 1}, SavedCount{"Zero", 0, std::nullopt, 1},
                      SavedCount{"Negative", -3, std::nullopt, 1}, SavedCount{"Text", std::nullopt, "lots", 1},
                      SavedCount{"Two", 2, std::nullopt, 2}, SavedCount{"Four", 4, std::nullopt, 4},
                      SavedCount{"Nine", 9, std::nullopt, 4}),
    [](const auto& saved) { return std::string(saved.param.save); });

// A fresh save: the first course played to its finish by the test player's keys, then the end dialog's Menu
// button, the menu's Play and "Dog Run" again: the second course is open now, the third still locked.
TEST(CoursesOpenByFinishing, FinishingTheFirstCourseOpensTheSecond) {
    CoursePanel run;
    ASSERT_NO_FATAL_FAILURE(run.openPanel());
    ASSERT_NO_FATAL_FAILURE(run.expectOpen(1));
    run.expectLoads(1);
    run.game.runFrames(1);
    testing::startRun(run.game);

    testing::BasicRunnerAutopilot<testing::TestGame> pilot(run.game);
    const auto finished = [&] {
        for (const TraceEvent& e : run.game.traced("runner"))
            if (e.text("op") == "finish") return true;
        return false;
    };
    ASSERT_TRUE(pilot.playUntil(finished, 200.0)) << "the test player did not finish Dog Run1";
    run.game.runFor(0.5);
    EXPECT_EQ(run.game.store().get(progress::kOpenedlevels), 2);

    GameObject* menu = run.game.world().find("Btn_Main");
    ASSERT_TRUE(menu && menu->activeInHierarchy()) << "the end dialog's way to the menu";
    tap(run.game, "Btn_Main");
    ASSERT_NO_FATAL_FAILURE(run.openPanel(false));
    ASSERT_NO_FATAL_FAILURE(run.expectOpen(2));
    run.expectRefused(3);
    run.expectLoads(2);
}

}  // namespace
}  // namespace steelshift
