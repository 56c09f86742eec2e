/*
 * Moves its object along a list of waypoints at constant speed. startMove() copies the waypoints
 * from the path's children or from the given points, and update() spends each frame's travel
 * distance along the legs. Every waypoint reached goes through arrive(), which picks the next
 * target by loop type and then tells listeners.
 */
#include "platform/kits/path_mover.hpp"

#include "platform/core/engine.hpp"

namespace steelshift {

void PathMover::setPath(Transform& parent) {
    path = parent;
    points.clear();
}

void PathMover::setPath(std::vector<Vec3> worldPoints) {
    // The parent must be cleared, since startMove() prefers it over points. A move already running
    // keeps its own copy until the next startMove().
    path.reset();
    points = std::move(worldPoints);
}

void PathMover::start() {
    if (startOnLoad) startMove();
}

void PathMover::startMove() {
    waypoints_.clear();
    if (Transform* parent = path.get()) {
        for (const Transform* child : parent->children()) waypoints_.push_back(child->position());
    } else {
        waypoints_ = points;
    }
    // Reset before the empty check, so restarting with no waypoints leaves the mover stopped.
    moving_ = false;
    paused_ = false;
    direction_ = 1;
    target_ = 0;
    if (waypoints_.empty()) {
        log().debug("path mover on '", gameObject().name(), "' has no waypoints (set its path or points)");
        return;
    }
    moving_ = true;
    // Jumping to the start makes waypoint 1 the first one reported; a lone waypoint stays the
    // target and is reported on the next update. With moveToPath the object travels to waypoint 0
    // first.
    if (!moveToPath) {
        transform().setPosition(waypoints_[0]);
        if (waypoints_.size() > 1) {
            target_ = 1;
            face(waypoints_[1] - waypoints_[0]);
        }
    }
}

void PathMover::stop() {
    moving_ = false;
    paused_ = false;
}

void PathMover::pause() {
    if (moving_) paused_ = true;
}

void PathMover::resume() {
    paused_ = false;
}

void PathMover::face(const Vec3& direction) {
    // Coincident points give no usable direction, so the current rotation is kept.
    if (orientToPath && glm::dot(direction, direction) > 1e-10f)
        transform().setRotation(lookRotation(direction));
}

void PathMover::update() {
    if (!moving_ || paused_) return;
    float budget = speed * time().frameTime();
    // Each pass reaches at most one waypoint; the bound keeps a path of coincident points from spinning.
    int passes = 2 * static_cast<int>(waypoints_.size()) + 2;
    while (moving_ && !paused_ && budget > 0.0f && passes-- > 0) {
        const Vec3 here = transform().position();
        const Vec3 leg = waypoints_[static_cast<std::size_t>(target_)] - here;
        const float distance = glm::length(leg);
        // Leftover distance carries past a corner: with budget 0.5 and a leg of 0.2, the remaining
        // 0.3 goes into the next leg.
        if (distance > budget) {
            transform().setPosition(here + leg * (budget / distance));
            face(leg);
            return;
        }
        transform().setPosition(waypoints_[static_cast<std::size_t>(target_)]);
        face(leg);
        budget -= distance;
        arrive();  // listeners may pause, stop or restart the mover; the loop condition reads that afresh
    }
}

void PathMover::arrive() {
    const int reached = target_;
    const int last = static_cast<int>(waypoints_.size()) - 1;
    bool end = false;
    switch (loopType) {
        case PathLoop::Once:
            if (reached >= last) {
                moving_ = false;
                end = true;
            } else {
                target_ = reached + 1;
            }
            break;
        case PathLoop::Loop:
            end = reached >= last;
            target_ = end ? 0 : reached + 1;
            break;
        // Three points run 0, 1, 2, 1, 0, with an end reported at 2 and at each return to 0. A
        // single point keeps targeting itself.
        case PathLoop::PingPong: {
            int next = reached + direction_;
            if (next < 0 || next > last) {
                direction_ = -direction_;
                next = last == 0 ? 0 : reached + direction_;
                end = true;
            }
            target_ = next;
            break;
        }
    }
    // Emitted after the new target is stored, so a listener's stop() or startMove() is not
    // overwritten.
    onWaypoint.emit(reached);
    if (end) onEnd.emit();
}

}  // namespace steelshift
