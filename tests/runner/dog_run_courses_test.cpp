// The four runner courses of the build list, each reached by taps from scene 0 (the menu's Play, the
// category screen's "Dog Run" and the course's button), played by the test player (keys only) to the finish
// and the chest panel, and each left alone to see that a runner who does nothing cannot finish; a run whose
// continue is paid with the key K goes on.

#include <gtest/gtest.h>

#include "content/build_list.hpp"
#include "content/runner_course.hpp"
#include "platform/net/net.hpp"
#include "platform/store/store_service.hpp"
#include "platform/ui/graphics.hpp"
#include "progress/progress_keys.hpp"
#include "runner_game.hpp"
#include "shell/score.hpp"
#include "support/runner_autopilot.hpp"
#include "world/scenery.hpp"

namespace steelshift {
namespace {

using Autopilot = testing::BasicRunnerAutopilot<testing::TestGame>;

int traced(testing::TestGame& game, std::string_view op) {
    int n = 0;
    for (const TraceEvent& e : game.traced("runner"))
        if (e.text("op") == op) ++n;
    return n;
}

bool shown(testing::TestGame& game, std::string_view name) {
    GameObject* o = game.world().find(name);
    return o && o->activeInHierarchy();
}

class DogRunCourse : public ::testing::TestWithParam<int> {
protected:
    // A player's save with every course opened, so each course's button can be tapped.
    static constexpr int kOpenedCourses = content::kDogRunCount;
    DogRunCourse() : game(content::gameScenes()) {
        testing::installUi(game);
        game.engine().service<Net>().setReachable(false);
        game.store().set(progress::kOpenedlevels, kOpenedCourses);
    }
    ~DogRunCourse() override { SkyCont::loadlevelno = 1; }

