// The stand-in mission on the level frame (the gun-tower category's levels), in the real build list, offline,
// played from the level screen through taps and keys: free play, pause and resume, the result dialogs and where
// their buttons lead, with time scale, controls, banners and the stored unlock count checked at each step; the
// mission clock on a Robot City level; and the build-index rules (clock, briefing) checked against every level
// scene the build list puts on the frame.

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "content/level_frame.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"
#include "progress/progress_keys.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/mission_start.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::tap;
using Strings = std::vector<std::string>;

struct Mission {
    Mission() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
    }
    bool on(std::string_view name) { return game.world().find(name) != nullptr; }
    int ads(std::string_view op) {
        int n = 0;
        for (const TraceEvent& e : game.traced("ad"))
            if (e.text("op") == std::string(op)) ++n;
        return n;
    }
    Strings dialogs() {
        Strings out;
        for (const TraceEvent& e : game.traced("dialog"))
            out.push_back(*e.text("name") + " " + *e.text("op"));
        return out;
    }
    // From scene 0 through the menu and category `category` (1 .. 4) to the level screen, then level `button`.
    // The stand-in levels are category 3's.
    void toLevel(int button, int category = 3) {
        if (game.store().GetInt(progress::kMissionOpen) < category) game.store().SetInt(progress::kMissionOpen, category);
        game.scenes().load(content::kStartUp);
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kMainMenu; }, 2.0));
        game.runFrames(2);
        tap(game, "BtnPlay");
        ASSERT_TRUE(
            game.runUntil([&] { return game.scenes().activeIndex() == content::kCategoryScreen; }, 3.0));
        game.runFrames(2);
        tap(game, "BtnCategory" + std::to_string(category));
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeName() == "LevelSelection"; }, 3.0));
        game.runFrames(2);
        tap(game, "BtnLevel" + std::to_string(button));
        const std::string level = content::mainLevelsOf(category - 1)[static_cast<std::size_t>(button - 1)];
        ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeName() == level; }, 3.0));
        game.runFrames(2);
    }
    // The direction panel's Go and the briefing's Play.
    void play() {
        if (on("Instruction_Panel")) tap(game, "Btn_GotIt");
        tap(game, "PlayGame");
        tap(game, "StartMission");
        game.runFrames(2);
    }
    testing::TestGame game;
};

TEST(LevelFrame, FreePlayPauseResumeSuccessAndNext) {
    Mission m;
    m.toLevel(1);
    EXPECT_EQ(m.game.scenes().activeName(), "Mission3_Level1");
    EXPECT_TRUE(m.on("Instruction_Panel"));  // a fresh installation sees how to play once
    EXPECT_EQ(m.game.store().GetInt(progress::kTotalKeys), 3);
    EXPECT_TRUE(m.on("DirectionPanal"));
    EXPECT_FALSE(m.on("GameControls"));
    EXPECT_TRUE(m.game.logged("HBB Start Game Play"));

    m.play();
    EXPECT_EQ(m.game.time().scale(), 1.0f);
    EXPECT_TRUE(m.on("GameControls"));
    EXPECT_TRUE(m.on("Dia_Success"));
    EXPECT_TRUE(m.on("btn_Paused"));
    EXPECT_FALSE(startmission::again);  // free play begins at the play button, with or without a clock
    m.game.runFor(2.0);
    EXPECT_FALSE(m.on("timebg"));  // past the clock's table: no clock

    tap(m.game, "btn_Paused");
    EXPECT_TRUE(m.on("paused"));
    EXPECT_EQ(m.game.time().scale(), 0.0f);
    EXPECT_FALSE(m.on("GameControls"));
    m.game.runFor(3.0);

    const int hidden = m.ads("hide_banner");
    tap(m.game, "Btn_Resume");
    EXPECT_FALSE(m.on("paused"));
    EXPECT_EQ(m.game.time().scale(), 1.0f);
    EXPECT_TRUE(m.on("GameControls"));
    EXPECT_GT(m.ads("hide_banner"), hidden);

    tap(m.game, "Dia_Success");
    m.game.runFrames(1);
    EXPECT_TRUE(m.on("success"));
    EXPECT_EQ(m.game.time().scale(), 0.0f);
    EXPECT_FALSE(m.on("GameControls"));
    // Won at 49: the index - 2 the level screen clamps to all four (docs/content.md).
    EXPECT_EQ(m.game.store().GetInt(progress::kMissio3_levelOpen), 47);
    EXPECT_EQ(m.game.world().find("finalTime")->getComponent<Text>()->text, "Time recorded: 2 Sec");

    tap(m.game, "Btn_Next");
    m.game.runFrames(3);
    EXPECT_EQ(m.game.scenes().activeName(), "Mission3_Level2");
    EXPECT_EQ(m.game.time().scale(), 1.0f);
    EXPECT_FALSE(m.on("Instruction_Panel"));  // only the first time
    EXPECT_EQ(m.dialogs(), (Strings{"paused open", "paused close", "success open", "success close"}));
}

