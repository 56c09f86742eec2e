#pragma once
// A small level for navigation tests: a headless game with the Navigation
// service, and helpers that lay ground, walls and agents.

#include <algorithm>
#include <string>

#include "platform/navigation/navigation.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// Ground, walls and agents in a TestGame with Navigation installed.
class NavLevel {
public:
    explicit NavLevel(NavSettings settings = {})
        : navigation(game.engine().addService<Navigation>(game.engine(), settings)) {}

    /// A walkable box whose top is at `top` (y), centred on (x, z).
    GameObject& ground(const std::string& name, const Vec3& topCentre, const Vec3& size) {
        GameObject* made = nullptr;
        game.build([&](World& world) {
            made = &world.object(name).at(topCentre - Vec3(0, size.y / 2, 0)).get();
            made->addComponent<NavWalkable>(size);
        });
        return *made;
    }
    /// An axis-aligned obstacle box standing on the ground at y = 0, centred on (x, z).
    GameObject& wall(const std::string& name, const Vec3& footCentre, const Vec3& size) {
        GameObject* made = nullptr;
        game.build([&](World& world) {
            made = &world.object(name).at(footCentre + Vec3(0, size.y / 2, 0)).get();
            made->addComponent<NavObstacle>(size);
        });
        return *made;
    }
    /// An agent standing at `position`.
    NavAgent& agent(const std::string& name, const Vec3& position) {
        NavAgent* made = nullptr;
        game.build(
            [&](World& world) { made = &world.object(name).at(position).get().addComponent<NavAgent>(); });
        return *made;
    }

    TestGame game;
    Navigation& navigation;
};

/// Distance in the x-z plane from a point to an axis-aligned wall footprint (0 inside).
inline float distanceToFootprint(const Vec3& p, const Vec3& centre, const Vec3& size) {
    const float dx = std::max(std::abs(p.x - centre.x) - size.x / 2, 0.0f);
    const float dz = std::max(std::abs(p.z - centre.z) - size.z / 2, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace steelshift::testing
