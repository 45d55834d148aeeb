/*
 * Keeps a slider's value between its two ends, in either order.
 */
#include <cmath>

#include "platform/Mathf.h"
#include "platform/UIWidgets.h"

namespace ac {

void Slider::SetValue(float v) {
    if (std::isnan(v))
        v = minValue;
    value_ = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.f)
        return 0.f;
    // Ends 10 and 0 with value 4 give -6 / -10 = 0.6.
    return Mathf::Clamp01((value_ - minValue) / span);
}

}  // namespace ac
