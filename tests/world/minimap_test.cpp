// The minimap's marker layer on a panel of known size: markers register in their first enabled frame, follow
// their object over the map camera's view, stay inside the panel, hide beyond 3000 units, and leave the list
// by their removal step, keeping the others in order.

#include "world/minimap.hpp"

#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/ui/graphics.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

// A 200 x 100 panel with its bottom-left corner at pixel (100, 50), over a map camera that looks straight
// down on a 20 m tall square round the origin; the player at the origin.
struct MapWorld {
    // Declared first and so destroyed last, after the references into its world.
    testing::TestGame game;
    Ref<MiniMapController> controller;
    Ref<Camera> camera;
    Ref<GameObject> player;
    Ref<GameObject> panel;

    MapWorld() {
        // The list is static and shared by every test in the process; without this, records from
        // an earlier test's world would shift the indices and counts below.
        MiniMapController::mapObjects.clear();
        testing::installUi(game);
        game.build([&](World& w) {
            // Turned 90 degrees about x, the camera looks down from a height of 50, so world z
            // runs up the map.
            GameObject& eye = w.object("MapCamera").at({0.0f, 50.0f, 0.0f}).rotated({90.0f, 0.0f, 0.0f});
            Camera& c = eye.addComponent<Camera>();
            c.setOrthographic(true);
            // The orthographic size is half the view's height: 10 gives 20 units from bottom to
            // top.
            c.setOrthographicSize(10.0f);
            camera = c;
            player = w.object("Player").get();
            GameObject& root = w.object("MapCanvas");
            Canvas& canvas = root.addComponent<Canvas>();
            // One layout unit is one pixel, so the expected positions can be worked out from the
            // panel's numbers alone.
            canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
            root.addComponent<UiRect>();
            GameObject& p = w.object("MapPanel", &root.transform());
            // With the pivot at (0, 0) the position names the panel's bottom-left corner, the
            // starting point of each expected coordinate below.
            p.addComponent<UiRect>(
                RectLayout::anchored({0.0f, 0.0f}, {100.0f, 50.0f}, {200.0f, 100.0f}, {0.0f, 0.0f}));
            auto& map = p.addComponent<MiniMapController>();
            map.playerpos = player->transform();
            map.mapcamera = camera;
            controller = map;
            panel = p;
        });
    }

    // A marker object at `at` with its MakeMapobject (enabled or not) and its picture.
    MakeMapobject& marker(std::string_view name, const Vec3& at, bool enabled = true) {
        // Filled in by the build callback, which has run by the time build returns; the reference
        // handed out stays good until the marker is destroyed.
        MakeMapobject* made = nullptr;
        game.build([&](World& w) {
            GameObject& o = w.object(name).at(at);
            // The picture is an inactive template. What appears on the map is a copy of it, placed
            // under the panel.
            GameObject& picture = w.object("Picture", &o.transform()).active(false);
            picture.addComponent<UiRect>(RectLayout::anchored({0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}));
            auto& make = o.addComponent<MakeMapobject>();
            make.image = picture.addComponent<Image>(Colour{1.0f, 0.0f, 0.0f, 1.0f});
            make.setEnabled(enabled);
            made = &make;
        });
        return *made;
    }

    // Names in list order, so one comparison checks both membership and order. A record whose
    // owner no longer exists reads "(gone)" and is not dereferenced.
    std::vector<std::string> owners() const {
        std::vector<std::string> names;
        for (const MapObject& r : MiniMapController::mapObjects)
            names.push_back(r.getOwner() ? r.getOwner()->name() : "(gone)");
        return names;
    }
    // at() throws on a bad index, so a missing record fails the test instead of reading past the
    // list.
    Image& icon(std::size_t i) const { return *MiniMapController::mapObjects.at(i).getIcon(); }
    // Measures the icon where it is laid out on the screen, in the same pixels as the panel's
    // corner and size.
    Vec2 iconCentre(std::size_t i) {
        return testing::installUi(game).screenRectOf(icon(i).gameObject())->centre();
    }
};

