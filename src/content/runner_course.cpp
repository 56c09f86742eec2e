// The runner's straight test course ("RunnerCourse"): one of each obstacle a player must dodge, jump or
// slide under, water to jump, and a deadly wall across every lane at the end that offers the continue.

#include "content/runner_course.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/build_list.hpp"
#include "content/kit.hpp"
#include "content/level_frame.hpp"
#include "content/prefabs.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/vehicles/vehicle_camera.hpp"
#include "platform/kits/position_tween.hpp"
#include "runner/run_end.hpp"
#include "runner/runner_controller.hpp"
#include "shell/game_dialogs.hpp"
#include "shell/mission_start.hpp"
#include "shell/score.hpp"
#include "world/scenery.hpp"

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

// The pickup course. At 15 units per second (a little more as the run goes on) something comes every
// 2 to 4 s; the flights and the milk stop get room before the next thing. The barrier and the bar at the
// end trip the runner twice within 8 s unless the player jumps and slides: the run ends there and the
// continue is offered; paid, the runner drops back in before the bonus chest and the finish.
constexpr CourseRow kPickupPieces[] = {
    {Piece::Barrier, Lane::Center, 820.0f},
    {Piece::Bar, Lane::Center, 860.0f},
};
constexpr PickupRow kPickups[] = {
    {Pickup::Coin, Lane::Center, 30.0f},    {Pickup::Coin, Lane::Center, 36.0f},
    {Pickup::Coin, Lane::Center, 42.0f},    {Pickup::Coin, Lane::Center, 48.0f},
    {Pickup::Coin, Lane::Center, 54.0f},    {Pickup::Key, Lane::Center, 70.0f},
    {Pickup::Magnet, Lane::Center, 90.0f},  {Pickup::Coin, Lane::Left, 105.0f},
    {Pickup::Coin, Lane::Left, 113.0f},     {Pickup::Coin, Lane::Left, 121.0f},
    {Pickup::Coin, Lane::Right, 129.0f},    {Pickup::Coin, Lane::Right, 137.0f},
    {Pickup::TwoX, Lane::Center, 160.0f},   {Pickup::Coin, Lane::Center, 175.0f},
    {Pickup::Coin, Lane::Center, 183.0f},   {Pickup::Shoes, Lane::Center, 205.0f},
    {Pickup::Spring, Lane::Center, 250.0f}, {Pickup::Jetpack, Lane::Center, 300.0f},
    {Pickup::Swim, Lane::Center, 460.0f},   {Pickup::Parachute, Lane::Center, 560.0f},
    {Pickup::FiveX, Lane::Center, 700.0f},  {Pickup::MilkStop, Lane::Center, 740.0f},
    {Pickup::Chest, Lane::Center, 780.0f},  {Pickup::BonusChest, Lane::Center, 900.0f},
    {Pickup::Finish, Lane::Center, 940.0f},
};

// The railway: faster, and the wagons standing on the tracks are blocks to run round. The first barrier and
// bar come early and close, so a runner who does nothing is out within seconds.
constexpr CourseRow kRailwayPieces[] = {
    {Piece::Barrier, Lane::Center, 100.0f},  {Piece::Bar, Lane::Center, 140.0f},
    {Piece::Block, Lane::Center, 220.0f},    {Piece::Barrier, Lane::Left, 260.0f},
    {Piece::Barrier, Lane::Right, 260.0f},   {Piece::Block, Lane::Left, 330.0f},
    {Piece::Block, Lane::Center, 330.0f},    {Piece::Bar, Lane::Right, 380.0f},
    {Piece::Barrier, Lane::Left, 660.0f},    {Piece::Barrier, Lane::Center, 660.0f},
    {Piece::Barrier, Lane::Right, 660.0f},   {Piece::Block, Lane::Right, 720.0f},
    {Piece::Block, Lane::Center, 720.0f},    {Piece::Bar, Lane::Left, 770.0f},
    {Piece::Barrier, Lane::Center, 940.0f},  {Piece::Bar, Lane::Center, 980.0f},
};
constexpr PickupRow kRailwayPickups[] = {
    {Pickup::Key, Lane::Center, 60.0f},         {Pickup::Magnet, Lane::Right, 300.0f},
    {Pickup::Jetpack, Lane::Center, 480.0f},    {Pickup::TwoX, Lane::Left, 800.0f},
    {Pickup::MilkStop, Lane::Center, 840.0f},   {Pickup::Chest, Lane::Center, 880.0f},
    {Pickup::BonusChest, Lane::Center, 1110.0f}, {Pickup::Finish, Lane::Center, 1150.0f},
};
constexpr CoinLine kRailwayCoins[] = {
    {Lane::Center, 20.0f, 5}, {Lane::Left, 236.0f, 3}, {Lane::Right, 400.0f, 6},
    {Lane::Left, 600.0f, 6},  {Lane::Left, 790.0f, 2},
};
// After the last barrier and bar, a ramp up onto a standing train: its roof coins, and the drop at its end.
constexpr TrainRow kRailwayTrains[] = {{Lane::Center, 995.0f, 3}};
// Down off the train, the line bends right past the goods yard: the bonus chest and the finish are round it.
constexpr CornerRow kRailwayCorners[] = {{1070.0f, Turn::Right}};

