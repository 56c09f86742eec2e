// The RenderWorld lists what the front end draws: switching objects and
// renderers on and off is how the game shows and hides things, so the lists
// must follow every switch, and the data must reach the front end intact.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/render_world.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;
using Names = std::set<std::string>;

// Builds one small scene and compares what the RenderWorld hands out with what should be visible
// after each switch. This helper gathers the names from all five kinds of visit into one set, so
// an object visited twice shows up once; tests that care about numbers count visits or ask the
// RenderWorld. The fixture installs the RenderWorld before building the scene, since components
// join it as they are switched on. Other tests use the same scene for materials, line points and
// burst timing, and the last one replaces the RenderWorld itself.
Names drawn(const RenderWorld& renderWorld) {
    Names names;
    renderWorld.forEachMesh(
        [&](const MeshRenderer& r, const Mesh&, const Mat4&) { names.insert(r.gameObject().name()); });
    renderWorld.forEachSprite([&](const SpriteRenderer& r, const SpriteAsset&, const Mat4&) {
        names.insert(r.gameObject().name());
    });
    renderWorld.forEachLine([&](const LineRenderer& r, const Mat4&) { names.insert(r.gameObject().name()); });
    renderWorld.forEachLight([&](const Light& l, const Mat4&) { names.insert(l.gameObject().name()); });
    renderWorld.forEachParticleBurst(
        [&](const ParticleBurst& p, const Mat4&) { names.insert(p.gameObject().name()); });
    return names;
}

// The members are public because the steps below reach them through a RenderWorldTest reference
// from inside a derived test class, where protected access would not compile.
class RenderWorldTest : public ::testing::Test {
public:
    RenderWorldTest() : renderWorld(game.engine().addService<RenderWorld>()) {
        auto texture = std::make_shared<Texture>(4, 4, "icon");
        // The fixture keeps this pointer so that a test can check by address that the visit passes
        // on the very same sprite.
        sprite = std::make_shared<SpriteAsset>(*SpriteAsset::whole(texture));
        game.build([&](World& world) {
            auto carBuilder = world.object("Car").at({10, 0, 0});
            car = &carBuilder.get();
            body =
                &carBuilder.child("Body").at({0, 1, 0}).get().addComponent<MeshRenderer>(PrimitiveMesh::Box);
            carBuilder.child("Headlight").add<Light>(LightType::Point);
            smoke = &carBuilder.child("Smoke").get().addComponent<ParticleBurst>();
            icon = &world.object("Icon").get().addComponent<SpriteRenderer>(sprite);
            laser = &world.object("Laser").get().addComponent<LineRenderer>();
            // Two points are the least that draws; with one the laser would be missing from the
            // first step.
            laser->setPositions(std::vector<Vec3>{{0, 0, 0}, {0, 0, 5}});
            sun = &world.object("Sun").get().addComponent<Light>();
            // The object is inactive before its renderer is added, so the ghost begins outside the
            // lists.
            ghost =
                &world.object("Ghost").active(false).get().addComponent<MeshRenderer>(PrimitiveMesh::Sphere);
        });
    }

    // Dereferences the result of the lookup directly, so the name must belong to an object in the
    // scene.
    GameObject& object(const std::string& name) { return *game.world().find(name); }

    // Has to stay declared before renderWorld: members are initialised in this order, and the
    // reference is taken from the game's engine.
    TestGame game;
    RenderWorld& renderWorld;
    std::shared_ptr<const SpriteAsset> sprite;
    GameObject* car = nullptr;
    MeshRenderer* body = nullptr;
    ParticleBurst* smoke = nullptr;
    SpriteRenderer* icon = nullptr;
    LineRenderer* laser = nullptr;
    Light* sun = nullptr;
    MeshRenderer* ghost = nullptr;
};

