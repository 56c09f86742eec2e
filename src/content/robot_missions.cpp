// The robot missions of Robot City and the Enemies family (docs/content.md): eight rows of one table, read
// by one builder on the level frame. A level is a city yard of flat-coloured blocks with streets between
// them, the enemies of its row, its civilians, the player robot in the middle of the south street, and the
// kill counter whose target the build index sets. Every row places at least as many countable enemies as
// its index asks for (a test holds every row to it), so no level is unwinnable.

#include "content/robot_missions.hpp"

#include <array>
#include <string>

#include "combat/civilians.hpp"
#include "combat/enemy_movement.hpp"
#include "combat/kill_counting.hpp"
#include "content/kit.hpp"
#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_sources.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "player/cameras.hpp"
#include "player/robot_car_controller.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/main_menu.hpp"
#include "shell/mission_roles.hpp"
#include "shell/mission_start.hpp"

namespace steelshift::content {

using namespace kit;

namespace {

// --- the table -----------------------------------------------------------------------------------------------

constexpr Vec4 kConcrete{0.55f, 0.55f, 0.58f, 1.0f};
constexpr Vec4 kBrick{0.62f, 0.34f, 0.26f, 1.0f};
constexpr Vec4 kSand{0.78f, 0.70f, 0.52f, 1.0f};
constexpr Vec4 kTeal{0.22f, 0.48f, 0.50f, 1.0f};
constexpr Vec4 kSlate{0.32f, 0.36f, 0.44f, 1.0f};
constexpr Vec4 kCream{0.86f, 0.82f, 0.70f, 1.0f};

// Robot City: four blocks round a crossing, the player at the south end of the main street.
constexpr std::array kCityBlocks{
    BlockRow{{-22, 0, 22}, {18, 14, 18}, kBrick},  BlockRow{{22, 0, 22}, {18, 22, 18}, kConcrete},
    BlockRow{{-22, 0, -14}, {18, 9, 14}, kSand},   BlockRow{{22, 0, -14}, {18, 12, 14}, kTeal},
    BlockRow{{-8, 0, 46}, {6, 3, 2}, kSlate},      BlockRow{{9, 0, -2}, {1.5f, 1.2f, 1.5f}, kCream},
};
// The Enemies yards: a depot with warehouses and container stacks in rows.
constexpr std::array kDepotBlocks{
    BlockRow{{-30, 0, 30}, {16, 10, 24}, kSlate},  BlockRow{{30, 0, 30}, {16, 10, 24}, kSlate},
    BlockRow{{-30, 0, -20}, {14, 6, 10}, kTeal},   BlockRow{{30, 0, -20}, {14, 6, 10}, kBrick},
    BlockRow{{-12, 0, 8}, {3, 3, 6}, kSand},       BlockRow{{12, 0, 8}, {3, 3, 6}, kTeal},
    BlockRow{{0, 0, 50}, {20, 4, 3}, kConcrete},
};

using F = Foe;
// clang-format off
// The gangsters stand along the main street (x -8 .. 8) and the cross street (z 0 .. 8) far enough apart that
// the robot meets them a few at a time; gunmen stand behind the brawlers.
// Level 1 (index 4), the first a player meets and the easiest: ten kills and the rate-us ending. Every fist
// fighter and axe man the city has, one after another up the main street and along the north street; only
// two slow gunmen, standing in the open where the robot comes at them straight down a street (the first at
// the head of the main street, the second at the west end of the north street), so that a player's bolts
// reach them before their fire does and nothing stands in the way.
constexpr std::array kL1Foes{
    FoeRow{F::Fighter, 1, {-3, 0, -38}}, FoeRow{F::AxeMan, 1, {3, 0, -22}, 180, {-3, 0, -22}},
    FoeRow{F::Fighter, 2, {4, 0, -6}}, FoeRow{F::AxeMan, 2, {-3, 0, 10}, 180, {3, 0, 10}},
    FoeRow{F::Fighter, 3, {-4, 0, 26}}, FoeRow{F::AxeMan, 3, {3, 0, 42}, 180, {-3, 0, 42}},
    FoeRow{F::Fighter, 4, {24, 0, 56}, -90}, FoeRow{F::AxeMan, 4, {44, 0, 56}, -90, {44, 0, 48}},
    FoeRow{F::Gunman, 1, {-2, 0, 62}}, FoeRow{F::Gunman, 2, {-52, 0, 56}, 90},
};
constexpr std::array kL1Civilians{CivilianRow{{-10, 0, -40}, {-10, 0, 60}, {0.9f, 0.8f, 0.2f, 1}}};
// Level 2 (index 5): two fist fighters in the street, passers-by on the pavements.
constexpr std::array kL2Foes{FoeRow{F::Fighter, 1, {-5, 0, 0}}, FoeRow{F::Fighter, 2, {5, 0, 22}}};
constexpr std::array kL2Civilians{CivilianRow{{-10, 0, -30}, {-10, 0, 50}, {0.3f, 0.6f, 0.9f, 1}},
                                  CivilianRow{{10, 0, 48}, {10, 0, -30}, {0.9f, 0.4f, 0.7f, 1}}};
// Level 3 (index 6): the robot crossing the line at z 30 sets two fighters after a passer-by, who flees east
// along the north street; both must go down before they reach her.
constexpr std::array kL3Foes{FoeRow{F::Fighter, 1, {-6, 0, 50}, 90}, FoeRow{F::Fighter, 2, {-8, 0, 54}, 90}};
constexpr std::array kL3Civilians{CivilianRow{{10, 0, -30}, {10, 0, 20}, {0.5f, 0.9f, 0.5f, 1}}};
constexpr ChaseRow kL3Chase{{6, 0, 44}, {66, 0, 44}, {0, 1.5f, 30}, {14, 3, 3}};
// Level 4 (index 7): two axe men before the gunmen, the swat man covering the east street.
constexpr std::array kL4Foes{FoeRow{F::AxeMan, 1, {0, 0, -20}, 180, {0, 0, -10}},
                             FoeRow{F::AxeMan, 2, {4, 0, 6}, 180, {-4, 0, 6}},
                             FoeRow{F::Gunman, 1, {-6, 0, 36}}, FoeRow{F::Gunman, 2, {6, 0, 50}},
                             FoeRow{F::Swat, 1, {56, 0, 4}, -90}};
constexpr std::array kL4Civilians{CivilianRow{{-10, 0, 50}, {-10, 0, -30}, {0.8f, 0.8f, 0.8f, 1}}};
// Enemies 1 (index 9): six kills in the depot: four fighters and two axe men one after another, three gunmen at
// the far end; a robot guards the west.
constexpr std::array kE1Foes{
    FoeRow{F::Fighter, 1, {-3, 0, -38}}, FoeRow{F::AxeMan, 1, {3, 0, -22}, 180, {-3, 0, -22}},
    FoeRow{F::Fighter, 2, {4, 0, -6}}, FoeRow{F::Fighter, 3, {-4, 0, 10}},
    FoeRow{F::AxeMan, 2, {-3, 0, 26}, 180, {3, 0, 26}}, FoeRow{F::Fighter, 4, {4, 0, 42}},
    FoeRow{F::Gunman, 1, {-6, 0, 58}}, FoeRow{F::Gunman, 2, {6, 0, 62}}, FoeRow{F::Gunman, 3, {0, 0, 66}},
    FoeRow{F::EnemyRobot, 2, {-50, 0, -6}, 90, {-50, 0, 6}},
};
// Enemies 2 (index 10): a sentry sweeps the east of the depot while three fighters and an axe man close in.
constexpr std::array kE2Foes{
    FoeRow{F::Fighter, 1, {-5, 0, -28}}, FoeRow{F::Fighter, 2, {5, 0, -12}}, FoeRow{F::Fighter, 3, {0, 0, 10}},
    FoeRow{F::AxeMan, 1, {0, 0, 30}, 180, {8, 0, 30}}, FoeRow{F::Sentry, 1, {52, 0, 4}, -90, {52, 0, -8}},
};
// Enemies 3 (index 11): two fighters and an axe man at the kerbs of the main street, the gunmen's yard at its
// north end before the barrier; a robot and the swat man on the flanks.
constexpr std::array kE3Foes{
    FoeRow{F::Fighter, 1, {5, 0, -30}}, FoeRow{F::AxeMan, 1, {-5, 0, -14}, 180, {-8, 0, -14}},
    FoeRow{F::Fighter, 2, {5, 0, 2}},
    FoeRow{F::Gunman, 1, {-6, 0, 36}}, FoeRow{F::Gunman, 2, {6, 0, 40}}, FoeRow{F::Gunman, 3, {-2, 0, 45}},
    FoeRow{F::EnemyRobot, 3, {52, 0, -6}, -90, {52, 0, 8}}, FoeRow{F::Swat, 1, {-56, 0, 4}, 90},
};
// Enemies 4 (index 12): everything at once: four axe men, two fighters, two robots, the sentry, the swat man.
constexpr std::array kE4Foes{
    FoeRow{F::AxeMan, 1, {-4, 0, -30}, 180, {4, 0, -30}}, FoeRow{F::AxeMan, 2, {4, 0, -16}, 180, {-4, 0, -16}},
    FoeRow{F::Fighter, 3, {-6, 0, -2}}, FoeRow{F::Fighter, 4, {6, 0, 14}},
    FoeRow{F::AxeMan, 3, {-2, 0, 30}}, FoeRow{F::AxeMan, 4, {2, 0, 44}},
    FoeRow{F::EnemyRobot, 4, {-52, 0, -8}, 90, {-52, 0, 8}}, FoeRow{F::EnemyRobot, 5, {52, 0, -8}, -90, {52, 0, 8}},
    FoeRow{F::Sentry, 1, {-52, 0, 44}, 90, {-52, 0, 34}}, FoeRow{F::Swat, 1, {56, 0, 46}, -90},
};
constexpr std::array<CivilianRow, 0> kNoCivilians{};

constexpr Vec4 kAsphalt{0.26f, 0.27f, 0.29f, 1.0f};
constexpr Vec4 kYard{0.40f, 0.38f, 0.33f, 1.0f};

constexpr std::array kLevels{
    MissionLevel{"Mission1_Level1", "Robot City, Main Street: a gang has taken the crossing. Knock ten of them down.",
                 kAsphalt, 70, kCityBlocks, kL1Foes, kL1Civilians, nullptr, 3.0f},
    MissionLevel{"Mission1_Level2", "Two brawlers are picking on passers-by. Stop them.", kAsphalt, 70, kCityBlocks,
                 kL2Foes, kL2Civilians},
    MissionLevel{"Mission1_Level3", "Two fighters will chase a woman up the street. Take them both down before they reach her.",
                 kAsphalt, 70, kCityBlocks, kL3Foes, kL3Civilians, &kL3Chase},
    MissionLevel{"Mission1_Level4", "Gunmen hold the crossing. Mind the swat man by the tower.", kAsphalt, 70, kCityBlocks,
                 kL4Foes, kL4Civilians},
    MissionLevel{"Enemies1", "The depot: six of the gang must go down. A robot guards the west side.", kYard, 70,
                 kDepotBlocks, kE1Foes, kNoCivilians},
    MissionLevel{"Enemies2", "A sentry sweeps the depot. Take three of the gang down.", kYard, 70, kDepotBlocks, kE2Foes,
                 kNoCivilians},
    MissionLevel{"Enemies3", "Gunmen's yard: three kills, with a robot and the swat man on the flanks.", kYard, 70,
                 kDepotBlocks, kE3Foes, kNoCivilians},
    MissionLevel{"Enemies4", "Everyone is here. Three kills and get out.", kYard, 70, kDepotBlocks, kE4Foes, kNoCivilians},
};
// clang-format on

constexpr std::array<std::string_view, 4> kAxeManNames{"Gangster1_Axeman", "Gangster2_Axeman", "Gangster1_AxemanG4",
                                                       "Gangster2_AxemanG4"};

const MissionLevel& levelNamed(std::string_view scene) {
    for (const MissionLevel& level : kLevels)
        if (level.scene == scene) return level;
    return kLevels.front();
}

// --- the pieces ------------------------------------------------------------------------------------------------

GameObject& block(World& w, std::string_view name, const Vec3& centre, const Vec3& size, const Vec4& colour) {
    GameObject& o = w.object(name).at(centre).scaled(size);
    o.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = colour;
    o.addComponent<BoxCollider>();
    return o;
}

void city(World& w, const MissionLevel& level) {
    w.object("Directional Light").rotated({50.0f, -30.0f, 0.0f}).get().addComponent<Light>(LightType::Directional);
    const float side = 2.0f * level.halfSize;
    GameObject& ground = block(w, "Ground", {0.0f, -0.5f, 0.0f}, {side, 1.0f, side}, level.ground);
    ground.addComponent<NavWalkable>();
    // Pavement stripes along the main street.
    for (float x : {-9.0f, 9.0f}) {
        GameObject& kerb = w.object(x < 0 ? "KerbWest" : "KerbEast").at({x, 0.01f, 0.0f}).scaled({1.5f, 0.02f, side});
        kerb.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = {0.5f, 0.5f, 0.48f, 1.0f};
    }
    const Vec4 wall{0.42f, 0.38f, 0.36f, 1.0f};
    const float h = level.halfSize;
    block(w, "WallNorth", {0.0f, 2.0f, h}, {side, 4.0f, 1.0f}, wall);
    block(w, "WallSouth", {0.0f, 2.0f, -h}, {side, 4.0f, 1.0f}, wall);
    block(w, "WallEast", {h, 2.0f, 0.0f}, {1.0f, 4.0f, side}, wall);
    block(w, "WallWest", {-h, 2.0f, 0.0f}, {1.0f, 4.0f, side}, wall);
    int i = 0;
    for (const BlockRow& b : level.blocks) {
        GameObject& o = block(w, "Building" + std::to_string(i++), b.at + Vec3(0.0f, b.size.y * 0.5f, 0.0f), b.size,
                              b.colour);
        o.addComponent<NavObstacle>();
        // A roof band, so blocks read as buildings from the street.
        GameObject& roof = w.object("Roof", &o.transform()).at({0.0f, 0.5f, 0.0f}).scaled({1.02f, 0.04f, 1.02f});
        roof.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = b.colour * 0.7f + Vec4(0, 0, 0, 0.3f);
    }
}

// A gangster's health bar: a small bar on the heads-up display, filled while it lives.
Image& gangsterBar(Canvas& hud, std::string_view name) {
    GameObject* group = hud.world().find("GangsterBars");
    if (!group) {
        group = &kit::group(hud, "GangsterBars").gameObject();
        group->setActive(false);  // the kill count is what the player watches; the bars are the enemies' own
    }
    return fillBar(*group, std::string(name) + "_health", RectLayout::anchored({0, 0}, {0, 0}, {60, 8}),
                   {0.9f, 0.2f, 0.2f, 1.0f});
}

void countKills(World& w, Enemy& e, Canvas& hud) {
    // In the robot missions the health bar decides a gangster's fall. The melee hit counter would take each
    // punch first (it switches the punch off, so one swing counts once) and leave the bar untouched.
    if (e.counter) w.destroy(*e.counter);
    auto& counter = e.root->addComponent<GangstersHit_counter>();
    counter.healthbar = gangsterBar(hud, e.root->name());
    counter.Gangster = e.root;
    counter.shotspawn = e.gun;
    counter.minimapicon = e.marker;
    counter.walkactive = e.walkVolume;
    // The volume that sends it after the player goes with it: a fallen gangster is not woken again.
    counter.walkactive2 = e.wakeVolume;
}

constexpr float kShooterFirerate = 1.2f;  // the swat man, the robots and the sentry

Enemy placeKind(World& w, const FoeRow& row, const EnemyPlace& p);

Enemy placeFoe(World& w, const MissionLevel& level, const FoeRow& row, const EnemyPlace& base, Canvas& hud,
               int index) {
    EnemyPlace p = base;
    // Close wake-up and fire volumes: the gang comes at the robot a few at a time, not all down the street.
    p.wakeRadius = 6.0f;
    p.number = row.number;
    p.at = row.at;
    p.facing = row.facing;
    if (row.patrol != Vec3(0.0f))
        p.patrol = patrolPath(w, "Patrol" + std::to_string(index), {row.at, row.patrol});
    Enemy e = placeKind(w, row, p);
    // The city's guns fire slower than the arena's: a robot that takes ten hits must live through a few
    // gunmen, one at a time.
    if (e.mover) e.mover->firerate = row.kind == Foe::Gunman ? level.gunmanFirerate : kShooterFirerate;
    if (row.kind == Foe::Gunman || row.kind == Foe::Fighter || row.kind == Foe::AxeMan) countKills(w, e, hud);
    return e;
}

Enemy placeKind(World& w, const FoeRow& row, const EnemyPlace& p) {
    Enemy e;
    switch (row.kind) {
    case Foe::Gunman:
        e = gunman(w, p);
        break;
    case Foe::Fighter:
        e = fistFighter(w, p);
        e.root->setName("Gangster" + std::to_string(row.number) + "_Fighter");
        break;
    case Foe::AxeMan:
        e = axeMan(w, p);
        e.root->setName(kAxeManNames[static_cast<std::size_t>(row.number - 1)]);
        break;
    case Foe::EnemyRobot:
        return enemyRobot(w, p);
    case Foe::Swat:
        return swatMan(w, p);
    case Foe::Sentry:
        return sentry(w, p);
    }
    return e;
}

}  // namespace

AnimatorControllerRef civilianController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>("Civilian");
        c->addBool("Ignore");
        c->addState("walking_inPlace", 1.0f).rotation("Coat", 0.0f, {0, 0, 4}).rotation("Coat", 0.5f, {0, 0, -4})
            .rotation("Coat", 1.0f, {0, 0, 4});
        c->addState("idle", 1.0f);
        c->addState("running_inPlace", 0.5f).rotation("Coat", 0.0f, {10, 0, 6}).rotation("Coat", 0.25f, {10, 0, -6})
            .rotation("Coat", 0.5f, {10, 0, 6});
        AnimationClip fall("zombie_death", 1.0f, WrapMode::ClampForever);
        fall.rotation("Coat", 0.0f, {0, 0, 0}).rotation("Coat", 1.0f, {85, 0, 0});
        fall.rotation("Head", 0.0f, {0, 0, 0}).rotation("Head", 1.0f, {85, 0, 0});
        c->addState("zombie_death", std::move(fall));
        c->addTransition("walking_inPlace", "idle").when("Ignore", true);
        c->addTransition("idle", "walking_inPlace").when("Ignore", false);
        return c;
    }();
    return controller;
}

