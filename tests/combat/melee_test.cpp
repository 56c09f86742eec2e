// Gangster melee: the process-wide hit count and what its 4th, 7th, 10th and 11th hits do, the recovery and
// death sequences, one swing counting once, and the wake-up volumes.

#include "combat/gangster_melee.hpp"

#include <gtest/gtest.h>

#include "combat_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "player/cameras.hpp"
#include "world/minimap.hpp"

namespace steelshift {
namespace {

using content::Enemy;
using content::EnemyPlace;

// The enemy's own capsule stands for whether it can be hit: it goes off with a knock-down and
// comes back with the recovery.
bool capsuleOn(const Enemy& e) {
    return e.root->getComponent<CapsuleCollider>()->enabled();
}

// The exact 3 and 4 hold only when the process-wide count starts from zero. Hits one to three
// leave blood and a higher count and no traced event; the threshold is on the count itself, so the
// fourth hit alone changes the enemy's state.
TEST(GangsterMelee, TheFirstThreeHitsOnlyBleedAndTheFourthKnocksTheEnemyDown) {
    testing::CombatWorld c;
    Enemy stick = c.place(content::stickMan, testing::placeAt(1, {0.0f, 0.0f, 0.0f}));
    for (int i = 0; i < 3; ++i) c.punch(stick);
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 3);
    EXPECT_EQ(c.count("Blood"), 3);
    EXPECT_TRUE(c.enemyEvents().empty());
    EXPECT_TRUE(capsuleOn(stick));

    c.punch(stick);
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 4);
    EXPECT_EQ(c.enemyEvents(), std::vector<std::string>{"StickMan1:down"});
    EXPECT_TRUE(stick.animator->isInState("falling_down"));
    EXPECT_FALSE(capsuleOn(stick));
    // With its capsule off nothing would hold the body on the ground, so gravity goes off and the
    // constraints freeze it where it fell.
    EXPECT_FALSE(stick.body->useGravity());
    EXPECT_EQ(stick.body->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(stick.root->getComponent<thegoal>()->enabled());
}

TEST(GangsterMelee, TheCountIsSharedSoTheSecondEnemyFallsAtTheSeventhHitOfTheProcess) {
    testing::CombatWorld c;
    // The two stand 12 units apart, so a punch on one does not touch the other.
    Enemy first = c.place(content::stickMan, testing::placeAt(1, {-6.0f, 0.0f, 0.0f}));
    Enemy second = c.place(content::axeMan, testing::placeAt(2, {6.0f, 0.0f, 0.0f}));
    for (int i = 0; i < 4; ++i) c.punch(first);
    for (int i = 0; i < 2; ++i) c.punch(second);
    // Six hits so far, 4 + 2, and the second enemy has taken two of them. The count has passed 4
    // but not reached 7, so it is still standing.
    EXPECT_EQ(c.enemyEvents(), std::vector<std::string>{"StickMan1:down"});
    c.punch(second);  // its own third, the process's seventh
    EXPECT_EQ(c.enemyEvents(), (std::vector<std::string>{"StickMan1:down", "AxeMan2:down"}));
}

TEST(GangsterMelee, ASwingCountsOnceEvenWhenTheVolumeTouchesTheBodyTwice) {
    testing::CombatWorld c;
    Enemy stick = c.place(content::stickMan, testing::placeAt(1, {0.0f, 0.0f, 0.0f}));
    CapsuleCollider& capsule = *c.fist->getComponent<CapsuleCollider>();
    // Switched on once, before both passes, so that both contacts belong to the same swing.
    capsule.setEnabled(true);
    for (int pass = 0; pass < 2; ++pass) {
        // Into the body, then 10 units away, so that the second pass would be a fresh contact. If
        // the first contact did not switch the volume off, the count would end at 2.
        c.fist->transform().setPosition({0.0f, 1.0f, -0.3f});
        c.game.runFrames(3);
        c.fist->transform().setPosition({0.0f, 1.0f, -10.0f});
        c.game.runFrames(3);
    }
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 1);
    EXPECT_FALSE(capsule.enabled());  // the counter took the swing's volume off
    (void)stick;
}

