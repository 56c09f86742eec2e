// The civilians on a small street: a bump stops a walker and the player walking out sends it on (the shadow
// counts for walking out, only the body for the bump), the chase volume fires once, and the salesmen's
// doorway and twin volumes listen for their own names only.

#include "combat/civilians.hpp"

#include <gtest/gtest.h>

#include "content/level_frame.hpp"
#include "content/robot_missions.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/cameras.hpp"
#include "shell/game_dialogs.hpp"
#include "support/test_game.hpp"
#include "support/ui_driver.hpp"

namespace steelshift {
namespace {

// Checks the civilian scripts by calling their collision and trigger handlers directly, so each
// test decides exactly who touches what without steering bodies through physics. A bump switches
// the walker's path script off, sets its animator flag, switches its exit volume on and starts a
// timed sequence; the exit volume's handler undoes all of that. Tests then run game time to see
// whether the sequence acts or stays cancelled. Every test on the street builds a new one, whose
// raw pointers lead into its own game's world, while the salesmen test builds a separate game with
// the level's display frame.
struct Street {
    Street() {
        testing::installUi(game);
        game.build([&](World& w) {
            GameObject& body = w.object("char_shadow").tag("Player");
            player = &body.addComponent<CapsuleCollider>();
            // Nothing here serves as ground, so with gravity on the body would fall during runs
            // that last up to eleven seconds.
            body.addComponent<Rigidbody>().setUseGravity(false);
            // The shadow as an object of its own, as it is when it brushes the civilian without the body.
            GameObject& model = w.object("Char").tag("char_shadow_child");
            shadow = &model.addComponent<CapsuleCollider>();
            shadow->setTrigger(true);
            // It stands 20 units away from the player and the shadow, which are given no position,
            // so the contacts come from the handler calls.
            GameObject& walker = w.object("Civilian1").at({20, 0, 0});
            walker.addComponent<Animator>(content::civilianController());
            walk = &walker.addComponent<CharterScript>();
            // Starts inactive because the bump is what switches it on; a test can then tell an
            // armed exit volume from an idle one.
            GameObject& volume = w.object("WalkActive", &walker.transform()).active(false);
            volume.addComponent<BoxCollider>().setTrigger(true);
            walkOn = &volume.addComponent<Walkactive>();
            civilian = &walker.addComponent<Civiliancontroller>();
            civilian->walkactive = volume;
        });
        // Lets the components go through their start-up frame before a test calls a handler on
        // them.
        game.runFrames(1);
    }
    // Fills in only the collider and the rigidbody attached to it, so a handler under test can
    // rely on nothing else in the record.
    Collision bumpBy(Collider& c) {
        Collision hit;
        hit.collider = &c;
        hit.rigidbody = c.attachedRigidbody();
        return hit;
    }
    bool ignoring() { return civilian->gameObject().getComponent<Animator>()->getBool("Ignore"); }
    testing::TestGame game;
    CapsuleCollider* player = nullptr;
    CapsuleCollider* shadow = nullptr;
    CharterScript* walk = nullptr;
    Walkactive* walkOn = nullptr;
    Civiliancontroller* civilian = nullptr;
};

TEST(Civilians, ABumpStopsAWalkerAndWalkingOutCancelsEveryPendingTurn) {
    Street s;
    s.civilian->onCollisionEnter(s.bumpBy(*s.player));
    EXPECT_FALSE(s.walk->enabled());
    EXPECT_TRUE(s.ignoring());
    EXPECT_TRUE(s.walkOn->gameObject().activeSelf());
    // Four seconds is short of the ten-second wait, so the first turn is still pending when the
    // second bump comes.
    s.game.runFor(4.0);
    s.civilian->onCollisionEnter(s.bumpBy(*s.player));  // a second bump: a second turn pending
    EXPECT_TRUE(s.civilian->isSequenceRunning("stopanim"));
    s.walkOn->onTriggerExit(*s.player);
    EXPECT_TRUE(s.walk->enabled());
    EXPECT_FALSE(s.ignoring());
    EXPECT_FALSE(s.walkOn->gameObject().activeSelf());
    // One exit has to end both pending sequences, not just the latest.
    EXPECT_FALSE(s.civilian->isSequenceRunning("stopanim"));
    const Quat before = s.civilian->transform().rotation();
    // Had they survived, the first turn would fall due about 6 s from here (10 - 4) and the second
    // about 10 s from here, so 11 s covers both.
    s.game.runFor(11.0);
    EXPECT_EQ(s.civilian->transform().rotation(), before);  // neither turn came
}

TEST(Civilians, AfterTenSecondsStandingTheWalkerTurnsStepsAndStaysOffItsPath) {
    Street s;
    s.civilian->onCollisionEnter(s.bumpBy(*s.player));
    const Vec3 at = s.civilian->transform().position();
    // Just past the ten-second wait, so the turn and the step have both happened.
    s.game.runFor(10.1);
    // The walker was placed without a rotation, so 270 degrees is a quarter turn, the same heading
    // as -90.
    EXPECT_NEAR(s.civilian->transform().eulerAngles().y, 270.0f, 0.5f);
    EXPECT_GT(glm::length(s.civilian->transform().position() - at), 0.0f);
    EXPECT_FALSE(s.ignoring());
    // The turn clears the animator flag but leaves the path script off; in these tests only
    // walking out of the volume switches it back on.
    EXPECT_FALSE(s.walk->enabled());
}

TEST(Civilians, TheShadowWalkingOutRestartsTheWalkerButOnlyTheBodyBumpsIt) {
    Street s;
    s.civilian->onCollisionEnter(s.bumpBy(*s.shadow));
    EXPECT_TRUE(s.walk->enabled());  // the shadow's touch is no bump
    s.civilian->onCollisionEnter(s.bumpBy(*s.player));
    // Asserted rather than expected: if the bump had not stopped the walker, the check after the
    // exit would pass without proving anything.
    ASSERT_FALSE(s.walk->enabled());
    s.walkOn->onTriggerExit(*s.shadow);
    EXPECT_TRUE(s.walk->enabled());
}

TEST(Civilians, TheChaseVolumeSetsTheGangstersAfterTheCivilianOnce) {
    Street s;
    GameObject& runner = s.game.world().create("Civilian_Mother");
    // Begins fully frozen so that the release to no constraints can be seen once the volume fires.
    runner.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
    auto& flee = runner.addComponent<thegoal>();
    flee.setEnabled(false);
    GameObject* chasers[2];
    for (int i = 0; i < 2; ++i) {
        chasers[i] = &s.game.world().create(i == 0 ? "Gangster1_Fighter" : "Gangster2_Fighter");
        // The chasers get no goal here, so the one found later must have been set by the volume.
        chasers[i]->addComponent<thegoal>().setEnabled(false);
        chasers[i]->addComponent<lookatenemy>().setEnabled(false);
    }
    GameObject& mark = s.game.world().create("Checkpoint");
    GameObject& volume = s.game.world().create("RunCivilian");
    auto& run = volume.addComponent<RunCivilian>();
    run.civilian = runner;
    run.gangster1 = *chasers[0];
    run.gangster2 = *chasers[1];
    run.checkpoint = mark;
    run.civilianT = runner.transform();
    s.game.runFrames(1);

    Collider& stranger = s.game.world().create("Stranger").addComponent<BoxCollider>();
    run.onTriggerEnter(stranger);
    EXPECT_TRUE(volume.activeSelf());  // only the player sets it off
    // The shadow's collider is enough to set the volume off, although its object does not carry
    // the "Player" tag.
    run.onTriggerEnter(*s.shadow);
    EXPECT_TRUE(flee.enabled());
    EXPECT_EQ(runner.getComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
    for (GameObject* g : chasers) {
        EXPECT_TRUE(g->getComponent<thegoal>()->enabled());
        EXPECT_EQ(g->getComponent<thegoal>()->goal.get(), &runner.transform());
        EXPECT_TRUE(g->getComponent<lookatenemy>()->enabled());
    }
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_FALSE(volume.activeSelf());  // fires once
}

TEST(Civilians, SalesmenVolumesListenForTheirOwnNamesOnly) {
    testing::TestGame game;
    testing::installUi(game);
    content::LevelFrame frame;
    game.build([&](World& w) { frame = content::levelFrame(w); });
    GameObject* controls = frame.gameControls.get();
    // Switched on by hand first; otherwise the check that the doorway clears it at start could
    // pass on a display that was never on.
    controls->setActive(true);
    GameObject& a = game.world().create("Saleman1");
    GameObject& b = game.world().create("Saleman2");
    // The twins start as first on, second off, so the first accepted trigger shows as a swap of
    // both.
    b.setActive(false);
    auto& twins = game.world().create("SalesmanCollider").addComponent<SalesmanCollider>();
    twins.A = a;
    twins.B = b;
    GameObject* salesmen[4];
    auto& door = game.world().create("Door").addComponent<CivilianOnHit>();
    for (int i = 0; i < 4; ++i) salesmen[i] = &game.world().create("Salesman" + std::to_string(i + 1));
    door.civilian1 = *salesmen[0];
    door.civilian2 = *salesmen[1];
    door.civilian3 = *salesmen[2];
    door.civilian4 = *salesmen[3];
    GameObject& enter = game.world().create("Enterbutton");
    door.Enterbutton = enter;
    game.runFrames(1);
    EXPECT_FALSE(controls->activeSelf());  // the doorway clears the display when the scene starts

    // This name is also the beginning of the numbered names below. The twin volume answers it and
    // the doorway does not, so neither may match loosely on a shared prefix.
    Collider& plain = game.world().create("Model_M_Salesman").addComponent<BoxCollider>();
    twins.onTriggerEnter(plain);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    door.onTriggerEnter(plain);
    for (GameObject* m : salesmen) EXPECT_TRUE(m->activeSelf());
    EXPECT_FALSE(controls->activeSelf());

    // The numbered name swaps the twins back and also removes the doorway's matching salesman,
    // which brings the display up.
    Collider& second = game.world().create("Model_M_Salesman2").addComponent<BoxCollider>();
    twins.onTriggerEnter(second);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    door.onTriggerEnter(second);
    EXPECT_FALSE(salesmen[1]->activeSelf());
    EXPECT_TRUE(enter.activeSelf());  // only the first salesman takes the enter button
    EXPECT_TRUE(controls->activeSelf());
    // The first salesman goes the same way as the second, but the enter button goes with him.
    Collider& first = game.world().create("Model_M_Salesman1").addComponent<BoxCollider>();
    door.onTriggerEnter(first);
    EXPECT_FALSE(salesmen[0]->activeSelf());
    EXPECT_FALSE(enter.activeSelf());
}

}  // namespace
}  // namespace steelshift
