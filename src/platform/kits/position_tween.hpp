#pragma once
// PositionTween: moves its object from one position to another over a
// duration along an easing curve, for camera rigs in cut-scenes and intro
// shots. It plays while enabled; a tween played once switches itself off at
// its end, and resetToBeginning() puts it back at the start, ready to play
// again when enabled. Enabled again without a reset, a finished tween stays
// at its end (it finishes at once). Disabling one midway pauses it there.
//
//   tween.resetToBeginning();
//   tween.setEnabled(true);   // plays from `from` to `to`

#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/kits/easing.hpp"
#include "platform/kits/kit_event.hpp"

namespace steelshift {

/// What a tween does at its end.
enum class TweenStyle : std::uint8_t {
    Once,      ///< stops at `to` and disables itself
    Loop,      ///< jumps back to `from` and plays again
    PingPong,  ///< plays back to `from`, then forward again
};

/// A tween of its object's position. Fields are content; change them between plays.
class PositionTween : public Behaviour {
public:
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    /// Seconds from `from` to `to` (at least 1 ms).
    float duration = 1.0f;
    /// Seconds to wait before moving, on the first play and after each reset.
    float delay = 0.0f;
    Ease easing = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    /// World position instead of local.
    bool worldSpace = false;
    /// Real time instead of game time (plays on while the game is paused).
    bool ignoreTimeScale = false;

    /// Called when a Once tween reaches `to` (and each end of a loop or ping-pong).
    KitEvent<> onFinished;

    /// Back to the start: progress 0, delay restarted, the object placed at `from`. Does not enable it.
    void resetToBeginning();
    /// Progress 0..1 along the curve (before easing).
    float progress() const { return progress_; }
    /// Places the object at the eased position for progress `t` (0..1).
    void sample(float t);

    void update() override;

private:
    float progress_ = 0.0f;
    float waited_ = 0.0f;
    bool forward_ = true;  // ping-pong direction
};

}  // namespace steelshift