// The same road, left by Restart or by Main instead of Next.
TEST(LevelFrame, PauseResumeSuccessThenRestartOrMain) {
    struct Case {
        const char* button;
        int scene;
        const char* log;
        const char* bannerOp;  // what the button asks of the banners (Main's request was made by the menu
                               // long before: a banner is requested once per process)
    };
    for (Case c : {Case{"Btn_Restart", 49, "HBB BR", "hide_banner"}, Case{"Btn_Main", 1, "HBB BM", nullptr}}) {
        Mission m;
        m.toLevel(1);
        m.play();
        tap(m.game, "btn_Paused");
        ASSERT_EQ(m.game.time().scale(), 0.0f);
        tap(m.game, "Btn_Resume");
        ASSERT_EQ(m.game.time().scale(), 1.0f);
        ASSERT_TRUE(m.on("GameControls"));
        tap(m.game, "Dia_Success");
        m.game.runFrames(1);
        ASSERT_TRUE(m.on("success"));
        EXPECT_EQ(m.game.store().GetInt(progress::kMissio3_levelOpen), 47);
        const int banners = c.bannerOp ? m.ads(c.bannerOp) : 0;
        tap(m.game, c.button);
        m.game.runFrames(3);
        EXPECT_EQ(m.game.scenes().activeIndex(), c.scene) << c.button;
        EXPECT_EQ(m.game.time().scale(), 1.0f) << c.button;
        EXPECT_TRUE(m.game.logged(c.log)) << c.button;
        if (c.bannerOp) {
            EXPECT_GT(m.ads(c.bannerOp), banners) << c.button;
        }
        EXPECT_EQ(m.game.store().GetInt(progress::kMissio3_levelOpen), 47) << c.button;  // kept
        if (c.scene != content::kMainMenu) continue;
        // Game time runs again in the menu: its Play button's one-second wait ends.
        tap(m.game, "BtnPlay");
        EXPECT_TRUE(
            m.game.runUntil([&] { return m.game.scenes().activeIndex() == content::kCategoryScreen; }, 3.0));
    }
}

TEST(LevelFrame, FailureRestartsTheSameLevelAndGameOverLeadsToTheMenu) {
    Mission m;
    m.game.store().SetInt(progress::kMissio3_levelOpen, 2);
    m.toLevel(2);
    m.play();
    tap(m.game, "Dia_Failed");
    EXPECT_TRUE(m.on("failed"));
    EXPECT_EQ(m.game.time().scale(), 0.0f);
    EXPECT_EQ(m.game.store().GetInt(progress::kMissio3_levelOpen), 2);  // a loss stores nothing
    tap(m.game, "Btn_Restart");
    m.game.runFrames(3);
    EXPECT_EQ(m.game.scenes().activeName(), "Mission3_Level2");
    EXPECT_EQ(m.game.time().scale(), 1.0f);
    EXPECT_TRUE(m.on("DirectionPanal"));

    m.play();
    tap(m.game, "Dia_GameOver");
    EXPECT_TRUE(m.on("gameover"));
    EXPECT_EQ(m.game.time().scale(), 1.0f);  // game over lets time run
    tap(m.game, "Btn_Main");
    m.game.runFrames(3);
    EXPECT_EQ(m.game.scenes().activeIndex(), content::kMainMenu);
}

TEST(LevelFrame, KeysPlayTheSameButtons) {
    Mission m;
    m.toLevel(1);
    // Under the first-time instructions the direction panel's Go is hidden, and so is its key.
    m.game.tapKey(Key::Return);
    m.game.runFrames(1);
    EXPECT_TRUE(m.on("Instruction_Panel"));
    EXPECT_FALSE(m.on("DialogMission"));
    for (Key k : {Key::O, Key::Return, Key::Space}) {
        m.game.tapKey(k);
        m.game.runFrames(1);
    }
    EXPECT_TRUE(m.on("GameControls"));
    m.game.tapKey(Key::P);  // the pause button's key (Back pauses only once a clock has started free play)
    m.game.runFrames(1);
    EXPECT_TRUE(m.on("paused"));
    m.game.tapKey(Key::Return);
    m.game.runFrames(1);
    EXPECT_FALSE(m.on("paused"));
    m.game.tapKey(Key::H);
    m.game.runFrames(1);
    EXPECT_TRUE(m.on("DiagetHealth"));
    m.game.tapKey(Key::Escape);  // Back keeps the offer: no pause opens under it
    m.game.runFrames(1);
    EXPECT_FALSE(m.on("paused"));
    EXPECT_TRUE(m.on("DiagetHealth"));
    m.game.tapKey(Key::X);  // closing the health offer loses the mission
    m.game.runFrames(1);
    EXPECT_TRUE(m.on("failed"));
    m.game.tapKey(Key::R);
    m.game.runFrames(3);
    EXPECT_EQ(m.game.scenes().activeName(), "Mission3_Level1");
}

