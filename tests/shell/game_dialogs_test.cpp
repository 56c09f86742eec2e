// The mission dialogs on a small mission scene, played through taps and keys: what each dialog does to game
// time, the heads-up display, the ads, the sounds and the stored progress, how success and failure exclude
// each other, where the result buttons lead, and the `dialog` trace events.

#include "shell/game_dialogs.hpp"

#include <gtest/gtest.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "shell/main_menu.hpp"
#include "shell/mission_fixture.hpp"
#include "shell/mission_start.hpp"
#include "progress/progress_keys.hpp"
#include "shell/progress_rules.hpp"
#include "shell/selection.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::adCalls;
using testing::dialogEvents;
using testing::enterFreePlay;
using testing::isOn;
using testing::sounds;
using testing::tap;
using testing::TestGame;

using Strings = std::vector<std::string>;

// Win comes first and Lose second on the same frozen scene. The second tap can still reach its
// button because the fixture keeps the gameplay buttons on a separate canvas with a higher sort
// order than the dialogs.
TEST(GameDialogs, SuccessFreezesTheMissionStoresProgressAndLaterFailureOnlyRepeatsTheAds) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 5);
    ASSERT_TRUE(isOn(game, "GameControls"));
    // resetShellStatics leaves this flag true, so false here means that the taps in enterFreePlay
    // really brought the game into the mission.
    ASSERT_FALSE(startmission::again);

    tap(game, "Win");
    EXPECT_TRUE(isOn(game, "success"));
    EXPECT_EQ(game.time().scale(), 0.0f);
    EXPECT_FALSE(isOn(game, "GameControls"));
    EXPECT_FALSE(isOn(game, "timebg"));
    EXPECT_FALSE(isOn(game, "btn_Paused"));
    EXPECT_TRUE(GameDialogs::isGameOver);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(game.store().GetInt(progress::kMissio1_levelOpen), 3);  // build index 5 - 2
    EXPECT_EQ(sounds(game, "Main Camera", "lvlComplete"), 2);         // once, then as the source's clip
    EXPECT_TRUE(game.logged("SBB DS"));
    // Both counts are taken after the success dialog has made its own ad calls, so the checks
    // further down measure only what the Lose tap adds.
    const int interstitials = adCalls(game, "request_interstitial", "inter-gp-end");
    const int bigBanners = adCalls(game, "show_banner", "big-banner");

    tap(game, "Lose");
    EXPECT_FALSE(isOn(game, "failed"));
    EXPECT_TRUE(isOn(game, "success"));
    EXPECT_EQ(sounds(game, "Main Camera", "lvlfail"), 0);
    // The late failure is refused as a dialog, with no panel and no sound, but it still makes one
    // more interstitial request and shows the big banner once more.
    EXPECT_EQ(adCalls(game, "request_interstitial", "inter-gp-end"), interstitials + 1);
    EXPECT_EQ(adCalls(game, "show_banner", "big-banner"), bigBanners + 1);
    // A failure panel switched on even briefly would add an entry here, which the isOn checks,
    // made after the tap, could miss.
    EXPECT_EQ(dialogEvents(game), (Strings{"success open"}));
}

// The reverse order of the test above: whichever ending comes first holds. Had the later Win
// counted at build index 6, the stored level would be 6 - 2 = 4 instead of 0.
TEST(GameDialogs, FailureFirstShutsOutTheSuccess) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 6);
    tap(game, "Lose");
    tap(game, "Win");
    EXPECT_TRUE(isOn(game, "failed"));
    EXPECT_FALSE(isOn(game, "success"));
    EXPECT_EQ(game.store().GetInt(progress::kMissio1_levelOpen), 0);  // nothing stored
    EXPECT_EQ(sounds(game, "Main Camera", "lvlfail"), 2);
    EXPECT_EQ(game.time().scale(), 0.0f);
}

