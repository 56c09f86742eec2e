#pragma once
// PathMover: carries its object along a chain of waypoints at a steady
// speed: traffic cars on their routes, helicopters on patrol, enemies on a
// laid-out run. Waypoints are the direct children of a path object, in
// order (read when the move starts), or a list of world points.
//
// The game pauses and resumes movers (a car waits behind another), and some
// content stops one, gives it a new path and speed and starts it again.
// Listeners hear of every waypoint reached and of the end of the path.

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/kits/kit_event.hpp"

namespace steelshift {

/// What a path mover does at the last waypoint.
enum class PathLoop : std::uint8_t {
    Once,      ///< stops there
    Loop,      ///< travels on to the first waypoint and round again
    PingPong,  ///< travels the path backwards, then forwards again
};

/// Moves its object along waypoints. Fields are content; the operations are the game's.
class PathMover : public Behaviour {
public:
    /// The path object: its direct children, in order, are the waypoints (world positions at startMove).
    Ref<Transform> path;
    /// World points used when no path object is set.
    std::vector<Vec3> points;
    /// Units per second (game time).
    float speed = 5.0f;
    PathLoop loopType = PathLoop::Once;
    /// Starts moving before its first frame.
    bool startOnLoad = true;
    /// Travels from where it stands to the first waypoint instead of jumping onto it.
    bool moveToPath = false;
    /// Turns the object to face where it travels.
    bool orientToPath = false;

    /// Waypoint index reached (every one, including the last).
    KitEvent<int> onWaypoint;
    /// The last waypoint was reached: the end of a Once path, of each lap, or of each ping-pong leg.
    KitEvent<> onEnd;

    /// Uses the children of `parent` as waypoints from the next startMove.
    void setPath(Transform& parent);
    /// Uses world points as waypoints from the next startMove.
    void setPath(std::vector<Vec3> worldPoints);
    /// Starts from the first waypoint (reading the waypoints afresh). No waypoints: a debug line, no move.
    void startMove();
    /// Ends the move where the object is; startMove begins again from the first waypoint.
    void stop();
    /// Holds the object where it is; resume() continues toward the same waypoint.
    void pause();
    void resume();

    /// True between startMove and the end (or stop), paused or not.
    bool moving() const { return moving_; }
    bool paused() const { return paused_; }
    /// Index of the waypoint being travelled to.
    int targetWaypoint() const { return target_; }
    /// The waypoints of the current move.
    const std::vector<Vec3>& waypoints() const { return waypoints_; }

    void start() override;
    void update() override;

private:
    void arrive();
    void face(const Vec3& direction);

    std::vector<Vec3> waypoints_;
    int target_ = 0;
    int direction_ = 1;  // ping-pong
    bool moving_ = false;
    bool paused_ = false;
};

}  // namespace steelshift
