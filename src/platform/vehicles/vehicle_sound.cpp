/*
 * Blends engine pitch and volume linearly from the speed of the car's body.
 */
#include "platform/vehicles/vehicle_sound.hpp"

#include <algorithm>

namespace steelshift {

void VehicleSound::refresh() {
    Rigidbody* body = body_.get();
    if (!body) {
        body = gameObject().getComponentInParent<Rigidbody>();
        body_ = body;
    }
    const float speedKmh = body ? glm::length(body->velocity()) * 3.6f : 0.0f;
    // With the defaults, 60 km/h gives t = 0.5 and pitch 1.5. The check avoids dividing by zero.
    const float t = topSpeedKmh > 0.0f ? std::clamp(speedKmh / topSpeedKmh, 0.0f, 1.0f) : 1.0f;
    pitch_ = minPitch + (maxPitch - minPitch) * t;
    volume_ = idleVolume + (maxVolume - idleVolume) * t;
}

}  // namespace steelshift
