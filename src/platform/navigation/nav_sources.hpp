#pragma once
// What the navigation mesh is built from: level objects marked as walkable
// ground (their box's top is where agents walk) or as obstacles (their box is
// kept clear by the agent radius). Both are static: the mesh is built at scene
// load and changes only on Navigation::rebuild().
//
// The box is given in the object's local space and follows its transform
// (scale and rotation included): a 1 x 1 x 1 box centred on the origin matches
// a Box primitive, a 10 x 0 x 10 one a Plane.

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/navigation/nav_grid.hpp"

namespace steelshift {

class Navigation;

/// Base of the navigation markers: a local box and its place in the Navigation's lists.
class NavSource : public Component {
public:
    /// Centre of the box in local space.
    Vec3 centre() const { return centre_; }
    void setCentre(const Vec3& centre) { centre_ = centre; }
    /// Full size of the box in local space (each side at least 0).
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size) { size_ = glm::max(size, Vec3(0.0f)); }
    /// The box in world space as the mesh build reads it.
    NavBox box() const;

protected:
    NavSource(bool walkable, const Vec3& size, const Vec3& centre)
        : centre_(centre), size_(size), walkable_(walkable) {}
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class Navigation;

    Vec3 centre_;
    Vec3 size_;
    Navigation* registry_ = nullptr;
    std::uint32_t slot_ = 0;
    bool walkable_;
};

/// Marks its object's box as walkable ground: agents walk on its top. Owned by its GameObject.
class NavWalkable : public NavSource {
public:
    /// A walkable box of `size` round `centre` (local space).
    explicit NavWalkable(const Vec3& size = Vec3(1.0f), const Vec3& centre = Vec3(0.0f))
        : NavSource(true, size, centre) {}
};

/// Marks its object's box as an obstacle agents walk around. Owned by its GameObject.
class NavObstacle : public NavSource {
public:
    /// An obstacle box of `size` round `centre` (local space).
    explicit NavObstacle(const Vec3& size = Vec3(1.0f), const Vec3& centre = Vec3(0.0f))
        : NavSource(false, size, centre) {}
};

}  // namespace steelshift