// The riverside: water to jump, a swim, the parachute over the river, a spring, and more of everything.
constexpr CourseRow kRiversidePieces[] = {
    {Piece::Barrier, Lane::Center, 80.0f},  {Piece::Bar, Lane::Center, 120.0f},
    {Piece::Water, Lane::Center, 200.0f},   {Piece::Block, Lane::Center, 260.0f},
    {Piece::Barrier, Lane::Left, 300.0f},   {Piece::Bar, Lane::Right, 300.0f},
    {Piece::Water, Lane::Center, 480.0f},   {Piece::Block, Lane::Left, 540.0f},
    {Piece::Block, Lane::Right, 540.0f},    {Piece::Bar, Lane::Center, 570.0f},
    {Piece::Barrier, Lane::Left, 760.0f},   {Piece::Barrier, Lane::Center, 760.0f},
    {Piece::Barrier, Lane::Right, 760.0f},
    {Piece::Block, Lane::Center, 880.0f},   {Piece::Block, Lane::Right, 880.0f},
    {Piece::Barrier, Lane::Left, 920.0f},   {Piece::Bar, Lane::Left, 1060.0f},
    {Piece::Bar, Lane::Center, 1060.0f},    {Piece::Bar, Lane::Right, 1060.0f},
    {Piece::Water, Lane::Center, 1120.0f},  {Piece::Barrier, Lane::Center, 1180.0f},
    {Piece::Bar, Lane::Center, 1220.0f},
};
constexpr PickupRow kRiversidePickups[] = {
    {Pickup::Key, Lane::Center, 40.0f},          {Pickup::Swim, Lane::Center, 360.0f},
    {Pickup::Parachute, Lane::Center, 640.0f},   {Pickup::Spring, Lane::Center, 980.0f},
    {Pickup::FiveX, Lane::Left, 1030.0f},        {Pickup::Chest, Lane::Center, 1150.0f},
    {Pickup::BonusChest, Lane::Center, 1270.0f}, {Pickup::Finish, Lane::Center, 1300.0f},
};
// Past the barriers at 760 the road crosses a tributary: soldiers lay its bridge as the runner comes down
// the bank road.
constexpr BridgeRow kRiversideBridges[] = {{800.0f}};
constexpr CoinLine kRiversideCoins[] = {
    {Lane::Center, 20.0f, 4}, {Lane::Left, 276.0f, 3},  {Lane::Center, 440.0f, 4},
    {Lane::Left, 600.0f, 4},  {Lane::Left, 936.0f, 4},  {Lane::Center, 1130.0f, 3},
};

