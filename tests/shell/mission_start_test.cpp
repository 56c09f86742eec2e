// The mission start, the briefing's typewriter, the mission clock and the runner's read-out, on the small
// mission scene of mission_fixture.hpp: the first-time instructions, one letter and one click per 0.1 s of
// game time, the clock's display and limits by build index, the pause that holds it, the attack mode, the
// time's-up dialog, and the high-score difference.

#include "shell/mission_start.hpp"

#include <gtest/gtest.h>

#include "platform/ui/graphics.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/mission_fixture.hpp"
#include "progress/progress_keys.hpp"
#include "shell/progress_rules.hpp"
#include "shell/score.hpp"
#include "shell/shared_statics.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

using testing::enterFreePlay;
using testing::isOn;
using testing::sounds;
using testing::tap;
using testing::TestGame;

// Plays the small mission scene through taps, keys and simulated frames, then reads labels,
// component fields, statics, the store and the trace to see what the player would get. The mission
// cases load a scene with index 4 or above; the clock cases use enterFreePlay, because the play
// button is what enables the clock. The read-out cases at the end build their own world instead.
// Labels are read by object name through this helper, whose placeholder for a missing object or
// Text turns an absent label into a failed comparison.
std::string textOf(TestGame& game, std::string_view object) {
    GameObject* o = game.world().find(object);
    return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
}

TEST(startmission, TheInstructionsShowOnceWithThreeKeys) {
    TestGame game(testing::missionBuildList(2));
    game.scenes().load(4);
    game.runFrames(3);
    EXPECT_TRUE(isOn(game, "Instruction_Panel"));
    EXPECT_EQ(game.store().GetInt(progress::kInstruction), 1);
    EXPECT_EQ(game.store().GetInt(progress::kTotalKeys), 3);
    EXPECT_TRUE(game.logged("HBB Start Game Play"));
    // Dropping the count from 3 to 1 makes a second grant visible: if loading scene 5 handed out
    // the first-time keys again, the count would be back at 3. kInstruction is already 1 by then.
    game.store().SetInt(progress::kTotalKeys, 1);
    game.scenes().load(5);
    game.runFrames(3);
    EXPECT_FALSE(isOn(game, "Instruction_Panel"));
    EXPECT_EQ(game.store().GetInt(progress::kTotalKeys), 1);
}

TEST(startmission, ThePlayButtonHandsOverTheControlsAndStartsTheClock) {
    TestGame game(testing::missionBuildList(2));
    game.scenes().load(4);
    game.runFrames(3);
    tap(game, "PlayGame");
    EXPECT_FALSE(isOn(game, "DirectionPanal"));
    EXPECT_TRUE(isOn(game, "DialogMission"));
    // The controls have to stay off while the briefing is open; the second tap, on StartMission,
    // brings them on.
    EXPECT_FALSE(isOn(game, "GameControls"));
    tap(game, "StartMission");
    game.runFrames(2);
    EXPECT_FALSE(isOn(game, "DialogMission"));
    EXPECT_TRUE(isOn(game, "GameControls"));
    EXPECT_FALSE(startmission::again);
    EXPECT_TRUE(game.world().find(kMainCameraName)->getComponent<TimeController>()->enabled());
}

// --- the typewriter -------------------------------------------------------------------

