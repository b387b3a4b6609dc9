#include "game/shell/ButtonCanvasEvents.h"

#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/shell/BgFade.h"
#include "game/shell/LevelStart.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"

namespace vt {

namespace {

constexpr int kLevelCost = 2;
constexpr float kLeaveDelay = 0.3f;  // the click is heard and the cover fades before the page goes

}  // namespace

void ButtonCanvasEvents::reflect(Reflector<ButtonCanvasEvents>& r) {
    r.field("btnSound", &ButtonCanvasEvents::btnSound);
    r.statics("mee", &mee);
    r.statics("_isLS", &_isLS);
    r.op("LoadGame", &ButtonCanvasEvents::LoadGame);
    r.op("LoadGameLevel", &ButtonCanvasEvents::LoadGameLevel);
    r.op("AllBackButtons", &ButtonCanvasEvents::AllBackButtons);
    r.op("Store_Back", &ButtonCanvasEvents::Store_Back);
    r.op("LoadStore", &ButtonCanvasEvents::LoadStore);
    r.op("OnLoadMenu", &ButtonCanvasEvents::OnLoadMenu);
    r.op("OnLoadLevelSelection", &ButtonCanvasEvents::OnLoadLevelSelection);
    r.op("OnLoadStore", &ButtonCanvasEvents::OnLoadStore);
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
    // A second press while the level is on its way would pay for it twice.
    if (isInvoking("LoadGameLevel")) {
        Log::info("a level is already starting; the press is ignored");
        return;
    }
    if (!wallet::spend(keys::NoOfEnergies, kLevelCost)) {
        page->ShowRefillPopUp();
        return;
    }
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

void ButtonCanvasEvents::AllBackButtons() {
    const std::string scene = SceneManager::activeSceneName();
    if (scene == "GunSelection") {
        _isLS = true;
        playClick();
        BgFade::fadeOutCover();
        invoke("OnLoadLevelSelection", kLeaveDelay);
    } else if (scene == "LevelSelection") {
        playClick();
        BgFade::fadeOutCover();
        invoke("OnLoadMenu", kLeaveDelay);
    } else {
        // Anywhere else the cover would fade with nowhere to go.
        Log::warn("AllBackButtons in '{}': only the gun shop and the level selection go back this way", scene);
    }
}

void ButtonCanvasEvents::Store_Back() { SceneManager::loadScene(_isLS ? "LevelSelection" : "GunSelection"); }

void ButtonCanvasEvents::LoadStore() {
    playClick();
    BgFade::fadeOutCover();
    if (SceneManager::activeSceneName() == "Settings") MainMenu::currentSceneLoaded = "Settings";
    invoke("OnLoadStore", kLeaveDelay);
}

void ButtonCanvasEvents::OnLoadMenu() { SceneManager::loadScene("Menu"); }

void ButtonCanvasEvents::OnLoadLevelSelection() { SceneManager::loadScene("LevelSelection"); }

void ButtonCanvasEvents::OnLoadStore() { SceneManager::loadScene("Store"); }

}  // namespace vt
