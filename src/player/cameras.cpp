/*
 * Places and aims the cameras that follow a player, a picked character or a car, and turns a few
 * objects toward targets. The orbit camera records its starting offsets, field of view and ray
 * length in awake(), and lateUpdate() builds on them each frame. The follow cameras close part of
 * the remaining gap per step, scaled by frame time.
 */
#include "player/cameras.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/store_service.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/robot_car_controller.hpp"
#include "progress/progress_keys.hpp"

namespace steelshift {

namespace {

// The engines these cameras were tuned in clamp interpolation fractions to 0..1.
float fraction(float t) {
    // Keeps a long frame from overshooting: a smooth of 10 with dt 0.15 gives 1.5, cut to 1, which
    // lands on the target.
    return std::clamp(t, 0.0f, 1.0f);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * fraction(t);
}

// Takes the shorter way round. From 350 to 10 the difference of -340 becomes +20, so half way
// gives 360; the result is not wrapped back.
float lerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * fraction(t);
}

}  // namespace

// --- ThirdPersonOrbitCam ---------------------------------------------------------------------------------

void ThirdPersonOrbitCam::awake() {
    cam = transform();
    camera_ = gameObject().getComponent<Camera>();
    // Starting at the configured offsets keeps the camera from gliding out from zero in the first
    // frames.
    smoothPivotOffset = pivotOffset;
    smoothCamOffset = camOffset;
    defaultFOV = camera_ ? camera_->fieldOfView() : defaultFOV;
    targetFOV = defaultFOV;
    if (!player) {
        log().debug("ThirdPersonOrbitCam on '", gameObject().name(), "': no player to orbit");
        return;
    }
    playerControl = player->gameObject().getComponent<ThirdPersonPlayerControl>();
    relCameraPos = transform().position() - player->position();
    // Both view rays keep this length from now on: a camera starting 11 units away casts rays of
    // 10.5.
    relCameraPosMag = glm::length(relCameraPos) - 0.5f;
}

bool ThirdPersonOrbitCam::isFlying() const {
    return playerControl && playerControl->IsFlying();
}

bool ThirdPersonOrbitCam::isSprinting() const {
    return playerControl && playerControl->isSprinting();
}

// Reads player without a check, so callers must make sure it is set, as lateUpdate() does.
float ThirdPersonOrbitCam::focusHeight() const {
    const auto* capsule = player->gameObject().getComponent<CapsuleCollider>();
    return capsule ? capsule->height() * 0.5f : 0.0f;
}

void ThirdPersonOrbitCam::lateUpdate() {
    if (!player) return;
    const float dt = time().frameTime();
    angleH += std::clamp(input().axis("Mouse X"), -1.0f, 1.0f) * horizontalAimingSpeed * dt;
    // The vertical cap is a tenth of the horizontal one: at speed 400, pitch changes by at most 40
    // degrees per second and yaw by 400.
    angleV += std::clamp(input().axis("Mouse Y"), -0.1f, 0.1f) * verticalAimingSpeed * dt;
    angleV = std::clamp(angleV, minVerticalAngle, isFlying() ? flyMaxVerticalAngle : maxVerticalAngle);

    // The pivot offset turns with yaw only, so looking up or down swings the camera without moving
    // the pivot.
    const Quat camYRotation = angleAxis(angleH, kUp);
    const Quat aimRotation = eulerToQuat({-angleV, angleH, 0.0f});
    transform().setRotation(aimRotation);

    // Starting again from the configured offsets each frame lets the camera move back out once the
    // view clears.
    targetPivotOffset = pivotOffset;
    targetCamOffset = camOffset;

    if (camera_) {
        targetFOV = isSprinting() ? sprintFOV : defaultFOV;
        const float fov = camera_->fieldOfView();
        camera_->setFieldOfView(fov + (targetFOV - fov) * fraction(dt));
    }

    // Pull in toward the player, half a unit at a time, until the player can be seen.
    const Vec3 playerPosition = player->position();
    const Vec3 base = playerPosition + camYRotation * targetPivotOffset;
    const float h = focusHeight();
    // A start that is no multiple of 0.5 never lands on 0 exactly: when nothing behind is clear the camera
    // comes all the way in rather than staying behind the wall.
    bool clear = targetCamOffset.z > 0.0f;
    // From -10.39 the tries run -9.89, -9.39 and so on to -0.39; the next, 0.11, ends the loop.
    for (float z = targetCamOffset.z; z <= 0.0f && !clear; z += 0.5f) {
        const Vec3 candidate = base + aimRotation * Vec3(targetCamOffset.x, targetCamOffset.y, z);
        if (viewingPosCheck(candidate, h) || z == 0.0f) {
            targetCamOffset.z = z;
            clear = true;
        }
    }
    if (!clear) targetCamOffset.z = 0.0f;
    if (isFlying()) targetCamOffset.y = 0.0f;

    // Only the offsets are smoothed; the player's position is applied at once, so the camera does
    // not trail a moving player.
    smoothPivotOffset = lerp(smoothPivotOffset, targetPivotOffset, smooth * dt);
    smoothCamOffset = lerp(smoothCamOffset, targetCamOffset, smooth * dt);
    transform().setPosition(playerPosition + camYRotation * smoothPivotOffset +
                            aimRotation * smoothCamOffset);
}

