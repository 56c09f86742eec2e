// A tour of the engine for a newcomer: a behaviour, a timed sequence and a
// scene load, the three things every part of the game is made of.
//
// Read it top to bottom; each step says what the engine does and why.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// A behaviour is a C++ class deriving from Behaviour. It overrides only the
// lifecycle calls it needs; the engine visits it for exactly those (a class
// without update() costs nothing per frame).
class Lamp : public Behaviour {
public:
    // Public fields are what a level designer sets when building the scene.
    float blinkEvery = 0.5f;
    int blinks = 0;
    bool lit = false;

    // start() runs once, at the start of the frame before this behaviour's first update.
    void start() override { startSequence("Blink", Blink()); }

    // A timed sequence reads like the behaviour's description: wait, act, repeat.
    // It is a C++20 coroutine returning Sequence; co_await one of the waits.
    Sequence Blink() {
        while (true) {
            co_await seconds(blinkEvery);  // game time: frozen when the time scale is 0
            lit = !lit;
            ++blinks;
        }
    }
};

// A switch that loads the next scene by name after a few seconds.
class Exit : public Behaviour {
public:
    void start() override { startSequence("Leave", Leave()); }
    Sequence Leave() {
        co_await seconds(2.0f);
        scenes().load("Street");  // takes effect at the start of the next frame
    }
};

TEST(Tutorial, ABehaviourASequenceAndASceneLoad) {
    // 1. The build list: scene names with a builder that makes their objects.
    std::vector<SceneEntry> scenes = {
        {"Garage",
         [](World& world) {
             // Objects are made with a builder: a name, a tag, a pose, components.
             world.object("Lamp").at({0, 3, 0}).add<Lamp>();
             world.object("Door").add<Exit>();
         }},
        {"Street", [](World& world) { world.object("Car").tag("Player"); }},
    };

    // 2. A headless engine for this test, with temporary folders and the trace recorded.
    testing::TestGame game(std::move(scenes));
    game.scenes().load(0);

    // 3. Step frames. The first frame builds the scene; start() runs; the lamp's sequence begins waiting.
    game.runFrames(1);
    GameObject* lampObject = game.world().find("Lamp");
    ASSERT_NE(lampObject, nullptr);
    // A Ref is how a behaviour keeps hold of another object or component: it reads as null once that
    // object is destroyed, instead of dangling.
    Ref<Lamp> lamp = lampObject->getComponent<Lamp>();
    ASSERT_TRUE(lamp);

    // 4. A little over a second of game time later the lamp has blinked twice (every 0.5 s).
    game.runFor(1.1);
    EXPECT_EQ(lamp->blinks, 2);

    // 5. Freezing game time freezes game-time waits: no more blinks.
    game.time().setScale(0.0f);
    game.runFor(1.0);
    EXPECT_EQ(lamp->blinks, 2);
    game.time().setScale(1.0f);

    // 6. The door's sequence asks for "Street" two seconds after it started; the load happens at the
    //    start of the following frame: every object of the garage is destroyed, the street is built.
    game.runFor(1.5);
    EXPECT_EQ(game.scenes().activeName(), "Street");
    EXPECT_FALSE(lamp);  // the lamp is gone, and the Ref says so
    EXPECT_NE(game.world().findWithTag("Player"), nullptr);

    // 7. What happened is in the trace, as one JSON object per line when run with --trace FILE.
    const auto loads = game.traced("scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].text("name"), "Garage");
    EXPECT_EQ(loads[1].text("name"), "Street");
    EXPECT_EQ(loads[1].number("index"), 1.0);
}

}  // namespace
}  // namespace steelshift
