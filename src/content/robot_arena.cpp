// "RobotArena": a walled yard of crates and pillars to try the robot player in, with the orbit camera
// behind it and both control panels (docs/content.md). Played with `steelshift --scene RobotArena`.

#include "content/robot_arena.hpp"

#include "content/kit.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "player/cameras.hpp"

namespace steelshift::content {

namespace {

constexpr float kHalfSize = 80.0f;  // the yard is 160 m square
constexpr float kSpacing = 8.0f;    // crate grid: 5 m lanes between the biggest crates
constexpr float kClearing = 12.0f;  // two wide avenues cross at the start: nothing stands this close to them

constexpr std::array<Vec4, 3> kCrateColours{{
    {0.62f, 0.45f, 0.26f, 1.0f},  // wooden crate
    {0.55f, 0.56f, 0.58f, 1.0f},  // concrete block
    {0.18f, 0.52f, 0.50f, 1.0f},  // teal container
}};

GameObject& block(World& w, std::string_view name, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name).at(centre).scaled(size);
    o.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = colour;
    o.addComponent<BoxCollider>();
    return o;
}

}  // namespace

Vec3 arenaCrateSize(int i) {
    // Three sizes in turn, every seventh a tall pillar: a skyline the camera has to look past.
    const float side = 1.5f + static_cast<float>(i % 3) * 0.75f;
    const float height = i % 7 == 0 ? 6.0f : side;
    return {side, height, side};
}

RobotArena buildArena(World& w) {
    RobotArena arena;
    w.object("Directional Light")
        .rotated({50.0f, -30.0f, 0.0f})
        .get()
        .addComponent<Light>(LightType::Directional);

    block(w, "Ground", {0.0f, -0.5f, 0.0f}, {2.0f * kHalfSize, 1.0f, 2.0f * kHalfSize},
          {0.34f, 0.40f, 0.31f, 1.0f});
    const Vec4 wallColour{0.42f, 0.38f, 0.36f, 1.0f};
    block(w, "WallNorth", {0.0f, 2.0f, kHalfSize}, {2.0f * kHalfSize, 4.0f, 1.0f}, wallColour);
    block(w, "WallSouth", {0.0f, 2.0f, -kHalfSize}, {2.0f * kHalfSize, 4.0f, 1.0f}, wallColour);
    block(w, "WallEast", {kHalfSize, 2.0f, 0.0f}, {1.0f, 4.0f, 2.0f * kHalfSize}, wallColour);
    block(w, "WallWest", {-kHalfSize, 2.0f, 0.0f}, {1.0f, 4.0f, 2.0f * kHalfSize}, wallColour);

    // A grid of crates in the four quarters between the avenues, in rows from the south-west corner.
    const float first = -kHalfSize + kSpacing;
    for (int row = 0; arena.crateCount < kArenaCrates; ++row) {
        for (int column = 0; column < 19 && arena.crateCount < kArenaCrates; ++column) {
            const float x = first + kSpacing * static_cast<float>(column);
            const float z = first + kSpacing * static_cast<float>(row);
            if (std::abs(x) < kClearing || std::abs(z) < kClearing) continue;
            const int i = arena.crateCount++;
            const Vec3 size = arenaCrateSize(i);
            block(w, "Crate" + std::to_string(i), {x, size.y * 0.5f, z}, size,
                  kCrateColours[static_cast<std::size_t>(i) % kCrateColours.size()]);
        }
    }

    arena.player = playerRobot(w, {0.0f, 0.0f, 0.0f});

    Camera& camera = kit::camera(w, {0.55f, 0.70f, 0.86f, 1.0f});
    camera.transform().setPosition({0.0f, 6.0f, -12.9f});
    camera.transform().setRotation(kIdentity);
    auto& orbit = camera.gameObject().addComponent<ThirdPersonOrbitCam>();
    orbit.player = arena.player.root->transform();
    orbit.camOffset.z = -12.9f;  // the robot's distance
    arena.orbit = orbit;

    // The arrows turn the camera and Space jumps: no focus ring over the panel's buttons.
    Canvas& controls = kit::canvas(w);
    controls.keyboardNavigation = false;
    arena.panels = playerPanels(controls, arena.player);
    return arena;
}

void buildRobotArena(World& w) {
    buildArena(w);
}

}  // namespace steelshift::content