// All three in one, fastest: deadly walls leave one lane open, and the stretches between them are short.
constexpr CourseRow kLongPieces[] = {
    {Piece::Barrier, Lane::Center, 60.0f},     {Piece::Bar, Lane::Center, 100.0f},
    {Piece::Block, Lane::Center, 160.0f},      {Piece::Block, Lane::Left, 160.0f},
    {Piece::Barrier, Lane::Right, 200.0f},     {Piece::Bar, Lane::Right, 240.0f},
    {Piece::DeadlyWall, Lane::Right, 300.0f},  {Piece::DeadlyWall, Lane::Center, 300.0f},
    {Piece::Barrier, Lane::Left, 340.0f},      {Piece::Water, Lane::Center, 400.0f},
    {Piece::Block, Lane::Left, 460.0f},        {Piece::Bar, Lane::Center, 490.0f},
    {Piece::Bar, Lane::Right, 490.0f},         {Piece::Barrier, Lane::Left, 740.0f},
    {Piece::Barrier, Lane::Center, 740.0f},    {Piece::Barrier, Lane::Right, 740.0f},
    {Piece::Bar, Lane::Left, 790.0f},          {Piece::Bar, Lane::Center, 790.0f},
    {Piece::Bar, Lane::Right, 790.0f},         {Piece::Water, Lane::Center, 840.0f},
    {Piece::DeadlyWall, Lane::Left, 1020.0f},  {Piece::DeadlyWall, Lane::Center, 1020.0f},
    {Piece::Block, Lane::Right, 1070.0f},      {Piece::Bar, Lane::Center, 1100.0f},
    {Piece::Water, Lane::Center, 1380.0f},     {Piece::Block, Lane::Center, 1420.0f},
    {Piece::Block, Lane::Right, 1420.0f},      {Piece::Barrier, Lane::Left, 1450.0f},
    {Piece::DeadlyWall, Lane::Left, 1490.0f},  {Piece::Bar, Lane::Center, 1510.0f},
};
constexpr PickupRow kLongPickups[] = {
    {Pickup::Key, Lane::Center, 30.0f},          {Pickup::Jetpack, Lane::Center, 560.0f},
    {Pickup::Swim, Lane::Center, 900.0f},        {Pickup::MilkStop, Lane::Center, 1160.0f},
    {Pickup::Chest, Lane::Center, 1200.0f},      {Pickup::Parachute, Lane::Center, 1260.0f},
    {Pickup::BonusChest, Lane::Center, 1540.0f}, {Pickup::Finish, Lane::Center, 1560.0f},
};
// Past the last bar of the middle stretch the road bends left into the riverside: the milk stop, the chest and
// the parachute are round it.
constexpr CornerRow kLongCorners[] = {{1135.0f, Turn::Left}};
constexpr CoinLine kLongCoins[] = {
    {Lane::Right, 176.0f, 3}, {Lane::Left, 310.0f, 3},  {Lane::Center, 420.0f, 4},
    {Lane::Right, 1040.0f, 3}, {Lane::Left, 1436.0f, 2}, {Lane::Center, 1520.0f, 3},
};

// Half the road's width: the corner is the square this far round the corner's point.
constexpr float kRoadHalf = 11.0f;

const CornerRow* cornerOf(const Course& course) {
    return course.corners.empty() ? nullptr : &course.corners.front();
}

// Whether the stretch from `from` to `to` along the road meets a river crossing (with room for its banks).
bool atCrossing(const Course& course, float from, float to) {
    for (const BridgeRow& b : course.bridges)
        if (to > b.z - 24.0f && from < b.z + kBridgeSpan + 4.0f) return true;
    return false;
}

// How far the first straight of the road runs.
float straightLength(const Course& course) {
    const CornerRow* corner = cornerOf(course);
    return corner ? corner->z - kRoadHalf : course.length;
}

GameObject& scenery(World& w, std::string_view name, const Vec3& at, const Vec3& size, const Vec4& colour,
                    Transform* group = nullptr) {
    return kit::shape(w, name, PrimitiveMesh::Box, at, size, colour, group).gameObject();
}

