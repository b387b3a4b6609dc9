#pragma once
// GunReloadImage: the reload ring. Switched on by a rifle at the end of its
// bolt; fills over waitTime, then empties and switches itself off.

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class GunReloadImage : public Behaviour {
public:
    Ref<Image> loadingImage;  // radial fill
    bool coolingDown = false;
    float waitTime = 3.4f;

    static void reflect(Reflector<GunReloadImage>& r);

private:
    void update() override;
};

}  // namespace vt
