// Cameras: world, screen and viewport points, rays through pixels, the screen
// size, the main camera, and the matrices the front end draws with.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/camera.hpp"
#include "platform/render/render_world.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// Builds cameras inside a test world and checks their conversions against positions worked out
// from the camera's own transform. The parameterised tests share one table of cameras: the fixture
// builds a camera from a row, then the tests project points, convert them back, cast rays and
// compare the results with the matrices. The single tests after them cover the sign of depth, the
// source of the screen size, clamped setters, the choice of main camera and drawing order. Several
// results depend on whether a RenderWorld is installed, and on when.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct CameraCase {
    std::string name;
    Vec3 position;
    Vec3 euler;  // degrees
    float fieldOfView;
    bool orthographic;
    // Half the height of the view in world units, not the full height; only the orthographic row
    // depends on it.
    float orthographicSize;
    Vec2 screen;
    // Left, bottom, width and height as fractions of the screen, so {0, 0, 1, 1} is the whole
    // screen.
    Vec4 viewportRect;
};

// The case's name stands for it in test names and failure messages (not a dump of its bytes).
void PrintTo(const CameraCase& c, std::ostream* out) {
    *out << c.name;
}

// The last row is the only one that is orthographic and fills only part of the screen. On 1280x720
// its rectangle starts at pixel (960, 504) and measures 320x216, which catches conversions that
// forget the rectangle's offset or use the screen's aspect instead of the rectangle's.
const std::vector<CameraCase> kCameraCases = {
    {"level camera", {0, 2, -10}, {10, 0, 0}, 60, false, 5, {1280, 720}, {0, 0, 1, 1}},
    {"turned and rolled", {5, 3, 7}, {-20, 135, 15}, 40, false, 5, {1920, 1080}, {0, 0, 1, 1}},
    {"wide portrait", {-3, 1, 2}, {0, -90, 0}, 100, false, 5, {720, 1280}, {0, 0, 1, 1}},
    {"map corner", {0, 50, 0}, {90, 0, 0}, 60, true, 30, {1280, 720}, {0.75f, 0.7f, 0.25f, 0.3f}},
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
protected:
    CameraConversions() {
        // With no target size set, the camera takes its screen size from this service; without it
        // each row would be tested at the default size.
        game.engine().addService<RenderWorld>().setScreenSize(GetParam().screen);
        const CameraCase& c = GetParam();
        game.build([&](World& world) {
            camera = &world.object("Camera").at(c.position).rotated(c.euler).get().addComponent<Camera>();
        });
        camera->setFieldOfView(c.fieldOfView);
        camera->setOrthographic(c.orthographic);
        camera->setOrthographicSize(c.orthographicSize);
        camera->setViewportRect(c.viewportRect);
    }

    // Points spread through the view, at several depths, some outside the picture's edges.
    std::vector<Vec3> worldPointsInFront() const {
        std::vector<Vec3> points;
        const Transform& t = camera->transform();
        // Gives 4 x 4 x 3 = 48 points. Sideways and upward offsets grow with depth, so a
        // perspective camera sees the same spread of angles at each depth. At depth 17, across 0.7
        // and up 1.4 both come to 11.9 units. All depths are positive, which keeps the points in
        // front of the camera.
        for (const float depth : {0.5f, 3.0f, 17.0f, 240.0f}) {
            for (const float across : {-1.3f, -0.4f, 0.0f, 0.7f}) {
                for (const float up : {-0.9f, 0.2f, 1.4f}) {
                    points.push_back(t.position() + t.forward() * depth + t.right() * (across * depth) +
                                     t.up() * (up * depth * 0.5f));
                }
            }
        }
        return points;
    }

    TestGame game;
    Camera* camera = nullptr;
};