// What moves beside a course with pickups: a train on the side track that starts as the runner comes near,
// a turning sign, bottles on the milk stop's counter, and sparks that go by themselves.
void sideScenery(World& w, const Course& course) {
    constexpr float kTrackX = 11.5f;
    const float trainAt = course.setting == Setting::Railway ? 160.0f : 380.0f;
    const float trackLength = straightLength(course);
    scenery(w, "Track", {kTrackX, 0.02f, trackLength / 2.0f}, {2.6f, 0.04f, trackLength},
            {0.3f, 0.22f, 0.15f, 1.0f});
    GameObject& zone = w.object("TrainZone").at({0.0f, 5.0f, trainAt});
    zone.addComponent<BoxCollider>(Vec3{20.0f, 10.0f, 2.0f}).setTrigger(true);
    TrainController& trains = zone.addComponent<TrainController>();
    for (int i = 0; i < 8; ++i) {
        const Vec4 colour = i == 0 ? Vec4{0.8f, 0.15f, 0.1f, 1.0f} : Vec4{0.2f, 0.3f, 0.55f, 1.0f};
        GameObject& wagon = scenery(w, "tr" + std::to_string(i + 1),
                                    {kTrackX, 1.8f, trainAt - 50.0f - 13.0f * static_cast<float>(i)},
                                    {2.6f, 3.4f, 12.0f}, colour);
        TrainMovers& mover = wagon.addComponent<TrainMovers>();
        mover.RunSpeed = course.speed + 9.0f;  // a little faster than the runner: it draws past
        mover.setEnabled(false);
        trains.tr[static_cast<std::size_t>(i)] = wagon;
    }
    GameObject& sign =
        scenery(w, "Sign", {-10.5f, 6.0f, 150.0f}, {3.0f, 1.5f, 0.2f}, {0.95f, 0.55f, 0.12f, 1.0f});
    ObjectRotate& turn = sign.addComponent<ObjectRotate>();
    turn.xRotation = 0.0f;
    turn.yRotation = 2.0f;
    for (const PickupRow& row : course.pickups) {
        if (row.what != Pickup::MilkStop) continue;
        for (float x : {-1.2f, 1.2f}) {
            GameObject& bottle = scenery(w, "Bottle", {laneX(row.lane) + x, 3.4f, row.z}, {0.3f, 0.8f, 0.3f},
                                         {0.3f, 0.8f, 0.4f, 0.9f});
            bottle.addComponent<BottleRotate>();
        }
    }
    GameObject& sparks = scenery(w, "Sparks", {-10.5f, 7.5f, 150.0f}, Vec3(0.5f), {1.0f, 0.9f, 0.3f, 1.0f});
    sparks.addComponent<DestroyByTime>().LifeTime = 30.0f;  // the sign's sparks die down after a while
}

// What stands beside the lanes, in four looks per setting (SkyCont shows the course variant's): the town's
// houses (town, red brick, woods, harbour sheds), the railway's long sheds and signal boxes, the riverside's
// trees along the banks (summer, autumn, pines, snow).
struct Look {
    Vec4 colour;
    float height;
    float width;
    float length;
    float x;
    float every;
};
constexpr Look kLooks[3][4] = {
    {{{0.55f, 0.5f, 0.45f, 1.0f}, 8.0f, 9.0f, 16.0f, 18.0f, 40.0f},
     {{0.6f, 0.28f, 0.22f, 1.0f}, 12.0f, 9.0f, 16.0f, 18.0f, 40.0f},
     {{0.2f, 0.45f, 0.2f, 1.0f}, 10.0f, 9.0f, 16.0f, 18.0f, 40.0f},
     {{0.35f, 0.45f, 0.55f, 1.0f}, 5.0f, 9.0f, 16.0f, 18.0f, 40.0f}},
    {{{0.5f, 0.32f, 0.2f, 1.0f}, 6.0f, 8.0f, 30.0f, 19.0f, 45.0f},
     {{0.45f, 0.47f, 0.5f, 1.0f}, 7.0f, 10.0f, 34.0f, 20.0f, 45.0f},
     {{0.25f, 0.4f, 0.3f, 1.0f}, 9.0f, 4.0f, 4.0f, 16.0f, 30.0f},
     {{0.15f, 0.18f, 0.3f, 1.0f}, 5.0f, 8.0f, 30.0f, 19.0f, 45.0f}},
    {{{0.2f, 0.6f, 0.2f, 1.0f}, 9.0f, 3.0f, 3.0f, 23.0f, 16.0f},
     {{0.85f, 0.45f, 0.1f, 1.0f}, 8.0f, 3.5f, 3.5f, 23.0f, 16.0f},
     {{0.08f, 0.32f, 0.15f, 1.0f}, 14.0f, 2.5f, 2.5f, 23.0f, 14.0f},
     {{0.92f, 0.94f, 0.98f, 1.0f}, 7.0f, 3.0f, 3.0f, 23.0f, 16.0f}},
};

