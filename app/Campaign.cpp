#include "app/Campaign.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>

#include "app/CampaignRules.h"
#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/completion/FreeGiftTimer.h"
#include "game/progress/completion/LevelComplete.h"
#include "game/progress/pages/BonusAlertManager.h"
#include "game/progress/pages/GunSelection.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/VideoNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace vt {

namespace {

constexpr int kFinger = 0;
constexpr double kButtonSeconds = 10;    // a button that does not come within this is not coming
constexpr double kVideoSeconds = 60;     // one rewarded video, loading and playing
constexpr double kStarsSeconds = 3.5;    // the completion page's star reveal
constexpr double kGiftSeconds = 5;       // a waiting free gift comes 2.5 s after the page, then slides in
constexpr int kStripScrolls = 12;        // presses of a scroll button before a gun card must be in view

// Pop-ups of the scheduler, which live on its object for the whole run.
constexpr const char* kWelcome = "AdManager/WelcomePage";
constexpr const char* kWelcomeClaim = "AdManager/WelcomePage/Panel/ClaimButton";
constexpr const char* kWelcomeAccept = "AdManager/WelcomePage/Panel/AcceptButton";
constexpr const char* kOffer = "AdManager/UpgradeOffer";
constexpr const char* kOfferWatch = "AdManager/UpgradeOffer/Buttons/Watch/Button";
constexpr const char* kOfferClose = "AdManager/UpgradeOffer/Buttons/Close/Button";

constexpr const char* kMenuPlay = "PageCanvas/PlayBtn/Face";
constexpr const char* kBonusButtons[] = {"PageCanvas/BonusStrip/Bonus5Min/Face", "PageCanvas/BonusStrip/BonusDaily/Face"};
constexpr const char* kClaimPopUp = "PageCanvas/ClaimPopUp";
constexpr const char* kClaimButton = "PageCanvas/ClaimPopUp/ClaimButton/Face";
constexpr const char* kRefill = "RefillEnergyPopUp";
constexpr const char* kRefillVideo = "RefillEnergyPopUp/Panel/BuyContent/VideoButton";
constexpr const char* kRefillCash = "RefillEnergyPopUp/Panel/BuyContent/CashButton";
constexpr const char* kRefillClose = "RefillEnergyPopUp/Panel/CloseButton";
constexpr const char* kScrollLeft = "PageCanvas/Footer/ScrollLeftButton";
constexpr const char* kScrollRight = "PageCanvas/Footer/ScrollRightButton";
constexpr const char* kStoreBack = "PageCanvas/TopBar/BackButton";
constexpr const char* kNext = "PageCanvas/Buttons/NextBtn/Face";
constexpr const char* kGift = "PageCanvas/FreeGiftPopup";
constexpr const char* kGiftClaim = "PageCanvas/FreeGiftPopup/Window/ClaimBtn/Face";
constexpr const char* kRetry = "PageCanvas/LfObjects/RetryBtn/Face";
constexpr const char* kUpgradeHint = "PageCanvas/UpgradeHelpObjects";
constexpr const char* kHintGunShop = "PageCanvas/UpgradeHelpObjects/Card/GunShopBtn/Face";
constexpr const char* kTutorialNext = "PageCanvas/NextButton";
constexpr const char* kTutorialNext1 = "TutorialPopups/TutorialComplete1/NextTutorial";
constexpr const char* kTutorialFinish2 = "TutorialPopups/TutorialComplete2/Finish";

std::string levelButton(int level) { return "PageCanvas/Content/Grid/Level" + std::to_string(level) + "/Face"; }
std::string gunCard(int gun) { return "PageCanvas/Strip/Content/Card" + std::to_string(gun) + "/EquipButton"; }

double now() { return static_cast<double>(Time::unscaledTime()); }

int levelOf(const std::string& scene) {
    static const std::regex form(R"(Level([1-9][0-9]?))");
    std::smatch m;
    return std::regex_match(scene, m, form) ? std::stoi(m[1]) : 0;
}

}  // namespace

// ---- lines ---------------------------------------------------------------------

