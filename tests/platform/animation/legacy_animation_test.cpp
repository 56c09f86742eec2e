// Legacy clip animation: clips by name, play, cross-fade, stop, speed and
// wrap modes, as the older props of our levels use them.

#include <gtest/gtest.h>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/legacy_animation.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// A car that drives 30 units along z in 3 s; "death" tips it over to x = 10; "idle" rocks it forever.
AnimationClip drive() {
    return AnimationClip("Car1", 3.0f).position("", 0.0f, {0, 0, 0}).position("", 3.0f, {0, 0, 30});
}
AnimationClip death() {
    return AnimationClip("death", 1.0f).position("", 0.0f, {10, 0, 0});
}
AnimationClip idle() {
    return AnimationClip("idle", 1.0f, WrapMode::Loop)
        .position("", 0.0f, {0, 0, 0})
        .position("", 1.0f, {0, 1, 0});
}

class LegacyAnimationTest : public ::testing::Test {
protected:
    LegacyAnimationTest() {
        game.engine().addService<AnimationSystem>(game.engine());
        car = &game.world().create("car1");
    }
    Animation& addAnimation(bool autoplay = false) {
        Animation& a = car->addComponent<Animation>();
        a.playAutomatically = autoplay;
        a.addClip(drive());
        a.addClip(death());
        a.addClip(idle());
        return a;
    }
    float z() const { return car->transform().localPosition().z; }

    testing::TestGame game;
    GameObject* car = nullptr;
};

TEST_F(LegacyAnimationTest, AClipPlayedOnceRunsAtItsSpeedAndStopsOnItsLastPose) {
    Animation& anim = addAnimation();
    ASSERT_NE(anim.state("Car1"), nullptr);
    anim.state("Car1")->speed = 0.5f;  // the cut-scene car drives at half speed: 6 s for the clip
    EXPECT_TRUE(anim.play("Car1"));
    EXPECT_TRUE(anim.isPlaying("Car1"));
    game.runFor(3.0);
    EXPECT_NEAR(z(), 15.0f, 0.2f);
    EXPECT_TRUE(anim.isPlaying());
    game.runFor(3.1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(z(), 30.0f);
    EXPECT_FLOAT_EQ(anim.state("Car1")->time, 0.0f);  // rewound for the next play
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(z(), 30.0f);  // a stopped clip leaves the pose alone
}

TEST_F(LegacyAnimationTest, PlayStopsTheOthersAndKeepsTheTimeOfAClipAlreadyPlaying) {
    Animation& anim = addAnimation();
    anim.play("idle");
    game.runFor(0.5);
    anim.play("Car1");
    EXPECT_FALSE(anim.isPlaying("idle"));
    game.runFor(1.0);
    anim.play("Car1");  // already playing: no rewind
    game.runFrames(1);
    EXPECT_NEAR(z(), 10.0f + 10.0f / 60.0f, 0.05f);
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.play("Boat"));
    EXPECT_TRUE(game.logged("no clip 'Boat'"));
}

TEST_F(LegacyAnimationTest, CrossFadeBlendsIntoTheNewClipAndStopsTheOld) {
    Animation& anim = addAnimation();
    anim.play("Car1");
    game.runFor(1.0);
    const float startZ = z();
    anim.crossFade("death", 0.5f);
    game.runFor(0.25);
    // Halfway: half of the drive (z still moving) and half of death (x = 10, z = 0).
    EXPECT_NEAR(car->transform().localPosition().x, 5.0f, 0.4f);
    EXPECT_GT(z(), 0.25f * startZ);
    EXPECT_LT(z(), startZ);
    EXPECT_TRUE(anim.isPlaying("Car1"));
    game.runFor(0.3);
    EXPECT_FALSE(anim.isPlaying("Car1"));
    EXPECT_FLOAT_EQ(car->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(z(), 0.0f);
}

TEST_F(LegacyAnimationTest, WrapModesTable) {
    struct Case {
        WrapMode wrap;
        float seconds;  // of a 1 s clip from y = 0 to y = 1
        float y;
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Loop, 1.25f, 0.25f, true},
        {WrapMode::PingPong, 1.25f, 0.75f, true},
        {WrapMode::ClampForever, 1.5f, 1.0f, true},
        {WrapMode::Once, 1.5f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        GameObject& o = game.world().create("prop");
        Animation& anim = o.addComponent<Animation>();
        anim.addClip(
            AnimationClip("bob", 1.0f, c.wrap).position("", 0.0f, {0, 0, 0}).position("", 1.0f, {0, 1, 0}));
        // playAutomatically starts the default (first) clip in the first frame.
        EXPECT_FALSE(anim.isPlaying());
        game.runFrames(1);
        EXPECT_TRUE(anim.isPlaying("bob") || !c.playing);
        game.runFor(c.seconds - 1.0 / 60.0);
        EXPECT_NEAR(o.transform().localPosition().y, c.y, 0.02f);
        EXPECT_EQ(anim.isPlaying(), c.playing);
        game.world().destroy(o);
        game.runFrames(1);
    }
}

TEST_F(LegacyAnimationTest, DisabledOrFrozenAnimationsHoldStill) {
    Animation& anim = addAnimation();
    anim.play("Car1");
    anim.setEnabled(false);
    game.runFor(1.0);
    EXPECT_FLOAT_EQ(z(), 0.0f);
    anim.setEnabled(true);
    game.time().setScale(0.0f);
    game.runFor(1.0);
    EXPECT_FLOAT_EQ(z(), 0.0f);
    game.time().setScale(1.0f);
    game.runFor(1.5);
    EXPECT_NEAR(z(), 15.0f, 0.2f);
}

}  // namespace
}  // namespace steelshift