void besideTheLanes(World& w, const Course& course) {
    const int setting = static_cast<int>(course.setting);
    if (course.setting == Setting::Riverside) {
        // The river on both sides, between the road and the trees; where another river crosses, it flows in.
        float from = -30.0f;
        auto river = [&](float to) {
            for (float side : {-1.0f, 1.0f})
                scenery(w, "River", {side * 16.0f, -0.2f, (from + to) / 2.0f}, {9.0f, 0.1f, to - from},
                        {0.15f, 0.45f, 0.8f, 1.0f});
        };
        for (const BridgeRow& b : course.bridges) {
            river(b.z);
            from = b.z + kBridgeSpan;
        }
        river(straightLength(course) + 30.0f);
    }
    SkyCont& sky = w.object("SkyCont").get().addComponent<SkyCont>();
    Ref<GameObject>* groups[] = {&sky.L1contents, &sky.L2contents, &sky.L3contents, &sky.L4contents};
    for (int g = 0; g < 4; ++g) {
        const Look& look = kLooks[setting][g];
        GameObject& group = w.object("L" + std::to_string(g + 1) + "contents");
        *groups[g] = group;
        for (float z = 0.0f; z < course.length; z += look.every) {
            // Nothing stands where the road turns: the turned road runs through there.
            const CornerRow* corner = cornerOf(course);
            if (corner && std::abs(z + look.every / 2.0f - corner->z) < 30.0f) continue;
            if (atCrossing(course, z, z + look.every)) continue;
            for (float side : {-1.0f, 1.0f}) {
                const float h = look.height + static_cast<float>(static_cast<int>(z) % 3) * look.height * 0.5f;
                Vec4 colour = look.colour;
                colour.x += side * 0.1f;
                GameObject& house = scenery(w, "Building", {side * look.x, h / 2.0f, z + look.every / 2.0f},
                                            {look.width, h, look.length}, colour, &group.transform());
                // Far buildings are not drawn: the course shows what is near the runner.
                house.addComponent<Objectscontrollertwo>();
            }
        }
    }
}

// A standing train to run over: the ramp (a slope the runner's capsule climbs as it runs), the wagons'
// roofs (solid, so it runs along them), coins along the roof and the drop at the far end.
void standingTrain(World& w, const TrainRow& row, const RunnerParts& runner) {
    constexpr float kRamp = 14.0f;
    constexpr float kRoof = 3.4f;
    constexpr float kWagon = 13.0f;
    const float x = laneX(row.lane);
    const float slope = std::atan2(kRoof, kRamp);
    GameObject& ramp = scenery(w, "Ramp", {x, kRoof / 2.0f - 0.25f * std::cos(slope), row.z + kRamp / 2.0f},
                               {4.6f, 0.5f, std::hypot(kRamp, kRoof)}, {0.45f, 0.45f, 0.42f, 1.0f});
    ramp.transform().setLocalRotation(eulerToQuat({-slope * 57.29578f, 0.0f, 0.0f}));
    ramp.addComponent<BoxCollider>();
    const float start = row.z + kRamp;
    for (int i = 0; i < row.wagons; ++i) {
        const float z = start + kWagon * static_cast<float>(i);
        GameObject& wagon = scenery(w, "Wagon", {x, kRoof / 2.0f, z + kWagon / 2.0f}, {4.6f, kRoof, kWagon - 0.4f},
                                    i == 0 ? Vec4{0.75f, 0.2f, 0.12f, 1.0f} : Vec4{0.22f, 0.32f, 0.55f, 1.0f});
        wagon.addComponent<BoxCollider>();
    }
    const float end = start + kWagon * static_cast<float>(row.wagons);
    for (float z = start + 4.0f; z < end - 2.0f; z += 8.0f) coin(w, row.lane, z, &runner, kRoof + 1.5f);
    GameObject& drop = w.object("EndTrain").at({x, kRoof + 4.0f, end + 0.5f});
    drop.addComponent<BoxCollider>(Vec3{4.6f, 8.0f, 1.0f}).setTrigger(true);
    drop.addComponent<EndTrain>();
}

