// store_crash_writer DIR [FRAMES]
// Runs engine frames against the progress store in DIR as fast as it can: in each frame a behaviour raises a
// counter and writes a few more values that must always agree with it; the engine commits them at the end
// of the frame, and only then is the counter printed (one line, flushed). The crash tests kill it at random
// moments and check that the store still holds at least the last printed value. Without FRAMES it runs
// until it is killed.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "crash_harness.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/store_service.hpp"

namespace {

class CounterWriter : public steelshift::Behaviour {
public:
    std::int32_t counter = 0;
    void awake() override { counter = store().GetInt(steelshift::testing::kCrashCounterKey); }
    void update() override { steelshift::testing::writeCrashFrame(store(), ++counter); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: store_crash_writer DIR [FRAMES]\n");
        return 2;
    }
    const long frames = argc == 3 ? std::strtol(argv[2], nullptr, 10) : -1;
    steelshift::EngineConfig config;
    config.paths.data = argv[1];
    steelshift::Engine engine(std::move(config));
    engine.log().setConsoleLevel(steelshift::LogLevel::Warning);
    auto& service = engine.addService<steelshift::StoreService>(engine);
    if (!service.store().isPersistent()) return 3;

    auto& writer = engine.world().create("Writer").addComponent<CounterWriter>();
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        engine.tick(1.0 / 60.0);
        if (service.store().pendingWrites() != 0) return 4;  // the frame's commit failed
        std::printf("%d\n", writer.counter);
        std::fflush(stdout);
    }
    return 0;
}
