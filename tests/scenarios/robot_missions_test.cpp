// Robot City and the Enemies, in the real build list, offline, played from their level screens by the
// autopilot (drags, panel buttons, the change into the car) to the success dialog, with the unlock count
// stored and Next loading the following scene; lost by a robot left alone among the gunmen, and through the
// civilian the fighters chase.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "combat/kill_counting.hpp"
#include "content/build_list.hpp"
#include "content/robot_missions.hpp"
#include "platform/animation/animator.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/graphics.hpp"
#include "progress/progress_keys.hpp"
#include "shell/main_menu.hpp"
#include "support/autopilot.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"


namespace steelshift {
namespace {

using testing::tap;
using Strings = std::vector<std::string>;

struct Level {
    const char* scene;
    int category;  // the category screen's button that leads to its level screen
    int button;
};

struct Robots {
    Robots() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
        Destroycounter::count = 0;
    }
    bool on(std::string_view name) {
        GameObject* o = game.world().find(name);
        return o && o->activeInHierarchy();
    }
    Strings dialogs() {
        Strings out;
        for (const TraceEvent& e : game.traced("dialog")) out.push_back(*e.text("name") + " " + *e.text("op"));
        return out;
    }
    // A saved game with every level of both screens open, then from scene 0 to the level's button.
    void toLevel(const Level& l) {
        game.store().SetInt(progress::kMissionOpen, 5);
        game.store().SetInt(progress::kMissio1_levelOpen, 4);
        game.store().SetInt(progress::kEnemy1, 4);
        game.store().SetInt(progress::kTotalKeys, 3);  // not a first installation: no instructions
        game.scenes().load(content::kStartUp);
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kMainMenu; }, 2.0));
        game.runFrames(2);
        tap(game, "BtnPlay");
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kCategoryScreen; }, 3.0));
        game.runFrames(2);
        tap(game, "BtnCategory" + std::to_string(l.category));
        ASSERT_TRUE(game.runUntil([&] { return game.world().find("BtnLevel1") != nullptr; }, 3.0));
        game.runFrames(2);
        tap(game, "BtnLevel" + std::to_string(l.button));
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeName() == l.scene; }, 3.0));
        game.runFrames(2);
    }
    void play() {
        if (on("Btn_GotIt")) tap(game, "Btn_GotIt");
        tap(game, "PlayGame");
        tap(game, "StartMission");
        game.runFrames(2);
    }
    testing::TestGame game;
};

// The first level ends in the rate-us dialog: the autopilot taps its OK, which brings the success dialog.
constexpr Level kLevels[] = {
    {"Mission1_Level1", 1, 1}, {"Mission1_Level2", 1, 2}, {"Mission1_Level3", 1, 3}, {"Mission1_Level4", 1, 4},
    {"Enemies1", 5, 1},        {"Enemies2", 5, 2},        {"Enemies3", 5, 3},        {"Enemies4", 5, 4},
};

TEST(RobotMissions, EveryLevelHasAKillTargetAndAtLeastAsManyEnemiesWhoseFallCounts) {
    testing::TestGame game(content::gameScenes());
    ASSERT_EQ(content::missionLevels().size(), 8u);
    for (const content::MissionLevel& level : content::missionLevels()) {
        const auto index = game.scenes().indexOf(level.scene);
        ASSERT_TRUE(index) << level.scene;
        const auto target = killTargetAt(*index);
        ASSERT_TRUE(target) << level.scene << " at " << *index << " could never be won";
        EXPECT_GE(content::countableFoes(level), target->kills) << level.scene;
        EXPECT_EQ(target->rateUs, *index == 4) << level.scene;
    }
}

class EveryLevel : public ::testing::TestWithParam<Level> {};

