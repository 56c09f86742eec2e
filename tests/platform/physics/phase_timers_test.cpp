// Timed waits started from every phase of a frame: update, fixedUpdate and the collision and trigger calls
// that run inside fixed steps. The fixed-step clock lags the frame's clock, so a wait started there may be
// due earlier than one started in update; each must still end in the first frame whose game time has
// reached it, never a frame late because of what else was started that frame.

#include <map>

#include "physics_fixture.hpp"

namespace steelshift::testing {
namespace {

struct StartedWait {
    std::string from;
    float duration;
    std::int64_t startFrame;
    double wake;  // game time it is due at, read from the clock of the phase that started it
    std::int64_t firedFrame = -1;
};

// Starts one wait of every duration from each call it gets and records when each ends.
class PhaseWaiter : public Behaviour {
public:
    std::vector<float> durations;
    std::vector<StartedWait>* waits = nullptr;
    std::map<std::int64_t, double>* frameClock = nullptr;  // game time of each frame's sequence phase

    void fixedUpdate() override {
        if (Rigidbody* rb = getComponent<Rigidbody>()) rb->wakeUp();  // keeps the contact reporting stays
        startAll("fixedUpdate");
    }
    void update() override {
        (*frameClock)[time().frame()] = time().now();
        startAll("update");
    }
    void onCollisionStay(const Collision&) override { startAll("collision"); }
    void onTriggerStay(Collider&) override { startAll("trigger"); }

private:
    void startAll(const char* from) {
        for (float d : durations) {
            const std::size_t index = waits->size();
            waits->push_back({from, d, time().frame(), time().now() + d});
            startSequence("Wait", Wait(index, d));
        }
    }
    Sequence Wait(std::size_t index, float d) {
        co_await seconds(d);
        (*waits)[index].firedFrame = time().frame();
    }
};

class PhaseTimers : public PhysicsTest, public ::testing::WithParamInterface<double> {};

TEST_P(PhaseTimers, EveryWaitEndsInTheFirstFrameItIsDue) {
    const double frameSeconds = GetParam();
    std::vector<StartedWait> waits;
    std::map<std::int64_t, double> frameClock;
    const auto waiter = [&](GameObject& o) -> PhaseWaiter& {
        auto& w = o.addComponent<PhaseWaiter>();
        w.durations = {0.0f, 0.01f, 0.02f, 0.045f, 0.1f};
        w.waits = &waits;
        w.frameClock = &frameClock;
        return w;
    };
    // A crate resting on the ground (collision stays every step) inside a trigger volume (trigger stays).
    waiter(box("Crate", {0.0f, 0.5f, 0.0f}));
    wall("Zone", {0.0f, 0.5f, 0.0f}, {3.0f, 3.0f, 3.0f}, true);
    for (int i = 0; i < 90; ++i) game.engine().tick(frameSeconds);

    int checked = 0;
    std::map<std::string, int> byPhase;
    for (const StartedWait& w : waits) {
        // The first frame after the one it began in whose game time has reached its due time.
        auto due = frameClock.upper_bound(w.startFrame);
        while (due != frameClock.end() && due->second < w.wake) ++due;
        if (due == frameClock.end()) continue;  // due after the run
        ++checked;
        ++byPhase[w.from];
        EXPECT_EQ(w.firedFrame, due->first)
            << w.duration << " s wait from " << w.from << " in frame " << w.startFrame << ", due at "
            << w.wake;
    }
    EXPECT_GT(checked, 500);
    for (const char* phase : {"update", "fixedUpdate", "collision", "trigger"})
        EXPECT_GT(byPhase[phase], 50) << phase;
}

// 60 Hz (a frame with no fixed step every sixth), 30 Hz (one or two steps a frame) and a slow 20 Hz frame.
INSTANTIATE_TEST_SUITE_P(FrameRates, PhaseTimers, ::testing::Values(1.0 / 60.0, 1.0 / 30.0, 0.05));

}  // namespace
}  // namespace steelshift::testing
