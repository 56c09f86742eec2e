#pragma once
// The player of the robot missions: "char_shadow" with the robot and car models, its hit volumes, the
// transformation effect, the animator controllers that move the parts, and the two on-screen panels with
// the drag area behind them.

#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"
#include "player/robot_car_controller.hpp"

namespace steelshift::content {

/// Names and tags the robot missions' behaviours compare.
inline constexpr std::string_view kPlayerName = "char_shadow";
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kPlayerChildTag = "char_shadow_child";
inline constexpr std::string_view kPunchTag = "player_punch1";

/// The parts of one player robot.
struct PlayerRobot {
    Ref<GameObject> root;  ///< "char_shadow", tagged "Player"
    Ref<ThirdPersonPlayerControl> control;
    Ref<Rigidbody> body;
    Ref<Animator> rootAnimator;   ///< "Speed", "H", "V", "Fly", "Grounded", "Jump", "Aim"
    Ref<GameObject> character;    ///< `Char`, with its capsule, tagged "char_shadow_child"
    Ref<GameObject> robot;        ///< `Robot`
    Ref<Animator> robotAnimator;  ///< "trans", "Kick", "Transformation", "ReverseTransformation", "walk"
    Ref<GameObject> car;          ///< `Car` (off)
    Ref<GameObject> particles;    ///< the transformation effect (off)
    Ref<GameObject> robotAttack1, robotAttack2, robotKick;
};

/// The on-screen controls of the two forms.
struct PlayerPanels {
    Ref<GameObject> lookArea;    ///< full-screen drag area behind the buttons (orbit camera)
    Ref<GameObject> robotPanel;  ///< Attack, Kick, Jump, FirstChange
    Ref<GameObject> carPanel;    ///< SecondChange (off)
};

/// The root's controller: idle, run (the car's wheels turn) and jump on "Speed" and "Jump".
AnimatorControllerRef playerLocomotionController();
/// The robot's own animator: "idle" and "running_inPlace" swing the legs and arms.
AnimatorControllerRef robotController();
/// The robot's second layer: punching, kicking, folding into the car and unfolding.
AnimatorControllerRef robotActionsController();

/// Builds the player robot standing with its feet at `feet`, in robot form.
PlayerRobot playerRobot(World& w, const Vec3& feet);
/// Builds the drag area and both panels under `canvas`, wires their buttons to `player`'s controller and
/// hands the panels to it. Each button shows its key from the settings' key map ("keys.button.NAME").
PlayerPanels playerPanels(Canvas& canvas, const PlayerRobot& player);

}  // namespace steelshift::content