TEST_P(EveryLevel, IsWonByTheAutopilotFromItsButtonAndNextLoadsTheFollowingScene) {
    const Level l = GetParam();
    Robots r;
    r.toLevel(l);
    const int index = r.game.scenes().activeIndex();
    Rateus::missionSuccess = false;
    r.play();
    ASSERT_TRUE(r.on("RobotPanel"));
    testing::Autopilot pilot(r.game);
    const double from = r.game.time().now();
    const auto wall = std::chrono::steady_clock::now();
    const bool won = pilot.playUntil([&] { return r.on("success"); }, 600.0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - wall;
    // How much faster than real time a headless win runs (reported, never asserted).
    RecordProperty("gameSecondsPerWallSecond", std::to_string((r.game.time().now() - from) / took.count()));
    // The hits the robot took on the way (it falls at the tenth) and how long the win took: reported.
    int hits = 0;
    for (const std::string& line : r.game.logLines()) hits += line.find("RobotHealth: hit by") != std::string::npos;
    RecordProperty("hitsTaken", hits);
    RecordProperty("gameSeconds", std::to_string(r.game.time().now() - from));
    ASSERT_TRUE(won) << l.scene << ": " << ::testing::PrintToString(r.dialogs()) << " after "
                     << r.game.time().now() << " s, " << pilot.punches() << " attacks, count "
                     << Destroycounter::count;
    EXPECT_GT(pilot.punches(), 0);
    EXPECT_LE(hits, 9);
    // Index 4 ends in the rate-us dialog first; its OK brought the success dialog, as the level frame has it.
    const bool rateUs = killTargetAt(index)->rateUs;
    EXPECT_EQ(pilot.rateUsAnswers(), rateUs ? 1 : 0);
    EXPECT_EQ(Rateus::missionSuccess, rateUs);
    EXPECT_FALSE(r.on("Rateusdia"));
    EXPECT_EQ(r.dialogs(), (Strings{"success open"}));
    // The success dialog stored index - 2 under the category the menu recorded (Robot City's).
    EXPECT_EQ(r.game.store().GetInt(progress::kMissio1_levelOpen), index - 2);
    EXPECT_EQ(r.game.time().scale(), 0.0f);
    tap(r.game, "Btn_Next");
    r.game.runFrames(3);
    EXPECT_EQ(r.game.scenes().activeIndex(), index + 1);
}

// A robot left alone runs up the street into the gang and stands at the far wall while the gunmen shoot it
// down: the camera circles it, and 10 s later the failure dialog opens and the kill count is cleared.
TEST(RobotMissions, ARobotLeftAloneAmongTheGunmenLosesTheLevel) {
    Robots r;
    r.toLevel({"Enemies3", 5, 3});
    r.play();
    Image* health = r.game.world().find("PlayerHealth")->getComponent<Image>();
    ASSERT_TRUE(r.game.runUntil([&] { return health->fillAmount() < 0.09f; }, 240.0, 0.1))
        << "health " << health->fillAmount();
    EXPECT_TRUE(r.game.logged("RobotHealth: hit by SwatBullet"));  // the gunmen's shots
    EXPECT_FALSE(r.on("RobotCam"));  // the main camera circles the fallen robot
    EXPECT_FALSE(r.on("RobotPanel"));
    EXPECT_FALSE(r.on("failed"));
    ASSERT_TRUE(r.game.runUntil([&] { return r.on("failed"); }, 10.5, 0.1));
    EXPECT_EQ(r.dialogs(), (Strings{"failed open"}));
    EXPECT_EQ(Destroycounter::count, 0);
    EXPECT_EQ(r.game.store().GetInt(progress::kMissio1_levelOpen), 4);  // a loss stores nothing
}

// Level 3: the robot crossing the line sets the fighters after the passer-by; a player who does nothing more
// lets them reach her, and her death fails the mission while the robot is unhurt.
TEST(RobotMissions, TheChasedCiviliansDeathFailsTheLevel) {
    Robots r;
    r.toLevel({"Mission1_Level3", 1, 3});
    r.play();
    GameObject* civilian = r.game.world().find("Civilian_Mother");
    ASSERT_NE(civilian, nullptr);
    ASSERT_TRUE(r.game.runUntil([&] { return !r.on("RunCivilian"); }, 30.0, 0.1));  // the chase began
    EXPECT_FALSE(r.on("Checkpoint"));
    ASSERT_TRUE(r.game.runUntil([&] { return r.on("failed"); }, 120.0, 0.1));
    EXPECT_EQ(r.dialogs(), (Strings{"failed open"}));
    EXPECT_FALSE(civilian->getComponent<Animator>()->enabled());  // she lies where they caught her
    EXPECT_GT(r.game.world().find("PlayerHealth")->getComponent<Image>()->fillAmount(), 0.09f);
    EXPECT_EQ(Destroycounter::count, 0);
}

// Writes the autopilot's win of Robot City's second level as a script for the program
// (tests/scenarios/robot_city_win.txt is one such recording); run by hand with --gtest_also_run_disabled_tests.
TEST(RobotMissions, DISABLED_RecordTheSecondLevelsWin) {
    Robots r;
    r.toLevel({"Mission1_Level2", 1, 2});
    r.play();
    std::string script;
    testing::Autopilot pilot(r.game);
    pilot.recordTo(&script);
    ASSERT_TRUE(pilot.playUntil([&] { return r.on("success"); }, 600.0));
    std::printf("%s", script.c_str());
}

INSTANTIATE_TEST_SUITE_P(RobotMissions, EveryLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
}  // namespace steelshift