    // From scene 0 through the menu to the course's button, then (unless `into` is false) the way into the run.
    void open(bool into = true) {
        ASSERT_NO_FATAL_FAILURE(testing::openDogRunPanel(game));
        testing::tap(game, "BtnDogRun" + std::to_string(GetParam() + 1));
        ASSERT_TRUE(game.runUntil(
            [&] { return game.scenes().activeName() == content::kDogRunNames[GetParam()]; }, 2.0));
        EXPECT_EQ(game.scenes().activeIndex(), 41 + GetParam());
        game.runFrames(1);
        if (into) testing::startRun(game);
    }
    testing::TestGame game;
};

TEST_P(DogRunCourse, TheTestPlayerRunsItToTheFinishAndTheChests) {
    SkyCont::loadlevelno = GetParam() + 1;
    ASSERT_NO_FATAL_FAILURE(open());
    const std::string group = "L" + std::to_string(GetParam() + 1) + "contents";
    ASSERT_TRUE(shown(game, group)) << "the variant's scenery";
    for (int g = 1; g <= 4; ++g)
        if (g != GetParam() + 1) {
            EXPECT_FALSE(shown(game, "L" + std::to_string(g) + "contents"));
        }

    Autopilot pilot(game);
    // A standing train on the course is run over: up the ramp, along the roofs, and down its end.
    const content::Course& course = content::dogRunCourse(GetParam());
    float roofHeight = 0.0f;
    const bool finished = pilot.playUntil(
        [&] {
            GameObject* runner = game.world().findWithTag(kPlayerTag);
            for (const content::TrainRow& t : course.trains) {
                const Vec3 at = runner ? runner->transform().position() : Vec3(0.0f);
                if (at.z > t.z + 20.0f && at.z < t.z + 14.0f + 13.0f * static_cast<float>(t.wagons) - 4.0f)
                    roofHeight = std::max(roofHeight, at.y);
            }
            return traced(game, "finish") == 1;
        },
        200.0);
    if (!course.trains.empty()) {
        EXPECT_GT(roofHeight, 3.4f) << "along the train's roof";
    }
    GameObject* body = game.world().findWithTag(kPlayerTag);
    ASSERT_TRUE(finished) << "stopped at z " << (body ? body->transform().position().z : -1.0f) << " after "
                          << traced(game, "stumble") << " stumbles, " << traced(game, "death") << " deaths";
    EXPECT_EQ(traced(game, "death"), 0) << "a good run needs no key";
    // Round the corner by its side key, onto the turned road's centre lane: the finish stands along it.
    EXPECT_EQ(traced(game, "turn"), static_cast<int>(course.corners.size()));
    if (!course.corners.empty()) {
        const GameObject* lanes = game.world().find("TurnedLanes");
        const GameObject* corner = game.world().find("Corner");
        ASSERT_TRUE(lanes && corner);
        const Transform* centre = nullptr;
        for (const Transform* t : lanes->transform().children())
            if (t->gameObject().name() == "Center Collider") centre = t;
        ASSERT_NE(centre, nullptr);
        const Vec3 at = body->transform().position();
        EXPECT_GT(glm::dot(body->transform().forward(), centre->forward()), 0.999f);
        EXPECT_NEAR(centre->inverseTransformPoint(at).x, 0.0f, 0.05f);
        EXPECT_GT(glm::dot(at - corner->transform().position(), centre->forward()), 60.0f) << "far round it";
    }
    EXPECT_GE(pilot.presses(), 2) << "the end pair at least: jumped and slid";
    EXPECT_GT(CoinsUpdate::NumberOfcoins, 5);
    EXPECT_TRUE(shown(game, "successcontent"));
    EXPECT_TRUE(shown(game, "magicboxbuttonss"));
    testing::tap(game, "magibox1btn");
    game.runFor(0.5);
    EXPECT_EQ(game.store().GetInt(progress::kOpenedlevels, -1), kOpenedCourses + 1);
    game.runFor(2.5);  // the variant moves on two seconds after the finish (at once after the fourth)
    EXPECT_EQ(SkyCont::loadlevelno, GetParam() == 3 ? 1 : GetParam() + 2);
}

TEST_P(DogRunCourse, ARunnerWhoDoesNothingIsOfferedTheContinueThenFailsWithItsCoinsBanked) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue_offer") == 1; }, 120.0));
    EXPECT_EQ(traced(game, "finish"), 0);
    EXPECT_TRUE(shown(game, "Keybar"));
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "settlement") == 1; }, 5.0));
    EXPECT_TRUE(shown(game, "failed"));
    EXPECT_FALSE(shown(game, "successcontent"));
    game.runFrames(1);
    EXPECT_EQ(game.store().GetInt(progress::kTotalCoins, -1), CoinsUpdate::NumberOfcoins);
}

// Careless until the continue is offered, then the key K pays it: the runner drops back in and, played well
// from there, finishes.
TEST_P(DogRunCourse, AContinuePaidWithTheKeyGoesOnToTheFinish) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue_offer") == 1; }, 120.0));
    const int keys = game.store().GetInt(progress::kTotalKeys, -1);
    ASSERT_GT(keys, 0);
    // The keys owned, at the top and on the offer; paying one takes it off both.
    auto readOut = [&](std::string_view name) {
        const GameObject* o = game.world().find(name);
        return o ? o->getComponent<Text>()->text : std::string("(not shown)");
    };
    EXPECT_EQ(readOut("totalkeystxt"), std::to_string(keys));
    EXPECT_EQ(readOut("totalkeystxt2"), std::to_string(keys));
    game.tapKey(Key::K);
    ASSERT_TRUE(game.runUntil([&] { return traced(game, "continue") == 1; }, 2.0));
    EXPECT_EQ(game.store().GetInt(progress::kTotalKeys, -1), keys - 1);
    EXPECT_EQ(readOut("totalkeystxt"), std::to_string(keys - 1));
    Autopilot pilot(game);
    ASSERT_TRUE(pilot.playUntil([&] { return traced(game, "finish") == 1; }, 200.0));
    EXPECT_EQ(traced(game, "settlement"), 0) << "the paid continue cancelled the failure dialog";
    EXPECT_TRUE(shown(game, "successcontent"));
}

