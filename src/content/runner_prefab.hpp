#pragma once
// The lane runner and what stands on its course: the runner prefab (lane line, body, control object, run
// and action models with their animators, the chaser, the lane triggers, the runner panel and the score
// object) and one prefab per row of the obstacle table. The names the runner behaviours compare live here.

#include <string_view>

#include "platform/core/engine.hpp"

namespace steelshift {
class Playerhit;
class SwatControllertest;
class SwipeScript;
class PlayerMover;
class startmission;
class Image;
}  // namespace steelshift

namespace steelshift::content {

/// How long the power-ups last: the `time` of their bars' dials.
inline constexpr float kJetSeconds = 3.0f;
inline constexpr float kScoreBonusSeconds = 8.0f;
inline constexpr float kMagnetSeconds = 8.0f;

/// How big the runner is: its body and models are built in the model's own units and scaled by this, so
/// that it stands about 4 units tall in lanes 6.06 apart and clears a 4.8-unit jump.
inline constexpr float kRunnerScale = 3.0f;

/// Names of the runner's parts.
inline constexpr std::string_view kRunnerBodyName = "Charshadow";
inline constexpr std::string_view kLaneLineName = "PlayerParent";
inline constexpr std::string_view kControlName = "PlayerAni_Con";
inline constexpr std::string_view kRunPanelName = "robotPanel";
inline constexpr std::string_view kScoreName = "Score_update";

/// The parts of one runner, as its prefab built them.
struct RunnerParts {
    Ref<GameObject> laneLine;  ///< parent of the body: the lanes are its local x -6.06, 0, 6.06
    Ref<GameObject> body;      ///< tagged "Player"
    Ref<GameObject> control;   ///< tagged "PlayerAni_Con"
    Ref<GameObject> robot1;    ///< run model (tagged "char_shadow_child")
    Ref<GameObject> robot2;    ///< action model (parent of the run model)
    Ref<GameObject> chaser;
    Ref<GameObject> panel;   ///< the runner's on-screen controls (tagged "Player_Panel")
    Ref<GameObject> score;   ///< tagged "Score_update"
    Ref<GameObject> keybar;  ///< the continue offer's bar (off)
    // What the pickups switch on the runner.
    Ref<GameObject> withoutJet;      ///< the backpack worn while not flying
    Ref<GameObject> jetModel;        ///< the jetpack worn while flying (tagged "OnlyFireplayer")
    Ref<GameObject> playerMagnet;    ///< the magnet shown on the runner
    Ref<GameObject> magnetZone;      ///< "magnet collider": pulls the coins in while a magnet lasts
    Ref<GameObject> parachuteModel;  ///< shown while the runner drops back in after a save me
    Ref<GameObject> followCam;       ///< a camera point behind the runner that follows it
    Ref<GameObject> highCam;         ///< a camera point high behind it (the parachute's view)
    Ref<GameObject> lookAhead;       ///< where a camera at those points looks: the road just ahead of it
    Ref<GameObject> jetbar;          ///< power-up bars on the heads-up canvas, each with its countdown dial
    Ref<GameObject> towxbar;
    Ref<GameObject> magbar;
    Ref<Image> jetDial;
    Ref<Image> towxDial;
    Ref<Image> magDial;
    Ref<GameObject> keyEffect;  ///< the key shown as a save me is paid
    Ref<SwatControllertest> controller;
    Ref<SwipeScript> swipes;
    Ref<PlayerMover> mover;
    Ref<startmission> start;  ///< the level frame's mission start (its play button sets the runner off)
};

/// The three lane triggers under `frame`, along its z from 0 to `length` (a course's road after a corner
/// gets its own, in the road's turned frame).
void laneTriggers(World& w, GameObject& frame, float length);

/// Builds a runner standing in the centre lane at `start` (the lane line's position) of a course `length`
/// units long, running at `speed` units per second. The lane triggers run the course's length. The runner
/// panel goes under `controls` (a level frame's GameControls) when given, else on a canvas of its own.
RunnerParts runnerPrefab(World& w, const Vec3& start, float length, float speed,
                         GameObject* controls = nullptr);

/// The rows of the obstacle table as course pieces.
enum class Piece {
    Barrier,  ///< a low hurdle (trigger, "Barrier"): jump it or stumble
    Bar,      ///< a high bar (trigger, "Bar"): slide under it or stumble
    Block,    ///< a long block (solid, a "Stumble_..." name): change lanes or stumble back into a free lane
    DeadlyWall,  ///< a wall (solid, "Failed collider"): the run ends with the continue offer
    Throwback,   ///< a wall that flings the runner back (solid, "Failed collider_Run")
    Removal,     ///< a pit edge that takes the runner off the course (solid, "Failed collider (10)")
    Water,       ///< water across every lane (trigger, "WaterCollider"): jump it or the run ends
};

/// Lanes, as their index from the left.
enum class Lane : int { Left = 0, Center = 1, Right = 2 };

/// The local x of a lane.
float laneX(Lane lane);

/// Builds one obstacle of `piece` in `lane` at distance `z` along the course (under `course`, the lane
/// line's parent frame), wired to the runner's parts. Returns its Playerhit.
Playerhit& obstacle(World& w, const RunnerParts& runner, Piece piece, Lane lane, float z);

/// Water under a gap in the road at distance `z`, `length` units long and wider than the road, its surface
/// `depth` below the road: a runner who falls in ends the run as in water.
Playerhit& riverBed(World& w, const RunnerParts& runner, float z, float length, float depth);

/// A coin on the course at `height` above the ground (a spinning disc with its trigger, CoinsGet and the
/// movers a magnet starts); it flies to `runner`'s body when a magnet pulls it.
GameObject& coin(World& w, Lane lane, float z, const RunnerParts* runner = nullptr, float height = 1.5f);

}  // namespace steelshift::content