TEST(GangsterMelee, AKnockedDownEnemyCannotBeHitForEightSecondsThenRecoversAndChases) {
    testing::CombatWorld c;
    Enemy stick = c.place(content::stickMan, testing::placeAt(1, {0.0f, 0.0f, 0.0f}));
    for (int i = 0; i < 4; ++i) c.punch(stick);
    // About halfway through the eight seconds. The punch that follows must leave the count at 4,
    // and the further 4.2 s then carry the enemy past its recovery.
    c.game.runFor(4.0);
    c.punch(stick);
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 4) << "its collider is off while it lies there";
    c.game.runFor(4.2);
    EXPECT_EQ(c.enemyEvents(), (std::vector<std::string>{"StickMan1:down", "StickMan1:recover"}));
    EXPECT_TRUE(capsuleOn(stick));
    EXPECT_TRUE(stick.body->useGravity());
    EXPECT_EQ(stick.body->constraints(), RigidbodyConstraints::None);
    EXPECT_TRUE(stick.root->getComponent<thegoal>()->enabled());
    EXPECT_TRUE(stick.root->getComponent<CharterScript>()->enabled());
    // The fifth hit lands because the capsule is back. Five is not a threshold, so this hit only
    // raises the count.
    c.punch(stick);
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 5);
}

TEST(GangsterMelee, TheEleventhHitKillsAndLaterHitsOnlyBleedAlsoAfterTheMissionRestarts) {
    // The scene is a builder, so loading it again makes a new enemy and a new fist. It does not
    // touch the hit count, which is what the second half of the test depends on.
    const auto yard = [](World& w) {
        GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({100.0f, 1.0f, 100.0f});
        ground.addComponent<BoxCollider>();
        const content::EnemyPlace at = testing::placeAt(1, {0.0f, 0.0f, 0.0f});
        content::stickMan(w, at);
        GameObject& f = w.object("Fist").tag("player_punch1").at({0.0f, 1.0f, -0.3f});
        f.addComponent<Rigidbody>().setKinematic(true);
        f.addComponent<CapsuleCollider>(0.4f, 1.0f).setTrigger(true);
        // The fist already stands where the enemy does, so it starts with its volume off;
        // otherwise a hit would count before the first swing.
        f.getComponent<CapsuleCollider>()->setEnabled(false);
    };
    // This test builds its own game instead of using the combat fixture, so it clears the shared
    // count itself.
    EnemyHitcounter::enemy_hitcount = 0;
    testing::TestGame game({{"Yard", yard}});
    game.scenes().load(0);
    game.runFrames(2);
    // The fist is looked up on each swing because a scene load replaces it. Switching its volume
    // on inside the body is one hit, and the hit switches it off again, so each call needs the
    // switch anew.
    const auto swing = [&] {
        game.world().find("Fist")->getComponent<CapsuleCollider>()->setEnabled(true);
        game.runFrames(3);
    };
    // Down hits wait out each recovery, so every hit lands.
    for (int hit = 1; hit <= 11; ++hit) {
        swing();
        // 8.2 s is just over the eight seconds of lying down. Without the wait the next swing
        // would meet a capsule that is off, and the count would fall behind the loop.
        if (hit == 4 || hit == 7 || hit == 10) game.runFor(8.2);
    }
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 11);
    const auto ops = [&] {
        std::vector<std::string> out;
        for (const TraceEvent& e : game.traced("enemy")) out.push_back(*e.text("op"));
        return out;
    };
    // Hits 4, 7 and 10 each give a down and a recover, and hit 11 gives the die: 3 × 2 + 1 = 7
    // entries.
    EXPECT_EQ(ops(),
              (std::vector<std::string>{"down", "recover", "down", "recover", "down", "recover", "die"}));
    GameObject& dead = *game.world().find("StickMan1");
    EXPECT_TRUE(dead.getComponent<Animator>()->isInState("sword_and_shield_death"));
    EXPECT_FALSE(game.world().find("Stick1"));  // the weapon went off with the trigger volumes
    game.runFor(3.2);
    EXPECT_FALSE(dead.getComponent<Animator>()->enabled());  // Deathenemy, 2.5 s later
    EXPECT_FALSE(game.world().find("MapIcon"));              // the marker goes 3 s after the death

    // The count outlives the scene: the same mission again, and its enemy only bleeds.
    game.scenes().load(0);
    game.runFrames(2);
    // Four swings are enough to knock down an enemy whose count starts at zero. Here the count
    // goes from 11 to 15, past the last threshold, so the trace keeps its 7 entries.
    for (int hit = 0; hit < 4; ++hit) swing();
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 15);
    EXPECT_EQ(ops().size(), 7u);
}