nlohmann::json CampaignLine::toJson() const {
    nlohmann::json j = report.toJson();
    if (report.level == 0) j["level"] = scene;  // a tutorial has no level number
    j["stars"] = stars;
    j["gun"] = gun;
    j["balance"] = balance;
    return j;
}

nlohmann::json CampaignResult::summaryJson() const {
    return {{"summary", true},
            {"levels_won", levelsWon},
            {"retries", retries},
            {"game_seconds", std::round(gameSeconds * 1000) / 1000},
            {"coins", coins}};
}

// ---- the run -------------------------------------------------------------------

Campaign::Campaign(Autopilot::FrameFn frame, CampaignOptions options, LineFn onLine)
    : frame_(std::move(frame)), options_(options), onLine_(std::move(onLine)) {}

void Campaign::frame() {
    if (!frame_()) throw Stop{"the window was closed"};
    const std::string scene = SceneManager::activeSceneName();
    if (scene != page_) {
        page_ = scene;
        pageSince_ = now();
        result_.pages.push_back(scene);
        if (static_cast<int>(result_.pages.size()) > options_.maxPages)
            throw Stop{"went through " + std::to_string(options_.maxPages) + " pages without finishing"};
    }
}

void Campaign::checkStuck() {
    if (now() - pageSince_ > options_.pageSeconds)
        throw Stop{"stuck on the page '" + page_ + "' for " + std::to_string(static_cast<int>(options_.pageSeconds)) + " s"};
}

bool Campaign::shown(const std::string& path) const { return GameObject::find(path) != nullptr; }

// A press and release at the button's centre, as the driver's click; false
// (and nothing pressed) while the button cannot take it.
bool Campaign::tryClick(const std::string& path) {
    GameObject* g = GameObject::find(path);
    Button* button = g ? g->getComponent<Button>() : nullptr;
    if (!button) return false;
    UiSystem& ui = UiSystem::get();
    const UiClickCheck check = ui.checkClickable(*button);
    if (!check.ok) return false;
    const Ref<Button> target(button);
    const uint64_t before = ui.clickCount();
    Input::injectTouch(kFinger, TouchPhase::Began, check.point);
    frame();
    Input::injectTouch(kFinger, TouchPhase::Ended, check.point);
    frame();
    // A button that changed the scene at once has gone with its page: the click was its.
    return ui.clickCount() != before && (!target || ui.lastClicked() == target.get());
}

// Buttons slide in and wait for their tweens: press once it takes the press.
void Campaign::clickWithin(const std::string& path, double seconds, const std::string& what) {
    const double until = now() + seconds;
    while (!tryClick(path)) {
        if (now() > until) throw Stop{"on the page '" + page_ + "' the button " + what + " (" + path + ") never took a press"};
        frame();
    }
}

void Campaign::waitSeconds(double seconds) {
    const double until = now() + seconds;
    while (now() < until) frame();
}

void Campaign::need(const std::string& scene, const std::string& why) const {
    if (!SceneManager::sceneExists(scene)) throw Stop{"the scene '" + scene + "' (" + why + ") is not in this build"};
}

CampaignResult Campaign::run() {
    const double start = now();
    try {
        frame();
        while (!done_) {
            checkStuck();
            if (SceneManager::pendingScene() || popUps()) {
                frame();
                continue;
            }
            const std::string scene = SceneManager::activeSceneName();
            if (scene == "Start") onStart();
            else if (scene == "Menu") onMenu();
            else if (scene == "Loading") frame();
            else if (scene == "TutorialHelp1" || scene == "TutorialHelp2") onTutorial(scene);
            else if (scene == "TutorialLevelComplete") onTutorialComplete();
            else if (scene == "LevelSelection") onLevelSelection();
            else if (scene == "GunSelection") onGunShop();
            else if (scene == "Store") onStore();
            else if (scene == "LevelCompleted") onCompleted();
            else if (scene == "LevelFailed") onFailed();
            else if (const int level = levelOf(scene)) onLevel(level);
            else throw Stop{"the campaign does not know the page '" + scene + "'"};
        }
        result_.complete = true;
    } catch (const Stop& stop) {
        result_.error = stop.why;
    }
    if (havePending_) finishLine(0);
    result_.gameSeconds = now() - start;
    result_.coins = keys::totalMoney.get();
    result_.levelsWon = static_cast<int>(won_.size());
    return result_;
}

