#pragma once
// The navigation mesh: a walkable height grid over the level, built from the
// tops of walkable boxes and cut by obstacle boxes.
//
// Our levels are flat streets, yards and ramps made of boxes and planes, so a
// grid of square cells (0.5 m by default) describes where an agent can stand
// as well as a polygon mesh would, and it is much simpler to build and search.
// Each cell holds the height of the highest walkable top over it (one layer:
// nothing walkable under a bridge), and is walkable when
//   - a walkable top with a slope of at most maxSlopeDegrees covers its centre,
//   - no obstacle within agentRadius of it stands between a step and agentHeight
//     above the ground there,
//   - it is at least agentRadius from an edge of the ground or a ledge (a height
//     step of more than maxClimb to a neighbour).
// Neighbouring cells (8 ways; diagonals only when both sides are open) connect
// when their heights differ by at most maxClimb. Connected cells share a region
// number, so a path between regions is known to be impossible without a search.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.hpp"

namespace steelshift {

/// How the navigation mesh is built and searched. Values are in metres unless said otherwise.
struct NavSettings {
    float cellSize = 0.5f;          ///< side of a grid cell
    float agentRadius = 0.5f;       ///< clearance kept from obstacles and edges
    float agentHeight = 2.0f;       ///< obstacles higher above the ground than this do not block
    float maxClimb = 0.4f;          ///< largest height step between neighbouring cells
    float maxSlopeDegrees = 45.0f;  ///< steeper tops are not walkable
    float maxSnapDistance = 5.0f;   ///< a destination off the mesh goes to the nearest mesh point this close
    float onMeshTolerance =
        1.0f;  ///< vertical gap between an agent's feet and the surface still "on the mesh"
    int maxSearchesPerFrame = 8;     ///< full path searches per frame; agents beyond wait a frame
    int maxSearchNodes = 100000;     ///< cells one search may expand before it settles for a partial path
    std::size_t maxCells = 4000000;  ///< a bigger level gets coarser cells (with a log line)
};

/// A box in an object's local space (centre and full size) and the object's local-to-world matrix.
struct NavBox {
    Mat4 localToWorld{1.0f};
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
};

/// What a build made, for the log and tests.
struct NavBuildReport {
    int width = 0;          ///< cells along x
    int depth = 0;          ///< cells along z
    float cellSize = 0.0f;  ///< as used (coarser than asked when the level was too big)
    std::size_t walkableCells = 0;
    std::size_t regions = 0;
};

/// The walkable grid. Built by Navigation at scene load; read by its path finder and agents. A cell is an
/// index (iz * width + ix); -1 means "no cell".
class NavGrid {
public:
    /// Builds from walkable boxes (their tops) and obstacle boxes, replacing what was there.
    NavBuildReport build(std::span<const NavBox> walkables, std::span<const NavBox> obstacles,
                         const NavSettings& settings);
    /// Forgets everything (no mesh).
    void clear();

    /// True when there is no walkable cell.
    bool empty() const { return walkableCount_ == 0; }
    /// Cells along x and along z, and the side of a cell in metres.
    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    /// Cells in the grid, and how many of them an agent may stand in.
    std::size_t cellCount() const { return height_.size(); }
    std::size_t walkableCount() const { return walkableCount_; }
    /// The settings the grid was built with.
    const NavSettings& settings() const { return settings_; }

    /// The cell under a point (by x and z), or -1 outside the grid.
    int cellAt(const Vec3& point) const;
    /// True when a walkable top covers the cell (walkable or not).
    bool hasSurface(int cell) const {
        return cell >= 0 && !std::isnan(height_[static_cast<std::size_t>(cell)]);
    }
    /// True when an agent may stand in the cell.
    bool walkable(int cell) const { return cell >= 0 && walk_[static_cast<std::size_t>(cell)] != 0; }
    /// Surface height of the cell (NaN without a surface).
    float height(int cell) const { return height_[static_cast<std::size_t>(cell)]; }
    /// Region number of a walkable cell (cells reach each other exactly when their regions match); 0
    /// otherwise.
    std::uint32_t region(int cell) const { return cell >= 0 ? region_[static_cast<std::size_t>(cell)] : 0; }
    /// The centre of a cell on its surface.
    Vec3 centre(int cell) const;
    /// The neighbour of a cell at (dx, dz) cells, or -1 outside the grid.
    int neighbour(int cell, int dx, int dz) const {
        const int ix = cell % width_ + dx;
        const int iz = cell / width_ + dz;
        if (ix < 0 || iz < 0 || ix >= width_ || iz >= depth_) return -1;
        return index(ix, iz);
    }
    /// True when an agent may step from a walkable cell to a neighbouring one.
    bool canStep(int from, int to) const {
        if (!walkable(from) || !walkable(to)) return false;
        return std::abs(height_[static_cast<std::size_t>(from)] - height_[static_cast<std::size_t>(to)]) <=
               settings_.maxClimb;
    }

    /// Surface height under a point, blended between neighbouring cells on slopes; nullopt off the surface.
    std::optional<float> sampleHeight(const Vec3& point) const;
    /// True when the straight line from a to b (by x and z) runs over walkable cells only, without a step
    /// higher than maxClimb; a line through a cell corner needs both cells beside it open.
    bool lineOfSight(const Vec3& a, const Vec3& b) const;
    /// The walkable cell nearest to a point (measured in 3D to cell centres) within `maxDistance`, limited
    /// to `region` unless it is 0; -1 when there is none.
    int nearestWalkable(const Vec3& point, float maxDistance, std::uint32_t region = 0) const;
    /// Where a destination goes on the mesh: the nearest walkable cell of `region` within maxSnapDistance of
    /// the point, or of the nearest point of the grid for a point beyond the level; -1 when there is none.
    int snap(const Vec3& point, std::uint32_t region) const;

private:
    int index(int ix, int iz) const { return iz * width_ + ix; }
    void rasterizeTop(const NavBox& box);
    void blockObstacle(const NavBox& box);
    void erodeEdges();
    void labelRegions();

    NavSettings settings_;
    Vec2 origin_{0.0f};  // world x, z of the outer corner of cell 0
    float cellSize_ = 0.5f;
    int width_ = 0;
    int depth_ = 0;
    std::vector<float> height_;          // NaN: no surface
    std::vector<std::uint8_t> blocked_;  // an obstacle is too close
    std::vector<std::uint8_t> walk_;
    std::vector<std::uint32_t> region_;
    std::size_t walkableCount_ = 0;
    std::size_t regionCount_ = 0;
};

}  // namespace steelshift