TEST(Minimap, AnEmptyListDrawsNothingAndStillCountsItsObjects) {
    MapWorld m;
    m.game.runFrames(2);
    EXPECT_TRUE(MiniMapController::mapObjects.empty());
    // The count is logged even when it is zero.
    EXPECT_TRUE(m.game.logged("object count:0"));
}

TEST(Minimap, AMarkerRegistersInItsFirstEnabledFrameAndStandsOverItsObjectInsideThePanel) {
    MapWorld m;
    MakeMapobject& make = m.marker("Goal", {5.0f, 0.0f, 5.0f});
    // No frame has run since the marker was built, so nothing is registered yet.
    EXPECT_EQ(make.icon_count, 0);
    m.game.runFrames(2);
    ASSERT_EQ(m.owners(), std::vector<std::string>{"Goal"});
    EXPECT_EQ(make.icon_count, 1);
    EXPECT_TRUE(m.game.logged("Icons=1"));
    // The marker is under the panel, at the object's place in the camera's view.
    EXPECT_EQ(m.icon(0).transform().parent(), &m.panel->transform());
    // The viewport runs from 0 to 1 on both axes, so corner + fraction * size gives the pixel on
    // the panel.
    const Vec3 viewport = m.camera->worldToViewportPoint({5.0f, 0.0f, 5.0f});
    const Vec2 centre = m.iconCentre(0);
    EXPECT_NEAR(centre.x, 100.0f + viewport.x * 200.0f, 0.01f);
    EXPECT_NEAR(centre.y, 50.0f + viewport.y * 100.0f, 0.01f);
    // z = 5 is a quarter of the 20 unit view above its middle: 0.5 + 5 / 20 = 0.75, which puts the
    // icon at 50 + 75 = 125. The fixed number keeps a wrong camera from agreeing with itself in
    // the two checks above.
    EXPECT_NEAR(viewport.y, 0.75f, 1e-4f);
}

TEST(Minimap, AnObjectFarLeftOfTheViewSitsOnThePanelsLeftEdgeAtItsClampedHeight) {
    MapWorld m;
    // Only x is out of view; z = 5 must keep its height of 0.75. At 1000 units the marker is still
    // near enough to be shown.
    m.marker("Far left", {-1000.0f, 0.0f, 5.0f});
    m.marker("Far up", {0.0f, 0.0f, 900.0f});
    m.game.runFrames(2);
    EXPECT_NEAR(m.iconCentre(0).x, 100.0f, 0.01f);  // left edge
    EXPECT_NEAR(m.iconCentre(0).y, 50.0f + 0.75f * 100.0f, 0.01f);
    // z = 900 gives 0.5 + 900 / 20 = 45.5, clamped to 1, so 50 + 100 = 150.
    EXPECT_NEAR(m.iconCentre(1).y, 150.0f, 0.01f);  // top edge
}

