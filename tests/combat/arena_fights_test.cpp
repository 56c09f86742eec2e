// Fights in a small yard with the player prefab, played only through input: the robot runs on its own, the
// keys shown on the buttons punch; the tests read the trace, the minimap's list and the enemies' state.

#include <gtest/gtest.h>

#include "combat_fixture.hpp"
#include "content/build_list.hpp"
#include "content/combat_arena.hpp"
#include "content/kit.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "player/cameras.hpp"
#include "support/ui_driver.hpp"
#include "world/minimap.hpp"

namespace steelshift {
namespace {

using content::Enemy;

// The player prefab with its panels, its on-foot attacks and the minimap on open ground, and whatever the
// test stands in its way.
struct Yard {
    // Declared first, so it is built before the members below and destroyed after them; they refer
    // to objects in its world.
    testing::TestGame game;
    content::PlayerRobot player;
    content::OnFootAttacks attacks;
    content::MinimapParts map;

    // The callback gets a place with the player, its model and the HUD filled in, and adds the
    // position, facing and number. The tests take it by value, so they can edit their own copy.
    explicit Yard(const std::function<void(World&, const content::EnemyPlace&)>& stand) {
        // The hit count, the marker list and the car flag are static and outlive a yard, so they
        // are reset before the build; otherwise an earlier test's hits and markers would show up
        // in this one.
        EnemyHitcounter::enemy_hitcount = 0;
        MiniMapController::mapObjects.clear();
        PlayerPosition::isCar = false;
        testing::installUi(game);
        game.build([&](World& w) {
            // One unit high and centred at y -0.5, so the top of the ground lies at y 0, where the
            // player and the enemies are placed.
            GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({200.0f, 1.0f, 200.0f});
            ground.addComponent<BoxCollider>();
            ground.addComponent<NavWalkable>();
            player = content::playerRobot(w, {0.0f, 0.0f, 0.0f});
            Camera& camera = content::kit::camera(w, {0.5f, 0.6f, 0.8f, 1.0f});
            auto& orbit = camera.gameObject().addComponent<ThirdPersonOrbitCam>();
            orbit.player = player.root->transform();
            orbit.camOffset.z = -12.9f;
            Canvas& hud = content::kit::canvas(w);
            content::playerPanels(hud, player);
            attacks = content::onFootAttacks(w, player, hud);
            map = content::minimap(w, player.root->transform(), {0.0f, 0.0f, 20.0f}, 40.0f);
            content::EnemyPlace place;
            place.player = player.root->transform();
            place.playerModel = player.character->transform();
            place.hud = &hud;
            // Runs last in the build because the place it passes on refers to the player and the
            // HUD made above.
            stand(w, place);
        });
        game.runFrames(1);
    }
    // The operations of the traced enemy events, oldest first. Each such event must have an "op"
    // text, as it is read without a check.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : game.traced("enemy")) out.push_back(*e.text("op"));
        return out;
    }
    // How far the robot has run: it starts at 0 and moves towards positive z.
    float z() { return player.root->transform().position().z; }
};

TEST(ArenaFights, PunchingAStickManOnTheKeysKnocksItDownThreeTimesItGetsUpAndTheEleventhPunchKillsIt) {
    // Declared before the yard because the yard's constructor runs the callback that fills it in.
    Enemy stick;
    Yard y([&](World& w, content::EnemyPlace place) {
        // Straight ahead of the robot and turned by 180 degrees, so that it faces the player
        // running up.
        place.at = {0.0f, 0.0f, 4.0f};
        place.facing = 180.0f;
        stick = content::stickMan(w, place);
        // Its back to a wall, so the running robot pins it there.
        GameObject& wall = w.object("Wall").at({0.0f, 2.0f, 5.0f}).scaled({12.0f, 4.0f, 1.0f});
        // Without a collider the wall would stop nobody. It is one unit deep around z 5, so its
        // near side is at 4.5, half a unit behind the stick man.
        wall.addComponent<BoxCollider>();
    });
    std::vector<std::string> seen;
    // The condition does the punching itself: each check taps the key, runs 0.7 s and then looks
    // at the latest operation, so no punch follows once "die" is the last entry.
    const bool died = y.game.runUntil(
        [&] {
            y.game.tapKey(Key::F);
            y.game.runFor(0.7);
            return !y.ops().empty() && y.ops().back() == "die";
        },
        90.0);
    ASSERT_TRUE(died) << "hits counted: " << EnemyHitcounter::enemy_hitcount;
    EXPECT_EQ(y.ops(),
              (std::vector<std::string>{"down", "recover", "down", "recover", "down", "recover", "die"}));
    for (const TraceEvent& e : y.game.traced("enemy")) EXPECT_EQ(e.text("name"), "StickMan1");
    // The yard set the count to zero, so 11 is the number of hits in this fight alone, the killing
    // one included.
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 11);
    EXPECT_TRUE(stick.animator->isInState("sword_and_shield_death"));
    // Its marker was on the map from the moment the player came near, and goes 3 s after the death.
    y.game.runFor(3.2);
    for (const MapObject& r : MiniMapController::mapObjects) EXPECT_NE(r.getOwner()->name(), "MapIcon");
    // The reference kept since the build must turn false as well, which shows that the marker
    // object is gone and not just off the list.
    EXPECT_FALSE(stick.marker);
}

