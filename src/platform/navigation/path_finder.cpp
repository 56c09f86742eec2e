/*
 * Finds a path over the grid in three stages: choose a start and a target cell, run A* between
 * them, then pull the chain of cells taut into a few corners. Both cells are kept in one region,
 * so a goal elsewhere is replaced by the nearest reachable cell before the search starts. The
 * search leaves its result in parent_, which the pulling stage walks backwards, so the two must
 * run in that order with no other search between them. The working arrays are kept from one search
 * to the next and told apart by a stamp.
 */
#include "platform/navigation/path_finder.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace steelshift {

namespace {

constexpr float kSqrt2 = 1.41421356f;

// Octile distance in cells: the exact length of an 8-way path on open ground, so A* stays optimal.
float octile(int ax, int az, int bx, int bz) {
    const auto dx = static_cast<float>(std::abs(ax - bx));
    const auto dz = static_cast<float>(std::abs(az - bz));
    // Covers the shorter axis with diagonals and the rest straight: 3 cells by 1 gives 3 + 0.414 =
    // 3.414.
    return std::max(dx, dz) + (kSqrt2 - 1.0f) * std::min(dx, dz);
}

}  // namespace

// An entry in seen_ or closed_ counts only if it equals stamp_, so raising the stamp empties both
// without touching every cell. g_ and parent_ may hold old values and are meaningful only where
// seen_ carries the current stamp.
void PathFinder::prepare(const NavGrid& grid) {
    const std::size_t cells = grid.cellCount();
    if (g_.size() != cells) {
        g_.assign(cells, 0.0f);
        parent_.assign(cells, -1);
        seen_.assign(cells, 0);
        closed_.assign(cells, 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped after four billion searches: start the stamps afresh
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        stamp_ = 1;
    }
    open_.clear();
}

PathStatus PathFinder::find(const NavGrid& grid, const Vec3& start, const Vec3& goal,
                            std::vector<Vec3>& corners) {
    corners.clear();
    if (grid.empty()) return PathStatus::None;
    const NavSettings& settings = grid.settings();
    int from = grid.cellAt(start);
    if (!grid.walkable(from)) {
        // Agents stand a little inside the clearance now and then (pushed, or placed by hand).
        from = grid.nearestWalkable(start, settings.agentRadius + 2.0f * grid.cellSize());
        if (from < 0) return PathStatus::None;
    }
    const std::uint32_t region = grid.region(from);
    int to = grid.cellAt(goal);
    Vec3 end = goal;
    bool cutOff = false;  // the goal is on the mesh, but not where we can walk
    // A goal on unwalkable ground is snapped and can still count as Complete. A goal on a walkable
    // cell of another region sets cutOff, which makes the result Partial however near the snapped
    // cell is.
    if (!grid.walkable(to) || grid.region(to) != region) {
        cutOff = grid.walkable(to);
        to = grid.snap(goal, region);
        if (to >= 0) end = grid.centre(to);
    }
    ++searches_;
    // With no target cell (-1) the search returns the cell it found nearest to the goal, which
    // never equals to, so the path ends at that cell's centre and is Partial.
    const int reached = search(grid, from, to, goal);
    if (reached != to) end = grid.centre(reached);
    // The caller's height is replaced by the surface height, so the last corner lies on the
    // ground.
    end.y = grid.sampleHeight(end).value_or(grid.height(reached));
    // Only the horizontal miss counts. It is checked again because snap() may measure from the
    // edge of the grid, leaving a goal far outside the level much further away than
    // maxSnapDistance.
    const Vec2 miss{end.x - goal.x, end.z - goal.z};
    const bool complete = !cutOff && reached == to && glm::length(miss) <= settings.maxSnapDistance;
    pull(grid, start, from, reached, end, corners);
    return complete ? PathStatus::Complete : PathStatus::Partial;
}

int PathFinder::search(const NavGrid& grid, int from, int to, const Vec3& goal) {
    prepare(grid);
    const int width = grid.width();
    const float cell = grid.cellSize();
    // Without a target cell, aim at the goal's position in grid units (it may lie outside the grid).
    const float goalX = to >= 0 ? static_cast<float>(to % width) : (goal.x - grid.centre(0).x) / cell;
    const float goalZ = to >= 0 ? static_cast<float>(to / width) : (goal.z - grid.centre(0).z) / cell;
    const auto estimate = [&](int c) {
        if (to >= 0) return octile(c % width, c / width, to % width, to / width) * cell;
        return std::hypot(static_cast<float>(c % width) - goalX, static_cast<float>(c / width) - goalZ) *
               cell;
    };

    g_[static_cast<std::size_t>(from)] = 0.0f;
    parent_[static_cast<std::size_t>(from)] = -1;
    seen_[static_cast<std::size_t>(from)] = stamp_;
    open_.push_back({estimate(from), from});
    // Remembers the expanded cell with the lowest estimate, as the end of a partial path when the
    // target is not reached.
    int best = from;
    float bestH = estimate(from);
    int budget = std::max(grid.settings().maxSearchNodes, 1);

    // Each entry taken off the heap uses up budget, stale ones included.
    while (!open_.empty() && budget-- > 0) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>{});
        const int current = open_.back().cell;
        open_.pop_back();
        const auto ci = static_cast<std::size_t>(current);
        if (closed_[ci] == stamp_) continue;  // a stale, costlier entry
        closed_[ci] = stamp_;
        if (current == to) return to;
        const float h = estimate(current);
        if (h < bestH) {
            bestH = h;
            best = current;
        }
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int next = grid.neighbour(current, dx, dz);
                if (next < 0 || closed_[static_cast<std::size_t>(next)] == stamp_) continue;
                if (!grid.canStep(current, next)) continue;
                const bool diagonal = dx != 0 && dz != 0;
                // Both cells beside a diagonal must be open too, or the path would cut across the
                // corner of a blocked cell or a ledge.
                if (diagonal && !(grid.canStep(current, grid.neighbour(current, dx, 0)) &&
                                  grid.canStep(current, grid.neighbour(current, 0, dz))))
                    continue;
                const float rise = grid.height(next) - grid.height(current);
                const float run = diagonal ? cell * kSqrt2 : cell;
                // The cost is the sloped length: a 0.5 m run with a 0.3 m rise costs about 0.583
                // m. It is never below the flat distance, so the estimate stays a lower bound.
                const float cost = g_[ci] + std::sqrt(run * run + rise * rise);
                const auto ni = static_cast<std::size_t>(next);
                if (seen_[ni] == stamp_ && g_[ni] <= cost) continue;
                seen_[ni] = stamp_;
                g_[ni] = cost;
                parent_[ni] = current;
                // A cheaper way to a cell already in the heap adds a second entry instead of
                // changing the first. The cheaper one comes out first and closes the cell.
                open_.push_back({cost + estimate(next), next});
                std::push_heap(open_.begin(), open_.end(), std::greater<>{});
            }
        }
    }
    return best;
}

