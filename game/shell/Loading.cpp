#include "game/shell/Loading.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vt {

namespace {

const std::string kMenuScene = "Menu";

// The bar runs a little ahead of the load, so it is full before the switch.
float barFill(float progress) { return std::clamp(progress * 1.15f, 0.f, 1.f); }

// The shown figure runs ahead too; std::nearbyint in the default rounding
// mode rounds halves to even.
std::string percentText(float progress) {
    const float shown = progress * 100.f * 1.115f;
    return std::to_string(static_cast<int>(std::nearbyint(shown))) + "%";
}

}  // namespace

void Loading::reflect(Reflector<Loading>& r) {
    r.field("progressBar", &Loading::progressBar);
    r.field("progressText", &Loading::progressText);
    r.field("progress", &Loading::progress);
    r.op("NextScene", &Loading::NextScene);
    r.statics("nextlevel", &nextlevel);
    r.statics("instance", &instance);
}

void Loading::openScene(const std::string& scene) {
    nextlevel = scene;
    SceneManager::loadScene("Loading");
}

void Loading::start() {
    instance = this;
    // A level left from its pause or quit page may still stand at time scale
    // 0, and the load below waits in scaled time.
    Time::setTimeScale(1);
    progress = 0;
    if (nextlevel.empty()) nextlevel = kMenuScene;
    invoke("NextScene", 0.1f);
}

void Loading::NextScene() {
    std::string scene = nextlevel;
    // A hand-off to a scene that is not there would leave the player on this
    // screen for good; the menu is always a way on.
    if (!SceneManager::sceneExists(scene)) {
        Log::error("loading: no scene '{}' to open; opening '{}' instead", scene, kMenuScene);
        scene = kMenuScene;
    }
    operation_ = SceneManager::loadSceneAsync(scene);
}

void Loading::update() {
    if (operation_) {
        progress = operation_->progress;
        // Same for a scene that exists but does not load.
        if (operation_->failed && operation_->scene != kMenuScene) {
            Log::error("loading: scene '{}' did not load; opening '{}' instead", operation_->scene, kMenuScene);
            operation_ = SceneManager::loadSceneAsync(kMenuScene);
            progress = operation_->progress;
        }
    }
    if (progressBar) progressBar->setFillAmount(barFill(progress));
    if (progressText) progressText->text = percentText(progress);
}

}  // namespace vt
