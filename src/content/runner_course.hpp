#pragma once
// Runner courses as tables: which piece stands in which lane at which distance, read by one builder.

#include <span>
#include <string_view>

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

/// A straight course: its length, the runner's starting speed and its pieces.
struct Course {
    float length;
    float speed;
    std::span<const CourseRow> rows;
};

/// The straight test course: a barrier, a bar, a block, a barrier in the left lane, water, and a deadly wall
/// across every lane.
const Course& testCourse();

/// Builds the ground, the scenery, the runner, every piece of `course`, the camera behind the runner and the
/// level's frame (dialog controller, score read-out); returns the runner's parts.
RunnerParts buildCourse(World& w, const Course& course);

/// The "RunnerCourse" scene: the test course.
void buildRunnerCourse(World& w);

}  // namespace steelshift::content