// A letter every 0.1 s of game time: a wait ends in the first frame at or after its time, so at 60 frames a
// second a letter may come a frame late, never early.
TEST(Missions, TypesTheWholeBriefingAtATenthOfASecondALetterWithOneClickEach) {
    TestGame game(testing::missionBuildList(2));
    const std::string briefing(*briefingAt(4));
    game.scenes().load(4);
    game.runFrames(3);
    tap(game, "PlayGame");  // the briefing panel comes on and typing begins
    const double begun = game.time().now();
    const auto& sequences = game.engine().sequences();

    std::size_t typed = 0;
    // Starting from the moment typing begins makes the first letter subject to the same wait as
    // the later ones.
    double lastLetter = begun;
    // The 20 s limit ends a stalled run. With gaps of 0.1 to about 0.133 s, 56 letters take
    // between 5.6 and 7.5 s, so a working typewriter finishes well inside it.
    while (typed < briefing.size() && game.time().now() - begun < 20.0) {
        game.runFrames(1);
        const std::string now = textOf(game, "BriefingText");
        // At 60 frames a second about six frames pass per letter, and those that add nothing are
        // skipped.
        if (now.size() == typed) continue;
        // Both checks are ASSERTs because the loop carries on from this length: after a jump of
        // two letters, or a wrong prefix, the later gaps and click counts would mean nothing.
        ASSERT_EQ(now.size(), typed + 1) << "one letter at a time";
        ASSERT_EQ(briefing.substr(0, now.size()), now);
        typed = now.size();
        const double gap = game.time().now() - lastLetter;
        // The 1e-6 absorbs rounding in the difference of two times. The upper bound allows two
        // frames of lateness, 0.1 + 0.033 s.
        EXPECT_GE(gap, 0.1 - 1e-6) << "letter " << typed;
        EXPECT_LE(gap, 0.1 + 2.0 / 60.0) << "letter " << typed;
        lastLetter = game.time().now();
        EXPECT_EQ(sounds(game, "BriefingText", "type"), static_cast<int>(typed));
        // Sampled in mid-typing, when a chain that kept its finished sequences alive would already
        // have about ten of them.
        if (typed == 10) {
            EXPECT_LE(sequences.liveCount(), 3u);
        }
    }
    ASSERT_EQ(typed, briefing.size());
    // Taken as soon as the last letter is out, then compared with the same limit after three idle
    // seconds, in which neither text nor clicks may grow.
    const std::size_t slots = sequences.slotCapacity();
    game.runFor(3.0);
    EXPECT_EQ(textOf(game, "BriefingText"), briefing);
    EXPECT_EQ(sounds(game, "BriefingText", "type"), static_cast<int>(briefing.size()));
    auto* typer = game.world().find("BriefingText")->getComponent<Missions>();
    // The flag stays set after the last letter, so it does not tell that typing has finished; l,
    // which equals the number of letters typed, does.
    EXPECT_TRUE(typer->isMissionTyping);
    EXPECT_EQ(typer->l, static_cast<int>(briefing.size()));
    // One sequence per letter, each handing over to the next: a briefing of 56 letters needs no more slots
    // than one of ten.
    EXPECT_LE(slots, 4u);
    EXPECT_LE(sequences.slotCapacity(), 4u);
}

TEST(Missions, TypingStopsWhileGameTimeIsFrozen) {
    TestGame game(testing::missionBuildList(2));
    game.scenes().load(4);
    game.runFrames(3);
    tap(game, "PlayGame");
    // Long enough for a few letters, far too short for the whole text, so there is still something
    // left to type when time freezes.
    game.runFor(0.55);
    const std::string before = textOf(game, "BriefingText");
    game.tapKey(Key::Escape);  // Back does not pause here: free play has not begun
    game.runFrames(1);
    tap(game, "btn_Paused");  // the clock's pause button freezes game time
    ASSERT_EQ(game.time().scale(), 0.0f);
    // Read again after the pause because the key press and the tap may take frames in which
    // another letter arrives. That is also why the last check accepts a longer text than before.
    const std::string frozen = textOf(game, "BriefingText");
    game.runFor(3.0);
    EXPECT_EQ(textOf(game, "BriefingText"), frozen);
    EXPECT_GE(frozen.size(), before.size());
}

TEST(Missions, BriefingsByBuildIndex) {
    EXPECT_EQ(*briefingAt(3), "Destroy and eliminate 2 enemy tanks and 2 enemy helicopters.");
    EXPECT_EQ(*briefingAt(12),
              "Destroy and eliminate 2 warships, 3 helicopters, 2 jets, 5 tanks, 3 trucks and 6 riflemen.");
    // 2 and 13 lie directly outside the indexes 3 and 12 checked above; such an index yields an
    // empty optional, so callers must test it before dereferencing.
    for (int i : {0, 2, 13, 40}) EXPECT_FALSE(briefingAt(i)) << i;
}

