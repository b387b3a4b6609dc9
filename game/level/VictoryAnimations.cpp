#include "game/level/VictoryAnimations.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace vt {

void VictoryAnimations::reflect(Reflector<VictoryAnimations>& r) {
    r.field("imageTop", &VictoryAnimations::imageTop);
    r.field("imageBottom", &VictoryAnimations::imageBottom);
    r.field("victoryTitle", &VictoryAnimations::victoryTitle);
}

namespace {

void slideInFromX(const Ref<GameObject>& bar, float x) {
    if (!bar) return;
    Tween::moveFrom(*bar, tweenArgs().x(x).time(0.4f).delay(0.5f).ease("easeOutExpo").local(true));
}

}  // namespace

// The overlay stays active: it is shown by the level controller exactly when
// it should be seen, and hiding it here would pause these tweens for good.
void VictoryAnimations::start() {
    slideInFromX(imageTop, -800);
    slideInFromX(imageBottom, 900);
    if (victoryTitle) Tween::scaleFrom(*victoryTitle, tweenArgs().x(2.5f).y(2.5f).time(1).ease("easeOutElastic"));
}

}  // namespace vt
