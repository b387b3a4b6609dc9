#include "game/progress/completion/FreeGiftTimer.h"

#include "game/progress/completion/GiftPage.h"
#include "game/progress/completion/LevelComplete.h"
#include "game/progress/pages/Timer.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void FreeGiftTimer::reflect(Reflector<FreeGiftTimer>& r) {
    r.field("Minutes", &FreeGiftTimer::Minutes);
    r.field("Seconds", &FreeGiftTimer::Seconds);
    r.field("TimerGui", &FreeGiftTimer::TimerGui);
    r.field("timerGuiPath", &FreeGiftTimer::timerGuiPath);
    r.statics("FreeGiftWon", &FreeGiftWon);
    r.op("ShowFreeGift", &FreeGiftTimer::ShowFreeGift);
    r.op("ShowPopUp", &FreeGiftTimer::ShowPopUp);
    r.op("Tick", &FreeGiftTimer::Tick);
}

namespace {

constexpr const char* kCompletionScene = "LevelCompleted";
constexpr float kDefaultMinutes = 10;
constexpr float kPopUpDelay = 2.5f;

}  // namespace

void FreeGiftTimer::awake() {
    if (live_ && live_.get() != this) {
        // The first scene opened again brings a second timer: it goes before
        // it ticks or hears a scene load, so the run keeps one countdown.
        Log::info("a free-gift countdown already runs; the copy in this scene is removed");
        gameObject().setActive(false);
        destroy(gameObject());
        return;
    }
    live_ = this;
    dontDestroyOnLoad(gameObject());
}

// The countdown runs in game time, like the level clock: a paused game earns no gift.
void FreeGiftTimer::start() {
    if (Minutes * 60 + Seconds <= 0) {
        Log::error("free-gift countdown set to {}:{}, which never runs out; using {}:00 instead", Minutes, Seconds,
                   kDefaultMinutes);
        Minutes = kDefaultMinutes;
        Seconds = 0;
    }
    invokeRepeating("Tick", 1, 1);
}

void FreeGiftTimer::Tick() {
    if (Seconds <= 0) {
        Minutes -= 1;
        Seconds = 60;
    }
    if (Minutes >= 0) {
        Seconds -= 1;
        showTime();
    }
    if (Minutes <= 0 && Seconds <= 0) {
        // Only the first run is configurable (tests, a scene's own start);
        // every later gift is ten minutes apart.
        Minutes = kDefaultMinutes;
        Seconds = 0;
        FreeGiftWon = true;
        Log::info("a free gift is waiting");
        if (SceneManager::activeSceneName() == kCompletionScene) ShowFreeGift();
    }
}

void FreeGiftTimer::showTime() const {
    if (TimerGui) TimerGui->text = Timer::timeText(Minutes, Seconds);
}

void FreeGiftTimer::onSceneLoaded(const std::string& sceneName) {
    if (sceneName != kCompletionScene) return;
    if (GameObject* line = GameObject::find(timerGuiPath)) {
        TimerGui = line->getComponent<Text>();
        showTime();
    }
    ShowFreeGift();
}

void FreeGiftTimer::ShowFreeGift() {
    if (!FreeGiftWon) return;
    // The page may be left before the delay is over; the call then finds it gone.
    page_ = findObjectOfType<LevelComplete>();
    cancelInvoke("ShowPopUp");
    invoke("ShowPopUp", kPopUpDelay);
}

void FreeGiftTimer::ShowPopUp() {
    const Ref<LevelComplete> page = page_;
    page_ = nullptr;
    if (!page) {
        Log::info("the completion page closed before its free gift was shown");
        return;
    }
    const Ref<GameObject> popup = page->freeGiftPopup;
    if (!popup) {
        Log::warn("the completion page has no free-gift pop-up; the gift waits for the next one");
        return;
    }
    if (!popup->activeSelf()) {
        popup->setActive(true);  // it slides in as it is switched on
        return;
    }
    if (GiftPage* gift = popup->getComponent<GiftPage>()) gift->slideIn();
}

}  // namespace vt
