// The lifecycle order of behaviours, activation and destruction.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::CallLog;
using testing::Recorder;
using testing::TestGame;
using Calls = std::vector<std::string>;

// Each test makes its CallLog before its game: the game's last onDestroy calls still write to it.

// A recorder that also counts fixed steps and checks the frame time seen inside them.
class StepProbe : public Recorder {
public:
    using Recorder::Recorder;
    std::vector<float> fixedFrameTimes;
    void fixedUpdate() override {
        fixedFrameTimes.push_back(time().frameTime());
        Recorder::fixedUpdate();
    }
};

TEST(Lifecycle, FirstFramesFollowTheFixedOrder) {
    CallLog log;
    TestGame game;
    game.build([&](World& w) {
        w.object("A").add<Recorder>(log, "A");
        w.object("B").add<Recorder>(log, "B");
    });
    // Awake and onEnable at creation, in creation order, per object.
    EXPECT_EQ(log.take(), (Calls{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));

    // A 0.02 s frame owes exactly one fixed step (the default step length).
    game.runFrames(1, 0.02);
    EXPECT_EQ(log.take(), (Calls{"A.start", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update",
                                 "B.update", "A.lateUpdate", "B.lateUpdate", "A.onGui", "B.onGui"}));
}

TEST(Lifecycle, FixedStepsAreOwedByScaledTimeAndSeeTheStepLength) {
    CallLog log;
    TestGame game;
    StepProbe* probe = nullptr;
    game.build([&](World& w) { probe = &w.object("P").get().addComponent<StepProbe>(log, "P"); });
    game.time().setFixedStep(0.01f);
    game.runFrames(1, 0.035);  // owes 3 steps, 0.005 s carried over
    EXPECT_EQ(log.count("P.fixedUpdate"), 3);
    game.runFrames(1, 0.005);  // the carried 0.005 completes a fourth
    EXPECT_EQ(log.count("P.fixedUpdate"), 4);
    for (float dt : probe->fixedFrameTimes) EXPECT_FLOAT_EQ(dt, 0.01f);
    // Outside a fixed step the frame time is the frame's own.
    EXPECT_FLOAT_EQ(game.time().frameTime(), 0.005f);
}

TEST(Lifecycle, ObjectsMadeDuringAPassActFromTheNextFrame) {
    struct Spawner : Behaviour {
        CallLog* log = nullptr;
        bool spawned = false;
        void update() override {
            if (spawned) return;
            spawned = true;
            world().create("Child").addComponent<Recorder>(*log, "C");
        }
    };
    CallLog log;
    TestGame game;
    game.build([&](World& w) { w.object("S").get().addComponent<Spawner>().log = &log; });
    game.runFrames(1);
    // Made during update: woken at once, but no start, update or later calls in the same frame.
    EXPECT_EQ(log.take(), (Calls{"C.awake", "C.onEnable"}));
    game.runFrames(1);
    EXPECT_EQ(log.starting("C.start").size(), 1u);
    EXPECT_EQ(log.count("C.update"), 1);
}

TEST(Lifecycle, DeactivationStopsCallsAndSequencesAndReactivationDoesNotRestart) {
    struct Ticker : Recorder {
        using Recorder::Recorder;
        int ticks = 0;
        void start() override {
            Recorder::start();
            startSequence("Tick", Tick());
        }
        Sequence Tick() {
            while (true) {
                co_await nextFrame();
                ++ticks;
            }
        }
    };
    CallLog log;
    TestGame game;
    Ticker* t = nullptr;
    game.build([&](World& w) { t = &w.object("T").get().addComponent<Ticker>(log, "T"); });
    game.runFrames(3);
    const int ticksBefore = t->ticks;
    EXPECT_GT(ticksBefore, 0);

    GameObject& obj = t->gameObject();
    log.take();
    obj.setActive(false);
    EXPECT_EQ(log.take(), (Calls{"T.onDisable"}));
    game.runFrames(3);
    EXPECT_TRUE(log.take().empty());  // no per-frame calls while inactive
    EXPECT_FALSE(t->isSequenceRunning("Tick"));

    obj.setActive(true);
    game.runFrames(2);
    const Calls after = log.take();
    EXPECT_EQ(after.front(), "T.onEnable");
    EXPECT_EQ(std::count(after.begin(), after.end(), "T.start"), 0);  // start never runs twice
    EXPECT_EQ(std::count(after.begin(), after.end(), "T.update"), 2);
    EXPECT_EQ(t->ticks, ticksBefore);  // the stopped sequence stays stopped
}

TEST(Lifecycle, DisablingABehaviourStopsItsCallsButNotItsSequences) {
    struct Counter : Behaviour {
        int updates = 0;
        int ticks = 0;
        void update() override { ++updates; }
        void start() override { startSequence("Tick", Tick()); }
        Sequence Tick() {
            while (true) {
                co_await nextFrame();
                ++ticks;
            }
        }
    };
    TestGame game;
    Counter* c = nullptr;
    game.build([&](World& w) { c = &w.object("C").get().addComponent<Counter>(); });
    game.runFrames(2);
    c->setEnabled(false);
    const int updates = c->updates;
    const int ticks = c->ticks;
    game.runFrames(5);
    EXPECT_EQ(c->updates, updates);
    EXPECT_EQ(c->ticks, ticks + 5);
}

TEST(Lifecycle, StartWaitsForABehaviourDisabledBeforeItsFirstFrame) {
    CallLog log;
    TestGame game;
    Recorder* r = nullptr;
    game.build([&](World& w) { r = &w.object("R").get().addComponent<Recorder>(log, "R"); });
    r->setEnabled(false);
    game.runFrames(2);
    EXPECT_EQ(log.count("R.start"), 0);
    r->setEnabled(true);
    game.runFrames(1);
    EXPECT_EQ(log.count("R.start"), 1);
    EXPECT_EQ(log.count("R.update"), 1);
}

TEST(Lifecycle, AnObjectMadeInactiveWakesWhenFirstActivated) {
    CallLog log;
    TestGame game;
    GameObject* parent = nullptr;
    game.build([&](World& w) {
        parent = &w.object("Parent").active(false).get();
        w.object("Child", &parent->transform()).add<Recorder>(log, "C");
    });
    game.runFrames(2);
    EXPECT_TRUE(log.calls.empty());            // its parent is off: no awake yet
    EXPECT_FALSE(game.world().find("Child"));  // and find sees only active objects
    parent->setActive(true);
    EXPECT_EQ(log.take(), (Calls{"C.awake", "C.onEnable"}));
    EXPECT_NE(game.world().find("Child"), nullptr);
}

TEST(Lifecycle, DestructionIsAtTheEndOfTheFrameChildrenBeforeParents) {
    struct Destroyer : Behaviour {
        GameObject* target = nullptr;
        int frames = 0;
        void update() override {
            if (++frames == 2) world().destroy(*target);  // in the second frame
        }
    };
    CallLog log;
    TestGame game;
    game.build([&](World& w) {
        auto root = w.object("Root");
        root.add<Recorder>(log, "Root");
        root.child("Kid").add<Recorder>(log, "Kid").child("Grandkid").add<Recorder>(log, "Grandkid");
        w.object("D").get().addComponent<Destroyer>().target = &root.get();
    });
    game.runFrames(1);
    log.take();
    game.runFrames(1);
    const Calls calls = log.take();
    // Still updated in the frame of the destroy call, gone at its end, deepest first.
    const Calls expectedEnd{"Grandkid.onDisable", "Grandkid.onDestroy", "Kid.onDisable",
                            "Kid.onDestroy",      "Root.onDisable",     "Root.onDestroy"};
    ASSERT_GE(calls.size(), expectedEnd.size());
    EXPECT_EQ(Calls(calls.end() - 6, calls.end()), expectedEnd);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Root.update"), 1);
    EXPECT_EQ(game.world().objectCount(), 1u);
    EXPECT_EQ(game.world().find("Kid"), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    TestGame game;
    GameObject* o = nullptr;
    game.build([&](World& w) { o = &w.create("Spark"); });
    Ref<GameObject> spark = o;
    game.world().destroy(*o, 1.0f);
    game.runFor(0.9);
    EXPECT_TRUE(spark);
    game.time().setScale(0.0f);
    game.runFor(1.0);
    EXPECT_TRUE(spark);  // frozen time holds it
    game.time().setScale(1.0f);
    game.runFor(0.2);
    EXPECT_FALSE(spark);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    CallLog log;
    TestGame game;
    Recorder* a = nullptr;
    game.build([&](World& w) {
        auto b = w.object("Both");
        a = &b.get().addComponent<Recorder>(log, "A");
        b.add<Recorder>(log, "B");
    });
    game.runFrames(1);
    Ref<Recorder> ra = a;
    game.world().destroy(*a);
    log.take();
    game.runFrames(2);
    EXPECT_FALSE(ra);
    EXPECT_EQ(log.count("A.update"), 1);  // the frame of the request still ran it
    EXPECT_EQ(log.count("B.update"), 2);
    EXPECT_EQ(log.count("A.onDestroy"), 1);
    ASSERT_NE(game.world().find("Both"), nullptr);
    EXPECT_EQ(game.world().find("Both")->components().size(), 1u);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    CallLog log;
    TestGame game;
    GameObject* off = nullptr;
    GameObject* mover = nullptr;
    game.build([&](World& w) {
        off = &w.object("Off").active(false).get();
        mover = &w.object("Mover").add<Recorder>(log, "M").get();
    });
    game.runFrames(1);
    log.take();
    mover->transform().setParent(&off->transform());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_EQ(log.take(), (Calls{"M.onDisable"}));
    mover->transform().setParent(nullptr);
    EXPECT_TRUE(mover->activeInHierarchy());
    EXPECT_EQ(log.take(), (Calls{"M.onEnable"}));
    // A cycle is refused.
    EXPECT_FALSE(off->transform().setParent(&off->transform()));
}

}  // namespace
}  // namespace steelshift
