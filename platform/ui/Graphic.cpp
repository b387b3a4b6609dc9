#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/ui/UiImpl.h"

namespace vt {

void Graphic::reflect(Reflector<Graphic>& r) {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
    r.field("renderAlpha", &Graphic::renderAlpha_);
    r.op("crossFadeAlpha", &Graphic::crossFadeAlpha);
}

namespace {
// Frame times are sums of floats; an end this close counts as reached.
constexpr double kEndEpsilon = 1e-5;
}  // namespace

void Graphic::awake() { RectTransform::require(gameObject()); }

// A fade lives like a routine of its object: deactivating the object ends
// it, disabling only the component does not.
void Graphic::onDisable() {
    if (!gameObject().activeInHierarchy()) fade_.running = false;
}

RectTransform& Graphic::rectTransform() const { return RectTransform::require(gameObject()); }

void Graphic::crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    if (seconds <= 0 || !gameObject().activeInHierarchy()) {
        fade_.running = false;
        renderAlpha_ = alpha;
        return;
    }
    fade_ = {renderAlpha_, alpha, seconds, 0, ignoreTimeScale, true, Time::frameCount()};
    if (stepFade(Time::deltaTime(), Time::unscaledDeltaTime())) UiSystem::get().impl().startFade(*this);
}

bool Graphic::stepFade(float scaledDt, float unscaledDt) {
    if (!fade_.running) return false;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDt : scaledDt;
    const double t = std::clamp(fade_.elapsed / fade_.duration, 0.0, 1.0);
    if (fade_.elapsed + kEndEpsilon >= fade_.duration) {
        renderAlpha_ = fade_.to;
        fade_.running = false;
        return false;
    }
    renderAlpha_ = fade_.from + (fade_.to - fade_.from) * static_cast<float>(t);
    return true;
}

}  // namespace vt
