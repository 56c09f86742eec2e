// Finding objects, handles, prefabs and the transform's maths.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

using testing::TestGame;

// Compares each component by itself with an absolute tolerance, because rotations leave small
// float errors. Angle checks in degrees pass a larger eps.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(World, FindAndFindWithTagSeeOnlyActiveObjectsAndFollowRenames) {
    TestGame game;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    // The objects are made inside the builder, so their addresses are carried out through captured
    // pointers. Two share one name and tag, which lets the test see which of them a search picks.
    game.build([&](World& w) {
        a = &w.object("Gangster1_Fight").tag("gangester").get();
        b = &w.object("Gangster1_Fight").tag("gangester").get();
        w.object("Main Camera").tag("MainCamera");
    });
    EXPECT_EQ(game.world().find("Gangster1_Fight"), a);        // the first made
    EXPECT_EQ(game.world().find("gangster1_fight"), nullptr);  // exact, case-sensitive
    // Deactivating the first match must uncover the second rather than make the search return
    // null.
    a->setActive(false);
    EXPECT_EQ(game.world().find("Gangster1_Fight"), b);
    EXPECT_EQ(game.world().findWithTag("gangester"), b);
    EXPECT_EQ(game.world().findAllWithTag("gangester").size(), 1u);
    a->setActive(true);
    EXPECT_EQ(game.world().findAllWithTag("gangester").size(), 2u);

    // Searches must go by the current name and tag: after this, b answers to its new name and a is
    // alone under the old tag.
    b->setName("Gangster2_Fight");
    b->setTag("Untagged");
    EXPECT_EQ(game.world().find("Gangster2_Fight"), b);
    EXPECT_EQ(game.world().findAllWithTag("gangester"), (std::vector<GameObject*>{a}));
    EXPECT_TRUE(b->compareTag("Untagged"));
    EXPECT_EQ(game.world().findWithTag("NoSuchTag"), nullptr);
}

TEST(World, RefsReadNullOnceTheirTargetIsDestroyedEvenWhenTheSlotIsReused) {
    struct Marker : Behaviour {};
    TestGame game;
    GameObject* o = nullptr;
    game.build([&](World& w) { o = &w.object("Old").add<Marker>().get(); });
    Ref<GameObject> obj = o;
    Ref<Transform> tr = &o->transform();
    Ref<Marker> marker = o->getComponent<Marker>();
    // A handle to the base class is made from one to the derived class and must go null together
    // with it.
    Ref<Behaviour> asBase = marker;
    ASSERT_TRUE(obj && tr && marker && asBase);
    game.world().destroy(*o);
    // The destruction takes effect while a frame runs, so the handles are checked only after this
    // step.
    game.runFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(asBase);
    // A new object takes the freed slot; old handles must not see it.
    game.world().create("New").addComponent<Marker>();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(marker);
}

// Seeker is added before the Muzzle child exists, so its awake() can see the child only if waking
// waits until the prefab's builder has returned.
TEST(World, PrefabCopiesAreBuiltWholeBeforeTheyWake) {
    struct Seeker : Behaviour {
        bool sawChild = false;
        void awake() override { sawChild = transform().find("Muzzle") != nullptr; }
    };
    // The builder receives a root that already exists and fills it in; children are made through
    // the root's world with the root's transform as parent.
    const Prefab bullet("Bullet", [](GameObject& root) {
        root.setTag("Bullet");
        root.addComponent<Seeker>();
        root.world().object("Muzzle", &root.transform()).at({0, 0, 1});
    });
    TestGame game;
    GameObject& copy = game.world().instantiate(bullet, {1, 2, 3}, eulerToQuat({0, 90, 0}));
    EXPECT_EQ(copy.name(), "Bullet");
    EXPECT_TRUE(copy.compareTag("Bullet"));
    EXPECT_TRUE(copy.getComponent<Seeker>()->sawChild);
    expectNear(copy.transform().position(), {1, 2, 3});
    // The child follows the root's pose: local +z turned by 90° about y points along +x.
    expectNear(copy.transform().find("Muzzle")->position(), {2, 2, 3});
    // One match means the prefab itself does not count as an object in the world; only its copy
    // does.
    EXPECT_EQ(game.world().findAllWithTag("Bullet").size(), 1u);
}

TEST(World, GetComponentFamilyFindsSelfChildrenAndParents) {
    struct Health : Behaviour {};
    struct Weapon : Behaviour {};
    TestGame game;
    GameObject* hand = nullptr;
    GameObject* robot = nullptr;
    game.build([&](World& w) {
        // Builds the chain Robot, Arm, Hand, with Health at the top and Weapon at the bottom, so
        // both searches have to cross the empty Arm.
        auto r = w.object("Robot").add<Health>();
        robot = &r.get();
        auto arm = r.child("Arm");
        hand = &arm.child("Hand").add<Weapon>().get();
    });
    EXPECT_EQ(hand->getComponentInParent<Health>(), robot->getComponent<Health>());
    EXPECT_EQ(robot->getComponentInChildren<Weapon>(), hand->getComponent<Weapon>());
    // Plain getComponent looks at its own object only, so the Weapon two levels down is not found.
    EXPECT_EQ(robot->getComponent<Weapon>(), nullptr);
    // The downward search skips inactive objects unless it is passed true.
    hand->setActive(false);
    EXPECT_EQ(robot->getComponentInChildren<Weapon>(), nullptr);
    EXPECT_EQ(robot->getComponentInChildren<Weapon>(true), hand->getComponent<Weapon>());
    // A path is followed one child name per segment, and a segment without a match gives null
    // instead of the last object reached.
    EXPECT_EQ(robot->transform().find("Arm/Hand"), &hand->transform());
    EXPECT_EQ(robot->transform().find("Arm/Foot"), nullptr);
}

