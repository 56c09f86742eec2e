/*
 * Keeps the navigation mesh in step with the scene and drives the agents over it. Markers and
 * agents sit in plain pointer lists, and a build turns the marker boxes into the grid that path
 * searches and movement then read. A step first makes sure a mesh exists, then runs a limited
 * number of path searches, then moves the enabled agents along their corners. Movement hands work
 * back to the searches by setting needsPath_, which a later step picks up. An agent without mesh
 * under its feet walks straight at its destination instead.
 */
#include "platform/navigation/navigation.hpp"

#include <algorithm>
#include <cmath>

namespace steelshift {

namespace {

// Moved this much further than its own step since its last move, an agent was put somewhere by other code
// (a teleport, a respawn): its path no longer starts where it stands.
constexpr float kMovedAwayMetres = 1.0f;

// Returns the target itself once it is within maxDelta, so the value never overshoots or jitters:
// from 2.8 towards 3 by at most 0.5 gives exactly 3, while from 0 it gives 0.5.
float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The absolute dot product is used because q and -q are the same rotation, and it is capped at 1
// because rounding above that would make acos return NaN. With 90 degrees between the rotations
// and 30 allowed, slerp gets the fraction 1/3.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float cosHalf = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

// --- NavSource ---------------------------------------------------------------------

NavBox NavSource::box() const {
    return {transform().localToWorld(), centre_, size_};
}

// A marker only joins the list here; the mesh does not change until the next build. Without a
// Navigation service registry_ stays null and the marker is listed nowhere.
void NavSource::onActivated() {
    registry_ = engine().findService<Navigation>();
    if (registry_) registry_->add(*this);
}

// The stored pointer is compared with the engine's current service before it is used, so a service
// the engine no longer has is not called.
void NavSource::onDeactivated() {
    if (registry_ && registry_ == engine().findService<Navigation>()) registry_->remove(*this);
    registry_ = nullptr;
}

// --- Navigation --------------------------------------------------------------------

Navigation::Navigation(Engine& engine, NavSettings settings) : engine_(engine), settings_(settings) {}

void Navigation::beforeSceneLoad() {
    // The old scene's mesh goes with its objects; the new one is built when the scene is.
    grid_.clear();
    // Lets a step or findPath that comes before the load has finished build a mesh on demand
    // through ensureBuilt().
    built_ = false;
}

void Navigation::afterSceneLoad() {
    rebuild();
}

void Navigation::beforeUpdate() {
    step(engine_.time().frameTime());
}

bool Navigation::rebuild() {
    walkableScratch_.clear();
    obstacleScratch_.clear();
    for (const NavSource* source : sources_) {
        (source->walkable_ ? walkableScratch_ : obstacleScratch_).push_back(source->box());
    }
    report_ = grid_.build(walkableScratch_, obstacleScratch_, settings_);
    built_ = true;
    // The 1% margin keeps float rounding from raising the warning: with 0.5 m asked for, it
    // appears only above 0.505 m.
    if (report_.cellSize > settings_.cellSize * 1.01f) {
        engine_.log().warning("navigation: the level is too large for ", settings_.cellSize,
                              " m cells; built with ", report_.cellSize,
                              " m cells instead (raise NavSettings::maxCells to keep them)");
    }
    engine_.log().debug("navigation: mesh of ", report_.width, "x", report_.depth, " cells of ",
                        report_.cellSize, " m, ", report_.walkableCells, " walkable in ", report_.regions,
                        " regions, from ", walkableScratch_.size(), " walkable and ", obstacleScratch_.size(),
                        " obstacle boxes");
    // Only the flag is set, so an agent goes on following its old corners until its turn to search
    // comes.
    for (NavAgent* agent : agents_) {
        if (agent->hasDestination_) agent->needsPath_ = true;
    }
    return hasMesh();
}

PathStatus Navigation::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
    ensureBuilt();
    if (!onMesh(from)) {
        corners.clear();
        return PathStatus::None;
    }
    return finder_.find(grid_, from, to, corners);
}

// Over a walkable cell the point keeps its own x and z and only its height changes; otherwise the
// result is the centre of the nearest cell. Unlike findPath this does not build a missing mesh.
std::optional<Vec3> Navigation::samplePosition(const Vec3& point, float maxDistance) const {
    const int cell = grid_.nearestWalkable(point, maxDistance);
    if (cell < 0) return std::nullopt;
    if (cell == grid_.cellAt(point))
        return Vec3(point.x, grid_.sampleHeight(point).value_or(grid_.height(cell)), point.z);
    return grid_.centre(cell);
}

void Navigation::ensureBuilt() {
    if (!built_) rebuild();
}

// Reads the settings stored in the grid, not settings_, because setSettings() may have changed
// those since the build.
bool Navigation::onMesh(const Vec3& feet) const {
    const int cell = grid_.cellAt(feet);
    if (!grid_.hasSurface(cell)) return false;
    const float surface = grid_.sampleHeight(feet).value_or(grid_.height(cell));
    if (std::abs(feet.y - surface) > grid_.settings().onMeshTolerance) return false;
    // The search radius below is the one PathFinder::find uses for its start cell, so feet
    // accepted here also have a cell to start from there. With the default settings it is 0.5 + 2
    // * 0.5 = 1.5 m.
    if (grid_.walkable(cell)) return true;
    // In the clearance band beside a wall or an edge still counts: the path starts at the nearest open cell.
    return grid_.nearestWalkable(feet, grid_.settings().agentRadius + 2.0f * grid_.cellSize()) >= 0;
}

void Navigation::searchPath(NavAgent& agent, const Vec3& feet) {
    agent.needsPath_ = false;
    agent.status_ = finder_.find(grid_, feet, agent.requested_, agent.corners_);
    if (agent.status_ == PathStatus::None) {
        agent.hasPath_ = false;
        return;
    }
    agent.straight_ = false;
    agent.hasPath_ = true;
    // Corner 0 is the start of the path, under the agent already, so it heads for corner 1.
    agent.next_ = agent.corners_.size() > 1 ? 1 : 0;
    // The end of the path can differ from requested_ when the goal was snapped or not reached,
    // while goalCell_ below is the cell of the point asked for.
    agent.destination_ = agent.corners_.back();
    agent.goalCell_ = grid_.cellAt(agent.requested_);
    agent.refreshRemaining(feet);
}

void Navigation::step(float seconds) {
    ensureBuilt();
    // Searches first, within the frame's budget, taking turns so every agent gets one soon.
    int budget = std::max(settings_.maxSearchesPerFrame, 1);
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = (searchCursor_ + i) % count;
        NavAgent& agent = *agents_[at];
        if (!agent.enabled_ || !agent.needsPath_ || !hasMesh()) continue;
        const Vec3 feet = agent.transform().position() - Vec3(0.0f, agent.baseOffset_, 0.0f);
        if (!onMesh(feet)) continue;  // it heads straight for the destination instead
        if (budget == 0) {
            // The first agent left out starts the next round. With ten agents waiting, a budget of
            // 8 and the cursor at 0, agents 0 to 7 search now and the next step begins at agent 8.
            searchCursor_ = at;
            break;
        }
        --budget;
        searchPath(agent, feet);
    }
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (agents_[i]->enabled_) move(*agents_[i], seconds);
    }
}

