/*
 * Turns boxes placed in the world into a flat grid of square cells and answers position queries on
 * it. A build sizes the grid, stamps in the tops of walkable boxes, blocks cells near obstacles,
 * wears away the edges and numbers the connected areas; these steps share the cell arrays and read
 * what earlier ones wrote, so their order matters. The queries only read the result. Cells are
 * numbered row by row along x, and the y of a Vec2 holds world z throughout.
 */
#include "platform/navigation/nav_grid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace steelshift {

namespace {

// NaN compares unequal even to itself, so a missing surface must be tested with std::isnan, not
// with ==.
constexpr float kNoSurface = std::numeric_limits<float>::quiet_NaN();
constexpr int kMargin = 2;  // empty cells round the level, so edge erosion and searches never leave the grid

struct Corners {
    std::array<Vec3, 8> points;
};

// The three low bits of i pick the side on x, y and z: i = 5 (binary 101) is the corner at +x, -y,
// +z.
Corners worldCorners(const NavBox& box) {
    Corners c;
    const Vec3 half = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = box.centre + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                             (i & 4) ? half.z : -half.z);
        c.points[static_cast<std::size_t>(i)] = Vec3(box.localToWorld * Vec4(local, 1.0f));
    }
    return c;
}

// Positive when b points counter-clockwise from a, zero when they are parallel. The hull, the
// inside test and the parallelogram solve all rest on this sign.
float cross2(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Convex hull (counter-clockwise) of points in the x-z plane; few points, so a simple monotone chain.
std::vector<Vec2> hull(std::vector<Vec2> pts) {
    // The chain needs its points sorted by x, then y. Duplicates go because an upright box drops
    // its top and bottom corners on the same four spots.
    std::sort(pts.begin(), pts.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // A single point or a segment is returned as it is; distanceToPolygon copes with both.
    if (pts.size() < 3) return pts;
    std::vector<Vec2> out(2 * pts.size());
    std::size_t k = 0;
    for (const Vec2& p : pts) {
        while (k >= 2 && cross2(out[k - 1] - out[k - 2], p - out[k - 2]) <= 0.0f) --k;
        out[k++] = p;
    }
    // The way back builds the other side. The last point is already in the chain, so i-- skips it,
    // and `lower` keeps this pass from popping points of the first one.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0.0f) --k;
        out[k++] = pts[i];
    }
    // The second pass ends on the starting point again, so the repeat is dropped.
    out.resize(k - 1);
    return out;
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length would divide by zero; t = 0 then measures to its one point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Distance from a point to a convex polygon (0 inside).
float distanceToPolygon(const Vec2& p, const std::vector<Vec2>& poly) {
    if (poly.size() == 1) return glm::length(p - poly[0]);
    // Two points enclose no area, so nothing counts as inside them. With three or more, the
    // counter-clockwise order puts an inside point to the left of every edge, and one negative
    // cross product rules it out.
    bool inside = poly.size() >= 3;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        if (cross2(b - a, p - a) < 0.0f) inside = false;
        best = std::min(best, distanceToSegment(p, a, b));
    }
    return inside ? 0.0f : best;
}

}  // namespace

// A width of 0 marks the empty grid: cellAt, snap and nearestWalkable test it and answer -1.
void NavGrid::clear() {
    width_ = depth_ = 0;
    height_.clear();
    blocked_.clear();
    walk_.clear();
    region_.clear();
    walkableCount_ = 0;
    regionCount_ = 0;
}

