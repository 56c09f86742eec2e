#pragma once
// The engine note of a car: pitch and volume follow the car's speed while the component is enabled. The
// audio service plays it (when it is installed it reads pitch() and volume() each frame); this component
// only decides what should be heard.

#include "platform/core/ref.hpp"
#include "platform/physics/physics.hpp"

namespace steelshift {

/// Engine sound of the car its object is (the Rigidbody on it or an ancestor). Disabled: silent.
class VehicleSound : public Behaviour {
public:
    /// Pitch at standstill and at `topSpeedKmh` and above (1 = the clip as recorded).
    float minPitch = 0.8f;
    float maxPitch = 2.2f;
    /// Speed in km/h at which the note is highest and loudest.
    float topSpeedKmh = 120.0f;
    /// Volume at standstill and at top speed, 0 .. 1.
    float idleVolume = 0.35f;
    float maxVolume = 1.0f;

    /// Pitch to play at now.
    float pitch() const { return pitch_; }
    /// Volume to play at now: 0 while disabled or inactive.
    float volume() const { return isActiveAndEnabled() ? volume_ : 0.0f; }
    /// True while the engine should be heard.
    bool playing() const { return isActiveAndEnabled(); }

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();

    Ref<Rigidbody> body_;
    float pitch_ = 0.8f;
    float volume_ = 0.0f;
};

}  // namespace steelshift
