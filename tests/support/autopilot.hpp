#pragma once
// A small player for the robot missions' tests. It looks at the world the way a player looks at the screen
// (where the enemies stand, which are still up, which buttons are shown) and acts only through input: drags
// on the screen behind the buttons turn the camera (and the running robot with it) toward the nearest enemy
// still standing, the panel's buttons punch and kick it once it is within reach, and the robot changes into
// the car when its target is far and back when it comes near. It never touches game state.
//
//     Autopilot pilot(game);
//     pilot.playUntil([&] { return game.world().find("success"); }, 400.0);

#include <functional>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace steelshift::testing {

class Autopilot {
public:
    explicit Autopilot(TestGame& game) : game_(&game) {}

    /// Plays until `done()` holds or `maxSeconds` of game time have passed (a result dialog or the rate-us
    /// dialog also ends it: the rate-us dialog's OK is tapped first). Returns `done()`.
    bool playUntil(const std::function<bool()>& done, double maxSeconds);
    /// One look and one action; a few frames pass.
    void step();

    /// The enemies the pilot fights, by name: the gangsters whose fall counts toward a kill target.
    static const std::vector<std::string>& targetNames();

    /// Writes every action from now on to `script` as script lines (docs/scripts.md), each after the wait
    /// since the one before, so the program replays the same run with --script.
    void recordTo(std::string* script) { script_ = script; }

    int punches() const { return punches_; }
    int changes() const { return changes_; }
    /// How many times the rate-us dialog was answered with its OK.
    int rateUsAnswers() const { return rateUsAnswers_; }

private:
    bool shown(std::string_view name) const;
    void frames(int n);
    void tapButton(std::string_view name);
    void dragLook(float px);
    GameObject* nearestTarget(float& distance) const;

    TestGame* game_;
    double lastAttack_ = -10.0;
    double lastChange_ = -10.0;
    double stuckSince_ = 0.0;
    Vec3 stuckAt_{0.0f};
    float detour_ = 1.0f;
    std::string* script_ = nullptr;
    int idleFrames_ = 0;
    int punches_ = 0;
    int changes_ = 0;
    int rateUsAnswers_ = 0;
};

}  // namespace steelshift::testing
