#include "game/shell/MainMenu.h"

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"

namespace vt {

namespace {

// The pan of the camera behind the menu: to this x and back, without end.
constexpr float kCameraPanX = 53.6f;
constexpr float kCameraPanSeconds = 15.f;

// The buttons rise in from this far below their places.
constexpr float kRiseFromY = -267.f;

}  // namespace

void MainMenu::reflect(Reflector<MainMenu>& r) {
    r.field("title", &MainMenu::title);
    r.field("playBtn", &MainMenu::playBtn);
    r.field("settingsBtn", &MainMenu::settingsBtn);
    r.field("mgBtn", &MainMenu::mgBtn);
    r.field("achBtn", &MainMenu::achBtn);
    r.field("lbBtn", &MainMenu::lbBtn);
    r.field("gPlus", &MainMenu::gPlus);
    r.op("SetGplusAlpha", &MainMenu::SetGplusAlpha);
    r.statics("currentSceneLoaded", &currentSceneLoaded);
    r.statics("_instance", &_instance);
}

void MainMenu::start() {
    // The screen is kept from sleeping by the window itself: SDL turns the
    // screen saver off while the game's window is open, so there is nothing
    // to ask for here.

    setGplusAlphaNow(0);
    if (title) Tween::rotateFrom(*title, tweenArgs().x(-90).time(0.4f).local(true));
    const std::pair<Ref<GameObject>, float> rising[] = {{playBtn, 0.4f}, {settingsBtn, 0.5f}, {mgBtn, 0.6f}};
    for (const auto& [button, delay] : rising)
        if (button)
            Tween::moveFrom(*button, tweenArgs().y(kRiseFromY).time(0.4f).delay(delay).ease("easeOutExpo").local(true));
    const std::pair<Ref<GameObject>, float> popping[] = {{achBtn, 1.0f}, {lbBtn, 1.1f}};
    for (const auto& [button, delay] : popping)
        if (button) Tween::scaleFrom(*button, tweenArgs().x(0).y(0).time(0.4f).delay(delay).ease("easeOutElastic"));
    invoke("SetGplusAlpha", 1.5f);

    currentSceneLoaded = "Menu";
    _instance = this;

    if (GameObject* camera = GameObject::findWithTag("TweenCamera"))
        Tween::moveTo(*camera, tweenArgs().x(kCameraPanX).time(kCameraPanSeconds).ease("linear").loop(LoopType::PingPong));

    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::Menu, 0, 0);
}

void MainMenu::SetGplusAlpha() {
    if (gPlus) Tween::fadeTo(gPlus->gameObject(), 1, tweenArgs().time(0.4f));
}

void MainMenu::setGplusAlphaNow(float alpha) {
    if (!gPlus) return;
    for (Graphic* graphic : gPlus->gameObject().getComponentsInChildren<Graphic>(true)) graphic->setAlpha(alpha);
}

}  // namespace vt
