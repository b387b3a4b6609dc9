#include "game/shell/BarFillAnimation.h"

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace vt {

void BarFillAnimation::reflect(Reflector<BarFillAnimation>& r) {
    r.field("fromValue", &BarFillAnimation::fromValue);
    r.field("toValue", &BarFillAnimation::toValue);
}

// One step a frame, so the bar's rise follows the frame rate as it always has.
void BarFillAnimation::update() {
    if (toValue < fromValue / 10) return;
    auto* image = getComponent<Image>();
    if (!image) {
        if (!warned_) Log::warn("BarFillAnimation on '{}': no Image to fill", gameObject().path());
        warned_ = true;
        return;
    }
    fromValue += 0.15f;
    image->setFillAmount(fromValue / 10);
}

}  // namespace vt
