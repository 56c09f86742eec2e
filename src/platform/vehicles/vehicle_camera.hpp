#pragma once
// The driving camera. Smooth-follow mode trails its target from behind at a height and distance, turning
// and rising with damping; fixed mode stands at a fixed target transform and looks at the target. It moves
// in lateUpdate, after the car's pose for the frame is final.

#include <cstdint>

#include "platform/core/ref.hpp"

namespace steelshift {

/// Camera rig behaviour; put it on the camera object. Fields may be changed at any time.
class VehicleCamera : public Behaviour {
public:
    /// Fixed = 0 and SmoothFollow = 1, as level scripts number them.
    enum class Mode : std::uint8_t { Fixed = 0, SmoothFollow = 1 };

    Mode mode = Mode::SmoothFollow;
    /// What the camera looks at (the car's centre-of-mass marker); nothing happens without it.
    Ref<Transform> target;
    /// Where the camera stands in fixed mode; without one it stays where it is and only turns.
    Ref<Transform> fixedTarget;
    /// Smooth follow: height above the target and horizontal distance behind it, in m.
    float height = 3.0f;
    float distance = 7.0f;
    /// Smooth follow: fraction per second by which height and heading close in on where they should be.
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    /// Sets the mode and the fixed target together, as the level scripts do.
    void setMode(Mode m, Transform* fixed = nullptr) {
        mode = m;
        fixedTarget = fixed;
    }

    void lateUpdate() override;
};

}  // namespace steelshift
