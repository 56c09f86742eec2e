#pragma once
// Runner courses as tables: which piece stands in which lane at which distance, read by one builder.

#include <span>
#include <string_view>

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

/// A straight course: its length, the runner's starting speed, its pieces and its pickups.
struct Course {
    float length;
    float speed;
    std::span<const CourseRow> rows;
    std::span<const PickupRow> pickups = {};
};

/// Scene names of the runner's pickup courses (one table; the course variant picks the scenery).
inline constexpr std::string_view kDogRunNames[] = {"Dog Run1", "Dog Run2", "Dog Run3", "Dog Run4"};

/// The straight test course: a barrier, a bar, a block, a barrier in the left lane, water, and a deadly wall
/// across every lane.
const Course& testCourse();

/// The pickup course: coins, a key, the magnet, the score multipliers, shoes, the spring, the jetpack, a
/// swim, the parachute, the milk stop, chests, a stumble pair that ends the run (the continue is offered),
/// and the finish.
const Course& pickupCourse();

/// Builds the ground, the scenery, the runner, every piece of `course`, the camera behind the runner and the
/// level's frame (dialog controller, score read-out); returns the runner's parts.
RunnerParts buildCourse(World& w, const Course& course);

/// The "RunnerCourse" scene: the test course.
void buildRunnerCourse(World& w);
/// The "Dog Run1" .. "Dog Run4" scenes: the pickup course, in the scenery of the course variant.
void buildPickupCourse(World& w);

}  // namespace steelshift::content
