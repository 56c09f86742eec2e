#pragma once
// The cameras of the robot, on-foot and driving missions, and the small behaviours that turn things toward
// a target: the orbit camera behind the player, the follow cameras, the sweeping rotator and the vehicle
// camera's height tuner.

#include <vector>

#include "platform/core/engine.hpp"

namespace steelshift {

class Camera;
class ThirdPersonPlayerControl;

/// The camera of the on-foot and robot missions (on the object tagged "MainCamera"): orbits the player
/// under the "Mouse X" / "Mouse Y" drag axes, keeps a smoothed offset behind it that other behaviours set
/// through `camOffset` (robot -12.9, car -20, runner -2.9), pulls in by 0.5 steps when scenery blocks the
/// view and widens the field of view while the player sprints. Runs in lateUpdate.
class ThirdPersonOrbitCam : public Behaviour {
public:
    /// The player root (with a ThirdPersonPlayerControl and a capsule collider, both optional).
    Ref<Transform> player;
    Vec3 pivotOffset{0.0f, 1.0f, 0.0f};
    /// Camera position relative to the pivot; z is the distance behind (negative).
    Vec3 camOffset{0.0f, 4.0f, -10.39f};
    /// Fraction per second by which the offsets close in on their targets.
    float smooth = 10.0f;
    /// Degrees per second per unit of drag input.
    float horizontalAimingSpeed = 400.0f;
    float verticalAimingSpeed = 400.0f;
    /// Vertical angle limits in degrees (the upper one while the player flies).
    float maxVerticalAngle = 30.0f;
    float flyMaxVerticalAngle = 60.0f;
    float minVerticalAngle = -60.0f;
    float sprintFOV = 100.0f;

    // Run-time state, public for the behaviours and tests that read it.
    Ref<ThirdPersonPlayerControl> playerControl;  ///< the player's controller, taken when created
    float angleH = 0.0f;
    float angleV = 0.0f;
    Ref<Transform> cam;
    Vec3 relCameraPos{0.0f};
    float relCameraPosMag = 0.0f;  ///< length of the view rays
    Vec3 smoothPivotOffset{0.0f};
    Vec3 smoothCamOffset{0.0f};
    Vec3 targetPivotOffset{0.0f};
    Vec3 targetCamOffset{0.0f};
    float defaultFOV = 60.0f;
    float targetFOV = 60.0f;

    void awake() override;
    void lateUpdate() override;

    /// True when the camera at `checkPos` sees the player's focus point (both rays clear of solid scenery).
    bool viewingPosCheck(const Vec3& checkPos, float deltaPlayerHeight) const;

private:
    float focusHeight() const;
    bool isFlying() const;
    bool isSprinting() const;
    Camera* camera_ = nullptr;  // same object; components live as long as it
};

/// The physics-step follow camera of the scenes whose character was picked on the picker screen.
class CameraSmoothFollow : public Behaviour {
public:
    Ref<Transform> Target;
    /// x: look-ahead along the target's forward; y: height factor; z: distance factor.
    Vec3 Offset{0.0f};
    Ref<Transform> myTransform;
    std::vector<Ref<GameObject>> selectedPlayer;

    /// Follows the character stored under "SelectedHorse" (bound to a start button).
    void StartLevel();
    void fixedUpdate() override;
};

/// The follow camera the vehicle missions aim at a car.
class SmoothFollow : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    /// Degrees added to the target's heading.
    float X = 0.0f;
    float Y = 0.0f;                                // not read
    std::vector<Ref<Transform>> cameraSwitchView;  // not read
    Ref<GameObject> CivilianHelper;                // not read
    static inline int cameraSwitch = 0;

    void start() override { cameraSwitch = 0; }
    void lateUpdate() override;
    /// Aims at a new target with a new distance and height in one call.
    void CameraSwitch(Transform* setcam, float setdistance, float setheight);
};

/// Turns its object about its vertical axis by `Speed` degrees per second.
class CamRotater : public Behaviour {
public:
    float Speed = 0.0f;
    void update() override;
};

/// Swings the CamRotater on the same object back and forth, reversing every `time` seconds.
class CamrotationController : public Behaviour {
public:
    float time = 1.0f;
    float speed = 10.0f;
    void start() override;

private:
    Sequence sweep();
};

/// Turns its own object to look at `player` every frame.
class Lookat : public Behaviour {
public:
    Ref<GameObject> player;
    void update() override;
};

/// Turns `enemy` to look at `playercar` every frame.
class lookatcar : public Behaviour {
public:
    Ref<Transform> enemy;
    Ref<Transform> playercar;
    void update() override;
};

/// Turns `enemy` to look at `target` every frame.
class lookatenemy : public Behaviour {
public:
    Ref<Transform> enemy;
    Ref<Transform> target;
    void update() override;
};

/// Writes its height and distance into the vehicle camera on the object tagged "MainCamera" every frame.
class cameraHeight : public Behaviour {
public:
    float cameraHeightValue = 3.0f;
    float camdistance = 7.0f;
    void update() override;
};

}  // namespace steelshift