// The road from `from` to `to` along z: the ground slab (solid) and the lane marks.
void road(World& w, float from, float to, float marksFrom, float marksTo) {
    GameObject& ground = scenery(w, "Ground", {0.0f, -0.5f, (from + to) / 2.0f}, {2.0f * kRoadHalf, 1.0f, to - from},
                                 {0.35f, 0.36f, 0.38f, 1.0f});
    ground.addComponent<BoxCollider>();
    for (float x : {-3.03f, 3.03f})
        scenery(w, "LaneMark", {x, 0.01f, (marksFrom + marksTo) / 2.0f}, {0.2f, 0.02f, marksTo - marksFrom},
                {0.9f, 0.9f, 0.85f, 1.0f});
}

// The road from `from` to `to` with its lane marks up to `marksTo`, stopping at each river crossing on the way.
void roadOver(World& w, const Course& course, float from, float to, float marksTo) {
    for (const BridgeRow& b : course.bridges) {
        if (b.z <= from || b.z >= to) continue;
        road(w, from, b.z, from, std::min(b.z, marksTo));
        from = b.z + kBridgeSpan;
    }
    road(w, from, to, from, std::max(from, marksTo));
}

// Turns everything the table put past the corner (built along z like the first straight) round the corner's
// point, onto the turned road; then the corner zone where the runner may turn, and the wall straight on.
void bendAtCorner(World& w, const CornerRow& corner, const RunnerParts& runner) {
    const float yaw = corner.turn == Turn::Right ? 90.0f : -90.0f;
    const Quat turn = eulerToQuat({0.0f, yaw, 0.0f});
    const Vec3 pivot{0.0f, 0.0f, corner.z};
    std::function<void(Transform&)> bend = [&](Transform& t) {
        if (t.position().z > corner.z) {
            t.setPosition(pivot + turn * (t.position() - pivot));
            t.setRotation(turn * t.rotation());
            return;
        }
        // A group at the start (the scenery looks) holds pieces all along the road.
        for (Transform* child : t.children()) bend(*child);
    };
    const std::vector<GameObject*> roots = w.roots();
    for (GameObject* o : roots) bend(o->transform());

    GameObject& zone = w.object("Corner").at({0.0f, 5.0f, corner.z});
    zone.addComponent<BoxCollider>(Vec3{2.0f * kRoadHalf, 10.0f, 2.0f * kRoadHalf}).setTrigger(true);
    zone.addComponent<Corner>();
    zone.addComponent<cornertwo>();
    for (Lane lane : {Lane::Left, Lane::Center, Lane::Right})
        obstacle(w, runner, Piece::DeadlyWall, lane, corner.z + kRoadHalf + 1.0f);
}

Text& readOut(kit::Parent parent, std::string_view name, const RectLayout& at, int size,
              Colour colour = kit::kTextWhite) {
    return kit::label(parent, name, at, "0", size, colour);
}

