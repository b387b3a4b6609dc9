#pragma once
// The energy tests' fixture: the game's engine over a real preference file
// in a temp folder (so a restart is a new engine and a new store over the
// same file), the energy bar and the refill pop-up instanced from their
// prefabs the way a page holds them, taps through the real input path, and
// countdown moments written relative to now.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/progress/pages/SubTimer.h"
#include "game/progress/pages/TotalEnergy.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"
#include "support/TempDir.h"

namespace vt::test {

// The objects of a page's energy display, as the prefabs make them.
struct EnergyPage {
    GameObject* bar = nullptr;    // "EnergyBar"
    GameObject* popUp = nullptr;  // "RefillEnergyPopUp"
    Text* balance = nullptr;      // the page's coin balance
    TotalEnergy& display() const { return *bar->getComponent<TotalEnergy>(); }
    RefillEnergyPopUp& refill() const { return *popUp->getComponent<RefillEnergyPopUp>(); }
    GameObject& inBar(const char* path) const { return bar->transform().find(path)->gameObject(); }
    GameObject& inPopUp(const char* path) const { return popUp->transform().find(path)->gameObject(); }
    std::string shownCount() const { return inBar("Count").getComponent<Text>()->text; }
    float fill() const { return inBar("BarTrack/Bar").getComponent<Image>()->fillAmount(); }
};

class EnergyTest : public GameTest {
protected:
    EnergyTest() {
        Settings::clear();
        openStore();
    }
    ~EnergyTest() override {
        quitGame();
        Settings::clear();
    }

    // The player quits (the store commits and closes) and starts the game
    // again over the same file.
    void restartGame() {
        quitGame();
        openStore();
        restart();
    }

    // PageCanvas (with the balance text and the bar) and the pop-up beside it.
    EnergyPage page(int coins) {
        keys::totalMoney.set(coins);
        EnergyPage p;
        GameObject& canvas = make("PageCanvas");
        canvas.addComponent<Canvas>().referenceResolution = {1280, 800};
        GameObject& balance = make("Balance", &canvas);
        RectTransform::require(balance);
        p.balance = &balance.addComponent<Text>();
        p.balance->text = std::to_string(coins);
        p.bar = &instantiate(PrefabRef::load("EnergyBar"), &canvas.transform());
        p.bar->name = "EnergyBar";
        p.popUp = &instantiate(PrefabRef::load("RefillEnergyPopUp"));
        p.popUp->name = "RefillEnergyPopUp";
        p.refill().totalMoneyTxt = p.balance;
        frames(1);
        return p;
    }


    // The countdown key `key` expires `fromNow` from now (negative: that long ago).
    static void dueIn(const std::string& key, std::chrono::seconds fromNow) {
        keys::countdown(key).set(formatDateTime(std::chrono::system_clock::now() + fromNow));
    }
    // Seconds from now to the moment stored under `key` (a large negative number when unreadable).
    static long long secondsUntil(const std::string& key) {
        const auto due = parseDateTime(keys::countdown(key).get());
        if (!due) return -1'000'000'000;
        return std::chrono::duration_cast<std::chrono::seconds>(*due - std::chrono::system_clock::now()).count();
    }

    TempDir dir_{"vantorra-energy"};

private:
    void openStore() {
        store_ = std::make_unique<PrefStore>(dir_ / "prefs.sqlite3");
        Prefs::use(store_.get());
    }
    void quitGame() {
        engine_.reset();
        Prefs::use(nullptr);
        store_.reset();
    }

    std::unique_ptr<PrefStore> store_;
};

}  // namespace vt::test
