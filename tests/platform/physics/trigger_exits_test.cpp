// A collider that crosses several trigger volumes in one step: every pair that ended hears its exit and
// every new one its enter, however far the step went; pairs ended by leaving the world stay silent.

#include <algorithm>

#include "physics_fixture.hpp"

namespace steelshift::testing {
namespace {

using Strings = std::vector<std::string>;

// What happens just before the walker's one long step.
enum class Before { Nothing, DeactivateHit, DestroyRange, DeactivateWalker, DestroyWalker };

struct Case {
    const char* name;
    Vec3 from;
    Vec3 to;
    Before before;
    Strings walkerHears;  // changes in the step of the move, sorted
    std::size_t pairsLeft;
};

// Two nested volumes round an enemy at the origin (its range and, inside it, its hit volume) and a gate
// further down the road; a kinematic walker steps from `from` to `to` at once.
class TriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<Case> {
protected:
    TriggerCrossing()
        : range(volume("Range", {0.0f, 1.5f, 0.0f}, 6.0f)),
          hit(volume("Hit", {0.0f, 1.5f, 0.0f}, 3.5f)),
          gate(volume("Gate", {0.0f, 1.5f, -40.0f}, 2.0f)),
          walker(world().object("Walker").at(GetParam().from)) {
        walker.addComponent<CapsuleCollider>(0.4f, 1.8f);
        walker.addComponent<Rigidbody>().setKinematic(true);
        walkerLog = &walker.addComponent<ContactLog>();
    }

    GameObject& volume(std::string_view name, const Vec3& at, float radius) {
        GameObject& o = world().object(name).at(at);
        o.addComponent<SphereCollider>(radius).setTrigger(true);
        o.addComponent<ContactLog>();
        return o;
    }

    static Strings sorted(Strings s) {
        std::sort(s.begin(), s.end());
        return s;
    }

    GameObject& range;
    GameObject& hit;
    GameObject& gate;
    GameObject& walker;
    ContactLog* walkerLog = nullptr;
};

TEST_P(TriggerCrossing, EveryEndedPairHearsItsExitAndEveryNewOneItsEnter) {
    const Case& c = GetParam();
    steps(3);
    walkerLog->entries.clear();
    for (GameObject* v : {&range, &hit, &gate}) v->getComponent<ContactLog>()->entries.clear();

    // What left the world before the step; a destroyed object is gone after the frame, so it is never read.
    const GameObject* left = nullptr;
    switch (c.before) {
        case Before::Nothing:
            break;
        case Before::DeactivateHit:
            left = &hit;
            hit.setActive(false);
            break;
        case Before::DestroyRange:
            left = &range;
            world().destroy(range);
            break;
        case Before::DeactivateWalker:
            left = &walker;
            walker.setActive(false);
            break;
        case Before::DestroyWalker:
            left = &walker;
            world().destroy(walker);
            break;
    }
    if (left != &walker) body(walker).movePosition(c.to);
    steps(1);
    if (left != &walker) {
        EXPECT_EQ(sorted(walkerLog->changes()), c.walkerHears);
    }
    // Each volume hears the same changes from its side.
    for (GameObject* v : {&range, &hit, &gate}) {
        if (v == left) continue;
        Strings expected;
        for (const std::string& heard : c.walkerHears)
            if (heard.ends_with(" " + v->name())) expected.push_back(heard.substr(0, heard.find(' ')) + " Walker");
        EXPECT_EQ(v->getComponent<ContactLog>()->changes(), expected) << v->name();
    }

    // Standing still afterwards: no late exit, no second enter, and only the pairs still overlapping are kept.
    const std::initializer_list<GameObject*> everyone{&range, &hit, &gate, &walker};
    for (GameObject* o : everyone) {
        if (o != left) o->getComponent<ContactLog>()->entries.clear();
    }
    steps(5);
    for (GameObject* o : everyone) {
        if (o != left) {
            EXPECT_EQ(o->getComponent<ContactLog>()->changes(), Strings{}) << o->name();
        }
    }
    EXPECT_EQ(physics.pairCount(), c.pairsLeft);
}

const Vec3 kInBoth{0.0f, 1.0f, 2.0f};
const Vec3 kAtGate{0.0f, 1.0f, -40.0f};

INSTANTIATE_TEST_SUITE_P(
    Steps, TriggerCrossing,
    ::testing::Values(
        Case{"LeavesBothNestedVolumes", kInBoth, {0.0f, 1.0f, -20.0f}, Before::Nothing,
             {"triggerExit Hit", "triggerExit Range"}, 0},
        Case{"LeavesBothAndEntersTheGate", kInBoth, kAtGate, Before::Nothing,
             {"triggerEnter Gate", "triggerExit Hit", "triggerExit Range"}, 1},
        // Straight through the inner sphere into the corner of its bounding box, where the broadphase still
        // sees the pair.
        Case{"JumpsThroughTheInnerOneIntoItsCorner", {1.0f, 1.0f, 1.0f}, {-2.9f, 1.0f, -2.9f}, Before::Nothing,
             {"triggerExit Hit"}, 1},
        Case{"LeavesTheInnerOneOnly", kInBoth, {0.0f, 1.0f, -5.0f}, Before::Nothing, {"triggerExit Hit"}, 1},
        Case{"LeavesTheGateAndEntersBoth", kAtGate, kInBoth, Before::Nothing,
             {"triggerEnter Hit", "triggerEnter Range", "triggerExit Gate"}, 2},
        Case{"ADeactivatedVolumeSendsNoExit", kInBoth, kAtGate, Before::DeactivateHit,
             {"triggerEnter Gate", "triggerExit Range"}, 1},
        Case{"ADestroyedVolumeSendsNoExit", kInBoth, kAtGate, Before::DestroyRange,
             {"triggerEnter Gate", "triggerExit Hit"}, 1},
        Case{"ADeactivatedWalkerHearsNothing", kInBoth, kAtGate, Before::DeactivateWalker, {}, 0},
        Case{"ADestroyedWalkerHearsNothing", kInBoth, kAtGate, Before::DestroyWalker, {}, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace steelshift::testing