// The score read-out on the score object: score and coins at the top, the best score and the owned coins in
// the failure dialog's card (under the course complete panel a finish lays over it).
void scoreReadOut(const RunnerParts& runner, GameObject& failed) {
    GameObject& card = failed.transform().child(0).gameObject();
    CoinsUpdate& score = runner.score->addComponent<CoinsUpdate>();
    score.scorespeed = 0.1f;
    score.setEnabled(false);  // the play button starts the score
    GameObject& top = *runner.score;
    score.ScoreText =
        readOut(top, "ScoreText", RectLayout::anchored({1.0f, 1.0f}, {-330.0f, -40.0f}, {200.0f, 50.0f}), 40);
    score.CoinsText =
        readOut(top, "CoinsText", RectLayout::anchored({0.0f, 1.0f}, {120.0f, -40.0f}, {200.0f, 50.0f}), 40,
                kit::kCoinGold);
    // Captions beside the two counts at the top left; the keys owned below the coins of this run.
    kit::label(top, "CoinsCaption", RectLayout::anchored({0.0f, 1.0f}, {45.0f, -40.0f}, {90.0f, 30.0f}), "Coins",
               22, kit::kCoinGold);
    kit::label(top, "KeysCaption", RectLayout::anchored({0.0f, 1.0f}, {45.0f, -84.0f}, {90.0f, 30.0f}), "Keys",
               22, kit::kAccent);
    score.totalkeystxt =
        readOut(top, "totalkeystxt", RectLayout::anchored({0.0f, 1.0f}, {120.0f, -84.0f}, {200.0f, 40.0f}), 30,
                kit::kAccent);
    // On the continue offer: how many keys there are to pay with.
    if (GameObject* bar = runner.keybar.get()) {
        kit::label(*bar, "KeybarKeysCaption",
                   RectLayout::anchored({0.5f, 0.0f}, {-40.0f, 24.0f}, {200.0f, 30.0f}), "Your keys:", 22);
        score.totalkeystxt2 = readOut(*bar, "totalkeystxt2",
                                      RectLayout::anchored({0.5f, 0.0f}, {80.0f, 24.0f}, {80.0f, 30.0f}), 24,
                                      kit::kAccent);
    }
    score.highscoretxt2 = readOut(top, "highscoretxt2",
                                  RectLayout::anchored({1.0f, 1.0f}, {-330.0f, -84.0f}, {200.0f, 36.0f}), 24);
    Text& congrats =
        kit::label(top, "Congrates", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -110.0f}, {500.0f, 50.0f}),
                   "New high score!", 36, kit::kAccent);
    congrats.gameObject().setActive(false);
    score.Congrates = congrats.gameObject();
    score.highscoretxt = readOut(card, "highscoretxt",
                                 RectLayout::anchored({0.5f, 0.5f}, {-250.0f, -60.0f}, {200.0f, 44.0f}), 30);
    score.TotalCoinss =
        readOut(card, "TotalCoinss", RectLayout::anchored({0.5f, 0.5f}, {250.0f, -60.0f}, {200.0f, 44.0f}),
                30, kit::kCoinGold);
    kit::label(card, "BestLabel", RectLayout::anchored({0.5f, 0.5f}, {-250.0f, -25.0f}, {200.0f, 30.0f}),
               "Best", 22);
    kit::label(card, "CoinsLabel", RectLayout::anchored({0.5f, 0.5f}, {250.0f, -25.0f}, {200.0f, 30.0f}),
               "Coins owned", 22);
}

}  // namespace

const Course& testCourse() {
    static const Course course{480.0f, 15.0f, kTestCourse};
    return course;
}

const Course& pickupCourse() {
    static const Course course{1000.0f, 15.0f, kPickupPieces, kPickups};
    return course;
}

const Course& dogRunCourse(int n) {
    static const Course courses[kDogRunCount] = {
        pickupCourse(),
        {1200.0f, 16.0f, kRailwayPieces, kRailwayPickups, kRailwayCoins, Setting::Railway, kRailwayTrains,
         kRailwayCorners},
        {1400.0f, 17.0f, kRiversidePieces, kRiversidePickups, kRiversideCoins, Setting::Riverside, {}, {},
         kRiversideBridges},
        {1650.0f, 18.0f, kLongPieces, kLongPickups, kLongCoins, Setting::Town, {}, kLongCorners},
    };
    return courses[n >= 0 && n < kDogRunCount ? n : 0];
}