TEST(Minimap, MarkersBeyondThreeThousandUnitsInXAndYAreHiddenAndAtExactlyThreeThousandShown) {
    struct Case {
        Vec3 at;
        bool shown;
    };
    // The limit itself is shown and half a unit more is hidden. (1800, 2400) is exactly 3000 along
    // the diagonal; adding up the axes would give 4200 and hide it.
    const Case cases[] = {
        {{3000.0f, 0.0f, 0.0f}, true},    {{0.0f, 3000.0f, 0.0f}, true},
        {{1800.0f, 2400.0f, 0.0f}, true}, {{3000.5f, 0.0f, 0.0f}, false},
        {{0.0f, -3000.5f, 0.0f}, false},  {{0.0f, 0.0f, 9000.0f}, true},  // z is not part of the distance
    };
    MapWorld m;
    // All six share a name; the case is told by its index, which works because records keep the
    // order of creation.
    for (const Case& c : cases) m.marker("Marker", c.at);
    m.game.runFrames(2);
    // Asserted before the loop, which uses the index for both lists.
    ASSERT_EQ(MiniMapController::mapObjects.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(m.icon(i).enabled(), cases[i].shown) << "case " << i;
}

TEST(Minimap, RemovingOneOfThreeKeepsTheOthersInOrderAndTwoRegistrationsGoTogether) {
    MapWorld m;
    m.marker("A", {1.0f, 0.0f, 0.0f});
    MakeMapobject& b = m.marker("B", {2.0f, 0.0f, 0.0f});
    m.marker("C", {3.0f, 0.0f, 0.0f});
    m.game.runFrames(2);
    ASSERT_EQ(m.owners(), (std::vector<std::string>{"A", "B", "C"}));
    // Held from before the removal, so the test can see afterwards that the icon object itself is
    // gone.
    const Ref<GameObject> bIcon = m.icon(1).gameObject();
    // Disabled first: an enabled marker would register again in the next frame.
    b.setEnabled(false);
    b.removeFromMap();
    m.game.runFrames(1);
    EXPECT_EQ(m.owners(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(bIcon);  // its copy is destroyed

    // A second MakeMapobject on C: two records for one owner; one removal takes both.
    GameObject& c = *m.game.world().find("C");
    auto& second = c.addComponent<MakeMapobject>();
    second.image = c.getComponent<MakeMapobject>()->image;
    m.game.runFrames(2);
    EXPECT_EQ(m.owners(), (std::vector<std::string>{"A", "C", "C"}));
    // The removal goes by owner, not by component, so it takes both of C's records. The list is
    // checked without running another frame, as it shrinks within the call.
    MiniMapController::RemoveMapObject(c);
    EXPECT_EQ(m.owners(), (std::vector<std::string>{"A"}));
}

TEST(Minimap, ARemovalStepOnAnEnabledMarkerMakesItVanishAndComeBackNextFrameUnlessDisabledFirst) {
    MapWorld m;
    MakeMapobject& make = m.marker("Goal", {1.0f, 0.0f, 1.0f});
    m.game.runFrames(2);
    // The record goes and icon_count returns to 0 within the call, with no frame in between.
    make.removeFromMap();
    EXPECT_TRUE(MiniMapController::mapObjects.empty());
    EXPECT_EQ(make.icon_count, 0);
    EXPECT_TRUE(m.game.logged("destroy map object"));
    // One frame is enough for the marker, still enabled, to be back.
    m.game.runFrames(1);
    EXPECT_EQ(m.owners(), std::vector<std::string>{"Goal"});

    make.setEnabled(false);
    make.removeFromMap();
    // Three frames, where one would have brought back an enabled marker.
    m.game.runFrames(3);
    EXPECT_TRUE(MiniMapController::mapObjects.empty());
}

TEST(Minimap, AMarkerSwitchedOffStaysOnTheMapAndDestroyingItTakesItOff) {
    MapWorld m;
    m.marker("Goal", {1.0f, 0.0f, 1.0f});
    m.game.runFrames(2);
    GameObject& goal = *m.game.world().find("Goal");
    // Inactive is not the same as removed: the record stays, and moving the object afterwards
    // shows that its position is still read.
    goal.setActive(false);
    goal.transform().setPosition({-4.0f, 0.0f, -4.0f});
    m.game.runFrames(2);
    ASSERT_EQ(MiniMapController::mapObjects.size(), 1u);
    const Vec3 viewport = m.camera->worldToViewportPoint({-4.0f, 0.0f, -4.0f});
    EXPECT_NEAR(m.iconCentre(0).x, 100.0f + viewport.x * 200.0f, 0.01f);  // it still follows the object
    m.game.world().destroy(goal);
    // The frame after the destruction is when the record has to be gone, with no removal call
    // made.
    m.game.runFrames(1);
    EXPECT_TRUE(MiniMapController::mapObjects.empty());
}

TEST(Minimap, BillBoardTurnsItsPictureToTheMainCamera) {
    testing::TestGame game;
    Ref<GameObject> picture;
    game.build([&](World& w) {
        // Nothing hands this camera to the BillBoard, which has to find it by itself.
        w.object("Main Camera").tag("MainCamera").rotated({20.0f, 135.0f, 0.0f});
        picture = w.object("Sign").get();
        picture->addComponent<BillBoard>();
    });
    game.runFrames(1);
    const Quat want = eulerToQuat({20.0f, 135.0f, 0.0f});
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal.
    EXPECT_GT(std::abs(glm::dot(picture->transform().rotation(), want)), 0.9999f);
}

}  // namespace
}  // namespace steelshift
