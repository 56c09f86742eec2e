// A ray through a pixel, cast into the physics world, hits the object drawn
// at that pixel. "Drawn" is worked out here the way a rasterizer would: every
// mesh the RenderWorld lists, projected with the camera, the nearest one
// covering the pixel wins.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_world.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// The object whose mesh covers screen pixel `pixel` nearest to the camera, or null.
const GameObject* drawnAt(const RenderWorld& renderWorld, const Camera& camera, const Vec2& pixel) {
    const GameObject* nearest = nullptr;
    float nearestDepth = camera.farClipPlane();
    renderWorld.forEachMesh([&](const MeshRenderer& renderer, const Mesh& mesh, const Mat4& localToWorld) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vec3 s[3];
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                const Vec3 world = Vec3(
                    localToWorld * Vec4(mesh.positions[mesh.indices[i + static_cast<std::size_t>(k)]], 1.0f));
                s[k] = camera.worldToScreenPoint(world);
                visible = visible && s[k].z > camera.nearClipPlane();
            }
            if (!visible) continue;
            const auto edge = [](const Vec3& a, const Vec3& b, const Vec2& p) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            const float area = edge(s[0], s[1], Vec3(s[2]));
            if (std::abs(area) < 1e-6f) continue;
            const float w0 = edge(s[1], s[2], pixel) / area;
            const float w1 = edge(s[2], s[0], pixel) / area;
            const float w2 = edge(s[0], s[1], pixel) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // Depth is not linear across the screen, its reciprocal is.
            const float depth = 1.0f / (w0 / s[0].z + w1 / s[1].z + w2 / s[2].z);
            if (depth < nearestDepth) {
                nearestDepth = depth;
                nearest = &renderer.gameObject();
            }
        }
    });
    return nearest;
}

TEST(ScreenRay, HitsTheObjectDrawnUnderThePixel) {
    TestGame game;
    RenderWorld& renderWorld = game.engine().addService<RenderWorld>();
    Physics& physics = game.engine().addService<Physics>(game.engine());
    Camera* camera = nullptr;
    struct Crate {
        const char* name;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // Crates in front of each other, turned and stretched, so some pixels see a far crate past a near one.
    const std::vector<Crate> crates = {
        {"Near", {-1.5f, 0.5f, 4}, {0, 30, 0}, {1, 1, 1}},
        {"Behind", {-0.8f, 0.8f, 9}, {10, 0, 20}, {3, 2, 1}},
        {"Wall", {2, 1, 12}, {0, -15, 0}, {6, 4, 0.5f}},
        {"Pillar", {3.5f, -1, 6}, {0, 45, 0}, {0.6f, 5, 0.6f}},
        {"Floor", {0, -2, 11.5f}, {0, 0, 0}, {20, 0.2f, 20}},  // wholly in front of the camera: the check
                                                               // above does not clip
    };
    game.build([&](World& world) {
        camera = &world.object("Main Camera")
                      .tag("MainCamera")
                      .at({0, 1.5f, -2})
                      .rotated({8, 4, 0})
                      .get()
                      .addComponent<Camera>();
        for (const Crate& c : crates) {
            world.object(c.name)
                .at(c.position)
                .rotated(c.euler)
                .scaled(c.scale)
                .add<MeshRenderer>(PrimitiveMesh::Box)
                .add<BoxCollider>();
        }
    });
    physics.syncTransforms();

    int hits = 0;
    int misses = 0;
    for (float y = 10; y < 720; y += 25) {
        for (float x = 10; x < 1280; x += 25) {
            const GameObject* drawn = drawnAt(renderWorld, *camera, {x, y});
            // Only pixels well inside one object's picture: on a silhouette edge either answer is right.
            bool stable = true;
            for (const Vec2 d : {Vec2(3, 0), Vec2(-3, 0), Vec2(0, 3), Vec2(0, -3)}) {
                stable = stable && drawnAt(renderWorld, *camera, Vec2(x, y) + d) == drawn;
            }
            if (!stable) continue;
            const std::optional<RaycastHit> hit =
                physics.raycast(camera->screenPointToRay({x, y}), camera->farClipPlane());
            if (!drawn) {
                EXPECT_FALSE(hit.has_value()) << "nothing is drawn at (" << x << ", " << y << ")";
                ++misses;
                continue;
            }
            ASSERT_TRUE(hit.has_value()) << drawn->name() << " is drawn at (" << x << ", " << y << ")";
            EXPECT_EQ(&hit->collider->gameObject(), drawn) << "at (" << x << ", " << y << ")";
            ++hits;
        }
    }
    // The scene fills much of the picture and leaves sky above it.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 50);
}

}  // namespace
}  // namespace steelshift
