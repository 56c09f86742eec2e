/*
 * Places the camera once a frame, either on a fixed stand or behind the target with damped heading
 * and height; the camera's own transform carries the damping state between frames.
 */
#include "platform/vehicles/vehicle_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"

namespace steelshift {

namespace {

float headingOf(const Vec3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Moves angle `from` towards `to` by `t` of the way, the short way round (degrees).
float lerpAngle(float from, float to, float t) {
    // Going from 170 to -170, the difference of -340 becomes 20, so the camera turns 20 degrees,
    // not 340 back.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void VehicleCamera::lateUpdate() {
    Transform* aim = target.get();
    Transform& self = transform();
    if (mode == Mode::Fixed) {
        if (Transform* stand = fixedTarget.get()) self.setPosition(stand->position());
        if (aim) self.lookAt(*aim);
        return;
    }
    if (!aim) return;
    const float dt = time().frameTime();
    const Vec3 goal = aim->position();
    const float heading =
        lerpAngle(headingOf(self.forward()), headingOf(aim->forward()), rotationDamping * dt);
    // The clamp keeps a long frame from overshooting: at damping 2, a 0.02 s frame closes 4% of
    // the gap.
    const float y = self.position().y +
                    (goal.y + height - self.position().y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    // Distance is not damped; only the heading lags.
    Vec3 p = goal - (angleAxis(heading, kUp) * kForward) * distance;
    p.y = y;
    self.setPosition(p);
    self.lookAt(goal);
}

}  // namespace steelshift