NavBuildReport NavGrid::build(std::span<const NavBox> walkables, std::span<const NavBox> obstacles,
                              const NavSettings& settings) {
    clear();
    settings_ = settings;
    cellSize_ = std::max(settings.cellSize, 0.05f);
    if (walkables.empty()) return {0, 0, cellSize_, 0, 0};

    Vec2 lo{std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest()};
    // Only the walkable boxes set the extent; parts of obstacles beyond it are clipped away later.
    for (const NavBox& box : walkables) {
        for (const Vec3& p : worldCorners(box).points) {
            lo = glm::min(lo, Vec2(p.x, p.z));
            hi = glm::max(hi, Vec2(p.x, p.z));
        }
    }
    // A huge level would need more memory than it is worth: coarsen the cells until it fits.
    const Vec2 extent = hi - lo;
    const auto cellsFor = [&](float cell) {
        return (static_cast<double>(extent.x) / cell + 2 * kMargin + 1) *
               (static_cast<double>(extent.y) / cell + 2 * kMargin + 1);
    };
    // An extent of 100 by 100 at cell size 0.5 counts 205 * 205 = 42025; with a limit of 40000 one
    // pass makes the cells 0.75 and the count about 19136. The limit is at least 64 because the
    // margins alone come to 5 * 5 = 25 however large the cells get, so the loop can end.
    while (cellsFor(cellSize_) > static_cast<double>(std::max<std::size_t>(settings.maxCells, 64)))
        cellSize_ *= 1.5f;

    origin_ = lo - Vec2(static_cast<float>(kMargin) * cellSize_);
    // The extra cell holds points exactly on the far border. An extent of 10 at cell size 0.5
    // gives 20 + 4 + 1 = 25 columns: the near border falls in column 2, the far one in column 22,
    // and two columns stay empty on either side.
    width_ = static_cast<int>(std::ceil(extent.x / cellSize_)) + 2 * kMargin + 1;
    depth_ = static_cast<int>(std::ceil(extent.y / cellSize_)) + 2 * kMargin + 1;
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    height_.assign(cells, kNoSurface);
    blocked_.assign(cells, 0);
    walk_.assign(cells, 0);
    region_.assign(cells, 0);

    for (const NavBox& box : walkables) rasterizeTop(box);
    // Needs the finished heights: an obstacle is judged against the ground of each cell, and cells
    // without ground are passed over.
    for (const NavBox& box : obstacles) blockObstacle(box);
    erodeEdges();
    labelRegions();
    return {width_, depth_, cellSize_, walkableCount_, regionCount_};
}

// Writes the height of the box's upward face into each cell whose centre lies under it. A box that
// is flat, too steep or without a footprint from above adds nothing.
void NavGrid::rasterizeTop(const NavBox& box) {
    const glm::mat3 linear(box.localToWorld);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;  // flattened to nothing by a zero scale
    // Normals go through the inverse transpose so that they stay perpendicular to their face under
    // uneven scaling. The determinant check above keeps the inverse defined.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // The top is the face whose outward normal points most upwards.
    int axis = 1;
    float sign = 1.0f;
    float bestUp = -2.0f;
    for (int a = 0; a < 3; ++a) {
        for (const float s : {1.0f, -1.0f}) {
            Vec3 axisDir(0.0f);
            axisDir[a] = s;
            const float up = glm::normalize(normalMatrix * axisDir).y;
            if (up > bestUp) {
                bestUp = up;
                axis = a;
                sign = s;
            }
        }
    }
    // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees (0.707), a top
    // tilted by 50 degrees (0.643) is left out.
    if (bestUp < std::cos(glm::radians(settings_.maxSlopeDegrees))) return;
    Vec3 axisDir(0.0f);
    axisDir[axis] = sign;
    const Vec3 normal = glm::normalize(normalMatrix * axisDir);

    // The top face as a parallelogram q0 + s * ea + t * eb (s, t in 0..1) seen from above.
    const int ua = (axis + 1) % 3;
    const int ub = (axis + 2) % 3;
    const Vec3 half = box.size * 0.5f;
    // Starts at one corner of the top face; ea and eb are the two edges that leave it, still in
    // box space.
    Vec3 q0 = box.centre;
    q0[axis] += sign * half[axis];
    q0[ua] -= half[ua];
    q0[ub] -= half[ub];
    Vec3 ea(0.0f);
    ea[ua] = box.size[ua];
    Vec3 eb(0.0f);
    eb[ub] = box.size[ub];
    const Vec3 w0 = Vec3(box.localToWorld * Vec4(q0, 1.0f));
    const Vec3 wa = linear * ea;
    const Vec3 wb = linear * eb;
    const Vec2 a2{wa.x, wa.z};
    const Vec2 b2{wb.x, wb.z};
    // The area of the face seen from above, with a sign. Near zero the face stands on edge, covers
    // no cells and could not be divided by below.
    const float det = cross2(a2, b2);
    if (std::abs(det) < 1e-9f) return;

    const Vec2 corners[4] = {
        {w0.x, w0.z}, Vec2(w0.x, w0.z) + a2, Vec2(w0.x, w0.z) + b2, Vec2(w0.x, w0.z) + a2 + b2};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - origin_.x) / cellSize_)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((hi.x - origin_.x) / cellSize_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - origin_.y) / cellSize_)));
    const int z1 = std::min(depth_ - 1, static_cast<int>(std::floor((hi.y - origin_.y) / cellSize_)));
    constexpr float kEdge = 1e-4f;  // tops that meet edge to edge leave no gap between them
    for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) {
            const Vec2 p{origin_.x + (static_cast<float>(ix) + 0.5f) * cellSize_,
                         origin_.y + (static_cast<float>(iz) + 0.5f) * cellSize_};
            const Vec2 d = p - Vec2(w0.x, w0.z);
            // Solves d = s * a2 + t * b2 by Cramer's rule. With a2 = (4, 0), b2 = (0, 2) and d =
            // (1, 1), det is 8, s = 2 / 8 = 0.25 and t = 4 / 8 = 0.5, so the centre is on the
            // face.
            const float s = cross2(d, b2) / det;
            const float t = cross2(a2, d) / det;
            if (s < -kEdge || s > 1.0f + kEdge || t < -kEdge || t > 1.0f + kEdge) continue;
            // Height of the face's plane at the cell centre. The det check has already turned away
            // vertical faces, so normal.y is not zero.
            const float h = w0.y - (normal.x * (p.x - w0.x) + normal.z * (p.y - w0.z)) / normal.y;
            float& cell = height_[static_cast<std::size_t>(index(ix, iz))];
            // Each cell keeps one height, and the highest top wins: ground beneath a bridge is not
            // represented.
            if (std::isnan(cell) || h > cell) cell = h;
        }
    }
}

