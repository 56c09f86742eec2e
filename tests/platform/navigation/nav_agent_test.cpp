// Navigation agents: walking around walls to a destination, chasing a goal
// that moves every frame, heading straight with no mesh under them, turning
// at their angular speed, and holding still when stopped or switched off.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nav_level.hpp"

namespace steelshift {
namespace {

using testing::distanceToFootprint;
using testing::NavLevel;

// Each frame sets its agent's destination to the position of its goal, as the level's goal walkers do.
class GoalWalker : public Behaviour {
public:
    // Until a goal is set, update() returns early and the agent keeps whatever destination it
    // already has.
    Ref<Transform> goal;
    void update() override {
        if (!goal) return;
        if (NavAgent* agent = gameObject().getComponent<NavAgent>()) agent->setDestination(goal->position());
    }
};

// Moves its object along x at a fixed speed.
class Slider : public Behaviour {
public:
    float speed = 1.5f;
    // Scaling by frame time makes the distance depend on elapsed time: at speed 2, one 1/60 s
    // frame adds about 0.033 to x. World space keeps the direction along x even if the object is
    // turned.
    void update() override { transform().translate({speed * time().frameTime(), 0, 0}, Space::World); }
};

// Heading in degrees, measured from +z towards +x: facing +z gives 0, +x gives 90 and -x gives
// -90. The result jumps between 180 and -180, so a difference of two yaws has to be wrapped before
// use.
float yawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

struct WallLevel : NavLevel {
    // The tests pass these same constants to distanceToFootprint, so the clearance checks follow
    // the wall if it is moved or resized.
    static constexpr Vec3 kWallCentre{-4.5f, 0, 0};
    static constexpr Vec3 kWallSize{21, 2, 0.5f};  // x from -15 to 6: the way round is past x = 6
    WallLevel() {
        // The yard spans -15 to 15 in x and z. The wall starts right at its west edge, which
        // leaves the east end as the one way round.
        ground("Yard", {0, 0, 0}, {30, 1, 30});
        wall("Wall", kWallCentre, kWallSize);
    }
};

TEST(NavAgent, WalksAroundAWallToItsDestinationAndCountsDownTheDistance) {
    for (const float stoppingDistance : {0.0f, 2.0f}) {
        SCOPED_TRACE("stopping distance " + std::to_string(stoppingDistance));
        WallLevel level;
        NavAgent& agent = level.agent("Guard", {-5, 0, -8});
        agent.setStoppingDistance(stoppingDistance);
        const Vec3 goal{-5, 0, 8};
        ASSERT_TRUE(agent.setDestination(goal));
        EXPECT_TRUE(agent.pathPending());
        // No path has been found yet, so the distance is the straight line from z = -8 to z = 8,
        // which is 16, wall or no wall.
        EXPECT_NEAR(agent.remainingDistance(), 16.0f, 1e-3f) << "straight distance while the path is pending";

        level.game.runFrames(1);
        ASSERT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        EXPECT_TRUE(agent.isOnNavMesh());
        EXPECT_EQ(agent.pathStatus(), PathStatus::Complete);
        const float around = agent.remainingDistance();
        // Passing the wall's end at about x = 6.5 takes two legs of sqrt(11.5² + 8²), about 14
        // each, so roughly 28 in all. A route through the wall would report 16 and fall below this
        // bound.
        EXPECT_GT(around, 27.0f) << "the path goes round the wall's end, not through it";
        EXPECT_LT(around, 30.0f);

        float last = around;
        float travelled = 0.0f;
        Vec3 previous = agent.transform().position();
        const bool arrived = level.game.runUntil(
            [&] {
                const Vec3 p = agent.transform().position();
                // The smallest clearance accepted is 0.14, so the path may cut a little into the
                // 0.5 radius but may not touch the wall.
                EXPECT_GT(distanceToFootprint(p, WallLevel::kWallCentre, WallLevel::kWallSize), 0.5f - 0.36f)
                    << "walked into the wall at " << p.x << ", " << p.z;
                EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "stays on the ground";
                // The value is compared with the one from the previous call, which is why last is
                // updated further down, after this check. It starts as the full path length.
                EXPECT_LE(agent.remainingDistance(), last + 1e-3f) << "the distance only counts down";
                EXPECT_LE(glm::length(agent.velocity()), agent.speed() + 1e-3f);
                travelled += glm::length(p - previous);
                previous = p;
                last = agent.remainingDistance();
                // Both conditions are needed: an agent can already be within its stopping distance
                // while it is still braking, and the travelled length would then be read too
                // early.
                return agent.remainingDistance() <= stoppingDistance + 1e-3f &&
                       glm::length(agent.velocity()) < 1e-4f;
            },
            20.0);
        ASSERT_TRUE(arrived) << "stuck at " << agent.transform().position().x << ", "
                             << agent.transform().position().z;
        const float along = around - stoppingDistance;
        // The sum of the steps between checks must match the reported path. Cutting corners would
        // make it shorter, and wandering or overshooting would make it longer.
        EXPECT_NEAR(travelled, along, 0.05f) << "it walked the path it reported";
        // With a stopping distance of 2, an agent standing 1 to 3 from the goal passes. With 0 it
        // has to stand on the goal to within a thousandth.
        EXPECT_NEAR(glm::length(agent.transform().position() - goal), stoppingDistance,
                    stoppingDistance > 0 ? 1.0f : 1e-3f);
        EXPECT_TRUE(agent.hasPath());
        // Arrived at full speed minus braking: about path / speed, plus a little to speed up and brake.
        EXPECT_LT(level.game.time().now(), along / agent.speed() + 1.5);
    }
}

TEST(NavAgent, ChasingAGoalThatMovesEveryFrameRarelySearches) {
    WallLevel level;
    NavAgent& agent = level.agent("Gangster", {-5, 0, -8});
    level.game.build([&](World& world) {
        GameObject& target = world.object("Player").at({-12, 0, 8}).get();
        target.addComponent<Slider>().speed = 2.0f;
        // The walker is added to the existing agent's object because it looks up the NavAgent on
        // its own object. From then on it sets a new destination in each of its updates.
        agent.gameObject().addComponent<GoalWalker>().goal = target.transform();
    });
    const int frames = 600;  // 10 s: the player walks from x = -12 to 8 along the far side of the wall
    level.game.runFrames(frames);
    const Vec3 player = level.game.world().find("Player")->transform().position();
    // From x = -12 at speed 2 for 10 s gives -12 + 20 = 8. This confirms that the goal really kept
    // moving during the chase.
    EXPECT_NEAR(player.x, 8.0f, 0.1f);
    EXPECT_LT(glm::length(agent.transform().position() - player), 1.5f) << "caught up";
    // 600 / 20 allows 30 searches, while the destination is set about 600 times. One search per
    // change of destination would go far over.
    EXPECT_LE(level.navigation.searchCount(), frames / 20)
        << "a goal that moves a little is followed by moving the path's end, not by searching";
    // Without a lower bound, a counter that stayed at zero would satisfy the limit above.
    EXPECT_GE(level.navigation.searchCount(), 1);
}

TEST(NavAgent, WithNoMeshUnderItHeadsStraightForItsDestination) {
    struct Case {
        std::string what;
        bool ground;
        Vec3 start;
    };
    const std::vector<Case> cases = {
        {"a scene without walkable ground", false, {0, 5, 0}},
        {"off the edge of the ground, in the air", true, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavLevel level;
        // This ground covers -25 to -15 in x and z, so a mesh exists but lies well away from the
        // start at (0, 5, 0).
        if (c.ground) level.ground("Yard", {-20, 0, -20}, {10, 1, 10});
        NavAgent& agent = level.agent("Bird", c.start);
        const Vec3 goal{10, 2, 10};
        agent.setDestination(goal);
        const Vec3 line = glm::normalize(goal - c.start);
        const bool arrived = level.game.runUntil(
            [&] {
                const Vec3 p = agent.transform().position();
                // Subtracting the part of the movement that lies along the line leaves the
                // sideways drift. It is measured in 3D, so the descent from y = 5 to y = 2 must
                // follow the line as well.
                const Vec3 off = (p - c.start) - line * glm::dot(p - c.start, line);
                EXPECT_LT(glm::length(off), 1e-3f) << "left the straight line";
                EXPECT_FALSE(agent.isOnNavMesh());
                return glm::length(p - goal) < 1e-3f;
            },
            10.0);
        EXPECT_TRUE(arrived);
        EXPECT_NEAR(agent.remainingDistance(), 0.0f, 1e-3f);
        // The status stays None even on arrival, so code that waits for Complete would never see
        // an agent without a mesh arrive.
        EXPECT_EQ(agent.pathStatus(), PathStatus::None);
    }
}

TEST(NavAgent, StoppedDisabledAndInactiveAgentsHoldStill) {
    WallLevel level;
    NavAgent& agent = level.agent("Driver", {0, 0, -8});
    // The destination lies on the near side of the wall, whose face is at z = -0.25, so the way
    // there is straight and progress can be read from z alone.
    agent.setDestination({0, 0, -2});
    level.game.runFrames(30);
    const Vec3 halfway = agent.transform().position();
    // The agent must be under way by now, or the hold-still checks below would pass for one that
    // never moved.
    ASSERT_GT(halfway.z, -8.0f);

    agent.setStopped(true);
    const float remaining = agent.remainingDistance();
    level.game.runFrames(30);
    // Exact equality is intended: a stopped agent may not creep or coast at all. Its path and
    // remaining distance survive, so it can go on without a new destination.
    EXPECT_EQ(agent.transform().position(), halfway);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), remaining, 1e-5f);
    agent.setStopped(false);
    level.game.runFrames(10);
    EXPECT_GT(agent.transform().position().z, halfway.z) << "goes on from where it stood";