TEST(ArenaFights, AGunmansVolumeSetsItFiringAtTheRunningPlayerAndLeavingItsRangeStopsTheFire) {
    Enemy gunman;
    Yard y([&](World& w, content::EnemyPlace place) {
        place.number = 1;
        // Seven units beside the robot's path and turned towards it, so the robot runs past and
        // does not collide.
        place.at = {7.0f, 0.0f, 16.0f};
        place.facing = -90.0f;
        gunman = content::gunman(w, place);
    });
    // The mover is off until the player enters the volume, which lets the test use it as the sign
    // that firing has begun and, later, ended.
    EXPECT_FALSE(gunman.mover->enabled());
    ASSERT_TRUE(y.game.runUntil([&] { return gunman.mover->enabled(); }, 20.0))
        << "the robot reached z " << y.z();
    EXPECT_TRUE(gunman.animator->getBool("g_fire"));
    EXPECT_TRUE(gunman.root->getComponent<lookatplayer>()->enabled());
    const float firstShot = y.z();
    // The gunman stands at z 16, so it must not wake before the robot is less than 10 units short
    // of it along the path.
    EXPECT_GT(firstShot, 6.0f);
    // It fires at the player while it runs past.
    bool shot = false;
    ASSERT_TRUE(y.game.runUntil(
        [&] {
            // Remembered over all checks, because a bullet may already be gone by the time the
            // mover switches off.
            shot = shot || y.game.world().find("SwatBullet") != nullptr;
            return !gunman.mover->enabled();
        },
        30.0));
    EXPECT_TRUE(shot);
    // The gunman's z of 16 plus 12: fire has to go on until the robot is past z 28.
    EXPECT_GT(y.z(), 16.0f + 12.0f) << "it stops only once the player is out of its range";
}

TEST(ArenaFights, ThePlayersMarkerListGrowsAsItRunsIntoTheEnemiesVolumes) {
    Yard y([&](World& w, content::EnemyPlace place) {
        // The number is set once and stays in the place for both enemies, which is why the names
        // end in 1: Gangster1_fire and AxeMan1.
        place.number = 1;
        place.at = {8.0f, 0.0f, 20.0f};
        content::gunman(w, place);
        // Far beyond the gunman at z 20, so the two markers are added one after the other and the
        // sizes 2 and 3 can each be waited for.
        place.at = {-8.0f, 0.0f, 55.0f};
        content::axeMan(w, place);
    });
    // A marker belongs to a child object, so the character's name is read from the parent.
    const auto owners = [] {
        std::vector<std::string> names;
        for (const MapObject& r : MiniMapController::mapObjects)
            names.push_back(r.getOwner()->transform().parent()->gameObject().name());
        return names;
    };
    y.game.runFrames(2);
    EXPECT_EQ(owners(), std::vector<std::string>{"char_shadow"});
    ASSERT_TRUE(y.game.runUntil([&] { return MiniMapController::mapObjects.size() == 2; }, 20.0));
    EXPECT_EQ(owners(), (std::vector<std::string>{"char_shadow", "Gangster1_fire"}));
    ASSERT_TRUE(y.game.runUntil([&] { return MiniMapController::mapObjects.size() == 3; }, 30.0));
    EXPECT_EQ(owners(), (std::vector<std::string>{"char_shadow", "Gangster1_fire", "AxeMan1"}));
    // Every marker sits inside the map panel.
    const ScreenRect panel = y.map.panel->getComponent<UiRect>()->screenRect();
    for (const MapObject& r : MiniMapController::mapObjects) {
        // Only the icon's centre is held to the panel; its edges may reach over the border.
        const Vec2 at = testing::installUi(y.game).screenRectOf(r.getIcon()->gameObject())->centre();
        EXPECT_GE(at.x, panel.min.x);
        EXPECT_LE(at.x, panel.max().x);
        EXPECT_GE(at.y, panel.min.y);
        EXPECT_LE(at.y, panel.max().y);
    }
}

}  // namespace
}  // namespace steelshift

namespace steelshift {
namespace {

TEST(CombatArena, IsInTheBuildListWithEveryKindOfEnemyItsMarkersAndTheMapCameraInTheCorner) {
    testing::TestGame game(content::gameScenes());
    testing::installUi(game);
    // Looked up by name, so the test does not depend on the arena's position in the build list.
    const auto index = game.scenes().indexOf(content::kCombatArenaName);
    ASSERT_TRUE(index.has_value());
    game.scenes().load(*index);
    game.runFrames(3);
    World& w = game.world();
    // Objects that must exist by name, from the player's shadow and the enemies to the on-foot
    // controls and the map panel.
    for (std::string_view name :
         {"char_shadow", "StickMan1", "AxeMan1", "Gangster1_Fight", "Gangster2_fire", "SwatMan",
          "EnemyRobot2", "Sentry", "Driver1_Fighter", "OnFootControls", "MapPanel"})
        EXPECT_TRUE(w.find(name)) << name;
    // Tags are checked apart from names, since code that searches by tag would find nothing if one
    // were missing, even with the object in place.
    for (std::string_view tag :
         {"enemy1", "fire_swat1", "enemyRobot2", "enemyRobot", "Gangster2_Fire", "Gangster2_shot",
          "Enemy1_hit_fire", "Enemy2_hit_fire", "Fire Enemy", "OnlyFireplayer", "Fireplayer"})
        EXPECT_TRUE(w.findWithTag(tag)) << tag;
    // The player's, the robots', the swat man's and the sentry's markers are on the map from the start.
    EXPECT_EQ(MiniMapController::mapObjects.size(), 4u);
    Camera& map = *w.find("MapCamera")->getComponent<Camera>();
    const Vec4 rect = map.viewportRect();
    EXPECT_GT(rect.x, 0.5f);
    EXPECT_GT(rect.y, 0.5f);
    EXPECT_LT(rect.z, 0.3f);
    EXPECT_TRUE(map.orthographic());
    // The two cameras share the screen, so the map's depth has to be above the main camera's and
    // not merely equal to it.
    EXPECT_GT(map.depth(), w.findWithTag("MainCamera")->getComponent<Camera>()->depth());
}

}  // namespace
}  // namespace steelshift
