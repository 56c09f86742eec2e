#pragma once
// Handles of world objects and components: a slot index and the slot's
// generation when the handle was made. A destroyed object's slot moves to the
// next generation, so every handle to it reads as empty from then on.

#include <cstdint>

namespace steelshift {

/// Names a world object (see World::object()).
struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != UINT32_MAX; }
    bool operator==(const ObjectId&) const = default;
};

/// Names a component (see World::component()).
struct ComponentId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != UINT32_MAX; }
    bool operator==(const ComponentId&) const = default;
};

}  // namespace steelshift