TEST(World, ABehaviourReachesItsObjectsComponentsWithoutNamingTheObject) {
    struct Health : Behaviour {};
    struct Weapon : Behaviour {};
    struct Arm : Behaviour {
        Health* health = nullptr;
        Weapon* weapon = nullptr;
        Weapon* added = nullptr;
        // This member hides the inherited time() inside Arm, which is why awake() reaches the
        // service through clock().
        float time = 0.5f;  // a field of the game's own name beside the service
        Time* clockSeen = nullptr;
        void awake() override {
            health = getComponentInParent<Health>();
            // Added before the getComponent call below, so that lookup must already see a
            // component created within the same awake().
            added = &addComponent<Weapon>();
            weapon = getComponent<Weapon>();
            clockSeen = &clock();
        }
    };
    TestGame game;
    Arm* arm = nullptr;
    GameObject* robot = nullptr;
    game.build([&](World& w) {
        auto r = w.object("Robot").add<Health>();
        robot = &r.get();
        // Health is already on the parent when Arm is added, so awake() can find it.
        arm = &r.child("Arm").get().addComponent<Arm>();
    });
    EXPECT_EQ(arm->health, robot->getComponent<Health>());
    EXPECT_EQ(arm->weapon, arm->added);
    EXPECT_EQ(arm->added, arm->gameObject().getComponent<Weapon>());
    EXPECT_EQ(robot->getComponent<Health>()->getComponentInChildren<Weapon>(), arm->added);
    EXPECT_EQ(arm->clockSeen, &game.time());
}

TEST(Transform, WorldAndLocalPoseThroughAParent) {
    TestGame game;
    GameObject& parent = game.world().create("Parent");
    GameObject& child = game.world().create("Child", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    // From local to world the order is scale, rotate, translate: (0,0,1) doubles to (0,0,2), turns
    // 90° about y to (2,0,0), and moves by the parent's position to (12,0,0).
    child.transform().setLocalPosition({0, 0, 1});
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().right(), {0, 0, -1});

    // Setting a world position solves for the local one: the offset from the parent is (0,4,0),
    // the turn about y leaves it alone, and the scale of 2 halves it to (0,2,0).
    child.transform().setPosition({10, 4, 0});
    expectNear(child.transform().localPosition(), {0, 2, 0});
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Re-parenting keeps the world pose unless asked not to.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {10, 4, 0});
    // The child's own scale was 1, so keeping the world pose means it has to take over the
    // parent's factor of 2.
    expectNear(child.transform().lossyScale(), {2, 2, 2});
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
    const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},    {0, 0, 60},
                          {10, 20, 30}, {350, 270, 5}, {80, 100, 200}};
    for (const Vec3& e : cases) {
        const Vec3 back = quatToEuler(eulerToQuat(e));
        const Quat a = eulerToQuat(e);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // and its absolute value is compared.
        const Quat b = eulerToQuat(back);
        // Two Euler triples can name one rotation; compare the rotations.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    expectNear(quatToEuler(eulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
    // Angles come back as non-negative degrees here: -90 returns as 270.
    expectNear(quatToEuler(eulerToQuat({-90, 0, 0})), {270, 0, 0}, 1e-2f);
}

TEST(Transform, LookAtTranslateAndRotate) {
    TestGame game;
    Transform& t = game.world().create("Cam").transform();
    t.setPosition({0, 0, 0});
    t.lookAt(Vec3{0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
    expectNear(t.up(), {0, 1, 0});
    t.translate({0, 0, 2});  // along its own forward
    expectNear(t.position(), {0, 0, -2});
    // The space matters because the camera now faces -z and its own right is -x; the same step in
    // local space would end at x = -1.
    t.translate({1, 0, 0}, Space::World);
    expectNear(t.position(), {1, 0, -2});

    Transform& u = game.world().create("Turret").transform();
    u.rotate({0, 90, 0});
    expectNear(u.forward(), {1, 0, 0});
    // Turning about the world's x axis would leave a forward of (1,0,0) unchanged, so this result
    // shows that the turn uses the object's own axes.
    u.rotate({-90, 0, 0});  // pitch up about its own right axis
    expectNear(u.forward(), {0, 1, 0});
    // The pivot is the turret's own position, so the orbit must not move it.
    u.rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    expectNear(u.position(), {0, 0, 0});
}

}  // namespace
}  // namespace steelshift
