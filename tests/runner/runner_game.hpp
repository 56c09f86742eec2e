#pragma once
// A runner on a straight course made from the content's prefabs, headless, with helpers that play it the way
// a player does: keys, and swipes as a finger (or the mouse, which the window feeds as finger 0) makes them.

#include <functional>
#include <string_view>

#include "content/build_list.hpp"
#include "content/runner_course.hpp"
#include "platform/physics/rigidbody.hpp"
#include "runner/obstacles.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift::testing {

/// From the start-up scene (or, with `fromSceneZero` false, from wherever the game is, once the menu loads)
/// through the menu's Play to the category screen's "Dog Run" panel, with the waits the picture scripts make.
inline void openDogRunPanel(TestGame& game, bool fromSceneZero = true) {
    if (fromSceneZero) game.scenes().load(content::kStartUp);
    ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kMainMenu; }, 5.0));
    game.runFor(0.2);
    tap(game, "BtnPlay");
    ASSERT_TRUE(game.runUntil([&] { return game.scenes().activeIndex() == content::kCategoryScreen; }, 5.0));
    game.runFor(0.2);
    ASSERT_EQ(game.world().find("DogRunPanel"), nullptr) << "closed until Dog Run is tapped";
    tap(game, "BtnDogRun");
    game.runFor(0.2);
    ASSERT_NE(game.world().find("DogRunPanel"), nullptr);
}

/// Taps through the way into the run, as a player does: the first-time instructions, the intro's play button
/// (up a second after the course comes in), the direction panel and the briefing's play button.
inline void startRun(TestGame& game) {
    game.runFrames(1);
    if (GameObject* help = game.world().find("Instruction_Panel")) {
        if (help->activeInHierarchy()) tap(game, "Btn_GotIt");
    }
    game.runUntil([&] { return game.world().find("playbutton") != nullptr; }, 2.0);
    tap(game, "playbutton");
    tap(game, "PlayGame");
    tap(game, "StartMission");
}

/// A course with nothing on it, `length` units long.
inline content::Course emptyCourse(float length = 2000.0f, float speed = 15.0f) {
    return {length, speed, {}};
}

class RunnerGame {
public:
    explicit RunnerGame(const content::Course& course) {
        game.build([&](World& w) { runner = content::buildCourse(w, course); });
        startRun(game);
        game.runFor(0.5);  // the body settles onto the ground
    }

    TestGame game;
    content::RunnerParts runner;

    GameObject& body() { return *runner.body; }
    SwatControllertest& control() { return *runner.controller; }
    Rigidbody& rigidbody() { return *runner.body->getComponent<Rigidbody>(); }
    Vec3 local() const { return runner.body->transform().localPosition(); }
    float z() const { return runner.body->transform().position().z; }

    /// Frames until the runner's front has come within `gap` units of distance `z`.
    bool runTo(float z, float gap = 0.0f, double maxSeconds = 60.0) {
        return game.runUntil([&] { return this->z() + gap >= z; }, maxSeconds);
    }
    /// A finger goes down, travels `travel` pixels evenly over `seconds` and lifts.
    void swipe(const Vec2& travel, double seconds, const Vec2& from = {640.0f, 360.0f}) {
        Input& in = game.input();
        in.beginTouch(0, from);
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 1; i <= frames; ++i) {
            game.runFrames(1);
            in.moveTouch(0, from + travel * (static_cast<float>(i) / static_cast<float>(frames)));
        }
        in.endTouch(0);
        game.runFrames(1);
    }
    /// `runner` trace events with this op.
    int count(std::string_view op) const {
        int n = 0;
        for (const TraceEvent& e : const_cast<TestGame&>(game).traced("runner"))
            if (e.text("op") == op) ++n;
        return n;
    }
    /// The last `runner` event's op ("" when none).
    std::string lastOp() const {
        auto events = const_cast<TestGame&>(game).traced("runner");
        return events.empty() ? "" : events.back().text("op").value_or("");
    }
};

}  // namespace steelshift::testing
