// The navigation grid and its path search: what is walkable, how regions
// connect, and paths around walls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nav_level.hpp"

namespace steelshift {
namespace {

using testing::distanceToFootprint;
using testing::NavLevel;

// Sums the legs between neighbouring corners. Starting at 1 keeps i - 1 in range, and an empty or
// single-corner path has length 0.
float pathLength(const std::vector<Vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

TEST(NavGrid, ObstaclesAndEdgesKeepTheAgentRadiusClear) {
    NavLevel level;  // radius 0.5, cells 0.5, climb 0.4, height 2
    level.ground("Yard", {0, 0, 0}, {20, 1, 20});
    level.wall("Crate", {0, 0, 0}, {2, 2, 2});
    GameObject& turned = level.wall("Turned", {6, 0, 6}, {2, 2, 2});
    // Turned by 45 degrees, the crate's points lie sqrt(2), about 1.41, from its centre along x
    // and z, and its faces lie 1 away on the diagonals. The probes near (6, 6) tell this shape
    // from an unturned box.
    turned.transform().setEulerAngles({0, 45, 0});
    level.wall("Kerb", {-6, 0, 6}, {2, 0.2f, 2});  // low enough to step over
    GameObject& sign = level.wall("Sign", {-6, 0, -6}, {2, 1, 2});
    sign.transform().setPosition({-6, 2.8f, -6});  // from 2.3 m up: walked under
    // The crate was turned and the sign lifted after they were created, so the mesh is built once
    // everything is in its final place.
    ASSERT_TRUE(level.navigation.rebuild());
    const NavGrid& grid = level.navigation.grid();

    struct Probe {
        std::string what;
        Vec3 point;
        bool walkable;
    };
    const std::vector<Probe> probes = {
        {"open ground", {4, 0, -4}, true},
        {"inside the crate", {0, 0, 0}, false},
        {"0.3 m from the crate's side", {1.3f, 0, 0}, false},
        {"0.9 m from the crate's side", {1.9f, 0, 0.1f}, true},
        {"past the crate's corner by 0.4 m diagonally", {1.3f, 0, 1.3f}, false},
        {"at the turned crate's face, 1.2 m from its centre", {6.85f, 0, 6.85f}, false},
        {"0.3 m past the turned crate's point", {7.7f, 0, 6}, false},
        {"beside where an unturned crate's corner would be", {7.2f, 0, 4.8f}, true},
        {"on the kerb", {-6, 0, 6}, true},
        {"under the sign", {-6, 0, -6}, true},
        {"0.2 m from the yard's edge", {9.8f, 0, 0}, false},
        {"1 m from the yard's edge", {9, 0, 0}, true},
        {"off the yard", {12, 0, 0}, false},
    };
    for (const Probe& p : probes) {
        // The point off the yard goes through the same two calls, so whatever cellAt gives for it
        // has to count as not walkable.
        EXPECT_EQ(grid.walkable(grid.cellAt(p.point)), p.walkable) << p.what;
    }
    // The query point is 5 above the ground, and the answer is the height of the ground below it,
    // not the height passed in.
    EXPECT_NEAR(*grid.sampleHeight({3, 5, 3}), 0.0f, 1e-4f);
    EXPECT_FALSE(grid.sampleHeight({30, 0, 0}).has_value());
    // The kerb and the ground under the sign belong to the same region as the yard, and the
    // obstacles do not cut any walkable part off.
    EXPECT_EQ(level.navigation.lastBuild().regions, 1u);
}

TEST(NavGrid, LedgesSplitRegionsAndRampsJoinThem) {
    for (const bool withRamp : {false, true}) {
        SCOPED_TRACE(withRamp ? "with a ramp" : "without a ramp");
        NavLevel level;
        level.ground("Street", {0, 0, 0}, {10, 1, 10});  // z from -5 to 5, top at 0
        level.ground("Deck", {0, 1, 10}, {10, 1, 10});   // z from 5 to 15, top 1 m up: a ledge at z = 5
        if (withRamp) {
            // Laid on the street, rising from z = 1 to the deck's edge at z = 5 (1 in 4).
            GameObject& ramp = level.ground("Ramp", {0, 0.5f, 3}, {4, 0.1f, 4.2f});
            // Rising 1 over 4 is about 14 degrees, and the negative pitch lifts the +z end. The
            // sloped surface is sqrt(17), about 4.12 long, so a length of 4.2 reaches just past
            // both ends.
            ramp.transform().setEulerAngles({-glm::degrees(std::atan(0.25f)), 0, 0});
        }
        ASSERT_TRUE(level.navigation.rebuild());
        const NavGrid& grid = level.navigation.grid();
        const int street = grid.cellAt({0, 0, -3});
        const int deck = grid.cellAt({0, 1, 10});
        ASSERT_TRUE(grid.walkable(street));
        ASSERT_TRUE(grid.walkable(deck));
        EXPECT_NEAR(grid.height(deck), 1.0f, 1e-4f);
        // The ramp covers x from -2 to 2, so x = 4 is beside the ledge in both runs. The point is
        // 0.1 from the ledge at z = 5, well inside the radius of 0.5.
        EXPECT_FALSE(grid.walkable(grid.cellAt({4, 0, 4.9f}))) << "beside the ledge, within the agent radius";
        // Street and deck share a region exactly when the ramp is there: the step of 1 is more
        // than an agent can climb.
        EXPECT_EQ(grid.region(street) == grid.region(deck), withRamp);
        std::vector<Vec3> corners;
        const PathStatus status = level.navigation.findPath({0, 0, -3}, {0, 1, 10}, corners);
        EXPECT_EQ(status, withRamp ? PathStatus::Complete : PathStatus::Partial);
        ASSERT_FALSE(corners.empty());
        if (withRamp) {
            // The ramp starts at z = 1 and climbs 1 in 4, so at z = 3 its height is (3 - 1) / 4 =
            // 0.5.
            EXPECT_NEAR(*grid.sampleHeight({0, 0, 3}), 0.5f, 0.1f) << "half way up the ramp";
            EXPECT_NEAR(corners.back().y, 1.0f, 1e-3f);
        } else {
            EXPECT_LT(corners.back().z, 5.0f) << "the partial path ends on the street, below the deck";
            EXPECT_NEAR(corners.back().y, 0.0f, 1e-3f);
        }
    }
}

TEST(PathFinder, GoesAroundAWallThroughFewCorners) {
    NavLevel level;
    level.ground("Yard", {0, 0, 0}, {30, 1, 30});
    const Vec3 wallCentre{-4.5f, 0, 0};
    const Vec3 wallSize{21, 2, 0.5f};  // x from the yard's edge at -15 to 6
    level.wall("Wall", wallCentre, wallSize);
    const Vec3 start{-5, 0, -8};
    const Vec3 goal{-5, 0, 8};

    std::vector<Vec3> corners;
    ASSERT_EQ(level.navigation.findPath(start, goal, corners), PathStatus::Complete);
    ASSERT_GE(corners.size(), 3u) << "the wall is in the way";
    EXPECT_LE(corners.size(), 5u) << "string pulling leaves only the turns";
    // The path starts and ends at the exact points asked for, not at the centres of their grid
    // cells.
    EXPECT_NEAR(glm::length(corners.front() - start), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(corners.back() - goal), 0.0f, 1e-4f);

    // The shortest way passes the wall's end with the agent radius to spare.
    const Vec3 turn{6.5f, 0, 0};
    // Each leg is sqrt(11.5² + 8²), about 14.01, so the shortest way is about 28.02. The bounds
    // below then accept lengths from about 27.5 to 29.7.
    const float shortest = glm::length(turn - start) + glm::length(goal - turn);
    EXPECT_GE(pathLength(corners), shortest * 0.98f);
    EXPECT_LE(pathLength(corners), shortest * 1.06f);
    const NavGrid& grid = level.navigation.grid();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_TRUE(grid.lineOfSight(corners[i - 1], corners[i])) << "leg " << i;
        // Samples about a hundred points along each leg and measures them against the wall itself,
        // so the check does not depend on the grid's own line of sight.
        for (float t = 0; t <= 1.0f; t += 0.01f) {
            const Vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_GT(distanceToFootprint(p, wallCentre, wallSize), 0.5f - 0.36f)
                << "leg " << i << " clips the wall";
        }
    }
}

TEST(PathFinder, GoalsThatCannotBeReachedEndAtTheNearestReachablePoint) {
    NavLevel level;
    level.ground("Yard", {0, 0, 0}, {30, 1, 30});
    // A closed pen round (8, 8).
    level.wall("North", {8, 0, 11}, {6.5f, 2, 0.5f});
    level.wall("South", {8, 0, 5}, {6.5f, 2, 0.5f});
    level.wall("East", {11, 0, 8}, {0.5f, 2, 6.5f});
    level.wall("West", {5, 0, 8}, {0.5f, 2, 6.5f});
    level.wall("Post", {0, 0, -10}, {1, 2, 1});
    ASSERT_TRUE(level.navigation.rebuild());
    const NavGrid& grid = level.navigation.grid();
    // The pen has to be sealed for the first case to mean anything. The walls are 6.5 long and
    // overlap at the corners, so inside and outside must be separate regions.
    ASSERT_NE(grid.region(grid.cellAt({8, 0, 8})), grid.region(grid.cellAt({-8, 0, -8})));

    struct GoalCase {
        std::string what;
        Vec3 goal;
        PathStatus status;
        Vec3 endNear;
        // The end point depends on which cell is chosen, so it is checked as a distance from
        // endNear and not as an exact position.
        float within;
    };
    // Complete does not promise that the path ends on the goal: a goal 2 off the edge still counts
    // as reached at about x = -14.25, while one 45 off is Partial with the same end. The pen's
    // end, x = 4.25, is the west wall's outer face at 4.75 less the radius of 0.5.
    const std::vector<GoalCase> cases = {
        {"inside the pen, nearest its west wall", {7, 0, 8}, PathStatus::Partial, {4.25f, 0, 8}, 0.5f},
        {"just off the yard's edge", {-17, 0, 0}, PathStatus::Complete, {-14.25f, 0, 0}, 0.5f},
        {"far beyond the yard", {-60, 0, 0}, PathStatus::Partial, {-14.25f, 0, 0}, 0.5f},
        {"inside a post", {0, 0, -10}, PathStatus::Complete, {0, 0, -10}, 1.3f},
    };
    for (const GoalCase& c : cases) {
        std::vector<Vec3> corners;
        EXPECT_EQ(level.navigation.findPath({-8, 0, -8}, c.goal, corners), c.status) << c.what;
        // This has to stop the test when it fails, because corners.back() on an empty vector is
        // undefined.
        ASSERT_FALSE(corners.empty()) << c.what;
        EXPECT_LT(glm::length(corners.back() - c.endNear), c.within)
            << c.what << ": ends at " << corners.back().x << ", " << corners.back().z;
        EXPECT_TRUE(grid.walkable(grid.cellAt(corners.back()))) << c.what;
    }

    std::vector<Vec3> corners;
    // The goal is ordinary ground here, so the start's height alone makes the search fail. It
    // gives None and no corners, not a partial path.
    EXPECT_EQ(level.navigation.findPath({-8, 5, -8}, {0, 0, 0}, corners), PathStatus::None)
        << "5 m above the ground is not on the mesh";
    EXPECT_TRUE(corners.empty());
}

TEST(NavGrid, AHugeLevelGetsCoarserCellsAndSaysSo) {
    NavSettings settings;
    // Covering 1000 x 1000 with at most 10000 cells takes cells of at least 100 square units, so
    // about 10 on a side.
    settings.maxCells = 10000;
    NavLevel level(settings);
    level.ground("Desert", {0, 0, 0}, {1000, 1, 1000});
    ASSERT_TRUE(level.navigation.rebuild());
    EXPECT_GT(level.navigation.lastBuild().cellSize, settings.cellSize);
    // The limit wins over the requested cell size: the build still succeeds, with less detail and
    // a log message.
    EXPECT_LE(level.navigation.grid().cellCount(), settings.maxCells);
    EXPECT_TRUE(level.game.logged("too large"));
}

}  // namespace
}  // namespace steelshift