// Blocks the cells whose centre is within the agent's radius of the box's outline seen from above.
// The box counts with its full height range everywhere in that outline, even when it is tilted.
void NavGrid::blockObstacle(const NavBox& box) {
    const Corners corners = worldCorners(box);
    std::vector<Vec2> flat;
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    for (const Vec3& p : corners.points) {
        flat.emplace_back(p.x, p.z);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const std::vector<Vec2> shape = hull(std::move(flat));
    Vec2 lo = shape[0];
    Vec2 hi = shape[0];
    for (const Vec2& p : shape) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The outline is grown by the radius here so that queries can treat the agent as a point.
    const float r = settings_.agentRadius;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - r - origin_.x) / cellSize_)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((hi.x + r - origin_.x) / cellSize_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - r - origin_.y) / cellSize_)));
    const int z1 = std::min(depth_ - 1, static_cast<int>(std::floor((hi.y + r - origin_.y) / cellSize_)));
    for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) {
            const std::size_t i = static_cast<std::size_t>(index(ix, iz));
            // Judged per cell, so one box can block low ground and spare high ground. With
            // maxClimb 0.4, agentHeight 2 and ground at 0, a box from 0 to 0.3 or from 2.1 upwards
            // is ignored, while one from 0 to 1 blocks.
            const float h = height_[i];
            if (std::isnan(h) || blocked_[i]) continue;
            // Kerbs an agent steps over and signs it walks under leave the ground open.
            if (maxY <= h + settings_.maxClimb || minY >= h + settings_.agentHeight) continue;
            const Vec2 p{origin_.x + (static_cast<float>(ix) + 0.5f) * cellSize_,
                         origin_.y + (static_cast<float>(iz) + 0.5f) * cellSize_};
            if (distanceToPolygon(p, shape) < r) blocked_[i] = 1;
        }
    }
}