void Navigation::move(NavAgent& agent, float seconds) {
    Transform& transform = agent.transform();
    const Vec3 position = transform.position();
    const Vec3 lift{0.0f, agent.baseOffset_, 0.0f};
    const Vec3 feet = position - lift;
    // The allowance grows with the step: at 6 m/s and 0.1 s, a shift of up to 1.6 m is accepted.
    // Straight paths are exempt because they are laid afresh from the feet in each step.
    if (agent.hasPath_ && !agent.straight_ &&
        glm::length(position - agent.lastPosition_) > kMovedAwayMetres + agent.speed_ * seconds) {
        // The old path may cross a wall from here: stand until the new one comes.
        agent.needsPath_ = true;
        agent.hasPath_ = false;
    }
    agent.onMesh_ = hasMesh() && onMesh(feet);
    agent.lastPosition_ = position;
    agent.velocity_ = Vec3(0.0f);
    if (!agent.hasDestination_) return;

    if (!agent.onMesh_) {
        // No mesh under it: straight at the destination, re-aimed every frame.
        agent.straight_ = true;
        // Drops a pending search, since a path on the mesh cannot start here. The flag is raised
        // again once the agent is on the mesh.
        agent.needsPath_ = false;
        agent.hasPath_ = true;
        agent.status_ = PathStatus::None;
        agent.corners_.assign({feet, agent.requested_});
        agent.next_ = 1;
        agent.destination_ = agent.requested_;
        agent.goalCell_ = -1;
    } else if (agent.straight_) {
        agent.straight_ = false;  // walked onto the mesh: it needs a real path
        agent.hasPath_ = false;
        agent.needsPath_ = true;
    }

    agent.refreshRemaining(feet);
    // A zero time step must leave here, because the velocity below divides by seconds. A stopped
    // agent loses its speed and has to accelerate again, whereas one merely waiting for a path
    // keeps currentSpeed_.
    if (!agent.hasPath_ || agent.stopped_ || seconds <= 0.0f) {
        if (agent.stopped_) agent.currentSpeed_ = 0.0f;
        return;
    }

    // Speed up to top speed, and brake so as to stop at the stopping distance.
    const float toGo = agent.remaining_ - agent.stoppingDistance_;
    // From v² = 2ad, the highest speed from which the agent can still brake in the distance left:
    // with an acceleration of 8 and 1 m to go it is 4 m/s.
    const float wanted =
        toGo > 0.0f ? std::min(agent.speed_, std::sqrt(2.0f * agent.acceleration_ * toGo)) : 0.0f;
    agent.currentSpeed_ = moveTowards(agent.currentSpeed_, wanted, agent.acceleration_ * seconds);
    float step = std::min(agent.currentSpeed_ * seconds, std::max(toGo, 0.0f));

    Vec3 p = feet;
    Vec3 heading{0.0f};
    auto& corners = agent.corners_;
    // One step can pass several corners: with 0.5 m to move and a corner 0.2 m ahead, the other
    // 0.3 m goes into the next leg. A leg of zero length takes the corner branch, so nothing is
    // divided by zero and the heading stays as it was.
    while (agent.next_ < corners.size()) {
        const Vec3 leg = corners[agent.next_] - p;
        const float length = glm::length(leg);
        if (length > step) {
            if (step > 0.0f) {
                p += leg * (step / length);
                heading = leg;
            }
            break;
        }
        p = corners[agent.next_];
        step -= length;
        if (length > 0.0f) heading = leg;
        ++agent.next_;
    }
    // A leg between two corners is a straight line in 3D while the ground under it may rise or
    // dip, so the height is taken from the grid again.
    if (!agent.straight_) p.y = grid_.sampleHeight(p).value_or(p.y);

    const Vec3 moved = p + lift;
    transform.setPosition(moved);
    agent.velocity_ = (moved - position) / seconds;
    // Storing the position after the move keeps the agent's own step from counting as a teleport
    // next time.
    agent.lastPosition_ = moved;
    agent.refreshRemaining(p);

    const Vec3 flat{heading.x, 0.0f, heading.z};
    if (agent.updateRotation_ && glm::dot(flat, flat) > 1e-10f) {
        transform.setRotation(
            rotateTowards(transform.rotation(), lookRotation(flat), agent.angularSpeed_ * seconds));
    }
}