// With the success dialog open, Escape must not put the pause panel on top of it. The click sound
// is the one effect expected, which also proves that the key was received and not just lost.
TEST(GameDialogs, BackDuringASuccessDialogOnlyClicks) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 4);
    tap(game, "Win");
    // Counted after the Win tap, so sounds made on the way into the dialog do not matter.
    const int clicks = sounds(game, "Main Camera", "click");
    game.tapKey(Key::Escape);
    game.runFrames(2);
    EXPECT_EQ(sounds(game, "Main Camera", "click"), clicks + 1);
    EXPECT_FALSE(isOn(game, "paused"));
    EXPECT_TRUE(isOn(game, "success"));
}

// Pause is reached through the Escape key and left through the panel's own button. Each thing the
// pause takes away (time, controls, the paused flag) is checked again after the resume, because a
// resume that forgets one of them would leave the mission half stopped.
TEST(GameDialogs, BackInFreePlayPausesAndResumeGivesTheMissionBack) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 4);
    game.tapKey(Key::Escape);
    game.runFrames(2);
    EXPECT_TRUE(isOn(game, "paused"));
    EXPECT_EQ(game.time().scale(), 0.0f);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_FALSE(isOn(game, "GameControls"));
    EXPECT_TRUE(game.logged("SBB DP"));

    tap(game, "Btn_Resume");
    EXPECT_FALSE(isOn(game, "paused"));
    EXPECT_EQ(game.time().scale(), 1.0f);
    EXPECT_TRUE(isOn(game, "GameControls"));
    EXPECT_TRUE(isOn(game, "timebg"));
    EXPECT_TRUE(isOn(game, "btn_Paused"));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(startmission::again);
    // One open and one close, in this order, show that neither the key nor the button acted twice.
    EXPECT_EQ(dialogEvents(game), (Strings{"paused open", "paused close"}));
}

// Winning the level at build index 7 in category index 2 stores 5; "MissionOpen" goes up only when that
// reaches the scene count - 3.
struct ProgressCase {
    int levels;  // scenes after the four screens
    // Expected value of the static after the win; it starts at 3, so 4 means that the win raised
    // it and 3 that it was left alone.
    int missionOpenAfter;
};
class LevelProgress : public ::testing::TestWithParam<ProgressCase> {};

