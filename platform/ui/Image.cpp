#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace vt {

// Clamped on the way out too: the driver and scene files set the field directly.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.f : std::clamp(fillAmount_, 0.f, 1.f); }

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

void Image::reflect(Reflector<Image>& r) {
    r.base<Graphic>();
    r.field("sprite", &Image::sprite);
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin);
    r.field("fillClockwise", &Image::fillClockwise);
    r.field("fillAmount", &Image::fillAmount_);
    r.field("shape", &Image::shape);
    r.field("cornerRadius", &Image::cornerRadius);
    r.field("thickness", &Image::thickness);
}

}  // namespace vt
