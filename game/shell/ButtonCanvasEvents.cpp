#include "game/shell/ButtonCanvasEvents.h"

#include <string>

#include "game/progress/PrefKeys.h"
#include "game/shell/BgFade.h"
#include "game/shell/LevelStart.h"
#include "game/shell/Loading.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr int kLevelCost = 2;

}  // namespace

void ButtonCanvasEvents::reflect(Reflector<ButtonCanvasEvents>& r) {
    r.field("btnSound", &ButtonCanvasEvents::btnSound);
    r.statics("mee", &mee);
    r.statics("_isLS", &_isLS);
    r.op("LoadGame", &ButtonCanvasEvents::LoadGame);
    r.op("LoadGameLevel", &ButtonCanvasEvents::LoadGameLevel);
}

void ButtonCanvasEvents::start() {
    mee = this;
    btnSound = AudioClips::find("buttonSound");
}

void ButtonCanvasEvents::playClick() {
    if (keys::soundKey.get() != 0 || !btnSound) return;
    Camera* camera = Camera::main();
    AudioSource::playClipAtPoint(btnSound, camera ? camera->transform().position() : Vector3{});
}

void ButtonCanvasEvents::LoadGame() {
    playClick();
    LevelStartPage* page = findObjectOfType<LevelStartPage>();
    if (!page) {
        Log::warn("LoadGame on a page no level is started from; nothing to start");
        return;
    }
    if (keys::NoOfEnergies.get() < kLevelCost) {
        page->ShowRefillPopUp();
        return;
    }
    keys::NoOfEnergies.set(keys::NoOfEnergies.get() - kLevelCost);
    GameObject* bar = GameObject::find("EnergyBar");
    if (EnergyDisplay* display = bar ? bar->getComponent<EnergyDisplay>() : nullptr) display->AssignHealth();
    page->ShowEnergyEffect();
    BgFade::fadeOutCover();
    levelToLoad_ = page->SelectedLevel();
    invoke("LoadGameLevel", 0.5f);
}

void ButtonCanvasEvents::LoadGameLevel() {
    Loading::openScene("Level" + std::to_string(levelToLoad_));
}

}  // namespace vt