// --- the clock ------------------------------------------------------------------------

TEST(TimeController, ClockText) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 9.99 shows 09, and 305.5 is 5 minutes and 5.5 seconds, shown
    // as 05:05. The zero before the minutes is fixed text and not padding, hence 020:00 for 1200.
    // A value slightly below zero shows as 00:00.
    for (Case c : {Case{305.5f, "05:05"}, Case{1200.0f, "020:00"}, Case{65.0f, "01:05"}, Case{9.99f, "00:09"},
                   Case{-0.01f, "00:00"}, Case{300.0f, "05:00"}})
        EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

TEST(TimeController, SceneElevenStartsAtTwentyMinutes) {
    // Nine levels give the indexes 4 to 12, so 11 exists. After 1.5 s about 1198.5 of the 1200
    // seconds remain, which is 19 minutes and 58 whole seconds.
    TestGame game(testing::missionBuildList(9));
    enterFreePlay(game, 11);
    EXPECT_EQ(textOf(game, "timeTM"), "020:00");
    game.runFor(1.5);
    EXPECT_EQ(textOf(game, "timeTM"), "019:58");
}

TEST(TimeController, PausedTheClockHoldsAndTheDisplayStaysTrue) {
    TestGame game(testing::missionBuildList(2));
    enterFreePlay(game, 4);
    game.runFor(2.0);
    tap(game, "btn_Paused");
    auto* clock = game.world().find(kMainCameraName)->getComponent<TimeController>();
    const float held = clock->timeToCompleteLevel;
    game.runFor(3.0);
    // Exact equality is intended: a frozen frame has a game-time step of zero and must take
    // nothing off the float.
    EXPECT_EQ(clock->timeToCompleteLevel, held);
    EXPECT_EQ(clock->timeTM->text, clockText(held));
    tap(game, "Btn_Resume");
    game.runFor(1.0);
    // A tenth of a second of slack covers the frames around the tap and the end of the run.
    EXPECT_LT(clock->timeToCompleteLevel, held - 0.9f);
    // The label is written before the frame's step is taken off, so it shows the value of one
    // frame earlier; adding 1/60 s back gives the number it was made from. During the pause the
    // step is zero and both agree.
    EXPECT_EQ(clock->timeTM->text, clockText(clock->timeToCompleteLevel + 1.0f / 60.0f));
}

TEST(TimeController, AttackModeComesTenSecondsInAndStays) {
    TestGame game(testing::missionBuildList(2));
    enterFreePlay(game, 4);
    // The two runs bracket the ten-second mark, ending near 9.8 and 10.2 s.
    game.runFor(9.8);
    EXPECT_FALSE(TimeController::isAttackMode);
    game.runFor(0.4);
    EXPECT_TRUE(TimeController::isAttackMode);
    game.runFor(5.0);
    EXPECT_TRUE(TimeController::isAttackMode);
}