// The courses with a corner.
class DogRunCorner : public DogRunCourse {};

// The camera from the intro to round the corner: in front of the runner at first, then behind it with the
// play button up; Return brings the direction card (and only that); through the run it keeps behind the
// runner and looks where the runner runs, on the turned road as well.
TEST_P(DogRunCorner, TheCameraGoesFromTheIntroToBehindTheRunnerAndRoundTheCornerWithIt) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    if (shown(game, "Instruction_Panel")) testing::tap(game, "Btn_GotIt");
    const GameObject* camera = game.world().findWithTag("MainCamera");
    const GameObject* runner = game.world().findWithTag(kPlayerTag);
    ASSERT_TRUE(camera && runner);
    // How far ahead of the runner the camera stands, along the runner's way, and how well it looks that way.
    auto ahead = [&] {
        return glm::dot(camera->transform().position() - runner->transform().position(),
                        runner->transform().forward());
    };
    auto looksAlong = [&] { return glm::dot(camera->transform().forward(), runner->transform().forward()); };
    game.runFor(0.3);
    EXPECT_GT(ahead(), 10.0f) << "the intro looks at the runner from the front";
    EXPECT_LT(looksAlong(), 0.0f);
    EXPECT_FALSE(shown(game, "playbutton"));
    ASSERT_TRUE(game.runUntil([&] { return shown(game, "playbutton"); }, 1.0));
    EXPECT_LT(ahead(), -10.0f) << "then from behind";
    EXPECT_FALSE(shown(game, "DirectionPanal"));
    game.tapKey(Key::Return);
    EXPECT_TRUE(shown(game, "DirectionPanal")) << "the direction card waits for its own Go";
    EXPECT_FALSE(shown(game, "playbutton"));
    testing::tap(game, "PlayGame");
    testing::tap(game, "StartMission");

    Autopilot pilot(game);
    float worstBehind = -100.0f, worstLook = 1.0f;
    const bool turned = pilot.playUntil(
        [&] {
            if (!SwatControllertest::IsFlyjet && !Playerhit::IsDeath) {
                worstBehind = std::max(worstBehind, ahead());
                worstLook = std::min(worstLook, looksAlong());
            }
            return traced(game, "turn") == 1 && game.world().find("TurnedLanes") &&
                   glm::dot(runner->transform().position() - game.world().find("Corner")->transform().position(),
                            runner->transform().forward()) > 30.0f;
        },
        150.0);
    ASSERT_TRUE(turned);
    EXPECT_LT(worstBehind, -5.0f) << "always behind the runner";
    EXPECT_GT(worstLook, 0.7f) << "always looking the runner's way";
    EXPECT_GT(looksAlong(), 0.9f) << "round the corner too";
}

INSTANTIATE_TEST_SUITE_P(Corners, DogRunCorner, ::testing::Values(1, 3),
                         [](const auto& course) { return "DogRun" + std::to_string(course.param + 1); });

// The courses with a river crossing.
class DogRunCrossing : public DogRunCourse {};

