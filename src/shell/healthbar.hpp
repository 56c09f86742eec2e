#pragma once
// The progress dial: a filled UI image that goes round once in `time` seconds. Loading panels and countdowns
// switch it on by enabling the behaviour; the image keeps the fill within 0..1, so a dial left running simply
// stays full.
//
// The start-up scene's two loading dials are the same code under their own names (and with their own class,
// so getComponent finds each by its name):
//     Healthbar                the shell's dial (selection screens, parking lifts, the runner's continue)
//     Healthbar_NativeAd       the main menu's loading dial          (declared in shell/startup.hpp)
//     Healthbar_NativeAd_AG    the start-up scene's second dial      (declared in shell/startup.hpp)

#include "platform/core/engine.hpp"
#include "platform/ui/graphics.hpp"

namespace steelshift {

/// A UI image whose fill grows by frame time ÷ `time` every frame. `Variant` only tells the named copies
/// apart.
template <int Variant>
class HealthbarDial : public Behaviour {
public:
    /// The dial's image (a filled image; its fill amount is the progress).
    Ref<Image> circularSilder;
    /// Seconds for a full circle.
    float time = 1.0f;

    /// Empties the dial before its first frame.
    void start() override;
    /// Adds frame time ÷ `time` to the fill.
    void update() override;
};

/// The shell's progress dial.
using Healthbar = HealthbarDial<0>;

extern template class HealthbarDial<0>;
extern template class HealthbarDial<1>;
extern template class HealthbarDial<2>;

}  // namespace steelshift