namespace {

GameObject& civilianBody(World& w, std::string_view name, const Vec3& at, const Vec4& coat) {
    GameObject& root = w.object(name).tag("Civilian").at(at + Vec3(0.0f, 0.95f, 0.0f));
    Rigidbody& body = root.addComponent<Rigidbody>();
    body.setMass(60.0f);
    body.setConstraints(RigidbodyConstraints::FreezeRotation);
    root.addComponent<CapsuleCollider>(0.38f, 1.8f);
    root.addComponent<Animator>(civilianController());
    NavAgent& agent = root.addComponent<NavAgent>();
    agent.setBaseOffset(0.95f);
    agent.setSpeed(3.0f);  // a little slower than her chasers (3.2)
    agent.setStoppingDistance(0.5f);
    shape(w, "Coat", PrimitiveMesh::Capsule, {0.0f, -0.1f, 0.0f}, {0.6f, 0.8f, 0.45f}, coat, &root.transform());
    shape(w, "Head", PrimitiveMesh::Sphere, {0.0f, 0.72f, 0.0f}, {0.3f, 0.32f, 0.3f}, {0.9f, 0.75f, 0.6f, 1.0f},
          &root.transform());
    return root;
}

// A walking passer-by: its path, the bump that stops it and the walk-on volume that lets it go again.
GameObject& walkingCivilian(World& w, const CivilianRow& row, int i) {
    GameObject& root = civilianBody(w, "Civilian" + std::to_string(i + 1), row.from, row.coat);
    auto& walker = root.addComponent<CharterScript>();
    walker.speed = 1.3f;
    walker.pathsGiven = patrolPath(w, "CivilianPath" + std::to_string(i + 1), {row.from, row.to});
    auto& chase = root.addComponent<thegoal>();
    chase.setEnabled(false);
    GameObject& walkOn = w.object("WalkActive", &root.transform()).active(false);
    walkOn.addComponent<BoxCollider>(Vec3(4.0f, 2.0f, 4.0f)).setTrigger(true);
    walkOn.addComponent<Walkactive>();
    auto& bumped = root.addComponent<Civiliancontroller>();
    bumped.walkactive = walkOn;
    return root;
}

// The passer-by the fighters chase: she stands until the player crosses the volume, then runs for her refuge;
// fighter 1 or 2 reaching her kills her and fails the mission.
GameObject& chasedCivilian(World& w, const ChaseRow& chase, const LevelFrame& frame, const std::vector<Enemy>& foes) {
    GameObject& root = civilianBody(w, "Civilian_Mother", chase.civilian, {0.95f, 0.35f, 0.35f, 1.0f});
    GameObject& refuge = w.object("Refuge").at(chase.refuge);
    auto& flee = root.addComponent<thegoal>();
    flee.goal = refuge.transform();
    flee.setEnabled(false);
    root.getComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeAll);
    root.addComponent<DeathCivilian>().Maincam = frame.root;

