/*
 * Fades a full-screen image by tweening its alpha. start() stretches the cover and uncovers the
 * page; a page about to leave calls fadeOutCover, which covers it again. The fade only starts
 * there, so the caller has to delay its scene load itself.
 */
#include "game/shell/BgFade.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace vt {

void BgFade::reflect(Reflector<BgFade>& r) {
    r.field("fadeBg", &BgFade::fadeBg);
    r.field("fadeInTime", &BgFade::fadeInTime);
    r.field("fadeOutTime", &BgFade::fadeOutTime);
    r.statics("mee", &mee);
    r.op("FadeIn", &BgFade::FadeIn);
    r.op("FadeOut", &BgFade::FadeOut);
}

namespace {

// The cover spans the whole screen whatever the layout gave it.
void stretchOverScreen(RectTransform& rect) {
    // Anchors in the parent's opposite corners with no size difference make the cover exactly as
    // large as its parent.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 0};
}

void fadeCover(Image* cover, float alpha, float seconds) {
    if (!cover) return;
    Tween::fadeTo(cover->gameObject(), alpha, tweenArgs().time(seconds).delay(0).ease("linear"));
}

}  // namespace

void BgFade::start() {
    // Set before the cover is checked, so a BgFade without an image is registered too.
    mee = this;
    if (!fadeBg) {
        Log::warn("BgFade on '{}' has no cover to fade", gameObject().path());
        return;
    }
    stretchOverScreen(fadeBg->rectTransform());
    FadeIn();
}

void BgFade::FadeIn() { fadeCover(fadeBg.get(), 0, fadeInTime); }

void BgFade::FadeOut() { fadeCover(fadeBg.get(), 1, fadeOutTime); }

void BgFade::fadeOutCover() {
    // Looked up by object name at each call, not through `mee`.
    GameObject* coverObject = GameObject::find("BgFadeObj");
    BgFade* cover = coverObject ? coverObject->getComponent<BgFade>() : nullptr;
    if (cover) cover->FadeOut();
    else Log::warn("no \"BgFadeObj\" cover to fade out; the page is left without it");
}

}  // namespace vt