RunnerParts buildCourse(World& w, const Course& course) {
    // The direction card, a line each so it reads at a glance; a course with a corner says how to take it.
    std::string direction =
        "Run! Swipe, or press the arrows or W A S D:\njump the barriers and the water,\nslide under the bars,\n"
        "change lanes round the blocks.";
    if (!course.corners.empty()) direction += "\nAt the corner, turn with the side it bends to.";
    const LevelFrame frame =
        levelFrame(w, {.direction = direction,
                       .plainBriefing = "Two stumbles within 8 seconds end the run.",
                       .clock = false,
                       .sky = {0.55f, 0.7f, 0.9f, 1.0f}});
    GameObject& light = w.object("Directional Light").rotated({45.0f, -25.0f, 0.0f});
    light.addComponent<Light>(LightType::Directional).setIntensity(1.0f);

    // The ground: slabs under the three lanes, their top at y 0, with lane marks so speed and lanes read on
    // screen; the first straight's slab takes in the corner's square.
    const float groundLength = course.length + 60.0f;
    const CornerRow* corner = cornerOf(course);
    if (corner) {
        roadOver(w, course, -30.0f, corner->z + kRoadHalf, corner->z - kRoadHalf);
        roadOver(w, course, corner->z + kRoadHalf, course.length + 30.0f, course.length + 30.0f);
        GameObject& lanes = w.object("TurnedLanes").at({0.0f, 0.0f, corner->z + kRoadHalf});
        laneTriggers(w, lanes, course.length + 30.0f - corner->z - kRoadHalf);
    } else {
        roadOver(w, course, -30.0f, course.length + 30.0f, course.length + 30.0f);
    }
    besideTheLanes(w, course);

    if (!course.pickups.empty()) sideScenery(w, course);

    RunnerParts runner =
        runnerPrefab(w, {0.0f, 0.0f, 0.0f}, corner ? corner->z - kRoadHalf : groundLength, course.speed,
                     frame.gameControls.get());
    for (const CourseRow& row : course.rows) obstacle(w, runner, row.piece, row.lane, row.z);

    // The run waits for the briefing's play button: it sets the runner off, its swipes and the score.
    runner.mover->setEnabled(false);
    runner.swipes->setEnabled(false);
    startmission& start = *frame.mission;
    start.robotpanel = runner.panel;
    runner.start = start;
    runner.controller->MainCam = frame.root;
    scoreReadOut(runner, *frame.failed);

    // The end-of-run panels inside the failure dialog, then the pickups that switch them.
    PickupScene scene;
    scene.runner = &runner;
    scene.camera = frame.root;
    scene.failed = frame.failed;
    endOfRunPanels(w, scene, *frame.failed);
    for (const PickupRow& row : course.pickups) pickup(w, scene, row.what, row.lane, row.z);
    for (const TrainRow& row : course.trains) standingTrain(w, row, runner);
    for (const BridgeRow& row : course.bridges) riverBridge(w, row, runner);
    for (const CoinLine& line : course.coinLines)
        for (int i = 0; i < line.count; ++i) coin(w, line.lane, line.from + 8.0f * static_cast<float>(i), &runner);
    if (corner) bendAtCorner(w, *corner, runner);

    // The camera: the frame's vehicle camera, standing at the runner's camera points and looking at the road
    // just ahead of it (so it turns with the runner round a corner). The intro stands it in front of the
    // runner, drawing back for a second, then behind it, where the mission start keeps it for the run; the
    // play button that comes up then brings the direction card, and the frame's way into the run goes on.
    start.playerFixedcam = runner.followCam;
    frame.vehicleCamera->target = runner.lookAhead->transform();
    frame.camera->transform().setPosition(runner.body->transform().position() + Vec3{0.0f, 9.0f, -14.0f});
    GameObject& introCam = w.object("introcamera", &runner.body->transform()).at({0.0f, 2.2f, 10.0f}).get();
    PositionTween& drawBack = introCam.addComponent<PositionTween>();
    drawBack.from = {0.0f, 2.2f, 10.0f};
    drawBack.to = {2.2f, 1.6f, 6.5f};
    drawBack.duration = 1.0f;
    drawBack.easing = Ease::OutQuad;
    Start_Run& intro = w.object("Start_Run").get().addComponent<Start_Run>();
    intro.introcamera = introCam;
    intro.introcamera2 = runner.followCam;
    intro.MainCam = frame.root;
    intro.diamission = frame.directionPanel;
    frame.directionPanel->setActive(false);
    Button& play = keyedButton(*frame.hud, "playbutton", {0.0f, 150.0f}, {300.0f, 90.0f}, "Run!", Key::Return,
                               kit::on(intro, &Start_Run::playbtn), kit::kPrimary);
    play.gameObject().setActive(false);
    intro.playbutton = play.gameObject();
    return runner;
}

void buildRunnerCourse(World& w) {
    buildCourse(w, testCourse());
}


}  // namespace steelshift::content
