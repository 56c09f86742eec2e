#pragma once
// Easing curves of the tweens: progress 0..1 in, eased progress out.

#include <cstdint>

namespace steelshift {

/// How a tween moves between its ends.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

/// The eased value of `t` (clamped to 0..1); every curve maps 0 to 0 and 1 to 1.
float ease(Ease curve, float t);

}  // namespace steelshift
