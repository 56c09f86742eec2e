#pragma once
// Runner courses as tables: which piece stands in which lane at which distance, read by one builder.

#include <span>
#include <string_view>

#include "content/river_bridge.hpp"
#include "content/runner_pickups.hpp"
#include "content/runner_prefab.hpp"

namespace steelshift::content {

/// Scene name of the straight test course.
inline constexpr std::string_view kRunnerCourseName = "RunnerCourse";

/// One piece of a course.
struct CourseRow {
    Piece piece;
    Lane lane;
    float z;  ///< distance from the start, units
};

/// One pickup of a course.
struct PickupRow {
    Pickup what;
    Lane lane;
    float z;
};

/// A line of `count` coins in `lane`, 8 units apart from `from` on.
struct CoinLine {
    Lane lane;
    float from;
    int count;
};

/// A train standing in `lane`: a ramp from `z` up to its roof, `wagons` wagons (13 units each) with coins
/// along the roof, and the drop at its end (EndTrain pushes the runner back down).
struct TrainRow {
    Lane lane;
    float z;
    int wagons;
};

/// Which way the road turns at a corner.
enum class Turn { Left, Right };

/// A corner at `z`: the road turns 90 degrees there and everything the table puts past `z` stands along the
/// turned road, at the same distance from the corner. A runner who does not turn runs into a wall.
struct CornerRow {
    float z;
    Turn turn;
};

/// Where a course runs: what stands beside its lanes (each with four looks, one per course variant).
enum class Setting { Town, Railway, Riverside };

/// A course: its length, the runner's starting speed, its pieces, its pickups, its coin lines and
/// what stands beside it.
struct Course {
    float length;
    float speed;
    std::span<const CourseRow> rows;
    std::span<const PickupRow> pickups = {};
    std::span<const CoinLine> coinLines = {};
    Setting setting = Setting::Town;
    std::span<const TrainRow> trains = {};
    std::span<const CornerRow> corners = {};  ///< at most one
    std::span<const BridgeRow> bridges = {};  ///< river crossings, nearest first
};

/// Scene names of the runner's courses, easiest first; the course variant picks each one's scenery.
inline constexpr std::string_view kDogRunNames[] = {"Dog Run1", "Dog Run2", "Dog Run3", "Dog Run4"};
inline constexpr int kDogRunCount = 4;

/// The straight test course: a barrier, a bar, a block, a barrier in the left lane, water, and a deadly wall
/// across every lane.
const Course& testCourse();

/// The pickup course: coins, a key, the magnet, the score multipliers, shoes, the spring, the jetpack, a
/// swim, the parachute, the milk stop, chests, a stumble pair that ends the run (the continue is offered),
/// and the finish.
const Course& pickupCourse();

/// The course of "Dog Run<n + 1>" (`n` 0 .. 3): the town (the pickup course), the railway, the riverside,
/// and all three in one, each faster and fuller than the one before.
const Course& dogRunCourse(int n);

/// Builds the ground, the scenery, the runner, every piece of `course`, the camera behind the runner and the
/// level's frame (dialog controller, score read-out); returns the runner's parts.
RunnerParts buildCourse(World& w, const Course& course);

/// The "RunnerCourse" scene: the test course.
void buildRunnerCourse(World& w);
/// The "Dog Run1" .. "Dog Run4" scenes: their course, in the scenery of the course variant.
template <int N>
void buildDogRun(World& w) {
    buildCourse(w, dogRunCourse(N));
}

}  // namespace steelshift::content