TEST_F(RenderWorldTest, ListsExactlyTheEnabledComponentsOfActiveObjects) {
    const Names everything{"Body", "Headlight", "Smoke", "Icon", "Laser", "Sun"};
    // One change to the scene and the full set of names expected after it.
    struct Step {
        std::string what;
        std::function<void(RenderWorldTest&)> act;
        Names expected;
    };
    // The steps build on each other and share one scene, so moving or removing one changes what
    // the later ones should expect.
    const std::vector<Step> steps = {
        {"as built (Ghost starts off)", [](RenderWorldTest&) {}, everything},
        {"the car goes off with its children",
         [](RenderWorldTest& t) { t.car->setActive(false); },
         {"Icon", "Laser", "Sun"}},
        {"a renderer disabled while its object is off stays hidden when the object comes back",
         [](RenderWorldTest& t) { t.body->setEnabled(false); },
         {"Icon", "Laser", "Sun"}},
        {"the car comes back",
         [](RenderWorldTest& t) { t.car->setActive(true); },
         {"Headlight", "Smoke", "Icon", "Laser", "Sun"}},
        {"the renderer comes back on", [](RenderWorldTest& t) { t.body->setEnabled(true); }, everything},
        {"the ghost shows, the sun is switched off",
         [](RenderWorldTest& t) {
             // This switches off only the component; its object stays active, which is why the
             // count after the loop still includes the sun.
             t.sun->setEnabled(false);
             t.ghost->gameObject().setActive(true);
         },
         {"Body", "Headlight", "Smoke", "Icon", "Laser", "Ghost"}},
        {"a sprite renderer without a sprite and a line of one point draw nothing",
         [](RenderWorldTest& t) {
             // Both components stay enabled on active objects; they are left out only because they
             // have nothing to show.
             t.icon->setSprite(nullptr);
             t.laser->setPositionCount(1);
         },
         {"Body", "Headlight", "Smoke", "Ghost"}},
        {"destroyed objects leave the lists",
         [](RenderWorldTest& t) {
             // Takes the body, headlight and smoke with it, as they are children of the car.
             t.game.world().destroy(*t.car);
             t.game.runFrames(1);
         },
         {"Ghost"}},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(drawn(renderWorld), step.expected) << step.what;
    }
    // Only the ghost is left, as the body was destroyed with the car.
    EXPECT_EQ(renderWorld.count(RenderKind::Mesh), 1u);
    EXPECT_EQ(renderWorld.count(RenderKind::Light), 1u) << "the disabled sun is still listed, only skipped";
}

TEST_F(RenderWorldTest, VisitsGiveWorldMatricesAndTheMeshToDraw) {
    // Counts the calls, because the checks inside a callback would pass unnoticed if it never ran.
    int visits = 0;
    renderWorld.forEachMesh([&](const MeshRenderer& r, const Mesh& mesh, const Mat4& localToWorld) {
        ++visits;
        EXPECT_EQ(r.gameObject().name(), "Body");
        EXPECT_EQ(&mesh, Mesh::primitive(PrimitiveMesh::Box).get());
        // The fourth column of the matrix is the translation: the car at (10, 0, 0) plus the
        // body's own (0, 1, 0).
        EXPECT_EQ(Vec3(localToWorld[3]), Vec3(10, 1, 0)) << "the parent's offset is included";
    });
    EXPECT_EQ(visits, 1);
    renderWorld.forEachSprite([&](const SpriteRenderer&, const SpriteAsset& s, const Mat4&) {
        EXPECT_EQ(&s, sprite.get());
        ++visits;
    });
    EXPECT_EQ(visits, 2);
}

TEST_F(RenderWorldTest, SharedMaterialsChangeEverywhereAndOwnCopiesOnlyHere) {
    auto paint = std::make_shared<Material>();
    paint->colour = {1, 0, 0, 1};
    body->setSharedMaterial(paint);
    ghost->setSharedMaterial(paint);
    // Changed after both renderers received it, so the new colour only shows if they hold the same
    // object rather than copies.
    paint->colour = {0, 0, 1, 1};
    EXPECT_EQ(ghost->sharedMaterial()->colour, Vec4(0, 0, 1, 1)) << "one shared material, seen by both";

    // Asking for material() swaps the shared material for a private copy, which the body then
    // keeps; sharedMaterial() is the way to look without detaching.
    body->material().colour = {0, 1, 0, 1};
    EXPECT_EQ(body->sharedMaterial()->colour, Vec4(0, 1, 0, 1));
    EXPECT_EQ(ghost->sharedMaterial()->colour, Vec4(0, 0, 1, 1)) << "material() made the body its own copy";
    EXPECT_EQ(paint->colour, Vec4(0, 0, 1, 1));
    EXPECT_EQ(&body->material(), body->sharedMaterial().get()) << "the copy is made once";

    EXPECT_EQ(laser->material().shader, kDefaultShader) << "a renderer without materials gets a default one";
    // Writes to the default material created by the call above; the list must still hold one
    // material, not a second one for this call.
    laser->material().shader = "Sprites/Default";
    EXPECT_EQ(laser->sharedMaterials().size(), 1u);
}

