#pragma once
// A small yard for the combat behaviours: flat ground, a stand-in player (a kinematic capsule tagged
// "Player" that tests move about) and a fist (a kinematic trigger capsule tagged "player_punch1", off until
// a swing), with the enemy prefabs placed by each test.

#include <string>

#include "combat/enemy_movement.hpp"
#include "content/enemy_prefabs.hpp"
#include "platform/navigation/nav_sources.hpp"
#include "platform/physics/physics.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

/// Enemy number `number` with its feet at `at`, facing `facing` degrees.
inline content::EnemyPlace placeAt(int number, Vec3 at, float facing = 0.0f) {
    content::EnemyPlace p;
    p.number = number;
    p.at = at;
    p.facing = facing;
    return p;
}

struct CombatWorld {
    TestGame game;
    Ref<GameObject> player;
    Ref<GameObject> fist;

    explicit CombatWorld(Vec3 playerAt = {0.0f, 1.0f, -30.0f}) {
        EnemyHitcounter::enemy_hitcount = 0;
        Destroycounter::count = 0;
        game.build([&](World& w) {
            GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({200.0f, 1.0f, 200.0f});
            ground.addComponent<BoxCollider>();
            ground.addComponent<NavWalkable>();
            GameObject& p = w.object("char_shadow").tag("Player").at(playerAt);
            p.addComponent<Rigidbody>().setKinematic(true);
            p.addComponent<CapsuleCollider>(0.5f, 2.0f);
            player = p;
            GameObject& f = w.object("Fist").tag("player_punch1").at({0.0f, 1.0f, -40.0f});
            f.addComponent<Rigidbody>().setKinematic(true);
            auto& capsule = f.addComponent<CapsuleCollider>(0.4f, 1.0f);
            capsule.setTrigger(true);
            capsule.setEnabled(false);
            fist = f;
        });
        game.runFrames(1);
    }

    /// Builds with the enemy place's player filled in.
    content::Enemy place(content::Enemy (*kind)(World&, const content::EnemyPlace&), content::EnemyPlace at) {
        at.player = player->transform();
        content::Enemy e;
        game.build([&](World& w) { e = kind(w, at); });
        return e;
    }
    void movePlayer(const Vec3& to, int frames = 3) {
        player->transform().setPosition(to);
        game.runFrames(frames);
    }
    /// One swing at `enemy`: the fist sits in its body and its capsule comes on for a few frames.
    void punch(const content::Enemy& enemy, int frames = 3) {
        fist->transform().setPosition(enemy.root->transform().position() + Vec3(0.0f, 0.0f, -0.3f));
        fist->getComponent<CapsuleCollider>()->setEnabled(true);
        game.runFrames(frames);
        fist->getComponent<CapsuleCollider>()->setEnabled(false);
        fist->transform().setPosition({0.0f, 1.0f, -40.0f});
        game.runFrames(1);
    }
    /// "enemy" trace events as "name:op".
    std::vector<std::string> enemyEvents() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : game.traced("enemy")) out.push_back(*e.text("name") + ":" + *e.text("op"));
        return out;
    }
    int count(std::string_view name) {
        return static_cast<int>(
            std::count_if(game.world().roots().begin(), game.world().roots().end(),
                          [&](GameObject* o) { return o->name() == name && !o->destroying(); }));
    }
};

}  // namespace steelshift::testing