// The scheduler's pop-ups can come over any page. True when one was dealt with.
bool Campaign::popUps() {
    if (shown(kWelcome)) {
        // The gift first (the page comes back until it is accepted), then accept.
        GameObject* claim = GameObject::find(kWelcomeClaim);
        Button* gift = claim ? claim->getComponent<Button>() : nullptr;
        if (gift && gift->interactable) clickWithin(kWelcomeClaim, kButtonSeconds, "claim of the welcome gift");
        else clickWithin(kWelcomeAccept, kButtonSeconds, "accept");
        return true;
    }
    if (shown(kOffer)) {
        // A free gun for a video: take it when the video plays, else close.
        // Its buttons come a few seconds after it opens.
        const int before = keys::currentGunSelected.get();
        const double until = now() + kButtonSeconds;
        for (;;) {
            if (now() > until) throw Stop{"the gun offer's buttons never took a press"};
            const bool video = VideoNetwork::isReady(VideoNetwork::kRewardedPlacement);
            if (video && tryClick(kOfferWatch)) {
                frame();
                if (AdNetworks::isShowing()) break;
                continue;  // that turn of the video rotation had no network; the next one may
            }
            if (!video && tryClick(kOfferClose)) return true;
            frame();
        }
        const double watched = now() + kVideoSeconds;
        while (shown(kOffer) && now() < watched) frame();
        if (!shown(kOffer)) {
            Log::info("campaign: the video offer gave gun {} (was {})", keys::currentGunSelected.get(), before);
            return true;
        }
        clickWithin(kOfferClose, kButtonSeconds, "close of the gun offer");
        return true;
    }
    return false;
}

void Campaign::onStart() {
    // The scheduler opens the welcome page or the menu by itself.
    frame();
}

void Campaign::onMenu() {
    if (std::find(won_.begin(), won_.end(), options_.lastLevel) != won_.end()) {
        done_ = true;  // the last level's win leads here
        return;
    }
    for (const char* bonus : kBonusButtons) {
        GameObject* g = GameObject::find(bonus);
        BonusAlertManager* alert = g ? g->getComponentInParent<BonusAlertManager>() : nullptr;
        if (alert && alert->IsGain() && tryClick(bonus)) return;
    }
    if (keys::playedTutorial.get() != 1) need("TutorialHelp1", "the first tutorial, where Play leads");
    clickWithin(kMenuPlay, kButtonSeconds, "Play");
    // Play fades the page out and loads the next one a moment later.
    const std::string here = page_;
    const double until = now() + kButtonSeconds;
    while (page_ == here && !SceneManager::pendingScene() && now() < until) frame();
}

void Campaign::onTutorial(const std::string& scene) {
    const bool second = scene == "TutorialHelp2";
    CampaignLine line;
    line.scene = scene;
    line.gun = 0;  // the tutorials hand out the first gun whatever is equipped
    Autopilot pilot(frame_, options_.pilot);
    try {
        line.report = pilot.playTutorial(second ? 2 : 1);
    } catch (const std::runtime_error& e) {
        throw Stop{e.what()};
    }
    line.report.level = 0;
    line.balance = keys::totalMoney.get();
    result_.lines.push_back(line);
    if (onLine_) onLine_(line);
    if (line.report.outcome != "won") throw Stop{"the tutorial '" + scene + "' ended with '" + line.report.outcome + "'"};
    // Its pop-up shows: on to the second tutorial, or to the tutorials' completion page.
    if (second) {
        clickWithin(kTutorialFinish2, kButtonSeconds, "Finish");
    } else {
        need("TutorialHelp2", "the second tutorial, where the first one's Next leads");
        clickWithin(kTutorialNext1, kButtonSeconds, "Next tutorial");
    }
}

void Campaign::onTutorialComplete() {
    if (keys::playedTutorial.get() != 1) need("TutorialHelp2", "the second tutorial, where this page leads");
    clickWithin(kTutorialNext, kButtonSeconds, "Next");
    const double until = now() + kButtonSeconds;
    while (page_ == "TutorialLevelComplete" && !SceneManager::pendingScene() && now() < until) frame();
}