    GameObject& volume = w.object("RunCivilian").at(chase.trigger);
    volume.addComponent<BoxCollider>(chase.triggerSize).setTrigger(true);
    auto& run = volume.addComponent<RunCivilian>();
    run.civilian = root;
    run.civilianT = root.transform();
    for (const Enemy& e : foes) {
        if (e.root->name() == "Gangster1_Fighter") run.gangster1 = e.root;
        if (e.root->name() == "Gangster2_Fighter") run.gangster2 = e.root;
    }
    for (const Ref<GameObject>* g : {&run.gangster1, &run.gangster2})
        if (GameObject* body = g->get())
            if (auto* face = body->getComponent<lookatenemy>()) face->target = root.transform();
    // A painted line across the street marks where the chase starts.
    GameObject& mark = w.object("Checkpoint").at(chase.trigger - Vec3(0.0f, chase.trigger.y - 0.02f, 0.0f))
                           .scaled({chase.triggerSize.x, 0.02f, 0.6f});
    mark.addComponent<MeshRenderer>(PrimitiveMesh::Box).material().colour = {0.95f, 0.85f, 0.2f, 1.0f};
    run.checkpoint = mark;
    return root;
}

// The rate-us dialog of index 4: its OK and Rate buttons bring back the result dialog the mission ended in.
Ref<GameObject> rateUsDialog(World& w, Canvas& hud) {
    Image& shade = panel(hud, "Rateusdia", RectLayout::stretched(), {0.0f, 0.0f, 0.0f, 0.55f});
    Image& card = panel(shade, "RateusCard", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 300.0f}), kPanel);
    label(card, "RateusTitle", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 60.0f}),
          "Enjoying the fight?", 40, kAccent);
    label(card, "RateusText", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 10.0f}, {520.0f, 60.0f}),
          "Rate Steelshift, then see how your mission went.", 24);
    Rateus& rate = shade.gameObject().addComponent<Rateus>();
    rate.Rateusdia = shade.gameObject();
    for (bool success : {true, false}) {
        GameObject& opener = w.object(success ? "RateusSuccess" : "RateusFailed").active(false);
        opener.addComponent<ResultDialogOpener>().success = success;
        (success ? rate.DiaSuccess : rate.DiaFailed) = opener;
    }
    keyedButton(card, "OKbtn", {-130.0f, -90.0f}, {220.0f, 70.0f}, "OK", Key::Return, on(rate, &Rateus::OKbtn),
                {kSteel, 28});
    keyedButton(card, "RateUSbtn", {130.0f, -90.0f}, {220.0f, 70.0f}, "Rate", Key::U, on(rate, &Rateus::RateUSbtn),
                {kAccent, 28});
    shade.gameObject().setActive(false);
    return shade.gameObject();
}

