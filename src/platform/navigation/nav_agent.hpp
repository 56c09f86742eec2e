#pragma once
// A navigation agent: walks its object to a destination along the navigation
// mesh, around obstacles, turning at its angular speed and slowing down to stop
// at its stopping distance. With no mesh under it (no mesh in the scene, or off
// its edge) it heads straight at the destination.
//
// Navigation moves agents once per frame, before the behaviours' update, by
// the scaled frame time: a destination set in update takes effect in the next
// frame, and late-update cameras see where agents are this frame.
//
// Setting the destination every frame (as a walker chasing a moving goal does)
// is cheap: a new destination in the cell of the old one only moves the end of
// the path, one the path's last leg can see straight is swapped in, one the old
// end can see is appended, and only otherwise is a new path searched.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/navigation/path_finder.hpp"

namespace steelshift {

class Navigation;

/// Moves its object along the navigation mesh. Owned by its GameObject; needs a Navigation service installed
/// before it is made.
class NavAgent : public Component {
public:
    /// An agent with the usual walking values (3.5 m/s, 120°/s, 8 m/s², no stopping distance).
    NavAgent();

    /// The agent's own switch. Switching it off stops it and forgets its path.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && active_; }

    /// Sends the agent towards `point` (world space). Refused (false) while the agent is switched off or
    /// its object is inactive.
    bool setDestination(const Vec3& point);
    /// Where the agent is heading: the requested point moved onto the mesh once a path is found.
    Vec3 destination() const { return destination_; }
    /// True from setDestination until resetPath (or the agent is switched off).
    bool hasDestination() const { return hasDestination_; }
    /// Forgets the destination and the path; the agent stands still.
    void resetPath();
    /// Puts the agent at `position` at once (no walking); its path is searched again from there.
    void warp(const Vec3& position);

    /// Top speed in metres per second (values below 0 become 0).
    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond) { speed_ = metresPerSecond < 0.0f ? 0.0f : metresPerSecond; }
    /// How fast it turns towards where it walks, degrees per second (values below 0 become 0).
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) {
        angularSpeed_ = degreesPerSecond < 0.0f ? 0.0f : degreesPerSecond;
    }
    /// Speeding up and braking, metres per second squared (at least 0.01).
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecond2) {
        acceleration_ = metresPerSecond2 < 0.01f ? 0.01f : metresPerSecond2;
    }
    /// It stops this far (metres, along the path) before the destination (values below 0 become 0).
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres) { stoppingDistance_ = metres < 0.0f ? 0.0f : metres; }
    /// Height of the object's origin above the surface it stands on, in metres.
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float metres) { baseOffset_ = metres; }
    /// True (the default): the agent turns its object to face where it walks.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool update) { updateRotation_ = update; }

    /// True holds the agent where it is, keeping its path (false lets it go on).
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }

    /// Metres left along the path to its end (the straight distance while a path is pending; 0 without one).
    float remainingDistance() const;
    /// True while it has a path to follow (including standing at its end).
    bool hasPath() const { return hasPath_; }
    /// True while a new path waits for its search (at most a frame or two).
    bool pathPending() const { return hasDestination_ && needsPath_; }
    /// How the current path came out (None without a path, or when heading straight with no mesh).
    PathStatus pathStatus() const { return status_; }
    /// True when it stood on the navigation mesh at its last move.
    bool isOnNavMesh() const { return onMesh_; }
    /// Velocity of its last move, metres per second.
    Vec3 velocity() const { return velocity_; }
    /// The path's corners: where it was when the path was made, the turns, the end. Valid until the next
    /// frame.
    std::span<const Vec3> corners() const { return corners_; }
    /// Index in corners() of the corner it walks to next.
    std::size_t nextCorner() const { return next_; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class Navigation;

    /// Tries to follow a new destination without a search; false when a search is needed.
    bool patchPath(const Vec3& point);
    void refreshRemaining(const Vec3& feet);

    Navigation* navigation_ = nullptr;
    std::uint32_t slot_ = 0;

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float baseOffset_ = 0.0f;

    Vec3 requested_{0.0f};    // as given to setDestination
    Vec3 destination_{0.0f};  // the end of the path
    Vec3 velocity_{0.0f};
    Vec3 lastPosition_{0.0f};  // where we left the object, to notice when something else moved it
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    float remaining_ = 0.0f;
    float currentSpeed_ = 0.0f;
    int goalCell_ = -1;
    PathStatus status_ = PathStatus::None;

    bool enabled_ = true;
    bool active_ = false;
    bool stopped_ = false;
    bool updateRotation_ = true;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool needsPath_ = false;
    bool onMesh_ = false;
    bool straight_ = false;  // heading straight at the destination, with no mesh under it
};

}  // namespace steelshift
