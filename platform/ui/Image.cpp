#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace vt {

// Clamped on the way out too: the driver and scene files set the field directly.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.f : std::clamp(fillAmount_, 0.f, 1.f); }

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

}  // namespace vt
