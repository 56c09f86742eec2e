// The waypoint path mover: steady speed along a path object's children,
// pause and resume, loops, events, and the stop / new path / start sequence
// some content runs.

#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/path_mover.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

void expectAt(const Transform& t, const Vec3& p, float tolerance = 0.05f) {
    EXPECT_NEAR(t.position().x, p.x, tolerance);
    EXPECT_NEAR(t.position().y, p.y, tolerance);
    EXPECT_NEAR(t.position().z, p.z, tolerance);
}

// An L-shaped route of two 10-unit legs, driven at 10 units per second: one waypoint a second.
class PathMoverTest : public ::testing::Test {
protected:
    PathMoverTest() {
        game.build([this](World& world) {
            auto path =
                world.object("Route").at({100, 0, 0});  // waypoints are world positions of the children
            path.child("P0").at({-100, 0, 0});
            path.child("P1").at({-90, 0, 0});
            path.child("P2").at({-90, 0, 10});
            car = &world.object("Car")
                       .with<PathMover>([&](PathMover& m) {
                           m.path = path.get().transform();
                           m.speed = 10.0f;
                           mover = &m;
                       })
                       .get();
        });
        mover->onWaypoint.add([this](int i) { reached.push_back(i); });
        mover->onEnd.add([this] { ++ends; });
    }
    Transform& at() { return car->transform(); }

    testing::TestGame game;
    GameObject* car = nullptr;
    PathMover* mover = nullptr;
    std::vector<int> reached;
    int ends = 0;
};

TEST_F(PathMoverTest, FollowsTheChildrenAtItsSpeedAndReportsWaypointsAndTheEnd) {
    game.runFor(0.5);
    expectAt(at(), {5, 0, 0});
    game.runFor(1.0);
    expectAt(at(), {10, 0, 5});
    EXPECT_EQ(reached, std::vector<int>({1}));
    game.runFor(0.6);
    expectAt(at(), {10, 0, 10}, 1e-4f);
    EXPECT_FALSE(mover->moving());
    EXPECT_EQ(reached, std::vector<int>({1, 2}));
    EXPECT_EQ(ends, 1);
    game.runFor(1.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(PathMoverTest, APausedMoverStaysPutAndResumesWhereItStopped) {
    game.runFor(0.5);
    mover->pause();
    const Vec3 held = at().position();
    game.runFor(3.0);
    EXPECT_EQ(at().position(), held);
    EXPECT_TRUE(mover->paused());
    EXPECT_TRUE(mover->moving());
    EXPECT_TRUE(reached.empty());
    mover->resume();
    game.runFor(0.25);
    expectAt(at(), held + Vec3(2.5f, 0, 0));  // on toward the same waypoint, no jump
    game.runFor(0.75);
    expectAt(at(), {10, 0, 5});
    EXPECT_EQ(reached, std::vector<int>({1}));

    // Disabling the behaviour holds it too (the game switches movers off as well as pausing them).
    mover->setEnabled(false);
    const Vec3 off = at().position();
    game.runFor(1.0);
    EXPECT_EQ(at().position(), off);
}

TEST_F(PathMoverTest, AListenerThatPausesAtAWaypointHoldsItExactlyThere) {
    mover->onWaypoint.add([this](int i) {
        if (i == 1) mover->pause();
    });
    game.runFor(1.5);  // half a second of travel would be left over after waypoint 1
    expectAt(at(), {10, 0, 0}, 1e-4f);
    EXPECT_EQ(reached, std::vector<int>({1}));
}

TEST_F(PathMoverTest, LoopsGoRoundAndPingPongsComeBack) {
    mover->loopType = PathLoop::Loop;
    game.runFor(2.0 + 1.414 + 0.5);  // both legs, back to the start, half way along the first leg again
    expectAt(at(), {5, 0, 0}, 0.1f);
    EXPECT_EQ(reached, std::vector<int>({1, 2, 0}));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(mover->moving());

    reached.clear();
    ends = 0;
    mover->loopType = PathLoop::PingPong;
    mover->startMove();
    game.runFor(2.5);
    expectAt(at(), {10, 0, 5});
    game.runFor(1.55);
    expectAt(at(), {0.5f, 0, 0}, 0.1f);  // back at the start at 4 s, and out again
    EXPECT_EQ(reached, std::vector<int>({1, 2, 1, 0}));
    EXPECT_EQ(ends, 2);  // one at each end
}

TEST_F(PathMoverTest, StopNewPathNewSpeedAndStartAgain) {
    game.runFor(0.5);
    // As a trigger volume hands an enemy a second route: stop, loop, new path, speed, start.
    GameObject& second = game.world().create("enemyp2");
    second.transform().setPosition({0, 5, 0});
    game.world().create("Q0", &second.transform()).transform().setLocalPosition({0, 0, 0});
    game.world().create("Q1", &second.transform()).transform().setLocalPosition({0, 0, -20});
    mover->startOnLoad = false;
    mover->stop();
    EXPECT_FALSE(mover->moving());
    mover->loopType = PathLoop::Loop;
    mover->setPath(second.transform());
    mover->speed = 20.0f;
    mover->startMove();
    expectAt(at(), {0, 5, 0}, 1e-5f);
    game.runFor(0.5);
    expectAt(at(), {0, 5, -10});

    // A list of points works as well; no waypoints at all is reported and moves nothing.
    mover->setPath(std::vector<Vec3>{{1, 1, 1}, {1, 1, 2}});
    mover->startMove();
    expectAt(at(), {1, 1, 1}, 1e-5f);
    mover->setPath(std::vector<Vec3>{});
    mover->startMove();
    EXPECT_FALSE(mover->moving());
    EXPECT_TRUE(game.logged("has no waypoints"));
}

TEST(PathMover, CanWaitForItsStartDriveOntoThePathAndFaceItsWay) {
    testing::TestGame game;
    PathMover* mover = nullptr;
    GameObject& car = game.world().object("Car").at({0, 0, -10}).with<PathMover>([&](PathMover& m) {
        m.points = {{0, 0, 0}, {10, 0, 0}};
        m.speed = 10.0f;
        m.startOnLoad = false;
        m.moveToPath = true;
        m.orientToPath = true;
        mover = &m;
    });
    game.runFor(1.0);
    EXPECT_EQ(car.transform().position(), Vec3(0, 0, -10));
    mover->startMove();
    game.runFor(0.5);
    expectAt(car.transform(), {0, 0, -5});  // driving to the first waypoint, not jumping
    EXPECT_NEAR(car.transform().forward().z, 1.0f, 1e-4f);
    game.runFor(1.0);
    expectAt(car.transform(), {5, 0, 0});
    EXPECT_NEAR(car.transform().forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace steelshift