// Expects parent_ as the search for the same two cells left it. Corners are appended, so the
// caller has to clear the list first.
void PathFinder::pull(const NavGrid& grid, const Vec3& start, int startCell, int endCell, const Vec3& end,
                      std::vector<Vec3>& corners) {
    chain_.clear();
    for (int c = endCell; c >= 0; c = parent_[static_cast<std::size_t>(c)]) {
        chain_.push_back(c);
        if (c == startCell) break;
    }
    std::reverse(chain_.begin(), chain_.end());

    // The points to pull taut: the start on the surface, the centres of the cells between, the end.
    points_.clear();
    const Vec3 startOnSurface{start.x, grid.sampleHeight(start).value_or(grid.height(startCell)), start.z};
    points_.push_back(startOnSurface);
    if (grid.cellAt(start) != startCell) points_.push_back(grid.centre(startCell));
    // The first and last cells of the chain are left out because the real start and end points
    // stand for them.
    for (std::size_t i = 1; i + 1 < chain_.size(); ++i) points_.push_back(grid.centre(chain_[i]));
    points_.push_back(end);

    corners.push_back(points_.front());
    std::size_t anchor = 0;
    // Starts two points past the anchor, since neighbouring points need no test to be joined. If
    // points 0 to 3 are in line but 4 is hidden from 0, point 3 becomes a corner and the next test
    // runs from 3 to 5.
    for (std::size_t k = 2; k < points_.size(); ++k) {
        if (grid.lineOfSight(points_[anchor], points_[k])) continue;
        // The previous point is the last one seen straight from the anchor: a corner.
        const std::size_t corner = k - 1 == anchor ? k : k - 1;
        corners.push_back(points_[corner]);
        anchor = corner;
    }
    if (anchor != points_.size() - 1) corners.push_back(points_.back());
}

}  // namespace steelshift
