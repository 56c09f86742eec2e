// The on-screen joystick kit driven by scripted touches and the pointer:
// axes, direct control, and events that reach only subscribed behaviours
// while they are active and enabled.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/kits/joystick.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

std::string describe(const char* label, const char* what, const JoystickMove& m) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s.%s %.*s %.2f %.2f", label, what, static_cast<int>(m.name.size()),
                  m.name.data(), static_cast<double>(m.axes.x), static_cast<double>(m.axes.y));
    return buf;
}

// Listens as the helicopter's altitude limiter does: subscribed while enabled.
class Listener : public Behaviour {
public:
    Listener(testing::CallLog& log, const char* label) : log_(&log), label_(label) {}
    void onEnable() override {
        sub_ = engine().service<Joysticks>().subscribe(
            *this, [this](const JoystickMove& m) { log_->calls.push_back(describe(label_, "move", m)); },
            [this](const JoystickMove& m) { log_->calls.push_back(describe(label_, "end", m)); });
    }
    void onDisable() override { sub_.reset(); }

private:
    testing::CallLog* log_;
    const char* label_;
    JoystickSubscription sub_;
};

// Subscribes once when created and never lets go: the kit still calls it only while it is enabled.
class Careless : public Behaviour {
public:
    Careless(testing::CallLog& log, const char* label) : log_(&log), label_(label) {}
    void awake() override {
        sub_ = engine().service<Joysticks>().subscribe(
            *this, [this](const JoystickMove& m) { log_->calls.push_back(describe(label_, "move", m)); },
            nullptr);
    }

private:
    testing::CallLog* log_;
    const char* label_;
    JoystickSubscription sub_;
};

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        game.engine().addService<Joysticks>(game.engine());
        right = &game.world()
                     .create("RightJoyObject")
                     .addComponent<Joystick>("RightJoy", JoystickArea{{800, 0}, {200, 200}});
        left = &game.world().create("LeftJoy").addComponent<Joystick>("", JoystickArea{{0, 0}, {200, 200}});
    }
    // Centres: (900, 100) right, (100, 100) left; 80 px of drag is a full axis.

    testing::TestGame game;
    Joystick* right = nullptr;
    Joystick* left = nullptr;
    testing::CallLog heard;
};

TEST_F(JoystickTest, EventsReachOnlySubscribedEnabledBehaviours) {
    auto& a = game.world().create("A").addComponent<Listener>(heard, "a");
    auto& b = game.world().create("B").addComponent<Listener>(heard, "b");
    auto& c = game.world().create("C").addComponent<Careless>(heard, "c");
    auto& d = game.world().create("D").addComponent<Careless>(heard, "d");
    GameObject& doomed = game.world().create("E");
    doomed.addComponent<Listener>(heard, "e");
    b.setEnabled(false);
    d.setEnabled(false);

    game.input().beginTouch(1, {900, 100});
    game.runFrames(1);
    EXPECT_TRUE(heard.take().empty());  // held at the centre: nothing to report
    game.input().moveTouch(1, {940, 100});
    game.runFrames(1);
    EXPECT_EQ(heard.take(),
              (std::vector<std::string>{"a.move RightJoy 0.50 0.00", "c.move RightJoy 0.50 0.00",
                                        "e.move RightJoy 0.50 0.00"}));

    game.world().destroy(doomed);
    a.setEnabled(false);
    b.setEnabled(true);
    game.runFrames(1);  // e still hears this frame's move: it is destroyed at the end of the frame
    heard.take();
    game.runFrames(1);
    EXPECT_EQ(heard.take(),
              (std::vector<std::string>{"c.move RightJoy 0.50 0.00", "b.move RightJoy 0.50 0.00"}));

    c.gameObject().setActive(false);  // inactive counts as not enabled
    game.input().endTouch(1);
    game.runFrames(1);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"b.end RightJoy 0.00 0.00"}));
    game.runFrames(1);
    EXPECT_TRUE(heard.take().empty());  // move-end comes once per release

    // The destroyed listener's subscriptions went with it; the careless one's stay but stay quiet.
    auto& joysticks = game.engine().service<Joysticks>();
    EXPECT_EQ(joysticks.onMove.size(), 3u);  // b, c, d
    EXPECT_EQ(joysticks.onMoveEnd.size(), 1u);
}