    agent.setEnabled(false);
    const Vec3 held = agent.transform().position();
    EXPECT_FALSE(agent.hasPath()) << "switching an agent off forgets its path";
    // A disabled agent refuses a destination instead of storing it for later, so callers have to
    // enable it first.
    EXPECT_FALSE(agent.setDestination({0, 0, 5}));
    level.game.runFrames(30);
    EXPECT_EQ(agent.transform().position(), held);

    agent.setEnabled(true);
    // The component is enabled again here, so what follows tests the inactive object alone. That
    // is enough to refuse destinations and to take the agent out of the navigation count.
    agent.gameObject().setActive(false);
    EXPECT_FALSE(agent.setDestination({0, 0, -2}));
    EXPECT_EQ(level.navigation.agentCount(), 0u);
    agent.gameObject().setActive(true);
    EXPECT_EQ(level.navigation.agentCount(), 1u);
    // Switching off dropped the old path, so the agent needs a fresh destination before it moves
    // again.
    ASSERT_TRUE(agent.setDestination({0, 0, -2}));
    EXPECT_TRUE(level.game.runUntil([&] { return agent.remainingDistance() < 1e-3f; }, 5.0));

    level.game.time().setScale(0.0f);
    // The destination is set after time is frozen, so the path found below shows that searching
    // does not depend on game time, while walking does.
    agent.setDestination({5, 0, -2});
    const Vec3 paused = agent.transform().position();
    level.game.runFrames(30);
    EXPECT_EQ(agent.transform().position(), paused) << "frozen game time freezes agents";
    EXPECT_TRUE(agent.hasPath()) << "but the path is ready";
}

TEST(NavAgent, TurnsAtItsAngularSpeed) {
    for (const float angularSpeed : {90.0f, 360.0f}) {
        SCOPED_TRACE("angular speed " + std::to_string(angularSpeed));
        NavLevel level;
        level.ground("Yard", {0, 0, 0}, {40, 1, 40});
        NavAgent& agent = level.agent("Robot", {0, 0, 0});
        agent.setAngularSpeed(angularSpeed);
        agent.transform().setEulerAngles({0, 0, 0});  // facing +z
        const Vec3 goal{-15, 0, 0.5f};                // nearly square to its left
        agent.setDestination(goal);
        // The agent starts at the origin, so the goal's own coordinates give the travel direction:
        // atan2(-15, 0.5) is about -88 degrees. Starting at yaw 0 makes that the whole turn.
        const float travelYaw = glm::degrees(std::atan2(goal.x, goal.z));
        const float frame = 1.0f / 60.0f;
        float yaw = yawOf(agent.transform());
        float turning = 0.0f;
        const bool turned = level.game.runUntil(
            [&] {
                const float now = yawOf(agent.transform());
                float step = std::abs(now - yaw);
                // Takes the short way round the circle: from 179 to -179 the raw difference is
                // 358, and the real turn is 2 degrees.
                step = std::min(step, 360.0f - step);
                // At 60 frames a second this allows 1.5 degrees per frame for 90 degrees per
                // second, and 6 for 360, plus a little slack.
                EXPECT_LE(step, angularSpeed * frame + 0.05f) << "turned faster than its angular speed";
                yaw = now;
                // Returning before the frame is added means turning counts just the time spent
                // short of the travel direction.
                if (std::abs(now - travelYaw) < 0.5f) return true;
                turning += frame;
                return false;
            },
            5.0);
        ASSERT_TRUE(turned) << "never faced where it walks; yaw " << yaw;
        // About 88 degrees takes 0.98 s at 90 degrees per second and 0.24 s at 360. Together with
        // the per-frame limit, this rules out turning too slowly as well.
        EXPECT_NEAR(turning, std::abs(travelYaw) / angularSpeed, 2.0f * frame) << "seconds to turn";
        level.game.runFrames(30);
        EXPECT_NEAR(yawOf(agent.transform()), travelYaw, 0.5f) << "and keeps facing it";
    }
}

TEST(Navigation, SearchesAreSpreadOverFramesWhenManyAgentsAskAtOnce) {
    NavSettings settings;
    settings.maxSearchesPerFrame = 8;
    WallLevel level;
    level.navigation.setSettings(settings);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 20; ++i)
        agents.push_back(&level.agent("Civilian", {-12.0f + static_cast<float>(i), 0, -8}));
    // No frame runs between these calls, so all 20 requests are waiting when the first frame
    // starts.
    for (NavAgent* a : agents) a->setDestination({0, 0, 10});
    const auto withPaths = [&] {
        int n = 0;
        // An agent counts once its search has been answered; one still waiting in the queue does
        // not.
        for (NavAgent* a : agents) n += a->hasPath() && !a->pathPending() ? 1 : 0;
        return n;
    };
    level.game.runFrames(1);
    EXPECT_EQ(withPaths(), 8);
    level.game.runFrames(1);
    EXPECT_EQ(withPaths(), 16);
    level.game.runFrames(1);
    // The third frame has 20 - 16 = 4 requests left, fewer than its limit of 8.
    EXPECT_EQ(withPaths(), 20);
    EXPECT_EQ(level.navigation.searchCount(), 20);
}