void Campaign::onLevelSelection() {
    if (shown(kRefill)) {
        clickWithin(kRefillClose, kButtonSeconds, "close of the refill pop-up");
        return;
    }
    // The tutorial reward slides in until it is claimed.
    if (keys::rewardClaimed.get() != 1 && shown(kClaimPopUp)) {
        clickWithin(kClaimButton, kButtonSeconds, "claim of the tutorial reward");
        return;
    }
    LevelChoice choice;
    choice.unlocked = keys::unlockLevels.get();
    choice.lastLevel = options_.lastLevel;
    choice.lastPlayed = lastLevelPlayed_;
    choice.justLost = justLost_;
    choice.losses = losses_[lastLevelPlayed_];
    choice.replays = replays_[lastLevelPlayed_];
    choice.replayAfter = options_.replayAfter;
    bool replay = false;
    const int level = levelToPlay(choice, replay);
    if (replay) {
        // Lost again and again: the level before once more, for its coins towards a better gun.
        ++replays_[lastLevelPlayed_];
        Log::info("campaign: level {} lost {} times; playing level {} again for coins", lastLevelPlayed_, choice.losses, level);
    }
    need("Level" + std::to_string(level), "level " + std::to_string(level) + ", the next to play");
    clickWithin(levelButton(level), kButtonSeconds, "of level " + std::to_string(level));
    const double until = now() + kButtonSeconds;
    while (page_ == "LevelSelection" && !SceneManager::pendingScene() && now() < until) frame();
}

// Brings a gun card into view with the strip's scroll buttons.
void Campaign::scrollTo(const std::string& card) {
    for (const char* scroll : {kScrollRight, kScrollLeft})
        for (int i = 0; i < kStripScrolls; ++i) {
            GameObject* g = GameObject::find(card);
            Button* b = g ? g->getComponent<Button>() : nullptr;
            if (b && UiSystem::get().checkClickable(*b).ok) return;
            if (!tryClick(scroll)) break;
            waitSeconds(0.5);  // the strip glides
        }
}

void Campaign::onGunShop() {
    GunSelection* shop = GunSelection::_instance.get();
    if (!shop) {
        frame();
        return;
    }
    const int energy = keys::NoOfEnergies.get();
    const int coins = keys::totalMoney.get();
    const bool video = VideoNetwork::isReady(VideoNetwork::kRewardedPlacement);
    if (shown(kRefill)) {
        const EnergyMove move = energyMove(energy, coins, video);
        Log::info("campaign: energy {}, coins {}, video {}: {}", energy, coins, video, energyMoveName(move));
        switch (move) {
            case EnergyMove::None: clickWithin(kRefillClose, kButtonSeconds, "close of the refill pop-up"); return;
            case EnergyMove::Video: {
                clickWithin(kRefillVideo, kButtonSeconds, "refill video");
                const double until = now() + kVideoSeconds;
                while (keys::NoOfEnergies.get() == energy && now() < until) frame();
                if (keys::NoOfEnergies.get() == energy) throw Stop{"the refill video gave no energy"};
                return;
            }
            case EnergyMove::Coins: clickWithin(kRefillCash, kButtonSeconds, "refill with coins"); return;
            case EnergyMove::Stuck:
                throw Stop{"out of energy (" + std::to_string(energy) + ") with " + std::to_string(coins) +
                           " coins and no video; only the wall-clock countdown is left"};
        }
    }
    ShopView view;
    view.coins = coins;
    view.energy = energy;
    view.owned = GunSelection::_sUnlockeGuns.get();
    view.prices = shop->allCosts;
    view.justLost = justLost_;
    view.videoReady = video;
    const int gun = gunToPress(view);
    const std::string card = gunCard(gun);
    scrollTo(card);
    clickWithin(card, kButtonSeconds, "of gun " + std::to_string(gun));
    // The press starts the level, or opens the refill pop-up when energy is short.
    const double until = now() + kButtonSeconds;
    while (page_ == "GunSelection" && !SceneManager::pendingScene() && !shown(kRefill) && now() < until) frame();
}