TEST_F(RenderWorldTest, LinePointsInWorldOrLocalSpace) {
    LineRenderer& line = *laser;
    object("Laser").transform().setPosition({1, 2, 3});
    EXPECT_EQ(line.worldPosition(1), Vec3(0, 0, 5)) << "world space: the object's pose does not matter";
    line.setUseWorldSpace(false);
    // The stored points are not converted when the mode changes; (0, 0, 5) is now read relative to
    // the object at (1, 2, 3).
    EXPECT_EQ(line.worldPosition(1), Vec3(1, 2, 8));
    EXPECT_TRUE(line.setPosition(0, {4, 4, 4}));
    // The line has two points, so index 2 is one past the last. The call reports failure and does
    // not lengthen the line.
    EXPECT_FALSE(line.setPosition(2, {9, 9, 9})) << "past the end: refused";
    EXPECT_EQ(line.positionCount(), 2u);
    EXPECT_EQ(line.position(0), Vec3(4, 4, 4));
}

TEST_F(RenderWorldTest, AParticleBurstPlaysWhenSwitchedOnForItsDurationOfGameTime) {
    ParticleBurst& burst = *smoke;
    burst.setDuration(1.0f);
    burst.play();  // from now: durations are counted from here
    EXPECT_TRUE(burst.isPlaying());
    game.runFor(0.5);
    EXPECT_TRUE(burst.isPlaying());
    // Progress is the elapsed share of the duration, 0.5 of 1 second; the tolerance leaves room
    // for whole frames.
    EXPECT_NEAR(burst.progress(), 0.5f, 0.05f);

    game.time().setScale(0.0f);
    // Three seconds would be well past the end if the burst did not follow scaled game time.
    game.runFor(3.0);
    EXPECT_TRUE(burst.isPlaying()) << "frozen game time holds the burst";
    game.time().setScale(1.0f);
    // Brings the played time to 0.5 + 0.6 = 1.1 seconds, just over the duration.
    game.runFor(0.6);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_EQ(drawn(renderWorld).count("Smoke"), 0u) << "a finished burst is not drawn";

    GameObject& smokeObject = burst.gameObject();
    smokeObject.setActive(false);
    smokeObject.setActive(true);
    EXPECT_TRUE(burst.isPlaying()) << "switching the object on plays it again";
    smokeObject.setActive(false);
    EXPECT_FALSE(burst.isPlaying());

    // From here switching the object on no longer starts the burst, and looping alone does not
    // start it either; play() is needed.
    burst.setPlayOnActivate(false);
    burst.setLooping(true);
    smokeObject.setActive(true);
    EXPECT_FALSE(burst.isPlaying());
    burst.play();
    game.runFor(2.25);
    EXPECT_TRUE(burst.isPlaying()) << "looping bursts go on";
    // After 2.25 seconds two loops of 1 second are complete and the third is a quarter through.
    EXPECT_NEAR(burst.progress(), 0.25f, 0.05f);
    burst.stop();
    EXPECT_FALSE(burst.isPlaying());
}

TEST(RenderWorld, AReplacedRenderWorldIsNeitherListedInNorTouched) {
    TestGame game;
    game.engine().addService<RenderWorld>();
    GameObject* crate = nullptr;
    game.build([&](World& world) {
        crate = &world.object("Crate").add<MeshRenderer>(PrimitiveMesh::Box).get();
        world.object("Main Camera").tag("MainCamera").add<Camera>();
    });
    // Adding a service of the same type replaces the earlier one. The new RenderWorld starts empty
    // and does not collect components that are already switched on.
    RenderWorld& fresh = game.engine().addService<RenderWorld>();  // the old one is destroyed here
    EXPECT_EQ(fresh.count(RenderKind::Mesh), 0u);
    crate->setActive(false);  // must not reach the destroyed RenderWorld
    // Joining happens on the switch from off to on, so this puts the crate into the new lists.
    crate->setActive(true);
    EXPECT_EQ(fresh.count(RenderKind::Mesh), 1u) << "switched on again, it joins the new one";
    // Its object was not switched off and on like the crate, so the tagged camera is not found
    // although it is still active.
    EXPECT_EQ(Camera::main(game.engine()), nullptr) << "the camera never joined the new one";
}

}  // namespace
}  // namespace steelshift
