#include "platform/ui/graphics.hpp"

#include <cmath>

namespace steelshift {

void Image::setFillAmount(float amount) {
    // Health bars subtract damage and dials add frame time without looking; the image keeps the range.
    if (std::isnan(amount)) amount = 0.0f;
    fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

}  // namespace steelshift