TEST_P(CameraConversions, PointsOnTheViewAxisAndEdgesLandWhereTheRectangleSays) {
    const CameraCase& c = GetParam();
    const Transform& t = camera->transform();
    // The camera's rectangle in pixels: x and y are its left and bottom edges, z and w its width
    // and height.
    const Vec4 rect{c.viewportRect.x * c.screen.x, c.viewportRect.y * c.screen.y,
                    c.viewportRect.z * c.screen.x, c.viewportRect.w * c.screen.y};
    const float aspect = rect.z / rect.w;
    for (const float depth : {1.0f, 12.5f}) {
        // A perspective view widens with distance: 60 degrees at depth 12.5 gives 12.5 * tan(30°),
        // about 7.22. An orthographic view keeps the same half height at both depths.
        const float halfHeight =
            c.orthographic ? c.orthographicSize : depth * std::tan(glm::radians(c.fieldOfView) / 2);
        const Vec3 ahead = t.position() + t.forward() * depth;
        expectNear(camera->worldToScreenPoint(ahead), {rect.x + rect.z / 2, rect.y + rect.w / 2, depth},
                   1e-2f, "straight ahead is the rectangle's centre");
        // The top edge is rect.y + rect.w, so screen y grows upwards. The third component stays
        // the distance along the view axis, in world units.
        expectNear(camera->worldToScreenPoint(ahead + t.up() * halfHeight),
                   {rect.x + rect.z / 2, rect.y + rect.w, depth}, 1e-2f,
                   "the top of the view is the top edge");
        expectNear(camera->worldToScreenPoint(ahead - t.right() * (halfHeight * aspect)),
                   {rect.x, rect.y + rect.w / 2, depth}, 1e-2f, "the left of the view is the left edge");
        // Viewport coordinates are relative to the camera's own rectangle, so its bottom right
        // corner is (1, 0) even for the camera that fills only a corner of the screen.
        expectNear(
            camera->worldToViewportPoint(ahead + t.right() * (halfHeight * aspect) - t.up() * halfHeight),
            {1, 0, depth}, 1e-4f, "bottom right is viewport (1, 0)");
    }
}

TEST_P(CameraConversions, WorldScreenAndViewportPointsRoundTrip) {
    for (const Vec3& world : worldPointsInFront()) {
        // Float error grows with distance, so the tolerance does too: a point 428 units away may
        // be off by about 0.04, while points closer than one unit keep the plain 1e-4.
        const float scale = std::max(1.0f, glm::length(world - camera->transform().position()));
        expectNear(camera->screenToWorldPoint(camera->worldToScreenPoint(world)), world, 1e-4f * scale,
                   "via screen");
        expectNear(camera->viewportToWorldPoint(camera->worldToViewportPoint(world)), world, 1e-4f * scale,
                   "via viewport");
    }
    // The z of a screen point is the depth at which to place it. Points outside the picture, such
    // as (-200, 900), must convert as well, so nothing may be clamped to the screen.
    for (const Vec3& screen : {Vec3(0, 0, 1), Vec3(640, 360, 10), Vec3(1279, 5, 0.3f), Vec3(-200, 900, 55)}) {
        expectNear(camera->worldToScreenPoint(camera->screenToWorldPoint(screen)), screen, 1e-2f,
                   "screen first");
        // For the corner camera, screen x 640 becomes viewport x (640 - 960) / 320 = -1. It only
        // comes back as 640 if values outside 0 to 1 survive, and the depth has to pass through
        // unchanged.
        expectNear(camera->viewportToScreenPoint(camera->screenToViewportPoint(screen)), screen, 1e-3f,
                   "2D only");
    }
}

