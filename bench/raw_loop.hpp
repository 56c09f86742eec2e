#pragma once
// The baseline of BM_TickBehaviours: the same work (a virtual update that
// adds the frame time to a float) through a plain vector of pointers, no
// engine. The implementation lives in its own file, as game behaviours live
// apart from the engine loop that calls them, so the compiler cannot turn
// the virtual call into an inlined add.

#include <memory>

namespace steelshift::bench {

struct RawBase {
    virtual ~RawBase() = default;
    virtual void update(float dt) = 0;
};

/// A heap-allocated object whose update adds `dt` to a float.
std::unique_ptr<RawBase> makeRawAccumulator();

}  // namespace steelshift::bench
