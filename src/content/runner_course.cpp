// The runner's straight test course ("RunnerCourse"): one of each obstacle a player must dodge, jump or
// slide under, water to jump, and a deadly wall across every lane at the end that offers the continue.

#include "content/runner_course.hpp"

#include "content/build_list.hpp"
#include "content/kit.hpp"
#include "platform/physics/collider.hpp"
#include "player/cameras.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"

namespace steelshift::content {

namespace {

// At 15 units per second a piece comes every 4 s: time to read it and act. The block is long (14 units),
// so it is dodged by a lane change, not jumped.
constexpr CourseRow kTestCourse[] = {
    {Piece::Barrier, Lane::Center, 60.0f},     {Piece::Bar, Lane::Center, 120.0f},
    {Piece::Block, Lane::Center, 180.0f},      {Piece::Barrier, Lane::Left, 260.0f},
    {Piece::Water, Lane::Center, 320.0f},      {Piece::DeadlyWall, Lane::Left, 400.0f},
    {Piece::DeadlyWall, Lane::Center, 400.0f}, {Piece::DeadlyWall, Lane::Right, 400.0f},
};

GameObject& scenery(World& w, std::string_view name, const Vec3& at, const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name).at(at).scaled(size);
    o.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = colour;
    return o;
}

}  // namespace

const Course& testCourse() {
    static const Course course{480.0f, 15.0f, kTestCourse};
    return course;
}

RunnerParts buildCourse(World& w, const Course& course) {
    GameObject& light = w.object("Directional Light").rotated({45.0f, -25.0f, 0.0f});
    light.addComponent<Light>(LightType::Directional).setIntensity(1.0f);

    // The ground: one slab under the three lanes, its top at y 0.
    const float groundLength = course.length + 60.0f;
    GameObject& ground = scenery(w, "Ground", {0.0f, -0.5f, groundLength / 2.0f - 30.0f},
                                 {22.0f, 1.0f, groundLength}, {0.35f, 0.36f, 0.38f, 1.0f});
    ground.addComponent<BoxCollider>();
    // Lane marks and kerbs, so speed and lanes read on screen.
    for (float x : {-3.03f, 3.03f})
        scenery(w, "LaneMark", {x, 0.01f, groundLength / 2.0f - 30.0f}, {0.2f, 0.02f, groundLength},
                {0.9f, 0.9f, 0.85f, 1.0f});
    for (float z = 0.0f; z < course.length; z += 40.0f) {
        for (float side : {-1.0f, 1.0f}) {
            const float h = 8.0f + static_cast<float>(static_cast<int>(z) % 3) * 5.0f;
            scenery(w, "Building", {side * 18.0f, h / 2.0f, z + 20.0f}, {9.0f, h, 16.0f},
                    {0.55f + side * 0.1f, 0.5f, 0.45f, 1.0f});
        }
    }

    RunnerParts runner = runnerPrefab(w, {0.0f, 0.0f, 0.0f}, groundLength, course.speed);
    for (const CourseRow& row : course.rows) obstacle(w, runner, row.piece, row.lane, row.z);
    return runner;
}

void buildRunnerCourse(World& w) {
    Camera& cam = kit::camera(w, {0.55f, 0.7f, 0.9f, 1.0f});
    RunnerParts runner = buildCourse(w, testCourse());
    // The orbit camera behind the runner, as the run's intro leaves it. It does not orbit here: a drag is a
    // swipe. It looks down a little so the lanes ahead and the runner both show.
    cam.transform().setPosition(runner.body->transform().position() + Vec3{0.0f, 6.0f, -10.0f});
    ThirdPersonOrbitCam& orbit = cam.gameObject().addComponent<ThirdPersonOrbitCam>();
    orbit.player = runner.body->transform();
    orbit.pivotOffset = {0.0f, 3.0f, 0.0f};
    orbit.camOffset = {0.0f, 3.0f, -11.0f};
    orbit.horizontalAimingSpeed = orbit.verticalAimingSpeed = 0.0f;
    orbit.minVerticalAngle = orbit.maxVerticalAngle = orbit.flyMaxVerticalAngle = -12.0f;
}

}  // namespace steelshift::content