// Decides which cells are walkable. With cells of 0.5 and a radius of 0.5, the first cell beside a
// void is -0.25 + 0.5 = 0.25 from the edge and closes; the next, at 0.75, stays open.
void NavGrid::erodeEdges() {
    // Distance from each cell centre to the nearest edge of the ground or ledge, by a two-pass chamfer
    // transform. A cell without a surface has its centre half a cell past the edge; a cell beside a ledge
    // has its centre half a cell before it.
    const float c = cellSize_;
    const float diagonal = c * std::sqrt(2.0f);
    const std::size_t cells = height_.size();
    std::vector<float> dist(cells, std::numeric_limits<float>::max());
    for (int iz = 0; iz < depth_; ++iz) {
        for (int ix = 0; ix < width_; ++ix) {
            const int i = index(ix, iz);
            const float h = height_[static_cast<std::size_t>(i)];
            float& d = dist[static_cast<std::size_t>(i)];
            if (std::isnan(h)) {
                d = -0.5f * c;
                continue;
            }
            constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& side : kSides) {
                const int n = neighbour(i, side[0], side[1]);
                // Both sides of a ledge are marked, since each cell sees the other as too far up
                // or down: the agent keeps clear of the drop above and of the wall below.
                if (n >= 0 && !std::isnan(height_[static_cast<std::size_t>(n)]) &&
                    std::abs(height_[static_cast<std::size_t>(n)] - h) > settings_.maxClimb) {
                    d = std::min(d, 0.5f * c);
                }
            }
        }
    }
    const auto relax = [&](int i, int n, float cost) {
        if (n < 0) return;
        float& d = dist[static_cast<std::size_t>(i)];
        d = std::min(d, dist[static_cast<std::size_t>(n)] + cost);
    };
    // This pass carries distances from the left and from the previous row, which the scan has
    // already settled; the reverse pass brings them from the other sides. Either alone would miss
    // the edges on its far side.
    for (int iz = 0; iz < depth_; ++iz) {
        for (int ix = 0; ix < width_; ++ix) {
            const int i = index(ix, iz);
            relax(i, neighbour(i, -1, 0), c);
            relax(i, neighbour(i, -1, -1), diagonal);
            relax(i, neighbour(i, 0, -1), c);
            relax(i, neighbour(i, 1, -1), diagonal);
        }
    }
    for (int iz = depth_ - 1; iz >= 0; --iz) {
        for (int ix = width_ - 1; ix >= 0; --ix) {
            const int i = index(ix, iz);
            relax(i, neighbour(i, 1, 0), c);
            relax(i, neighbour(i, 1, 1), diagonal);
            relax(i, neighbour(i, 0, 1), c);
            relax(i, neighbour(i, -1, 1), diagonal);
        }
    }
    walkableCount_ = 0;
    // The distances are sums of rounded floats; the small slack keeps open a cell that lies
    // exactly one radius from the edge.
    const float clearance = settings_.agentRadius - 1e-4f;
    for (std::size_t i = 0; i < cells; ++i) {
        const bool open = !std::isnan(height_[i]) && !blocked_[i] && dist[i] >= clearance;
        walk_[i] = open ? 1 : 0;
        walkableCount_ += open ? 1 : 0;
    }
}

// Floods outwards from each walkable cell that has no number yet. Numbers start at 1: 0 marks a
// cell in no region, and nearestWalkable takes it to mean any region.
void NavGrid::labelRegions() {
    regionCount_ = 0;
    std::vector<int> queue;
    for (int start = 0; start < static_cast<int>(walk_.size()); ++start) {
        if (!walk_[static_cast<std::size_t>(start)] || region_[static_cast<std::size_t>(start)] != 0)
            continue;
        const auto id = static_cast<std::uint32_t>(++regionCount_);
        region_[static_cast<std::size_t>(start)] = id;
        queue.clear();
        queue.push_back(start);
        // Walks by index because push_back may move the vector's storage during the loop. Cells
        // are numbered when queued, so each enters the queue once.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int cell = queue[head];
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dz == 0) continue;
                    const int n = neighbour(cell, dx, dz);
                    if (n < 0 || region_[static_cast<std::size_t>(n)] != 0) continue;
                    // A diagonal step needs both cells beside it open, so a region does not leak
                    // between two blocked cells that touch at a corner. lineOfSight applies the
                    // same rule.
                    if (dx != 0 && dz != 0 &&
                        !(canStep(cell, neighbour(cell, dx, 0)) && canStep(cell, neighbour(cell, 0, dz))))
                        continue;
                    if (!canStep(cell, n)) continue;
                    region_[static_cast<std::size_t>(n)] = id;
                    queue.push_back(n);
                }
            }
        }
    }
}

int NavGrid::cellAt(const Vec3& point) const {
    if (width_ == 0) return -1;
    const float fx = (point.x - origin_.x) / cellSize_;
    const float fz = (point.z - origin_.y) / cellSize_;
    // Must come before the casts: they round towards zero, so -0.3 would land in cell 0.
    if (!(fx >= 0.0f) || !(fz >= 0.0f)) return -1;  // also NaN
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    if (ix >= width_ || iz >= depth_) return -1;
    return index(ix, iz);
}