TEST_P(CameraConversions, TheRayThroughAPixelRunsFromTheNearPlaneThroughWhatIsDrawnThere) {
    const Transform& t = camera->transform();
    for (const Vec3& world : worldPointsInFront()) {
        const Vec3 screen = camera->worldToScreenPoint(world);
        const Ray ray = camera->screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Measured along the view axis rather than as a distance from the camera, because an
        // origin away from the centre of the picture is further from the camera than the near
        // plane is.
        EXPECT_NEAR(glm::dot(ray.origin - t.position(), t.forward()), camera->nearClipPlane(), 1e-3f);
        // Projecting onto the ray gives a distance only because the direction has unit length,
        // which was checked just above.
        const float along = glm::dot(world - ray.origin, ray.direction);
        // The shallowest points lie at depth 0.5, so this also needs a near plane closer than
        // that.
        EXPECT_GT(along, 0.0f) << "the point is ahead of the ray";
        const float scale = std::max(1.0f, along);
        // This is the place on the ray nearest to the point, so the difference is how far the ray
        // misses it.
        expectNear(ray.at(along), world, 2e-4f * scale, "the ray passes through the point");
    }
}

TEST_P(CameraConversions, FrontEndMatricesAgreeWithTheConversions) {
    // Vectors are columns: the view matrix applies first, then the projection.
    const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    for (const Vec3& world : worldPointsInFront()) {
        const Vec3 viewport = camera->worldToViewportPoint(world);
        const Vec4 clip = viewProjection * Vec4(world, 1.0f);
        // After the division by w the picture runs from -1 to 1, while viewport coordinates run
        // from 0 to 1: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. The matrices therefore
        // describe the camera's own rectangle and leave its place on the screen to the caller.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-3f);
        const float ndcZ = clip.z / clip.w;
        // Only points between the clip planes have a depth inside -1 to 1; the others are left out
        // of this check.
        if (viewport.z > camera->nearClipPlane() && viewport.z < camera->farClipPlane()) {
            EXPECT_GT(ndcZ, -1.0f);
            EXPECT_LT(ndcZ, 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraConversions, ::testing::ValuesIn(kCameraCases), [](const auto& p) {
    std::string name = p.param.name;
    // Test names may hold only letters, digits and underscores, so "level camera" becomes
    // "level_camera". Two rows must not end up with the same name. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(Camera, APointBehindTheCameraHasNegativeDepth) {
    TestGame game;
    Camera* camera = nullptr;
    game.build([&](World& world) { camera = &world.object("Camera").get().addComponent<Camera>(); });
    EXPECT_LT(camera->worldToScreenPoint({0, 0, -4}).z, 0.0f);
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, -4}).z, -4.0f, 1e-5f);
    // A point in the camera's own plane does not divide by zero.
    const Vec3 inPlane = camera->worldToScreenPoint({1, 0, 0});
    // Depth is exactly zero here, the divisor of a perspective projection; the result need not
    // mean anything, but it must be finite.
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST(Camera, ScreenSizeComesFromTheTargetThenTheRenderWorldThenTheDefault) {
    TestGame game;
    Camera* camera = nullptr;
    game.build([&](World& world) { camera = &world.object("Camera").get().addComponent<Camera>(); });
    EXPECT_EQ(camera->screenSize(), Vec2(1280, 720)) << "no RenderWorld installed";
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 5}).x, 640.0f, 1e-3f);

    // The camera already exists at this point, so the size has to be looked up when asked for, not
    // stored when the camera is built.
    RenderWorld& renderWorld = game.engine().addService<RenderWorld>();
    renderWorld.setScreenSize({800, 600});
    EXPECT_EQ(camera->screenSize(), Vec2(800, 600));
    EXPECT_NEAR(camera->aspect(), 800.0f / 600.0f, 1e-6f);
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 5}).y, 300.0f, 1e-3f);

    camera->setTargetSize({256, 256});
    EXPECT_EQ(camera->screenSize(), Vec2(256, 256));
    EXPECT_NEAR(camera->aspect(), 1.0f, 1e-6f);
    // Clearing the target falls back to the RenderWorld's 800x600, not to the default.
    camera->clearTargetSize();
    EXPECT_EQ(camera->screenSize(), Vec2(800, 600));

    camera->setViewportRect({0.5f, 0.0f, 0.5f, 0.5f});
    // Half of 800x600 starting halfway across: x 400, width 400, height 300. The centre is then at
    // x = 400 + 400 / 2 = 600.
    EXPECT_EQ(camera->pixelRect(), Vec4(400, 0, 400, 300));
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 5}).x, 600.0f, 1e-3f)
        << "centre of the camera's own rectangle";
}

