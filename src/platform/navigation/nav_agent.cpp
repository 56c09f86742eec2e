#include "platform/navigation/nav_agent.hpp"

#include "platform/core/engine.hpp"
#include "platform/navigation/navigation.hpp"

namespace steelshift {

namespace {

// A destination that wanders without ever needing a search still gets one after this many appended
// corners, so the path does not grow into a long, winding record of where the goal has been.
constexpr std::size_t kMaxPatchedCorners = 24;

}  // namespace

NavAgent::NavAgent() {
    corners_.reserve(kMaxPatchedCorners + 8);
}

void NavAgent::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) resetPath();
}

bool NavAgent::setDestination(const Vec3& point) {
    if (!isActiveAndEnabled()) return false;
    requested_ = point;
    hasDestination_ = true;
    if (!needsPath_ && patchPath(point)) return true;
    needsPath_ = true;  // the search takes requested_ as it is then, however often it changes before
    return true;
}

bool NavAgent::patchPath(const Vec3& point) {
    // The service that listed us, unless it has been replaced since (then we are listed nowhere).
    if (!hasPath_ || !navigation_ || navigation_ != engine().findService<Navigation>()) return false;
    if (straight_) {
        destination_ = point;  // re-aimed every frame anyway
        return true;
    }
    const NavGrid& grid = navigation_->grid();
    const int cell = grid.cellAt(point);
    const Vec3 feet = transform().position() - Vec3(0.0f, baseOffset_, 0.0f);
    const auto moveEnd = [&](const Vec3& end, bool append) {
        if (append)
            corners_.push_back(end);
        else
            corners_.back() = end;
        destination_ = end;
        goalCell_ = cell;
        if (next_ >= corners_.size()) next_ = corners_.size() - 1;  // it had arrived: walk on to the new end
        refreshRemaining(feet);
    };
    if (cell >= 0 && cell == goalCell_) {
        // Same cell as before: a point on the mesh moves the end; one off it snaps to the same end as before.
        if (grid.walkable(cell) && status_ == PathStatus::Complete)
            moveEnd({point.x, grid.sampleHeight(point).value_or(grid.height(cell)), point.z}, false);
        return true;
    }
    Vec3 end{point.x, 0.0f, point.z};
    if (grid.walkable(cell)) {
        end.y = grid.sampleHeight(point).value_or(grid.height(cell));
    } else {
        // Off the mesh (a car's door, a player on a roof): follow the mesh point it snaps to.
        const int endCell = grid.cellAt(corners_.back());
        const int snapped = grid.snap(point, grid.region(endCell));
        if (snapped < 0) return false;
        if (snapped == endCell) {
            goalCell_ = cell;
            return true;
        }
        end = grid.centre(snapped);
    }
    const Vec3 anchor = next_ + 1 < corners_.size() ? corners_[corners_.size() - 2] : feet;
    if (grid.lineOfSight(anchor, end)) {
        moveEnd(end, false);
    } else if (corners_.size() < kMaxPatchedCorners && grid.lineOfSight(corners_.back(), end)) {
        moveEnd(end, true);
    } else {
        return false;
    }
    const Vec2 miss{end.x - point.x, end.z - point.z};
    status_ =
        glm::length(miss) <= grid.settings().maxSnapDistance ? PathStatus::Complete : PathStatus::Partial;
    return true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    needsPath_ = false;
    straight_ = false;
    corners_.clear();
    next_ = 0;
    remaining_ = 0.0f;
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
    goalCell_ = -1;
    status_ = PathStatus::None;
}

void NavAgent::warp(const Vec3& position) {
    transform().setPosition(position);
    lastPosition_ = position;
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    hasPath_ = false;
    corners_.clear();
    next_ = 0;
    if (hasDestination_) needsPath_ = true;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    // While a path is pending, the old one says nothing about the new destination; the straight distance
    // never reads as "arrived" too early.
    if (needsPath_) return glm::length(requested_ - (transform().position() - Vec3(0.0f, baseOffset_, 0.0f)));
    return remaining_;
}

void NavAgent::refreshRemaining(const Vec3& feet) {
    remaining_ = 0.0f;
    if (next_ >= corners_.size()) return;
    remaining_ = glm::length(corners_[next_] - feet);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i)
        remaining_ += glm::length(corners_[i] - corners_[i - 1]);
}

void NavAgent::onActivated() {
    active_ = true;
    lastPosition_ = transform().position();
    navigation_ = engine().findService<Navigation>();
    if (navigation_) navigation_->add(*this);
}

void NavAgent::onDeactivated() {
    active_ = false;
    resetPath();
    // Only the service that listed us may unlist us (a replacement installed later never knew us).
    if (navigation_ && navigation_ == engine().findService<Navigation>()) navigation_->remove(*this);
    navigation_ = nullptr;
}

}  // namespace steelshift