TEST(Navigation, BuildsTheMeshWhenASceneLoadsAndAgainOnRebuild) {
    const Vec3 gateCentre{0, 0, 0};
    const Vec3 gateSize{12, 2, 0.5f};
    testing::TestGame game({
        {"Yard",
         [](World& world) {
             world.object("Yard").at({0, -0.5f, 0}).add<NavWalkable>(Vec3(30, 1, 30));
             world.object("Guard").at({0, 0, -8}).add<NavAgent>();
         }},
        {"Sky",
         [](World& world) {
             world.object("Cloud").at({0, 50, 0});
         }},
    });
    Navigation& navigation = game.engine().addService<Navigation>(game.engine());
    game.scenes().load("Yard");
    game.runFrames(1);
    ASSERT_TRUE(navigation.hasMesh());
    NavAgent& agent = *game.world().find("Guard")->getComponent<NavAgent>();
    agent.setDestination({0, 0, 8});
    game.runFrames(20);
    EXPECT_NEAR(agent.transform().position().x, 0.0f, 1e-3f) << "open ground: straight ahead";

    // A gate shuts in front of it: after a rebuild it walks round.
    game.world().object("Gate").at(gateCentre + Vec3(0, 1, 0)).add<NavObstacle>(gateSize);
    // The gate was added to a running scene, so the mesh is rebuilt explicitly before the walk
    // goes on. The gate spans x from -6 to 6, which leaves room at both ends.
    ASSERT_TRUE(navigation.rebuild());
    EXPECT_TRUE(game.runUntil(
        [&] {
            const Vec3 p = agent.transform().position();
            EXPECT_GT(distanceToFootprint(p, gateCentre, gateSize), 0.1f)
                << "through the gate at " << p.x << ", " << p.z;
            return agent.remainingDistance() < 1e-3f;
        },
        15.0));
    EXPECT_NEAR(agent.transform().position().z, 8.0f, 1e-3f);

    game.scenes().load("Sky");
    game.runFrames(1);
    EXPECT_FALSE(navigation.hasMesh()) << "a scene without walkable ground has no mesh";
    EXPECT_EQ(navigation.agentCount(), 0u);
}

TEST(NavAgent, AnAgentMovedByOtherCodeSearchesFromWhereItNowStands) {
    WallLevel level;
    NavAgent& agent = level.agent("Runner", {-5, 0, -8});
    agent.setDestination({-5, 0, -2});
    level.game.runFrames(10);
    // The count is taken once the first path is under way, so anything above it comes from the
    // move below.
    const std::int64_t searches = level.navigation.searchCount();
    agent.transform().setPosition({-5, 0, 8});  // put on the far side of the wall
    EXPECT_TRUE(level.game.runUntil([&] { return agent.remainingDistance() < 1e-3f; }, 15.0));
    EXPECT_GT(level.navigation.searchCount(), searches);
    // The destination was not set again after the move: the agent kept it and found its own way
    // back round the wall.
    EXPECT_NEAR(glm::length(agent.transform().position() - Vec3(-5, 0, -2)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace steelshift