// Does no range check: the cell must be a valid index. The height is NaN where the cell has no
// surface.
Vec3 NavGrid::centre(int cell) const {
    const int ix = cell % width_;
    const int iz = cell / width_;
    return {origin_.x + (static_cast<float>(ix) + 0.5f) * cellSize_, height_[static_cast<std::size_t>(cell)],
            origin_.y + (static_cast<float>(iz) + 0.5f) * cellSize_};
}

std::optional<float> NavGrid::sampleHeight(const Vec3& point) const {
    const int cell = cellAt(point);
    if (!hasSurface(cell)) return std::nullopt;
    const float own = height_[static_cast<std::size_t>(cell)];
    // Blend the four cell centres round the point where they form one slope; near a ledge or an edge the
    // cell's own height is the right one.
    const float gx = (point.x - origin_.x) / cellSize_ - 0.5f;
    const float gz = (point.z - origin_.y) / cellSize_ - 0.5f;
    // The half cell taken off above puts whole numbers on cell centres. A point 3.2 cells along
    // gives gx = 2.7: it lies between the centres of cells 2 and 3, and cell 3 gets a weight of
    // 0.7.
    const int ix = static_cast<int>(std::floor(gx));
    const int iz = static_cast<int>(std::floor(gz));
    if (ix < 0 || iz < 0 || ix + 1 >= width_ || iz + 1 >= depth_) return own;
    const float h00 = height_[static_cast<std::size_t>(index(ix, iz))];
    const float h10 = height_[static_cast<std::size_t>(index(ix + 1, iz))];
    const float h01 = height_[static_cast<std::size_t>(index(ix, iz + 1))];
    const float h11 = height_[static_cast<std::size_t>(index(ix + 1, iz + 1))];
    for (const float h : {h00, h10, h01, h11}) {
        if (std::isnan(h) || std::abs(h - own) > settings_.maxClimb) return own;
    }
    const float tx = gx - static_cast<float>(ix);
    const float tz = gz - static_cast<float>(iz);
    return glm::mix(glm::mix(h00, h10, tx), glm::mix(h01, h11, tx), tz);
}

// Follows the segment from cell to cell and fails at the first step that canStep refuses. nextX
// and nextZ are the fractions of the segment (0 to 1) at which it crosses the next border on each
// axis. From x = 2.25 to 6.25 in cells, deltaX is 0.25 and nextX starts at 0.75 * 0.25 = 0.1875.
bool NavGrid::lineOfSight(const Vec3& a, const Vec3& b) const {
    int cell = cellAt(a);
    const int end = cellAt(b);
    if (!walkable(cell) || !walkable(end)) return false;
    const Vec2 ga{(a.x - origin_.x) / cellSize_, (a.z - origin_.y) / cellSize_};
    const Vec2 gb{(b.x - origin_.x) / cellSize_, (b.z - origin_.y) / cellSize_};
    const Vec2 d = gb - ga;
    int ix = cell % width_;
    int iz = cell / width_;
    const int stepX = d.x > 0.0f ? 1 : -1;
    const int stepZ = d.y > 0.0f ? 1 : -1;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // An axis the segment does not move along gets infinity, so its border is never the next one
    // crossed.
    const float deltaX = d.x != 0.0f ? 1.0f / std::abs(d.x) : kInf;
    const float deltaZ = d.y != 0.0f ? 1.0f / std::abs(d.y) : kInf;
    float nextX =
        d.x != 0.0f
            ? (d.x > 0.0f ? static_cast<float>(ix + 1) - ga.x : ga.x - static_cast<float>(ix)) * deltaX
            : kInf;
    float nextZ =
        d.y != 0.0f
            ? (d.y > 0.0f ? static_cast<float>(iz + 1) - ga.y : ga.y - static_cast<float>(iz)) * deltaZ
            : kInf;
    // Walk the cells the segment crosses until the next crossing would lie past its end. Ending on the
    // crossing itself (a point on a cell border) stops there: both cells touching it have been checked.
    int steps = std::abs(end % width_ - ix) + std::abs(end / width_ - iz) + 2;
    // Crossings this close together count as one corner; otherwise rounding would decide which
    // side cell gets checked.
    constexpr float kCornerTolerance = 1e-5f;
    constexpr float kEnd = 1.0f - 1e-6f;
    while (std::min(nextX, nextZ) < kEnd) {
        if (steps-- <= 0) return false;  // cannot happen with finite input; guards against NaN
        if (std::abs(nextX - nextZ) < kCornerTolerance) {
            // Through a cell corner: both cells beside it must be open, or the line would squeeze between
            // them.
            const int sideX = neighbour(cell, stepX, 0);
            const int sideZ = neighbour(cell, 0, stepZ);
            if (!canStep(cell, sideX) || !canStep(cell, sideZ)) return false;
            ix += stepX;
            iz += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
        } else if (nextX < nextZ) {
            ix += stepX;
            nextX += deltaX;
        } else {
            iz += stepZ;
            nextZ += deltaZ;
        }
        if (ix < 0 || iz < 0 || ix >= width_ || iz >= depth_) return false;
        const int next = index(ix, iz);
        if (!canStep(cell, next)) return false;
        cell = next;
    }
    return true;
}