// In free play the arrows and Space belong to the mission: no focus ring lands on the controls or the pause
// button, so Space presses none of them.
TEST(LevelFrame, TheArrowsMoveNoFocusOverTheControlsAndSpacePressesNone) {
    Mission m;
    m.toLevel(1);
    m.play();
    ASSERT_TRUE(m.on("GameControls"));
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab}) {
        m.game.tapKey(k);
        m.game.runFrames(1);
    }
    EXPECT_FALSE(m.game.engine().service<Ui>().focusVisible());
    m.game.tapKey(Key::Space);
    m.game.runFrames(2);
    EXPECT_TRUE(m.on("GameControls"));
    for (std::string_view dialog :
         {"paused", "success", "failed", "gameover", "DiagetHealth", "GetMoreNitros"})
        EXPECT_FALSE(m.on(dialog)) << dialog;
}

// The clock on a Robot City level (index 5: 300 s): the pause holds it, and it runs out into time's up for a
// robot turned round to the empty street behind it.
TEST(LevelFrame, TheClockRunsOutIntoTimesUp) {
    Mission m;
    m.game.store().SetInt(progress::kMissio1_levelOpen, 2);
    m.toLevel(2, 1);
    m.play();
    m.game.runFor(2.0);
    auto clockShows = [&] {
        return m.game.world().find(kMainCameraName)->getComponent<TimeController>()->timeTM->text;
    };
    EXPECT_EQ(clockShows(), "04:58");
    const int shown = m.ads("show_banner");
    tap(m.game, "btn_Paused");
    EXPECT_GT(m.ads("show_banner"), shown);  // the clock's pause shows the banner
    const std::string held = clockShows();
    m.game.runFor(3.0);
    EXPECT_EQ(clockShows(), held);  // held while paused
    tap(m.game, "Btn_Resume");
    m.game.input().pressKey(Key::Left);  // the arrow keys turn the robot's camera, and the robot with it
    m.game.runFrames(60);
    m.game.input().releaseKey(Key::Left);
    ASSERT_TRUE(m.game.runUntil([&] { return m.on("timesup"); }, 305.0, 0.25));
    EXPECT_GE(m.game.time().now(), 300.0);
    EXPECT_EQ(m.game.time().scale(), 0.0f);
    EXPECT_EQ(m.dialogs(), (Strings{"paused open", "paused close", "timesup open"}));
    tap(m.game, "Btn_Main");
    m.game.runFrames(3);
    EXPECT_EQ(m.game.scenes().activeIndex(), content::kMainMenu);
}

// Every level on the frame gets the clock only where its build index has a time limit, and types the
// briefing of its index (or shows its family's plain line where the index has none).
TEST(LevelFrame, EveryFramedLevelAgreesWithTheBuildIndexRules) {
    testing::TestGame game(content::gameScenes());
    int framed = 0;
    for (int index = 0; index < game.scenes().count(); ++index) {
        game.scenes().load(index);
        game.runFrames(2);
        if (game.scenes().activeIndex() != index) continue;  // an unbuilt level went back
        GameObject* cam = game.world().find(kMainCameraName);
        if (!cam || !cam->getComponent<GameDialogs>()) continue;
        ++framed;
        const std::string name(game.scenes().nameAt(index));
        EXPECT_GE(index, 4) << name << ": a level sits after the level screen";
        EXPECT_EQ(cam->getComponent<TimeController>() != nullptr, timeLimitAt(index).has_value()) << name;
        EXPECT_TRUE(game.world().findWithTag("VManager")) << name;
        auto* typer = game.world().find(content::kFrameBriefingText);
        if (typer) {
            // The briefing panel is still shut: nothing typed yet; a scene without a typed briefing shows its
            // own line. No built family's missions are the ones the typed briefings describe (towers, tanks,
            // warships), so none types one, though Robot City and the Enemies sit inside the table's indexes.
            const std::string& shown = typer->getComponent<Text>()->text;
            EXPECT_EQ(typer->getComponent<Missions>(), nullptr) << name;
            EXPECT_FALSE(shown.empty()) << name;
        }
    }
    EXPECT_EQ(framed, 21);  // Robot City, the Enemies, the two stand-in families, the runner's test course and its four runs
}

}  // namespace
}  // namespace steelshift