// The runner sets the worksite off far up the road; by the time it reaches the river each truck has brought
// its part, its soldier has carried it to the water and the three decks lie across in order, and the runner
// runs over them without a jump or a fall.
TEST_P(DogRunCrossing, TheBridgeIsLaidPartByPartBeforeTheRunnerGetsThere) {
    ASSERT_NO_FATAL_FAILURE(open());
    const content::Course& course = content::dogRunCourse(GetParam());
    ASSERT_FALSE(course.bridges.empty());
    const float near = course.bridges.front().z;
    const char* soldiers[] = {"Soldier1", "Soldier3", "Soldier5"};
    const char* trucks[] = {"Box002 (1)", "Box001", "Box003"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(game.world().find(soldiers[i]), nullptr);
        ASSERT_NE(game.world().find(trucks[i]), nullptr);
        EXPECT_FALSE(shown(game, "ConstructedBridge" + std::to_string(i + 1)));
    }

    // Frame by frame: when each deck appears, whether a soldier was seen with a part on its head and a truck
    // with one on its bed, and how low the runner went over the river.
    int frame = 0;
    int laidAt[3] = {-1, -1, -1};
    bool carried[3] = {}, trucked[3] = {};
    float lowest = 100.0f;
    float runnerAtLast = -1.0f;
    Autopilot pilot(game);
    const bool across = pilot.playUntil(
        [&] {
            ++frame;
            const GameObject* runner = game.world().findWithTag(kPlayerTag);
            const Vec3 at = runner ? runner->transform().position() : Vec3(0.0f);
            for (int i = 0; i < 3; ++i) {
                if (laidAt[i] < 0 && shown(game, "ConstructedBridge" + std::to_string(i + 1))) {
                    laidAt[i] = frame;
                    if (i == 2) runnerAtLast = at.z;
                }
                if (const GameObject* s = game.world().find(soldiers[i]))
                    for (const Transform* t : s->transform().children())
                        carried[i] |= t->gameObject().name() == "carriedBridge" && t->gameObject().activeSelf();
                if (const GameObject* truck = game.world().find(trucks[i]))
                    for (const Transform* t : truck->transform().children())
                        trucked[i] |= t->gameObject().name() == "BridgeOnTruck" && t->gameObject().activeSelf();
            }
            if (at.z > near - 2.0f && at.z < near + content::kBridgeSpan + 2.0f) lowest = std::min(lowest, at.y);
            return at.z > near + content::kBridgeSpan + 20.0f || Playerhit::IsDeath;
        },
        120.0);
    ASSERT_TRUE(across);
    EXPECT_EQ(traced(game, "death"), 0);
    EXPECT_EQ(traced(game, "water"), 0) << "nobody fell in";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(trucked[i]) << "the truck picked its part up at the yard";
        EXPECT_TRUE(carried[i]) << "the soldier took it off the truck";
        EXPECT_GT(laidAt[i], 0);
        EXPECT_TRUE(shown(game, "BridgeBuilder" + std::to_string(i + 1)));
        EXPECT_EQ(game.world().find(soldiers[i]), nullptr) << "gone from the picture at the road";
        EXPECT_EQ(game.world().find(trucks[i]), nullptr);
    }
    EXPECT_LT(laidAt[0], laidAt[1]);
    EXPECT_LT(laidAt[1], laidAt[2]);
    EXPECT_LT(runnerAtLast, near - 50.0f) << "the last deck was down well before the runner came";
    EXPECT_TRUE(shown(game, "CESoldierObject"));
    EXPECT_GT(lowest, -0.3f) << "on the decks, at the road's height";
}

INSTANTIATE_TEST_SUITE_P(RiverCrossings, DogRunCrossing, ::testing::Values(2),
                         [](const auto& course) { return "DogRun" + std::to_string(course.param + 1); });

INSTANTIATE_TEST_SUITE_P(EveryCourse, DogRunCourse, ::testing::Range(0, content::kDogRunCount),
                         [](const auto& course) { return "DogRun" + std::to_string(course.param + 1); });

// Each course is faster and fuller of things to answer than the one before, and longer.
TEST(DogRunCourses, EachIsHarderThanTheOneBefore) {
    for (int n = 1; n < content::kDogRunCount; ++n) {
        const content::Course& easier = content::dogRunCourse(n - 1);
        const content::Course& harder = content::dogRunCourse(n);
        SCOPED_TRACE(n);
        EXPECT_GT(harder.speed, easier.speed);
        EXPECT_GT(harder.length, easier.length);
        EXPECT_GT(static_cast<float>(harder.rows.size()) / harder.length,
                  static_cast<float>(easier.rows.size()) / easier.length);
    }
}

}  // namespace
}  // namespace steelshift