TEST(TimeController, RunningOutOpensTimesUpOnce) {
    TestGame game(testing::missionBuildList(2));
    enterFreePlay(game, 4);
    // Quarter-second steps cover 299 s in 1196 frames, where 60 a second would take 17940. The
    // limit has to fall in the two seconds after that.
    game.runFor(299.0, 0.25);
    EXPECT_FALSE(isOn(game, "timesup"));
    game.runFor(2.0);
    EXPECT_TRUE(isOn(game, "timesup"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_EQ(game.time().scale(), 0.0f);
    EXPECT_EQ(game.world().find(kMainCameraName)->getComponent<TimeController>()->timeTM->text, "00:00");
    // One time-out counts as two plays of the clip on the camera.
    EXPECT_EQ(sounds(game, "Main Camera", "lvlfail"), 2);
    game.runFor(2.0);
    // The whole event list is compared after two more seconds, so a second opening, or any other
    // dialog, would fail here.
    EXPECT_EQ(testing::dialogEvents(game), (std::vector<std::string>{"timesup open"}));
}

TEST(TimeController, AScenePastTheTableGetsNoClock) {
    TestGame game(testing::missionBuildList(12));  // indexes 4 .. 15
    enterFreePlay(game, 15);
    EXPECT_TRUE(game.logged("no time limit for build index 15"));
    // The clock has to stay disabled even though the play button was tapped; running without a
    // limit, it could open the time's-up dialog.
    EXPECT_FALSE(game.world().find(kMainCameraName)->getComponent<TimeController>()->enabled());
    game.runFor(2.0);
    EXPECT_FALSE(isOn(game, "timesup"));
}

// --- the runner's read-out ------------------------------------------------------------

struct ReadOut {
    static void build(World& w, float scorespeed) {
        GameObject& holder = w.object("ScoreUpdate").tag(kScoreUpdateTag).get();
        auto& readOut = holder.addComponent<CoinsUpdate>();
        readOut.scorespeed = scorespeed;
        // Pairs each Text field with an object of the same name, so textOf can read the label by
        // the field's name.
        for (auto [field, name] : {std::pair{&CoinsUpdate::highscoretxt2, "highscoretxt2"},
                                   std::pair{&CoinsUpdate::ScoreText, "ScoreText"},
                                   std::pair{&CoinsUpdate::totalkeystxt, "totalkeystxt"},
                                   std::pair{&CoinsUpdate::countercoinstxt, "countercoinstxt"}})
            readOut.*field = w.create(name).addComponent<Text>();
        GameObject& banner = w.create("Congrates");
        // Switched off before the component gets it, so that finding it on later proves the
        // read-out did it. The reference is needed because a lookup by name does not return
        // inactive objects.
        banner.setActive(false);
        readOut.Congrates = banner;
    }
};

TEST(CoinsUpdate, HighScoreDifferenceAndTheCongratulationBanner) {
    TestGame game;
    game.store().SetInt(progress::kHighScore, 100);
    game.store().SetInt(progress::kTotalCoins, 250);
    game.build([](World& w) { ReadOut::build(w, 0.05f); });
    game.runFrames(2);
    EXPECT_EQ(textOf(game, "totalkeystxt"), "3");  // a player with no keys gets three
    EXPECT_EQ(textOf(game, "countercoinstxt"), "250");
    EXPECT_EQ(CoinsCounterStatics::count1, 250);

    // The wait tests for an exact score, so a frame must not add two points. At 0.05 s a point,
    // steps of 1/240 s give about twelve frames for each.
    ASSERT_TRUE(game.runUntil([] { return CoinsUpdate::Score == 40; }, 10.0, 1.0 / 240.0));
    // One frame of a millisecond lets the labels catch up with the score while being far too short
    // to earn another point.
    game.runFrames(1, 1.0 / 1000.0);
    EXPECT_EQ(textOf(game, "highscoretxt2"), "60");
    EXPECT_EQ(textOf(game, "ScoreText"), "40");
    EXPECT_FALSE(isOn(game, "Congrates"));

    ASSERT_TRUE(game.runUntil([] { return CoinsUpdate::Score == 130; }, 10.0, 1.0 / 240.0));
    game.runFrames(1, 1.0 / 1000.0);
    // The label shows the distance from the high score without a sign: 100 - 40 is 60 before it is
    // reached, 130 - 100 is 30 after.
    EXPECT_EQ(textOf(game, "highscoretxt2"), "30");
    EXPECT_TRUE(isOn(game, "Congrates"));
}

TEST(CoinsUpdate, ScoreStartsAfterASecondAndShowsTheMultipliers) {
    TestGame game;
    game.build([](World& w) { ReadOut::build(w, 0.5f); });
    game.runFor(0.9);
    EXPECT_EQ(CoinsUpdate::Score, 0);
    game.runFor(0.2);
    EXPECT_EQ(CoinsUpdate::Score, 1);
    CoinsUpdate::towxScoreupdate = 2;  // a power-up, as the runner's pickups set it
    // The next point falls due about 1.5 s in, raising the score from 1 to 2, and the multiplier
    // of 2 makes the label read 4.
    game.runFor(0.5);
    EXPECT_EQ(textOf(game, "ScoreText"), "4");
    EXPECT_EQ(numberText(12.5), "12.5");
}

}  // namespace
}  // namespace steelshift
