// Timed sequences: waits in game and real time, stopping, ownership, pooling.

#include <gtest/gtest.h>

#include "heap_count.hpp"
#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// Steps that a sequence has reached, in order.
struct Steps : Behaviour {
    std::vector<std::string> reached;
};

TEST(Sequence, StartsAtOnceAndEveryWaitEndsInALaterFrame) {
    struct S : Steps {
        Sequence Run() {
            reached.push_back("begin");
            co_await nextFrame();
            reached.push_back("frame");
            // A wait of zero seconds still suspends. If it fell straight through, "zero-seconds"
            // would already be the last step after the first frame and the check for "frame" would
            // fail.
            co_await seconds(0.0f);
            reached.push_back("zero-seconds");
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    // Run() only makes the sequence. startSequence is what runs its body, up to the first wait and
    // before returning, so "begin" is there before any frame has run.
    s->startSequence("Run", s->Run());
    EXPECT_EQ(s->reached, (std::vector<std::string>{"begin"}));
    game.runFrames(1);
    EXPECT_EQ(s->reached.back(), "frame");
    game.runFrames(1);
    EXPECT_EQ(s->reached.back(), "zero-seconds");
    EXPECT_FALSE(s->isSequenceRunning("Run"));
}

struct ScaleCase {
    float scale;
    // Length of the run in unscaled seconds; the game time that passes is about this times the
    // scale.
    double realSeconds;
    bool gameWaitDone;  // a 1 s game-time wait
};

class SequenceTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SequenceTimeScale, GameWaitsFollowTheScaleAndRealWaitsDoNot) {
    struct S : Behaviour {
        bool gameDone = false;
        bool realDone = false;
        Sequence Game() {
            co_await seconds(1.0f);
            gameDone = true;
        }
        Sequence Real() {
            co_await realSeconds(1.0f);
            realDone = true;
        }
    };
    const ScaleCase c = GetParam();
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    game.time().setScale(c.scale);
    s->startSequence("Game", s->Game());
    s->startSequence("Real", s->Real());
    game.runFor(c.realSeconds);
    EXPECT_EQ(s->gameDone, c.gameWaitDone) << "scale " << c.scale << " after " << c.realSeconds << " s";
    // The real wait takes 1 s at any scale, and 1.02 leaves room for the frame in which it ends.
    // Every row below runs longer than that, so this expects true throughout, even at scale 0.
    EXPECT_EQ(s->realDone, c.realSeconds > 1.02);
}

// The rows lie close to either side of the 1 s game wait. At scale 0.5, 1.9 s gives 0.95 s of game
// time and 2.1 s gives 1.05 s; at 0.007, 140 s gives 0.98 s and 144 s gives 1.008 s. At scale 0 no
// run is long enough.
INSTANTIATE_TEST_SUITE_P(Scales, SequenceTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 1.1, true}, ScaleCase{0.0f, 30.0, false},
                                           ScaleCase{0.5f, 1.9, false}, ScaleCase{0.5f, 2.1, true},
                                           ScaleCase{0.007f, 140.0, false}, ScaleCase{0.007f, 144.0, true}));

TEST(Sequence, TimeScaleSlowsGameTimeInProportionAndZeroStopsPhysicsSteps) {
    TestGame game;
    game.time().setScale(0.5f);
    game.runFor(2.0);
    EXPECT_NEAR(game.time().now(), 1.0, 1e-3);
    // Kept so that the frozen second below can be held to exactly this count. The check against 50
    // allows one step either way, because the last step falls right at the end of the run.
    const auto steps = game.time().fixedSteps();
    EXPECT_NEAR(static_cast<double>(steps), 50.0, 1.0);  // 1 s of game time / 0.02 s
    game.time().setScale(0.0f);
    game.runFor(1.0);
    EXPECT_EQ(game.time().fixedSteps(), steps);
    EXPECT_NEAR(game.time().now(), 1.0, 1e-3);
    EXPECT_NEAR(game.time().realNow(), 3.0, 1e-6);
}

