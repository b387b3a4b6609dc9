/*
 * Each update adds the frame's share of waitTime to the ring's fill: at 3.4 s, a 0.034 s frame
 * adds 0.01.
 */
#include "game/weapons/GunReloadImage.h"

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace vt {

void GunReloadImage::reflect(Reflector<GunReloadImage>& r) {
    r.field("loadingImage", &GunReloadImage::loadingImage);
    r.field("coolingDown", &GunReloadImage::coolingDown);
    r.field("waitTime", &GunReloadImage::waitTime);
}

void GunReloadImage::update() {
    if (!coolingDown || !loadingImage) return;
    const float fill = loadingImage->fillAmount() + Time::deltaTime() / waitTime;
    if (fill >= 1) {
        loadingImage->setFillAmount(0);
        // coolingDown stays set, so enabling the component again is enough to start the next fill
        // from 0.
        setEnabled(false);
        return;
    }
    loadingImage->setFillAmount(fill);
}

}  // namespace vt