// The controller finds "the" main camera when it wakes; in a robot mission the robot's own camera is the one it
// steers by, so it is handed over before the first frame.
class RobotCamHandOver : public Behaviour {
public:
    Ref<ThirdPersonPlayerControl> control;
    Ref<Transform> camera;
    void start() override {
        if (control) control->cameraTransform = camera;
    }
};

}  // namespace

std::span<const MissionLevel> missionLevels() {
    return kLevels;
}

int countableFoes(const MissionLevel& level) {
    int n = 0;
    for (const FoeRow& f : level.foes) n += f.kind == Foe::Gunman ? (f.number <= 3 ? 1 : 0)
                                           : f.kind == Foe::Fighter || f.kind == Foe::AxeMan ? 1 : 0;
    return n;
}

RobotMission buildRobotMissionParts(World& w) {
    const int index = w.engine().scenes().activeIndex();
    const MissionLevel& level = levelNamed(w.engine().scenes().nameAt(index));
    const auto target = killTargetAt(index);
    RobotMission m;
    m.frame = levelFrame(w, {.direction = level.direction,
                             .plainBriefing = "Punch [J], kick [K], change into the car [T]; drag to look round."});
    LevelFrame& f = m.frame;
    Canvas& hud = *f.hud;
    city(w, level);

    // The player, its camera and the orbit the end sequences circle it with.
    m.player = playerRobot(w, {0.0f, 0.0f, -level.halfSize + 14.0f});
    GameObject& root = *m.player.root;
    GameObject& robotCam = w.object("RobotCam").at(root.transform().position() + Vec3(0.0f, 6.0f, -12.9f));
    Camera& eye = robotCam.addComponent<Camera>();
    eye.setDepth(0.5f);  // over the frame's camera, which only shows the end views
    eye.setBackgroundColour({0.55f, 0.70f, 0.86f, 1.0f});
    auto& orbit = robotCam.addComponent<ThirdPersonOrbitCam>();
    orbit.player = root.transform();
    orbit.camOffset.z = -12.9f;
    m.orbit = orbit;
    m.robotCam = robotCam;
    auto& handOver = w.object("RobotCamHandOver").get().addComponent<RobotCamHandOver>();
    handOver.control = m.player.control;
    handOver.camera = robotCam.transform();
    GameObject& camrotator = w.object("camrotator", &root.transform());
    camrotator.addComponent<CamRotater>().Speed = 24.0f;
    camrotator.getComponent<CamRotater>()->setEnabled(false);
    GameObject& rotateCam = w.object("RotateCam", &camrotator.transform()).at({0.0f, 5.0f, -11.0f});
    f.vehicleCamera->target = root.transform();

    // The player's drag area and panels under the frame's panels and dialogs, so a tap on those never turns
    // the camera.
    Canvas& pad = kit::canvas(w, "PlayerCanvas");
    pad.sortOrder = -1;
    m.panels = playerPanels(pad, m.player);
    // The on-foot attacks beside the robot's own: the bolt gun reaches a gunman from outside his fire.
    m.attacks = onFootAttacks(w, m.player, pad);
    m.panels.robotPanel->setActive(false);  // the briefing's play button brings it
    // The robot waits for the play button too.
    m.player.control->setEnabled(false);
    root.addComponent<MissionRoleLink>(MissionRole::forwardMover, *m.player.control);
    startmission& start = *f.mission;
    start.robotpanel = m.panels.robotPanel;
    start.Robot = root;  // the mission start switches the player's animator off and this one on again

    // Health, smoke and defeat.
    Image& bar = fillBar(hud, "PlayerHealth", RectLayout::anchored({0.0f, 1.0f}, {180.0f, -40.0f}, {300.0f, 26.0f}),
                         {0.2f, 0.85f, 0.3f, 1.0f});
    start.playerhealthbar = bar.gameObject();
    const auto smoke = [&](std::string_view name, Transform& under) {
        GameObject& s = w.object(name, &under).at({0.0f, 1.8f, -0.3f}).scaled(Vec3(0.7f)).active(false);
        s.addComponent<MeshRenderer>(PrimitiveMesh::Sphere).material().colour = {0.25f, 0.25f, 0.27f, 0.8f};
        return Ref<GameObject>(s);
    };
    auto& health = root.addComponent<RobotHealth>();
    health.healthbar = bar;
    health.RobotCam = robotCam;
    health.MainCamera = f.root;
    health.camrotator = camrotator;
    health.RotateCam = rotateCam;
    health.robotcontrol = m.panels.robotPanel;
    health.playersmoke = smoke("playersmoke", m.player.robot->transform());
    health.carsmoke = smoke("carsmoke", m.player.car->transform());
    m.health = health;

    // The enemies, the civilians.
    EnemyPlace base;
    base.player = root.transform();
    base.playerModel = m.player.character->transform();
    base.hud = &hud;
    int i = 0;
    for (const FoeRow& row : level.foes) m.enemies.push_back(placeFoe(w, level, row, base, hud, i++));
    i = 0;
    for (const CivilianRow& row : level.civilians) m.civilians.emplace_back(walkingCivilian(w, row, i++));
    if (level.chase) m.civilians.emplace_back(chasedCivilian(w, *level.chase, f, m.enemies));

    // The kill counter and its endings.
    if (target && target->rateUs) m.rateUs = rateUsDialog(w, hud);
    auto& counter = w.object("Destroycounter").get().addComponent<Destroycounter>();
    counter.MainCamera = f.root;
    counter.RobotCam = robotCam;
    counter.RotateCam = rotateCam;
    counter.camrotator = camrotator;
    counter.Robotpanel = m.panels.robotPanel;
    counter.RateusDia = m.rateUs;
    health.RateusDia = m.rateUs;
    m.counter = counter;

    m.map = minimap(w, root.transform(), {0.0f, 0.0f, 0.0f}, level.halfSize + 4.0f);
    // Below the frame's pause button, which sits in the same corner.
    m.map.panel->getComponent<UiRect>()->setLayout(
        RectLayout::anchored({1.0f, 1.0f}, {-16.0f, -96.0f}, {220.0f, 220.0f}, {1.0f, 1.0f}));
    start.minimap = m.map.panel;
    return m;
}

void buildRobotMission(World& w) {
    buildRobotMissionParts(w);
}

}  // namespace steelshift::content