// The win stores 7 - 2 = 5 under the key of the chosen category, and index 2 belongs to
// kMissio3_levelOpen. The same 5 is then held against the scene count - 3, which is 5 for a build
// of 8 scenes and 7 for one of 10.
TEST_P(LevelProgress, BuildIndexSevenInCategoryTwo) {
    TestGame game(testing::missionBuildList(GetParam().levels));
    // The selection statics are set by hand before the level loads, because the category and level
    // screens in the fixture's build list are empty scenes that choose nothing.
    MissionOneSelection::SelectedPlayer = 2;  // category button 3 was chosen on the way here
    MissionOneSelection::MissionOpen = 3;
    enterFreePlay(game, 7);
    tap(game, "Win");
    game.runFrames(2);  // the store commits at the end of the frame
    EXPECT_EQ(game.store().GetInt(progress::kMissio3_levelOpen), 5);
    EXPECT_EQ(MissionOneSelection::MissionOpen, GetParam().missionOpenAfter);
    // The stored key is written only when the value goes up. In the other case it was never set
    // and reads as 0, although the static still holds 3.
    EXPECT_EQ(game.store().GetInt(progress::kMissionOpen), GetParam().missionOpenAfter == 4 ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelProgress,
                         ::testing::Values(ProgressCase{4, 4},    // 8 scenes: 5 >= 8 - 3
                                           ProgressCase{6, 3}));  // 10 scenes: 5 < 10 - 3

// Where Next leads from each level of a build of 8 scenes (indexes 4 .. 7).
TEST(GameDialogs, NextGoesOnUntilTheSecondToLastSceneWhichReloadsItself) {
    struct Case {
        int from, to;
    };
    // Index 6 is the second to last of 0 to 7. From there on Next stays on the same level, so 6
    // leads to 6 and 7 to 7, while 4 and 5 move up by one. Each case gets a game of its own, so no
    // dialog or loaded scene carries over.
    for (Case c : {Case{4, 5}, Case{5, 6}, Case{6, 6}, Case{7, 7}}) {
        TestGame game(testing::missionBuildList(4));
        enterFreePlay(game, c.from);
        tap(game, "Win");
        // Taken after the win so that the load made by enterFreePlay is not counted. The trace is
        // used and not the active index, since a level that reloads itself keeps its index and
        // would look as if nothing had happened.
        const auto loadsBefore = game.traced("scene").size();
        tap(game, "Btn_Next");
        game.runFrames(2);
        const auto loads = game.traced("scene");
        // This must hold before loads.back() is read: the last event is then known to be the one
        // that Next caused.
        ASSERT_EQ(loads.size(), loadsBefore + 1) << "from " << c.from;
        EXPECT_EQ(loads.back().number("index"), c.to) << "from " << c.from;
        EXPECT_TRUE(game.logged("HBB BN"));
    }
}

// The two ways out are played in separate games, because each one leaves the scene that the other
// would need.
TEST(GameDialogs, RestartAndMainLeaveTheEndDialog) {
    {
        TestGame game(testing::missionBuildList(4));
        enterFreePlay(game, 5);
        tap(game, "Lose");
        // ads is a static member, so the test compares it with its value just before the tap and
        // expects a flip, not a fixed value.
        const bool adsBefore = GameDialogs::ads;
        tap(game, "FailedRestart");
        game.runFrames(2);
        EXPECT_EQ(game.scenes().activeIndex(), 5);
        // The failure dialog had set the scale to 0; a restart that did not put it back would
        // start the new scene frozen.
        EXPECT_EQ(game.time().scale(), 1.0f);
        EXPECT_NE(GameDialogs::ads, adsBefore);
        EXPECT_TRUE(isOn(game, "DirectionPanal"));  // the scene starts afresh
        EXPECT_FALSE(isOn(game, "failed"));
    }
    {
        TestGame game(testing::missionBuildList(4));
        enterFreePlay(game, 5);
        tap(game, "Win");
        tap(game, "Btn_Main");
        game.runFrames(2);
        // Index 1 is the "Menu" entry of missionBuildList.
        EXPECT_EQ(game.scenes().activeIndex(), 1);
        EXPECT_TRUE(game.logged("HBB BM"));
        EXPECT_EQ(adCalls(game, "request_banner", "banner-1"), 1);
    }
}

// The two offers close differently: refusing nitro returns to play, while refusing health ends in
// failure. Unlike the pause, an offer takes the controls away but leaves the time scale at 1.
TEST(GameDialogs, RefillOffersHideTheControlsWithoutStoppingTime) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 4);
    tap(game, "Nitro");
    EXPECT_TRUE(isOn(game, "GetMoreNitros"));
    EXPECT_FALSE(isOn(game, "GameControls"));
    EXPECT_EQ(game.time().scale(), 1.0f);
    tap(game, "Nitrocross");
    EXPECT_FALSE(isOn(game, "GetMoreNitros"));
    EXPECT_TRUE(isOn(game, "GameControls"));
    EXPECT_TRUE(isOn(game, "btn_Paused"));
    EXPECT_FALSE(GameDialogs::NitroControler);

    tap(game, "Health");
    tap(game, "cross");  // closing the health offer loses the mission
    EXPECT_FALSE(isOn(game, "DiagetHealth"));
    EXPECT_TRUE(isOn(game, "failed"));
    // The order matters: the health offer closes before the failure dialog opens, so the two are
    // not on screen together.
    EXPECT_EQ(dialogEvents(game),
              (Strings{"nitros open", "nitros close", "health open", "health close", "failed open"}));
}

// Game over sets the paused flag and hides the controls but keeps the scale at 1, so the flag and
// the time scale cannot stand in for each other. The again flag, false during play, is true once
// more.
TEST(GameDialogs, GameOverLetsTimeRun) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 4);
    tap(game, "Over");
    EXPECT_TRUE(isOn(game, "gameover"));
    EXPECT_EQ(game.time().scale(), 1.0f);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_FALSE(isOn(game, "GameControls"));
    EXPECT_TRUE(startmission::again);
}