TEST(Sequence, FrameTimeIsCappedSoAStallNeverMakesAGiantStep) {
    TestGame game;
    // One 5 s frame is cut to 1/3 s, which holds 16 whole steps of 0.02 s (0.32 s); the remainder
    // is too short for a seventeenth.
    game.runFrames(1, 5.0);
    EXPECT_NEAR(game.time().frameTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(game.time().realNow(), 5.0, 1e-9);  // real time still counts the stall
    EXPECT_EQ(game.time().fixedSteps(), 16);        // 0.333 s / 0.02 s
}

TEST(Sequence, StoppingByNameCancelsPendingStepsOfThatNameOnly) {
    struct S : Behaviour {
        int a = 0;
        int b = 0;
        Sequence Bump(int* counter) {
            co_await seconds(0.5f);
            ++*counter;
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    s->startSequence("A", s->Bump(&s->a));
    s->startSequence("A", s->Bump(&s->a));  // names need not be unique: stop takes both
    s->startSequence("B", s->Bump(&s->b));
    s->stopSequence("A");
    EXPECT_FALSE(s->isSequenceRunning("A"));
    // Twice the length of the 0.5 s wait, so a sequence of "A" that was still pending would have
    // raised its counter by now, as "B" does.
    game.runFor(1.0);
    EXPECT_EQ(s->a, 0);
    EXPECT_EQ(s->b, 1);
}

TEST(Sequence, ASequenceThatStopsItselfEndsAtItsNextWait) {
    struct S : Behaviour {
        int after = 0;
        Sequence Run() {
            stopSequence("Run");  // its own frame is running: it must not be destroyed under it
            co_await nextFrame();
            ++after;
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    // The body calls stopSequence while startSequence is still running it, so the stop can only
    // take effect once the body suspends. The live count of 0 below shows that the sequence is
    // then released and not left waiting.
    s->startSequence("Run", s->Run());
    game.runFrames(3);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(game.engine().sequences().liveCount(), 0u);
}

TEST(Sequence, ADestroyedObjectsSequencesNeverRunAgain) {
    struct S : Behaviour {
        // Points at a local of the test, because the count is still read after the behaviour has
        // been destroyed.
        int* ticks = nullptr;
        void start() override { startSequence("Tick", Tick()); }
        Sequence Tick() {
            while (true) {
                co_await seconds(0.1f);
                ++*ticks;
            }
        }
    };
    TestGame game;
    int ticks = 0;
    GameObject* o = nullptr;
    game.build([&](World& w) {
        o = &w.create("S");
        o->addComponent<S>().ticks = &ticks;
    });
    game.runFor(0.5);
    EXPECT_GT(ticks, 0);
    game.world().destroy(*o);
    // Destruction happens at the end of a frame, so a tick may still fall within this one. The
    // count is therefore taken after it; the 1 s that follows would hold about ten more ticks.
    game.runFrames(1);
    const int atDestroy = ticks;
    game.runFor(1.0);
    EXPECT_EQ(ticks, atDestroy);
    EXPECT_EQ(game.engine().sequences().liveCount(), 0u);
}

TEST(Sequence, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    struct S : Behaviour {
        bool ran = false;
        Sequence Run() {
            ran = true;
            co_return;
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("Sleeper").active(false).get().addComponent<S>(); });
    // The argument is evaluated first, so a sequence object exists even though the start is
    // refused. Since ran stays false, its body was never entered.
    const SequenceId id = s->startSequence("Run", s->Run());
    EXPECT_FALSE(id);
    EXPECT_FALSE(s->ran);
    EXPECT_TRUE(game.logged("sequence 'Run' was not started: object 'Sleeper' is inactive"));
}

TEST(Sequence, RegisteredSequencesStartByName) {
    struct S : Behaviour {
        int runs = 0;
        void awake() override {
            // Registers a function that makes the sequence, not a sequence: a coroutine runs
            // through once, so each start by name needs a new one. Doing this in awake makes the
            // name known as soon as the component is added to an active object.
            registerSequence("standup", [this] { return Standup(); });
        }
        Sequence Standup() {
            co_await seconds(0.2f);
            ++runs;
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("Driver").get().addComponent<S>(); });
    EXPECT_TRUE(s->startSequence("standup"));
    EXPECT_FALSE(s->startSequence("sitdown"));
    EXPECT_TRUE(game.logged("sequence 'sitdown' is not known"));
    game.runFor(0.5);
    EXPECT_EQ(s->runs, 1);
}

TEST(Sequence, UntilAndPhysicsStepWaits) {
    struct S : Behaviour {
        bool open = false;
        // Starts at -1 so that "not resumed yet" differs from a resume that saw 0 steps.
        int stepsSeen = -1;
        bool passed = false;
        Sequence Gate() {
            co_await until([this] { return open; });
            passed = true;
        }
        Sequence Physics() {
            const auto before = time().fixedSteps();
            co_await nextPhysicsStep();
            stepsSeen = static_cast<int>(time().fixedSteps() - before);
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    s->startSequence("Gate", s->Gate());
    s->startSequence("Physics", s->Physics());
    game.runFrames(3, 0.005);  // no physics step owed yet (0.015 s < 0.02 s)
    EXPECT_EQ(s->stepsSeen, -1);
    EXPECT_FALSE(s->passed);
    // The fourth frame brings the total to 0.02 s, so one step runs. The sequence resumes once
    // that step has been counted, which makes the difference 1.
    game.runFrames(1, 0.005);
    EXPECT_EQ(s->stepsSeen, 1);
    s->open = true;
    game.runFrames(1);
    EXPECT_TRUE(s->passed);
}

TEST(Sequence, UntilWaitsAllocateNothingAndAPredicateMayStopItsOwnSequence) {
    struct S : Behaviour {
        int gate = 0;
        int passes = 0;
        bool quit = false;
        bool quitterRan = false;
        Sequence Gate() {
            // Three pointers: more than a std::function keeps without allocating.
            for (;;) {
                co_await until([this, g = &gate, q = &quit] { return *g > 0 && !*q; });
                ++passes;
                // Closes the gate again, so each opening gives one pass and the 50 openings below
                // give 50.
                gate = 0;
            }
        }
        Sequence Quitter() {
            co_await until([this] {
                // Stops the sequence while its own wait is being tested, yet the predicate still
                // returns true. If the stop were not honoured, the sequence would go on and set
                // quitterRan.
                if (quit) stopSequence("Quitter");
                return quit;
            });
            quitterRan = true;
        }
    };
    TestGame game({}, {}, testing::Platform::none);
    // Recorded events are kept in memory, which would add allocations that have nothing to do with
    // the waits.
    game.engine().trace().setRecording(false);
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("S").get().addComponent<S>(); });
    s->startSequence("Gate", s->Gate());
    s->startSequence("Quitter", s->Quitter());
    // Both sequences reach their waits before the count is taken, so what it costs to start them
    // is left out.
    game.runFrames(2);
    const long before = testing::heapAllocations();
    for (int i = 0; i < 50; ++i) {
        s->gate = 1;
        game.runFrames(2);
    }
    EXPECT_EQ(testing::heapAllocations(), before);
    EXPECT_EQ(s->passes, 50);

    s->quit = true;  // stopped from inside its own predicate: it ends there and never resumes
    game.runFrames(2);
    EXPECT_FALSE(s->quitterRan);
    EXPECT_FALSE(s->isSequenceRunning("Quitter"));
    // Gate keeps waiting because its predicate needs quit to be false. It also shows that the stop
    // took only the sequence it named.
    EXPECT_TRUE(s->isSequenceRunning("Gate"));
}

TEST(Sequence, ErrorsInASequenceAreLoggedAndEndOnlyThatSequence) {
    struct S : Behaviour {
        int other = 0;
        Sequence Bad() {
            co_await nextFrame();
            throw std::runtime_error("door jammed");
        }
        Sequence Good() {
            co_await seconds(0.1f);
            ++other;
        }
    };
    TestGame game;
    S* s = nullptr;
    game.build([&](World& w) { s = &w.object("Door").get().addComponent<S>(); });
    s->startSequence("Bad", s->Bad());
    s->startSequence("Good", s->Good());
    // Bad throws in the first frame, well before Good's 0.1 s are over, so Good finishing shows
    // that later sequence work survives the error.
    game.runFor(0.3);
    EXPECT_EQ(s->other, 1);
    EXPECT_TRUE(game.logged("sequence 'Bad' of 'Door' stopped with an error: door jammed"));
}

// A typewriter: each step types one letter and starts a fresh copy of itself
// for the next, as briefing texts do. It must run forever in flat memory.
TEST(Sequence, ASelfRestartingSequenceRunsInFlatMemory) {
    struct Typewriter : Behaviour {
        std::int64_t letters = 0;
        Sequence TypeLetter() {
            co_await nextFrame();
            ++letters;
            // The old copy is still running when it starts the new one, so for a moment both
            // exist. The old one must be released as it ends, or the live count and the pool would
            // grow with each letter.
            startSequence("TypeLetter", TypeLetter());
        }
    };
    TestGame game;
    Typewriter* t = nullptr;
    game.build([&](World& w) { t = &w.object("Briefing").get().addComponent<Typewriter>(); });
    game.engine().trace().setRecording(false);
    t->startSequence("TypeLetter", t->TypeLetter());
    // Lets the slots and the pool reach their steady size first; the sizes taken next must then
    // hold exactly over 100000 more frames.
    game.runFrames(1000);
    const std::size_t slots = game.engine().sequences().slotCapacity();
    const std::size_t pool = BlockPool::bytesReserved();
    game.runFrames(100000);
    // One letter a frame over 1000 + 100000 frames: a new copy waits for the next frame before it
    // types, so no frame types two.
    EXPECT_EQ(t->letters, 101000);
    EXPECT_EQ(game.engine().sequences().liveCount(), 1u);
    EXPECT_EQ(game.engine().sequences().slotCapacity(), slots);
    EXPECT_EQ(BlockPool::bytesReserved(), pool);
}

}  // namespace
}  // namespace steelshift