void Campaign::onStore() {
    // Reached when a coin refill could not be paid: back to the shop.
    clickWithin(kStoreBack, kButtonSeconds, "back");
    const double until = now() + kButtonSeconds;
    while (page_ == "Store" && !SceneManager::pendingScene() && now() < until) frame();
}

void Campaign::onLevel(int level) {
    if (havePending_) finishLine(0);
    CampaignLine line;
    line.scene = "Level" + std::to_string(level);
    line.gun = keys::currentGunSelected.get();
    if (losses_[level] > 0 && std::find(won_.begin(), won_.end(), level) == won_.end()) ++result_.retries;
    lastLevelPlayed_ = level;
    Autopilot pilot(frame_, options_.pilot);
    try {
        line.report = pilot.play(level);
    } catch (const std::runtime_error& e) {
        throw Stop{e.what()};
    }
    frame();  // the page the level left for
    pending_ = line;
    havePending_ = true;
    const std::string& outcome = line.report.outcome;
    if (outcome == "won") {
        justLost_ = false;
        if (std::find(won_.begin(), won_.end(), level) == won_.end()) won_.push_back(level);
        // The last level has no completion page: its win goes to the menu.
        if (SceneManager::activeSceneName() != "LevelCompleted" && !SceneManager::pendingScene()) finishLine(keys::levelStars(level).get());
    } else if (outcome == "lost") {
        justLost_ = true;
        if (++losses_[level] >= options_.maxTries) {
            finishLine(0);
            throw Stop{"level " + std::to_string(level) + " was lost " + std::to_string(losses_[level]) + " times"};
        }
    } else {
        finishLine(0);
        throw Stop{"level " + std::to_string(level) + " ended with '" + outcome + "'"};
    }
}

void Campaign::finishLine(int stars) {
    if (!havePending_) return;
    havePending_ = false;
    pending_.stars = stars;
    pending_.balance = keys::totalMoney.get();
    result_.lines.push_back(pending_);
    if (onLine_) onLine_(pending_);
}

void Campaign::onCompleted() {
    LevelComplete* page = LevelComplete::_instance.get();
    if (!page) {
        frame();
        return;
    }
    if (havePending_) {
        finishLine(page->starsAchieved);
        waitSeconds(kStarsSeconds);  // a player watches the stars come
    }
    // A gift that waits comes over the page a moment after it opens.
    if (FreeGiftTimer::FreeGiftWon && !shown(kGift)) {
        const double until = now() + kGiftSeconds;
        while (!shown(kGift) && now() < until) frame();
    }
    if (std::find(won_.begin(), won_.end(), options_.lastLevel) != won_.end()) {
        const double until = now() + kButtonSeconds;
        while (shown(kGift) && FreeGiftTimer::FreeGiftWon && !tryClick(kGiftClaim) && now() < until) frame();
        done_ = true;
        return;
    }
    // Next; a gift that comes meanwhile is claimed first, as it covers the page.
    // Next may wait on the gun offer, which the pop-up pass handles.
    const double until = now() + kButtonSeconds;
    bool pressed = false;
    while (page_ == "LevelCompleted" && !SceneManager::pendingScene() && !shown(kOffer)) {
        if (now() > until) throw Stop{"the completion page's Next (" + std::string(kNext) + ") led nowhere"};
        if (shown(kGift) && tryClick(kGiftClaim)) continue;
        if (!pressed && tryClick(kNext)) pressed = true;
        else frame();
    }
}

void Campaign::onFailed() {
    if (havePending_) finishLine(0);
    // The hint points at the gun shop: go there; else retry.
    if (shown(kUpgradeHint)) {
        clickWithin(kHintGunShop, kButtonSeconds, "gun shop of the upgrade hint");
    } else {
        clickWithin(kRetry, kButtonSeconds, "continue");
    }
    const double until = now() + kButtonSeconds;
    while (page_ == "LevelFailed" && !SceneManager::pendingScene() && !shown(kUpgradeHint) && now() < until) frame();
}

}  // namespace vt
