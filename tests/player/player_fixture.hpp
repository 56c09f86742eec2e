#pragma once
// The player prefab on a flat ground with the orbit camera and both panels: the small world the
// controller's tests step.

#include "content/kit.hpp"
#include "content/player_prefab.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "player/cameras.hpp"
#include "support/test_game.hpp"

namespace steelshift::testing {

struct PlayerWorld {
    TestGame game;
    content::PlayerRobot player;
    content::PlayerPanels panels;
    Ref<ThirdPersonOrbitCam> orbit;

    PlayerWorld() {
        // Statics outlive scenes; each test starts from the game's start.
        PlayerPosition::isCar = false;
        ThirdPersonPlayerControl::IsRunning = false;
        game.build([&](World& w) {
            GameObject& ground = w.object("Ground").at({0.0f, -0.5f, 0.0f}).scaled({400.0f, 1.0f, 400.0f});
            ground.addComponent<BoxCollider>();
            player = content::playerRobot(w, {0.0f, 0.0f, 0.0f});
            GameObject& cam = w.object("Main Camera").tag("MainCamera").at({0.0f, 6.0f, -12.9f});
            cam.addComponent<Camera>();
            orbit = cam.addComponent<ThirdPersonOrbitCam>();
            orbit->player = player.root->transform();
            orbit->camOffset.z = -12.9f;
            panels = content::playerPanels(content::kit::canvas(w), player);
        });
    }

    ThirdPersonPlayerControl& control() { return *player.control; }
    Animator& robotAnimator() { return *player.robotAnimator; }
    bool robotBool(std::string_view name) { return player.robotAnimator->getBool(name); }
    bool colliderOn(const Ref<GameObject>& o) { return o->getComponent<CapsuleCollider>()->enabled(); }
    Vec3 position() { return player.root->transform().position(); }
};

}  // namespace steelshift::testing
