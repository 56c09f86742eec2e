#pragma once
// Path search on the navigation grid: A* over cells (8 ways, octile
// estimate), then string pulling: the cell chain is cut down to the corners
// where a straight line would leave the walkable cells, so agents walk
// straight across open ground and turn only at the ends of walls.
//
// Every buffer is kept between searches (sized to the grid once), so a search
// allocates nothing once the grid is built.

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/navigation/nav_grid.hpp"

namespace steelshift {

/// How a path came out.
enum class PathStatus : std::uint8_t {
    None,      ///< no path: the start is not on the mesh
    Partial,   ///< ends at the reachable point nearest to the goal (the goal is cut off or off the mesh)
    Complete,  ///< ends at the goal (moved onto the mesh surface)
};

/// A* with string pulling over one NavGrid. Owned by Navigation; main thread only.
class PathFinder {
public:
    /// Finds a path from `start` to `goal` and writes its corners into `corners` (cleared first; the first
    /// corner is the start on the surface, the last the end point). A goal off the mesh or in another region
    /// goes to the nearest reachable cell within maxSnapDistance (of the level's border, for a goal beyond
    /// it), else to the reachable cell nearest to it that the search found. Complete when the end is within
    /// maxSnapDistance of a goal that is not cut off; Partial otherwise.
    PathStatus find(const NavGrid& grid, const Vec3& start, const Vec3& goal, std::vector<Vec3>& corners);
    /// Searches run since the finder was made.
    std::int64_t searches() const { return searches_; }

private:
    struct Open {
        float f;
        int cell;
        bool operator>(const Open& o) const { return f > o.f; }
    };
    void prepare(const NavGrid& grid);
    /// A* from `from`; to `to` when it is a cell, else towards `goal` until the node budget runs out.
    /// Returns the cell reached (the target or the closest to the goal).
    int search(const NavGrid& grid, int from, int to, const Vec3& goal);
    void pull(const NavGrid& grid, const Vec3& start, int startCell, int endCell, const Vec3& end,
              std::vector<Vec3>& corners);

    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<std::uint32_t> seen_;    // == stamp_: g_ and parent_ are valid this search
    std::vector<std::uint32_t> closed_;  // == stamp_: expanded this search
    std::uint32_t stamp_ = 0;
    std::vector<Open> open_;
    std::vector<int> chain_;
    std::vector<Vec3> points_;
    std::int64_t searches_ = 0;
};

}  // namespace steelshift