TEST(Camera, SettersKeepTheProjectionUsable) {
    TestGame game;
    Camera* camera = nullptr;
    game.build([&](World& world) { camera = &world.object("Camera").get().addComponent<Camera>(); });
    // The field of view is clamped to 1 to 179 degrees; at 0 or 180 the tangent of the half angle
    // would be zero or without bound.
    camera->setFieldOfView(0.0f);
    EXPECT_EQ(camera->fieldOfView(), 1.0f);
    camera->setFieldOfView(500.0f);
    EXPECT_EQ(camera->fieldOfView(), 179.0f);
    camera->setNearClipPlane(-3.0f);
    EXPECT_GT(camera->nearClipPlane(), 0.0f);
    // The far plane has to stay beyond the near plane, or the depth range would be empty.
    camera->setFarClipPlane(0.0f);
    EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane());
    // A rectangle without area would make the aspect 0 / 0, yet the conversion still has to return
    // finite numbers.
    camera->setViewportRect({0, 0, 0, 0});
    const Vec3 p = camera->worldToScreenPoint({0.2f, 0.1f, 3.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    TestGame game;
    EXPECT_EQ(Camera::main(game.engine()), nullptr) << "no RenderWorld: no main camera";
    // Must come before the cameras are built: a camera joins the RenderWorld that is installed
    // when it is switched on.
    game.engine().addService<RenderWorld>();
    Camera* untagged = nullptr;
    Camera* first = nullptr;
    Camera* second = nullptr;
    game.build([&](World& world) {
        untagged = &world.object("Minimap Camera").get().addComponent<Camera>();
        first = &world.object("Main Camera").tag("MainCamera").get().addComponent<Camera>();
        second = &world.object("Robot Camera").tag("MainCamera").get().addComponent<Camera>();
    });
    ASSERT_NE(untagged, nullptr);
    // The untagged camera was made first, so being first in the list is not enough.
    EXPECT_EQ(Camera::main(game.engine()), first);

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(game.engine()), second) << "a disabled camera is skipped";
    first->setEnabled(true);
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(game.engine()), second) << "an inactive object is skipped";
    first->gameObject().setActive(true);
    // Turning the object off and on moves its camera behind the others, so "first" means first
    // switched on, not first created.
    EXPECT_EQ(Camera::main(game.engine()), second)
        << "switched on again, it comes after the one that stayed on";

    second->gameObject().setTag("Untagged");
    EXPECT_EQ(Camera::main(game.engine()), first) << "the tag is read at lookup";
    game.world().destroy(first->gameObject());
    game.runFrames(1);
    // The second camera is still alive but no longer tagged, so the lookup returns null rather
    // than settling for an untagged camera.
    EXPECT_EQ(Camera::main(game.engine()), nullptr);
}

TEST(Camera, CamerasDrawInDepthOrder) {
    TestGame game;
    RenderWorld& renderWorld = game.engine().addService<RenderWorld>();
    std::vector<Camera*> made;
    game.build([&](World& world) {
        for (const float depth : {2.0f, -1.0f, 0.0f, 5.0f}) {
            made.push_back(&world.object("Camera").get().addComponent<Camera>());
            made.back()->setDepth(depth);
        }
    });
    // Depth 5 drops out, leaving -1, 0 and 2. That is made[1], made[2], made[0], which differs
    // from the order of creation.
    made[3]->setEnabled(false);
    const std::vector<Camera*>& order = renderWorld.camerasByDepth();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], made[1]);
    EXPECT_EQ(order[1], made[2]);
    EXPECT_EQ(order[2], made[0]);
}

}  // namespace
}  // namespace steelshift