TEST_F(JoystickTest, AxesFollowTheFingerThatTookTheStick) {
    game.input().beginTouch(7, {500, 100});  // outside both areas: ignored, even when it slides in
    game.runFrames(1);
    game.input().moveTouch(7, {120, 100});
    game.runFrames(1);
    EXPECT_FALSE(left->held());

    game.input().beginTouch(2, {100, 100});
    game.input().beginTouch(3, {900, 100});
    game.runFrames(1);
    EXPECT_EQ(left->holder(), 2);
    EXPECT_EQ(right->holder(), 3);
    struct Case {
        Vec2 at;
        Vec2 axes;
    };
    const Case cases[] = {
        {{130, 140}, {0.375f, 0.5f}},
        {{300, 100}, {1.0f, 0.0f}},            // beyond the radius: clamped to the unit circle
        {{-100, -100}, {-0.7071f, -0.7071f}},  // outside the area but still held
        {{104, 100}, {0.0f, 0.0f}},            // inside the dead zone
    };
    for (const Case& c : cases) {
        game.input().moveTouch(2, c.at);
        game.runFrames(1);
        EXPECT_NEAR(left->axes().x, c.axes.x, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(left->axes().y, c.axes.y, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_EQ(right->axes(), Vec2(0.0f));  // the other stick keeps its own finger
    }
    game.input().endTouch(2);
    game.runFrames(1);
    EXPECT_FALSE(left->held());
    EXPECT_EQ(left->axes(), Vec2(0.0f));
    EXPECT_TRUE(right->held());
}

TEST_F(JoystickTest, ThePointerDragsAStickThatDrivesATransform) {
    GameObject& heli = game.world().create("Player");
    right->yControl = {heli.transform(), JoystickAction::Translate, {0, 1, 0}, 2.0f};
    right->dynamic = true;  // centred where the press lands
    game.input().movePointer({850, 50});
    game.input().pressPointer(0);
    game.runFrames(1);
    EXPECT_EQ(right->holder(), -1);
    game.input().movePointer({850, 130});
    game.runFor(1.0);
    EXPECT_FLOAT_EQ(right->axes().y, 1.0f);
    EXPECT_NEAR(heli.transform().position().y, 2.0f, 0.05f);  // 2 units per second at full deflection
    game.input().releasePointer(0);
    game.runFrames(1);
    EXPECT_FALSE(right->held());
    const float y = heli.transform().position().y;
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(heli.transform().position().y, y);
}

TEST_F(JoystickTest, SwitchingAHeldStickOffLetsGoWithMoveEnd) {
    game.world().create("A").addComponent<Listener>(heard, "a");
    game.input().beginTouch(1, {100, 100});
    game.input().moveTouch(1, {100, 180});
    game.runFrames(2);
    heard.take();
    left->gameObject().setActive(false);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"a.end LeftJoy 0.00 0.00"}));
    game.runFrames(1);
    EXPECT_TRUE(heard.take().empty());
    EXPECT_EQ(game.engine().service<Joysticks>().find("LeftJoy"), nullptr);
    left->gameObject().setActive(true);
    EXPECT_EQ(game.engine().service<Joysticks>().find("LeftJoy"), left);
    // The finger still down does not take it back: a stick is taken only by a finger coming down on it.
    game.runFrames(1);
    EXPECT_FALSE(left->held());

    game.input().beginTouch(4, {100, 100});
    game.input().moveTouch(4, {20, 100});
    game.runFrames(2);
    heard.take();
    left->setEnabled(false);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"a.end LeftJoy 0.00 0.00"}));

    // Going away with its object (a scene unload) tells nobody.
    left->setEnabled(true);
    game.input().beginTouch(5, {100, 100});
    game.input().moveTouch(5, {100, 20});
    game.runFrames(1);
    ASSERT_TRUE(left->held());
    heard.take();
    game.world().destroy(left->gameObject());
    game.runFrames(1);
    EXPECT_EQ(heard.starting("a.end"), std::vector<std::string>{});
    EXPECT_EQ(game.engine().service<Joysticks>().count(), 1u);
}

TEST(JoystickWithoutService, WarnsThatItReadsNothing) {
    testing::TestGame game({}, {}, testing::Platform::none);
    Joystick& stick =
        game.world().create("RightJoy").addComponent<Joystick>("", JoystickArea{{0, 0}, {100, 100}});
    game.input().beginTouch(1, {50, 50});
    game.runFrames(1);
    EXPECT_FALSE(stick.held());
    EXPECT_TRUE(game.logged("no Joysticks service is installed"));
}

}  // namespace
}  // namespace steelshift