// --- registration ---------------------------------------------------------------------

void Navigation::add(NavAgent& agent) {
    agent.slot_ = static_cast<std::uint32_t>(agents_.size());
    agents_.push_back(&agent);
}

// Fills the gap with the last agent, so removal takes constant time but changes the order:
// removing slot 1 of 4 puts the agent from slot 3 there, and its slot_ must follow. The check in
// front ignores an agent that is not in the list.
void Navigation::remove(NavAgent& agent) {
    const std::size_t slot = agent.slot_;
    if (slot >= agents_.size() || agents_[slot] != &agent) return;
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = static_cast<std::uint32_t>(slot);
    agents_.pop_back();
    // The list got shorter, so a cursor past its end goes back to the start.
    if (searchCursor_ >= agents_.size()) searchCursor_ = 0;
}

void Navigation::add(NavSource& source) {
    source.slot_ = static_cast<std::uint32_t>(sources_.size());
    sources_.push_back(&source);
}

void Navigation::remove(NavSource& source) {
    const std::size_t slot = source.slot_;
    if (slot >= sources_.size() || sources_[slot] != &source) return;
    sources_[slot] = sources_.back();
    sources_[slot]->slot_ = static_cast<std::uint32_t>(slot);
    sources_.pop_back();
}

}  // namespace steelshift