// Returns -1 when nothing walkable of that region is in reach. The reach is measured from the
// point after clamping, so the cell found can be much farther from the original point;
// NavAgent::patchPath measures that miss itself to tell Complete from Partial.
int NavGrid::snap(const Vec3& point, std::uint32_t region) const {
    if (width_ == 0) return -1;
    // A point beyond the level is brought to its border first, so a goal far out in the void still lands
    // on the nearest edge instead of failing the snap (and costing a search of the whole level).
    const float inset = 1e-3f;
    // The inset matters at the far border: a point exactly on it would fall in column width_, one
    // past the last.
    const Vec3 inside{
        std::clamp(point.x, origin_.x + inset, origin_.x + static_cast<float>(width_) * cellSize_ - inset),
        point.y,
        std::clamp(point.z, origin_.y + inset, origin_.y + static_cast<float>(depth_) * cellSize_ - inset)};
    return nearestWalkable(inside, settings_.maxSnapDistance, region);
}

// Searches square rings of cells outwards from the point and stops once no farther ring can hold a
// closer cell. The starting cell may lie outside the grid; only cells inside are tested.
int NavGrid::nearestWalkable(const Vec3& point, float maxDistance, std::uint32_t region) const {
    if (width_ == 0) return -1;
    const int cx = static_cast<int>(std::floor((point.x - origin_.x) / cellSize_));
    const int cz = static_cast<int>(std::floor((point.z - origin_.y) / cellSize_));
    // One ring more than the distance spans, because the point may sit anywhere within its own
    // cell.
    const int rings = static_cast<int>(std::ceil(maxDistance / cellSize_)) + 1;
    int best = -1;
    // Starting at the limit with <= below accepts a cell at exactly maxDistance and refuses those
    // beyond.
    float bestDistance = maxDistance;
    for (int ring = 0; ring <= rings; ++ring) {
        for (int dz = -ring; dz <= ring; ++dz) {
            const bool edgeRow = dz == -ring || dz == ring;
            // Top and bottom rows are walked in full, the rows between only at their two ends.
            // Ring 2 visits 5 + 2 + 2 + 2 + 5 = 16 cells.
            for (int dx = -ring; dx <= ring; dx += edgeRow ? 1 : 2 * ring) {
                const int ix = cx + dx;
                const int iz = cz + dz;
                if (ix >= 0 && iz >= 0 && ix < width_ && iz < depth_) {
                    const int cell = index(ix, iz);
                    if (walk_[static_cast<std::size_t>(cell)] &&
                        (region == 0 || region_[static_cast<std::size_t>(cell)] == region)) {
                        // Height counts too: a cell 1 to the side and 3 below is about 3.16 away.
                        // This can only lengthen the flat distance, so the ring bound below still
                        // holds.
                        const float distance = glm::length(centre(cell) - point);
                        if (distance <= bestDistance) {
                            best = cell;
                            bestDistance = distance;
                        }
                    }
                }
                if (ring == 0) break;
            }
        }
        // Cells of the next ring are at least (ring + 0.5) cells away.
        if (best >= 0 && bestDistance <= (static_cast<float>(ring) + 0.5f) * cellSize_) break;
    }
    return best;
}

}  // namespace steelshift