TEST(GangsterMelee, AnEnemyOutsideTheGroupsOnlyBleeds) {
    testing::CombatWorld c;
    Enemy driver = c.place(content::driverFighter, testing::placeAt(1, {0.0f, 0.0f, 0.0f}));
    // The reaction is chosen by the object's name, so a new name alone takes this enemy out of the
    // groups. Five hits go past the fourth, where a grouped enemy would fall; the shared count
    // still rises.
    driver.root->setName("Somebody");
    for (int i = 0; i < 5; ++i) c.punch(driver);
    EXPECT_EQ(EnemyHitcounter::enemy_hitcount, 5);
    EXPECT_TRUE(c.enemyEvents().empty());
    EXPECT_EQ(c.count("Blood"), 5);
}

TEST(GangsterMelee, AGangsterWokenByEnemyResponseWalksAndOneWokenByFighterEnemyResponseRuns) {
    testing::CombatWorld c;
    // The enemies stand 40 units apart, so each move of the player wakes one of them and the two
    // gaits can be told apart.
    Enemy stick = c.place(content::stickMan, testing::placeAt(1, {-20.0f, 0.0f, 0.0f}));
    Enemy axe = c.place(content::axeMan, testing::placeAt(1, {20.0f, 0.0f, 0.0f}));
    c.movePlayer({-20.0f, 1.0f, 6.0f});
    EXPECT_TRUE(stick.animator->isInState("walking_inPlace"));
    EXPECT_TRUE(stick.root->getComponent<thegoal>()->enabled());
    EXPECT_TRUE(stick.root->getComponent<lookatplayer>()->enabled());
    // The wake volume goes off once it has done its work, so it cannot wake the same enemy again.
    EXPECT_FALSE(stick.wakeVolume->activeSelf());
    c.movePlayer({20.0f, 1.0f, 6.0f});
    EXPECT_TRUE(axe.animator->isInState("running_inPlace"));
    EXPECT_EQ(axe.root->getComponent<thegoal>()->goal.get(), &c.player->transform());
    EXPECT_FALSE(axe.wakeVolume->activeSelf());
    // Both come for the player.
    const float before = glm::length(axe.root->transform().position() - c.player->transform().position());
    // The player is not moved during this second, so the gap closes by the enemy's own running.
    // More than one unit rules out mere jitter.
    c.game.runFor(1.0);
    EXPECT_LT(glm::length(axe.root->transform().position() - c.player->transform().position()),
              before - 1.0f);
}

TEST(GangsterMelee, APunchedAxeManDrawsItsAxeAndItsEdgeComesOnTwoSecondsLater) {
    testing::CombatWorld c;
    Enemy axe = c.place(content::axeMan, testing::placeAt(1, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(axe.weapon->activeSelf());
    c.punch(axe);
    EXPECT_TRUE(axe.weapon->activeSelf());
    // The axe and its edge are switched separately: the weapon is in view from the first hit, but
    // its collider stays off until the swing is under way.
    EXPECT_FALSE(axe.weapon->getComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(axe.animator->getBool("g_fight"));
    EXPECT_TRUE(axe.animator->isInState("standing_melee_attack_downward"));
    EXPECT_TRUE(axe.walkVolume->activeSelf());
    c.game.runFor(2.1);
    EXPECT_TRUE(axe.weapon->getComponent<CapsuleCollider>()->enabled());
}

TEST(GangsterMelee, AFistFighterRunsWhenThePlayerLeavesItsRunVolumeAndStopsToFightOnContact) {
    testing::CombatWorld c;
    Enemy fighter = c.place(content::fistFighter, testing::placeAt(1, {0.0f, 0.0f, 0.0f}, 180.0f));
    // The first move puts the player inside the volume and the second takes it far out, because it
    // is the leaving that starts the run.
    c.movePlayer(fighter.wakeVolume->transform().position());
    c.movePlayer({0.0f, 1.0f, -30.0f});
    EXPECT_TRUE(fighter.animator->getBool("run_player"));
    EXPECT_TRUE(fighter.root->getComponent<thegoal>()->enabled());
    // It reaches the player standing in its way.
    c.movePlayer({0.0f, 1.0f, -4.0f});
    // The time of contact depends on the running speed, so the test waits for the fight flag, for
    // at most 5 s, and not for a fixed moment.
    EXPECT_TRUE(c.game.runUntil([&] { return fighter.animator->getBool("g_fight"); }, 5.0));
    EXPECT_FALSE(fighter.animator->getBool("run_player"));
    EXPECT_FALSE(fighter.weapon->activeSelf());
    c.game.runFor(2.1);
    EXPECT_TRUE(fighter.weapon->activeSelf()) << "fighter 1 puts its punch on 2 s into the fight";
}

}  // namespace
}  // namespace steelshift