// The pause sets the time scale to 0 before it needs the vehicle manager and would open the panel
// only after that. Without a manager the scale is therefore 0 while the panel stays off, and the
// log gives the reason.
TEST(GameDialogs, WithoutAVehicleManagerThePauseStopsWhereItNeedsOne) {
    testing::MissionSceneOptions noManager;
    noManager.vehicleManager = false;
    TestGame game(testing::missionBuildList(4, noManager));
    enterFreePlay(game, 4);
    tap(game, "btn_Paused");
    EXPECT_FALSE(isOn(game, "paused"));  // stopped before the panel
    EXPECT_EQ(game.time().scale(), 0.0f);
    EXPECT_TRUE(game.logged("no vehicle manager"));
}

// 3 s before the pause and 1 s after it make 4; counting the 5 s spent in the pause as well would
// give 9.
TEST(GameDialogs, RecordedTimeCountsOnlyUnpausedPlay) {
    TestGame game(testing::missionBuildList(4));
    enterFreePlay(game, 4);
    game.runFor(3.0);
    tap(game, "btn_Paused");
    game.runFor(5.0);  // frozen: not counted
    tap(game, "Btn_Resume");
    game.runFor(1.0);
    tap(game, "Win");
    // The label is a child of the success dialog, so it can be found by name only while that
    // dialog is open.
    const auto* label = game.world().find("finalTime")->getComponent<Text>();
    EXPECT_EQ(label->text, "Time recorded: 4 Sec");
}

// --- the cargo missions ---------------------------------------------------------------

// The delivery area, and cargo that falls into it one after the other in the order given.
testing::MissionSceneOptions cargoScene(std::vector<std::string> order) {
    testing::MissionSceneOptions o;
    // The order is captured by value: the function object is kept in the options and runs when the
    // scene is built, long after this function has returned.
    o.extra = [order](World& w) {
        GameObject& area = w.object("DeliveryArea").scaled({4, 1, 4});
        // As a trigger the area reports what enters it without holding the cargo up.
        area.addComponent<BoxCollider>().setTrigger(true);
        area.addComponent<Failsucess>();
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The pieces start 4 units apart, at heights 3, 7, 11 and so on up to 23 for the
            // sixth. They fall alike, so they arrive in the order of the list.
            GameObject& cargo = w.object(order[i]).at({0, 3.0f + 4.0f * static_cast<float>(i), 0});
            cargo.addComponent<Rigidbody>();
            cargo.addComponent<BoxCollider>(Vec3(0.3f));
        }
    };
    return o;
}

// Index 5 asks for one truck and five drums. "Basee" is counted as the truck and "Cylinder021" as
// a drum; the truck arrives first, fourth and last in the three orders, and the result must not
// depend on it.
TEST(Failsucess, OneTruckAndFiveDrumsInAnyOrderWinAtIndexFive) {
    const std::vector<std::vector<std::string>> orders{
        {"Basee", "Cylinder021", "Cylinder021", "Cylinder021", "Cylinder021", "Cylinder021"},
        {"Cylinder021", "Cylinder021", "Cylinder021", "Basee", "Cylinder021", "Cylinder021"},
        {"Cylinder021", "Cylinder021", "Cylinder021", "Cylinder021", "Cylinder021", "Basee"}};
    for (const auto& order : orders) {
        TestGame game(testing::missionBuildList(4, cargoScene(order)));
        enterFreePlay(game, 5);
        ASSERT_TRUE(game.runUntil([&] { return isOn(game, "success"); }, 10.0));
        const auto* area = game.world().find("DeliveryArea")->getComponent<Failsucess>();
        EXPECT_EQ(area->totalemen, 1);
        EXPECT_EQ(area->drumcount, 5);
        EXPECT_FALSE(isOn(game, "gameover"));
        EXPECT_TRUE(game.logged("triger-Basee"));
    }
}

// "Base" and "Basee" differ by one letter and have opposite effects, so the names must be compared
// whole. "Base" hangs lowest and so arrives first.
TEST(Failsucess, TheLoadedTruckArrivingFirstIsGameOver) {
    TestGame game(testing::missionBuildList(4, cargoScene({"Base", "Basee", "Cylinder021", "Cylinder021"})));
    enterFreePlay(game, 5);
    ASSERT_TRUE(game.runUntil([&] { return isOn(game, "gameover"); }, 10.0));
    EXPECT_FALSE(isOn(game, "success"));
}

