// The river crossing. Everything moves in straight lines at fixed speeds from the moment the runner sets it
// off, so the order is the same on every run: each truck picks its part up at the yard, overtakes its soldier
// near the bank, where the soldier takes the part off it, and the soldier carries it to the water's edge,
// where it is laid. Trucks and soldiers go from the picture as they leave the worksite at the road.

#include "content/river_bridge.hpp"

#include <array>
#include <string>

#include "content/kit.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "world/scenery.hpp"

namespace steelshift::content {

namespace {

constexpr Vec4 kPlanks{0.55f, 0.37f, 0.18f, 1.0f};
constexpr Vec4 kRails{0.35f, 0.22f, 0.1f, 1.0f};
constexpr Vec4 kArmy{0.3f, 0.37f, 0.2f, 1.0f};
constexpr Vec4 kCab{0.22f, 0.27f, 0.15f, 1.0f};
constexpr Vec4 kSkin{0.86f, 0.68f, 0.5f, 1.0f};
constexpr Vec4 kEarth{0.42f, 0.36f, 0.22f, 1.0f};

// The worksite, on the right bank: from the road's edge out to the yard, along the bank before the river.
constexpr float kSiteFrom = 13.5f;  // x where the worksite ends at the road (the side track runs there)
constexpr float kSiteTo = 135.0f;
constexpr float kSiteDepth = 31.0f;
constexpr float kLayAt = 17.0f;   // x of the water's edge where a part is laid
constexpr float kYardAt = 94.0f;  // x of the yard where the trucks load

// The three crews, one line each along the bank (z before the river), in the order their parts are laid.
struct Crew {
    const char* truck;    // the names the set piece's volumes compare
    const char* soldier;
    float line;           // distance of the soldier's line before the river
    float soldierFrom;    // x where the soldier starts, and its pace
    float truckFrom;      // x where the truck starts
};
constexpr float kSoldierPace = 6.0f;
constexpr float kTruckSpeed = 24.0f;
constexpr std::array<Crew, 3> kCrews{{
    {"Box002 (1)", "Soldier1", 5.0f, 46.0f, 110.0f},
    {"Box001", "Soldier3", 14.0f, 50.0f, 116.0f},
    {"Box003", "Soldier5", 23.0f, 54.0f, 122.0f},
}};
// Trucks and soldiers are drawn twice their model size, to stand beside a runner three times its own.
constexpr float kCrewScale = 2.0f;
constexpr float kTruckBeside = 4.5f;  // the truck's line, this far from its soldier's

GameObject& box(World& w, std::string_view name, Transform* parent, const Vec3& at, const Vec3& size,
                const Vec4& colour, PrimitiveMesh mesh = PrimitiveMesh::Box) {
    return kit::shape(w, name, mesh, at, size, colour, parent).gameObject();
}

// A bridge part as a load: a short stack of planks, on a truck, a soldier's head or the yard's ground.
GameObject& load(World& w, std::string_view name, Transform* parent, const Vec3& at, bool shown, float scale = 1.0f) {
    GameObject& o = w.object(name, parent).at(at).scaled(Vec3(scale));
    box(w, "Planks", &o.transform(), {0.0f, 0.0f, 0.0f}, {2.2f, 0.5f, 3.4f}, kPlanks);
    box(w, "Rail", &o.transform(), {0.0f, 0.35f, 0.0f}, {2.3f, 0.2f, 0.3f}, kRails);
    o.setActive(shown);
    return o;
}

// Something that moves along its own z once the runner sets it off, with a solid body the volumes notice.
GameObject& mover(World& w, std::string_view name, const Vec3& at, const Vec3& size) {
    GameObject& o = w.object(name).at(at).rotated({0.0f, -90.0f, 0.0f}).scaled(Vec3(kCrewScale));  // its z toward the road
    o.addComponent<Rigidbody>().setKinematic(true);
    o.addComponent<BoxCollider>(size);
    o.addComponent<TrainMovers>().setEnabled(false);
    return o;
}

// A soldier: olive body, face and helmet.
GameObject& figure(World& w, std::string_view name, Transform* parent, const Vec3& at, float scale = 1.0f) {
    GameObject& o = w.object(name, parent).at(at).scaled(Vec3(scale));
    box(w, "Body", &o.transform(), {0.0f, 0.0f, 0.0f}, {0.9f, 1.5f, 0.6f}, kArmy, PrimitiveMesh::Capsule);
    box(w, "Face", &o.transform(), {0.0f, 1.05f, 0.0f}, Vec3(0.55f), kSkin, PrimitiveMesh::Sphere);
    box(w, "Helmet", &o.transform(), {0.0f, 1.3f, 0.0f}, {0.7f, 0.3f, 0.7f}, kCab, PrimitiveMesh::Sphere);
    return o;
}

void trigger(GameObject& o, const Vec3& size) {
    o.addComponent<BoxCollider>(size).setTrigger(true);
}

}  // namespace

void riverBridge(World& w, const BridgeRow& row, const RunnerParts& runner) {
    const float near = row.z;
    const float siteMid = (kSiteFrom + kSiteTo) / 2.0f;
    const float siteLength = kSiteTo - kSiteFrom;

    // The river under the gap, and the banks it cuts.
    riverBed(w, runner, near, kBridgeSpan, 2.5f);
    for (float bank : {near - 1.5f, near + kBridgeSpan + 1.5f})
        box(w, "Bank", nullptr, {0.0f, -2.0f, bank}, {22.0f, 3.0f, 3.0f}, kEarth);
    box(w, "Worksite", nullptr, {siteMid, -0.25f, near - kSiteDepth / 2.0f - 1.5f},
        {siteLength, 0.5f, kSiteDepth}, kEarth);

    // The bridge as it will stand: three decks with their rails, laid one by one.
    BridgeBuilding& building = [&]() -> BridgeBuilding& {
        GameObject& edge = w.object("BridgeBuilding").at({kLayAt, 2.0f, near - kSiteDepth / 2.0f});
        trigger(edge, {2.0f, 4.0f, kSiteDepth});
        return edge.addComponent<BridgeBuilding>();
    }();
    Ref<GameObject>* built[] = {&building.ConstructedBridge1, &building.ConstructedBridge2,
                                &building.ConstructedBridge3};
    for (int i = 0; i < 3; ++i) {
        const float z = near + kBridgePart * (static_cast<float>(i) + 0.5f);
        GameObject& deck = w.object("ConstructedBridge" + std::to_string(i + 1)).at({0.0f, -0.3f, z});
        deck.addComponent<BoxCollider>(Vec3{20.0f, 0.6f, kBridgePart});
        box(w, "Deck", &deck.transform(), {0.0f, 0.0f, 0.0f}, {20.0f, 0.6f, kBridgePart - 0.15f}, kPlanks);
        for (float x : {-10.2f, 10.2f})
            box(w, "Rail", &deck.transform(), {x, 0.9f, 0.0f}, {0.4f, 1.2f, kBridgePart}, kRails);
        deck.setActive(false);
        *built[i] = deck;
    }

    // The yard where the parts wait, and where each truck picks its own up.
    GameObject& yard = w.object("BridgeColl").at({kYardAt, 2.0f, near - kSiteDepth / 2.0f});
    trigger(yard, {4.0f, 4.0f, kSiteDepth});
    BridgeColl& pickUp = yard.addComponent<BridgeColl>();
    Ref<GameObject>* waiting[] = {&pickUp.carriedBridge, &pickUp.carriedBridge2, &pickUp.carriedBridge3};
    Ref<GameObject>* onHead[] = {&building.BridgeOnHead, &building.Bridge2OnHead, &building.Bridge3OnHead};

    // Whoever the runner sets off: the trucks and the soldiers, in crew order.
    GameObject& zone = w.object("BridgeZone").at({0.0f, 30.0f, near - kBridgeWarning});
    trigger(zone, {60.0f, 60.0f, 2.0f});  // tall: a runner in the air sets it off too
    TrainController& start = zone.addComponent<TrainController>();

    for (std::size_t i = 0; i < kCrews.size(); ++i) {
        const Crew& crew = kCrews[i];
        const float line = near - crew.line;
        const std::string part = "Part" + std::to_string(i + 1);

        *waiting[i] = load(w, part + "AtYard", nullptr, {kYardAt + 6.0f, 0.5f, line - kTruckBeside}, true, kCrewScale);

        // The truck drives in empty on its line beside the soldier's, loads at the yard and overtakes the
        // soldier, who takes the part off it as it passes.
        GameObject& truck = mover(w, crew.truck, {crew.truckFrom, 1.4f * kCrewScale, line - kTruckBeside},
                                   {2.6f, 2.4f, 6.0f});
        truck.getComponent<TrainMovers>()->RunSpeed = kTruckSpeed;
        box(w, "Cargo bed", &truck.transform(), {0.0f, -0.2f, -0.8f}, {2.6f, 0.9f, 4.2f}, kArmy);
        box(w, "Cab", &truck.transform(), {0.0f, 0.3f, 2.3f}, {2.5f, 1.9f, 1.5f}, kCab);
        box(w, "Windscreen", &truck.transform(), {0.0f, 0.6f, 3.06f}, {2.1f, 0.8f, 0.05f},
            {0.55f, 0.7f, 0.8f, 1.0f});
        for (float x : {-1.3f, 1.3f})
            for (float z : {-2.0f, 2.2f})
                box(w, "Wheel", &truck.transform(), {x, -1.0f, z}, {0.8f, 0.35f, 0.8f}, {0.08f, 0.08f, 0.08f, 1.0f},
                    PrimitiveMesh::Cylinder)
                    .transform()
                    .setLocalRotation(eulerToQuat({0.0f, 0.0f, 90.0f}));
        GameObject& onTruck = load(w, "BridgeOnTruck", &truck.transform(), {0.0f, 0.55f, -0.8f}, false);
        Ref<GameObject>* truckSlots[] = {&pickUp.BridgeOnTruck, &pickUp.Bridge2OnTruck, &pickUp.Bridge3OnTruck};
        *truckSlots[i] = onTruck;

        GameObject& soldier = mover(w, crew.soldier, {crew.soldierFrom, 0.9f * kCrewScale, line}, {0.9f, 1.8f, 0.9f});
        soldier.getComponent<TrainMovers>()->RunSpeed = kSoldierPace;
        figure(w, "Figure", &soldier.transform(), {0.0f, 0.0f, 0.0f});
        GameObject& carried = load(w, "carriedBridge", &soldier.transform(), {0.0f, 1.75f, 0.0f}, false);
        *onHead[i] = carried;

        // The unloading volume rides along the truck's side toward the river (its own x), where the soldier
        // walks.
        GameObject& unload = w.object("BridgeColliderUnload", &truck.transform()).at({kTruckBeside / kCrewScale, 0.0f, 0.0f});
        trigger(unload, {1.5f, 1.5f, 6.0f});
        BridgeColliderUnload& off = unload.addComponent<BridgeColliderUnload>();
        Ref<GameObject>* offTruck[] = {&off.BridgeOnTruck, &off.Bridge2OnTruck, &off.Bridge3OnTruck};
        Ref<GameObject>* offCarried[] = {&off.carriedBridge, &off.carriedBridge2, &off.carriedBridge3};
        *offTruck[i] = onTruck;
        *offCarried[i] = carried;

        start.tr[2 * i] = truck;
        start.tr[2 * i + 1] = soldier;
    }
    // The second crew's mate waits at the bank and goes with it; the third's is done when the last part is down.
    building.Soldier3 = w.find("Soldier3");
    building.Soldier4 = figure(w, "Soldier4", nullptr, {kLayAt + 3.0f, 0.9f * kCrewScale, near - kCrews[1].line + 3.0f}, kCrewScale);
    building.Soldier5 = w.find("Soldier5");
    building.Soldier6 = figure(w, "Soldier6", nullptr, {kLayAt + 3.0f, 0.9f * kCrewScale, near - kCrews[2].line + 3.0f}, kCrewScale);

    // The finished bridge's crew at its rails, and the flag on the far bank.
    Ref<GameObject>* builders[] = {&building.BridgeBuilder1, &building.BridgeBuilder2, &building.BridgeBuilder3};
    for (int i = 0; i < 3; ++i) {
        GameObject& b = figure(w, "BridgeBuilder" + std::to_string(i + 1), nullptr,
                               {11.5f, 0.9f * kCrewScale, near + kBridgePart * (static_cast<float>(i) + 0.5f)},
                               kCrewScale);
        b.setActive(false);
        *builders[i] = b;
    }
    GameObject& flag = w.object("CESoldierObject").at({14.0f, 0.0f, near + kBridgeSpan + 4.0f});
    box(w, "Pole", &flag.transform(), {0.0f, 5.0f, 0.0f}, {0.3f, 10.0f, 0.3f}, {0.8f, 0.8f, 0.8f, 1.0f});
    box(w, "Flag", &flag.transform(), {0.0f, 8.8f, 1.8f}, {0.1f, 2.2f, 3.6f}, {0.85f, 0.15f, 0.1f, 1.0f});
    flag.setActive(false);
    building.CESoldierObject = flag;

    // Trucks and soldiers leave the picture where the worksite meets the road.
    GameObject& site = w.object("WorksiteBounds").at({siteMid + 0.5f, 2.0f, near - kSiteDepth / 2.0f - 1.5f});
    trigger(site, {siteLength + 1.0f, 10.0f, kSiteDepth + 6.0f});
    site.addComponent<DestroyByBoundary>();
}

}  // namespace steelshift::content
