#include "shell/healthbar.hpp"

namespace steelshift {

template <int Variant>
void HealthbarDial<Variant>::start() {
    if (!circularSilder) {
        log().debug(gameObject().name(), ": the dial has no circularSilder image");
        return;
    }
    circularSilder->setFillAmount(0.0f);
}

template <int Variant>
void HealthbarDial<Variant>::update() {
    if (!circularSilder) return;
    // A `time` of 0 would be a division by zero; such a dial is meant to be full at once.
    const float step = time > 0.0f ? clock().frameTime() / time : 1.0f;
    circularSilder->setFillAmount(circularSilder->fillAmount() + step);
}

template class HealthbarDial<0>;
template class HealthbarDial<1>;
template class HealthbarDial<2>;

}  // namespace steelshift