bool ThirdPersonOrbitCam::viewingPosCheck(const Vec3& checkPos, float deltaPlayerHeight) const {
    const Physics* world = engine().findService<Physics>();
    if (!world || !player) return true;
    const Vec3 focus = player->position() + kUp * deltaPlayerHeight;
    const Vec3 toFocus = focus - checkPos;
    const float length = glm::length(toFocus);
    if (length < 1e-5f) return true;
    const Vec3 direction = toFocus / length;
    // Triggers never block the view; anything of the player's own (its body's parts) does not either.
    auto blocks = [&](const std::optional<RaycastHit>& hit, bool orCamera) {
        if (!hit) return false;
        const Transform& hitTransform = hit->transform();
        if (hitTransform.isChildOf(*player)) return false;
        if (orCamera && hitTransform.isChildOf(transform())) return false;
        return true;
    };
    if (blocks(world->raycast({checkPos, direction}, relCameraPosMag, true), false)) return false;
    // The reverse ray runs toward the camera, so it also ignores hits on the camera's own parts.
    if (blocks(world->raycast({focus, -direction}, relCameraPosMag, true), true)) return false;
    return true;
}

// --- CameraSmoothFollow ------------------------------------------------------------------------------------

void CameraSmoothFollow::StartLevel() {
    const int selected = store().GetInt(progress::kSelectedHorse);
    // An index outside the list, or an empty slot, leaves Target as it was.
    for (std::size_t i = 0; i < selectedPlayer.size(); ++i) {
        if (static_cast<int>(i) != selected) continue;
        if (selectedPlayer[i]) Target = selectedPlayer[i]->transform();
    }
}

void CameraSmoothFollow::fixedUpdate() {
    if (!Target) return;
    const Transform& target = *Target;
    transform().lookAt(target.position() + target.forward() * Offset.x);
    if (!myTransform) return;
    // With Offset.y = 0.5 and Offset.z = 6 this is 6 units behind the target and 3 above it.
    const Vec3 wanted = target.position() + (-target.forward() + target.up() * Offset.y) * Offset.z;
    const Vec3 from = myTransform->position();
    const float d = glm::length(wanted - from);
    // The fraction grows with the gap: 5 units away with dt 0.02 it is 0.1, a move of 0.5 units.
    myTransform->setPosition(lerp(from, wanted, d * time().frameTime()));
}

// --- SmoothFollow
// ----------------------------------------------------------------------------------------------

void SmoothFollow::lateUpdate() {
    if (!target) return;
    const float dt = time().frameTime();
    const float wantedAngle = target->eulerAngles().y + X;
    const float wantedHeight = target->position().y + height;
    const float angle = lerpAngle(transform().eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float y = transform().position().y;
    const float currentHeight = y + (wantedHeight - y) * fraction(heightDamping * dt);
    // The damped angle sets the place on a circle around the target; the damped height then
    // replaces y. Aiming comes last because it depends on the new position.
    Vec3 position = target->position() - angleAxis(angle, kUp) * kForward * distance;
    position.y = currentHeight;
    transform().setPosition(position);
    transform().lookAt(*target);
}

void SmoothFollow::CameraSwitch(Transform* setcam, float setdistance, float setheight) {
    target = setcam;
    distance = setdistance;
    height = setheight;
}

// --- rotators and facing behaviours
// --------------------------------------------------------------------------

void CamRotater::update() {
    transform().rotate(kUp, Speed * time().frameTime());
}

void CamrotationController::start() {
    startSequence("sweep", sweep());
}

Sequence CamrotationController::sweep() {
    // Loops for as long as the sequence runs, first leg negative. With the defaults the object
    // turns about 10 degrees one way, then back. The rotater is looked up on each leg, so one
    // added later joins at the next reversal.
    for (float sign = -1.0f;; sign = -sign) {
        if (auto* rotater = gameObject().getComponent<CamRotater>()) rotater->Speed = sign * speed;
        co_await seconds(time);
    }
}

void Lookat::update() {
    if (player) transform().lookAt(player->transform());
}

void lookatcar::update() {
    if (enemy && playercar) enemy->lookAt(*playercar);
}

void lookatenemy::update() {
    if (enemy && target) enemy->lookAt(*target);
}

void cameraHeight::update() {
    GameObject* main = world().findWithTag("MainCamera");
    auto* vehicleCamera = main ? main->getComponent<VehicleCamera>() : nullptr;
    if (!vehicleCamera) return;
    // Values written to these two fields elsewhere last only until the next update here.
    vehicleCamera->height = cameraHeightValue;
    vehicleCamera->distance = camdistance;
}

}  // namespace steelshift
