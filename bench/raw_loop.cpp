/*
 * Hands out heap objects that sum frame times behind a virtual call, their concrete type hidden
 * here.
 */
#include "raw_loop.hpp"

namespace steelshift::bench {

namespace {

struct RawAccumulator : RawBase {
    float total = 0.0f;
    void update(float dt) override { total += dt; }
};

}  // namespace

std::unique_ptr<RawBase> makeRawAccumulator() {
    return std::make_unique<RawAccumulator>();
}

}  // namespace steelshift::bench