TEST(Failsucess, TargetsAndLabelsByBuildIndex) {
    struct Case {
        int index, trucks, drums;
    };
    for (Case c : {Case{3, 0, 4}, Case{4, 0, 10}, Case{5, 1, 5}, Case{6, 2, 8}, Case{12, 2, 8}}) {
        const CargoTargets t = cargoTargetsAt(c.index);
        EXPECT_EQ(t.trucks, c.trucks) << c.index;
        EXPECT_EQ(t.drums, c.drums) << c.index;
    }
    // An index without targets is marked by known being false, so callers need not guess from the
    // counts.
    EXPECT_FALSE(cargoTargetsAt(2).known);
}

// --- the failure cut-scene ------------------------------------------------------------

testing::MissionSceneOptions cutScene() {
    testing::MissionSceneOptions o;
    o.extra = [](World& w) {
        GameObject& robotcam = w.create("Robotcam");
        GameObject& end = w.object("endcam").at({5, 5, 5}).get();
        GameObject& rateus = w.create("DiaRateus");
        rateus.setActive(false);
        auto& cut = w.create("Robot").addComponent<missionfailed>();
        cut.Robotcam = robotcam;
        // The main camera already exists here, because buildMissionScene runs the extra step last.
        cut.MainCam = *w.find(kMainCameraName);
        cut.endcam = end;
        cut.DiaRateus = rateus;
    };
    return o;
}

// The checks fall 5.6, 6.2, 11.6 and 12.2 s after entering, on both sides of the 6 s and 12 s
// marks. The 0.4 s left before each mark makes room for the frames enterFreePlay has already run
// in the scene.
TEST(missionfailed, TheViewMovesAfterSixSecondsAndTheDialogOpensAfterTwelve) {
    TestGame game(testing::missionBuildList(4, cutScene()));
    enterFreePlay(game, 5);
    game.runFor(5.6);
    EXPECT_TRUE(isOn(game, "Robotcam"));
    game.runFor(0.6);
    EXPECT_FALSE(isOn(game, "Robotcam"));
    auto* follow = game.world().find(kMainCameraName)->getComponent<VehicleCamera>();
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(follow->mode, VehicleCamera::Mode::Fixed);
    // Compared by address: the camera must be fixed to this very transform, not to one in the same
    // place.
    EXPECT_EQ(follow->fixedTarget.get(), &game.world().find("endcam")->transform());
    EXPECT_FALSE(isOn(game, "failed"));
    game.runFor(5.4);
    EXPECT_FALSE(isOn(game, "failed"));
    game.runFor(0.6);
    EXPECT_TRUE(isOn(game, "failed"));
}

TEST(missionfailed, AtIndexFourTheRateUsDialogComesInstead) {
    TestGame game(testing::missionBuildList(4, cutScene()));
    // Set to true beforehand, so that finding it false at the end proves that the ending cleared
    // it.
    Rateus::missionSuccess = true;
    enterFreePlay(game, 4);
    game.runFor(12.2);
    EXPECT_TRUE(isOn(game, "DiaRateus"));
    EXPECT_FALSE(isOn(game, "failed"));
    EXPECT_FALSE(Rateus::missionSuccess);
}

// Index 4 is the only one here that asks for a rating; 3 and 5 to 10 open the failure dialog. The
// last loop samples indexes on both sides of that range, including 2 and 11 right at its edges.
TEST(missionfailed, EndingsByBuildIndex) {
    EXPECT_EQ(failureEndingAt(3), FailureEnding::failedDialog);
    EXPECT_EQ(failureEndingAt(4), FailureEnding::rateUs);
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(failureEndingAt(i), FailureEnding::failedDialog) << i;
    for (int i : {0, 2, 11, 14, 40}) EXPECT_EQ(failureEndingAt(i), FailureEnding::none) << i;
}

}  // namespace
}  // namespace steelshift
