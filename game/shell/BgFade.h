#pragma once
// BgFade: a full-screen cover faded out when a page opens and in before the
// next scene loads (the object named "BgFadeObj").

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class BgFade : public Behaviour {
public:
    static inline Ref<BgFade> mee;
    Ref<Image> fadeBg;
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;

    void FadeIn();   // the cover to alpha 0
    void FadeOut();  // the cover to alpha 1

    // Fades out the cover of the current scene (the object named "BgFadeObj")
    // before the next scene loads; a scene without one is left without it.
    static void fadeOutCover();

    static void reflect(Reflector<BgFade>& r);

private:
    void start() override;
};

}  // namespace vt
