/*
 * Runs the reward and promotion pop-ups and the coin grant behind them. The coin, rate, share and
 * daily pop-ups put themselves in a static slot and hide in awake, then wait for an open call that
 * brings them in through slideInPopUp. AddCoins credits the wallet and, for most kinds of reward,
 * opens the coin pop-up; the daily reward credits the wallet directly. Stored flags decide which
 * rate and follow buttons can still be used, and the ad scheduler is reached through ads(), which
 * may give null.
 */
#include "game/progress/pages/PromoPopUps.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/progress/PrefKeys.h"
#include "game/progress/Wallet.h"
#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/services/UrlOpener.h"

namespace vt {

namespace {

using Desc = AdManager::RewardDescType;
using Kind = AdManager::RewardType;

// Looked up afresh on each call and null when no scheduler exists, so callers test it before use.
AdManager* ads() { return AdManager::instance.get(); }

// The close control grows in late, so the pop-up cannot be dismissed at once.
void delayedClose(const Ref<GameObject>& close) {
    if (!close) return;
    // scaleFrom grows towards the scale the control has now, so it is set to full size first; a
    // tween cut short on an earlier opening could otherwise leave a smaller target. The control is
    // fully there after 2.5 + 0.5 = 3 seconds.
    close->transform().setLocalScale({1, 1, 1});
    Tween::scaleFrom(*close, tweenArgs().scale({0, 0, 0}).time(0.5f).delay(2.5f).ease("spring"));
}

// An empty body leaves the text that the layout already shows.
void setBody(const Ref<Text>& text, const std::string& body) {
    if (text && !body.empty()) text->text = body;
}

}  // namespace

// The page goes active before its panel, since a panel under an inactive page would stay
// invisible. The panel is put at local 0 first, so the tween from y 1000 ends there even if an
// earlier slide was interrupted. Without a panel the page simply appears.
void slideInPopUp(GameObject& page, const Ref<GameObject>& panel) {
    page.setActive(true);
    if (!panel) return;
    panel->setActive(true);
    panel->transform().setLocalPosition({0, 0, 0});
    Tween::moveFrom(*panel, tweenArgs().y(1000).time(0.4f).ease("spring").local(true));
}

// ---- coin pop-up ---------------------------------------------------------------------

void CoinsClaimPopHandler::reflect(Reflector<CoinsClaimPopHandler>& r) {
    r.field("PopUp", &CoinsClaimPopHandler::PopUp);
    r.field("CloseBtn", &CoinsClaimPopHandler::CloseBtn);
    r.field("Desc", &CoinsClaimPopHandler::Desc);
    r.field("RewardDesc", &CoinsClaimPopHandler::RewardDesc);
    r.statics("instance", &instance);
    r.op("Close", &CoinsClaimPopHandler::Close);
    r.op("WatchVideoClick", &CoinsClaimPopHandler::WatchVideoClick);
}

void CoinsClaimPopHandler::awake() {
    // The first handler to wake keeps the slot; a later duplicate hides itself without taking
    // over.
    if (!instance) instance = this;
    gameObject().setActive(false);
}

void CoinsClaimPopHandler::onDestroy() {
    // Only the registered handler clears the slot, so destroying a duplicate leaves the working
    // one reachable.
    if (instance.get() == this) instance.reset();
}

// Shows a reward and pays nothing itself: AddCoins has credited the coins before it calls this.
// The reward kind just selects the thank-you line.
void CoinsClaimPopHandler::Open(int Coins, AdManager::RewardDescType rewardType) {
    if (Desc) {
        switch (rewardType) {
            case Desc::WatchVideo: Desc->text = "Thank you for Watching!"; break;
            case Desc::Sharing: Desc->text = "Thank you for Sharing!"; break;
            case Desc::Rating: Desc->text = "Thank you for Rating!"; break;
            case Desc::Notification:
            case Desc::Other: Desc->text.clear(); break;
            case Desc::WelcomeGift: break;  // the page's own text stays
        }
    }
    if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";
    slideInPopUp(gameObject(), PopUp);
    delayedClose(CloseBtn);
}

void CoinsClaimPopHandler::Close() { gameObject().setActive(false); }

void CoinsClaimPopHandler::WatchVideoClick() {
    if (!ads()) return;
    ads()->ShowRewardVideoWithCallback(Ref<Object>(this), [this](bool rewarded) {
        // The scheduler is tested again because this runs after the video, when the check made at
        // the press may no longer hold.
        if (!rewarded || !ads()) return;
        const int amount = ads()->RewardToWatchAnotherVideo;
        // WatchVideoAgain makes AddCoins pay without calling Open, so this pop-up is not brought
        // back just before it closes.
        if (IAPCallbacksHandler::instance) IAPCallbacksHandler::instance->AddCoins(amount, Desc::WatchVideo, Kind::WatchVideoAgain);
        ads()->ShowToast(std::to_string(amount) + " coins added successfully");
        Close();
        ads()->ShowToast(std::to_string(amount) + " Coins added successfully");
    });
}

// Returns true when the key was used to close the pop-up, and false when it was not showing, so
// that the key is left for something else.
bool CoinsClaimPopHandler::OnBackKey() {
    if (!gameObject().activeInHierarchy()) return false;
    Close();
    return true;
}

// ---- the coin grant ----------------------------------------------------------------

void IAPCallbacksHandler::reflect(Reflector<IAPCallbacksHandler>& r) {
    r.statics("instance", &instance);
    r.op("VideoRewardCallback", &IAPCallbacksHandler::VideoRewardCallback);
}

void IAPCallbacksHandler::awake() {
    if (!instance) instance = this;
}

void IAPCallbacksHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void IAPCallbacksHandler::AddCoins(int coins, AdManager::RewardDescType desc, AdManager::RewardType type) {
    // Amounts come from remote documents: nothing, or a debit, is not a reward.
    if (coins <= 0) {
        // A zero amount is dropped silently, while a negative one such as -5 leaves a log line;
        // neither touches the balance.
        if (coins < 0) Log::warn("a reward of {} coins is not paid", coins);
        return;
    }
    // Credited before the pop-up is considered, so a scene without one still pays in full.
    wallet::credit(keys::totalMoney, coins);
    // These two kinds are credited without the coin pop-up.
    if (type == Kind::WelcomeGift || type == Kind::WatchVideoAgain) return;
    if (CoinsClaimPopHandler::instance) CoinsClaimPopHandler::instance->Open(coins, desc);
}

void IAPCallbacksHandler::VideoRewardCallback(bool isRewarded) {
    // Kind and amount are read from the scheduler when the callback runs, not passed in, so both
    // must still describe the video just watched.
    if (!isRewarded || !ads()) return;
    // Doubled coins and resuming are paid by their pages' own callbacks.
    if (ads()->VideoRewardType == Kind::Coins) AddCoins(ads()->VideoRewardCoins, Desc::WatchVideo, Kind::Coins);
}

// ---- rate pop-up -------------------------------------------------------------------

void RatePopHandler::reflect(Reflector<RatePopHandler>& r) {
    r.field("PopUp", &RatePopHandler::PopUp);
    r.field("FillStars", &RatePopHandler::FillStars);
    r.field("RateBtn", &RatePopHandler::RateBtn);
    r.field("ThankYouBtn", &RatePopHandler::ThankYouBtn);
    r.field("Desc", &RatePopHandler::Desc);
    r.statics("instance", &instance);
    r.op("Open", &RatePopHandler::Open);
    r.op("Close", &RatePopHandler::Close);
    r.op("StarClick", &RatePopHandler::StarClick);
    r.op("RateClick", &RatePopHandler::RateClick);
    r.op("ThankYouClick", &RatePopHandler::ThankYouClick);
}

void RatePopHandler::awake() {
    if (!instance) instance = this;
    gameObject().setActive(false);
}

void RatePopHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// Both buttons start hidden, so the player has to press a star before either way on appears.
bool RatePopHandler::Open() {
    for (const Ref<GameObject>& star : FillStars) setShown(star, false);
    setShown(RateBtn, false);
    setShown(ThankYouBtn, false);
    if (ads()) setBody(Desc, ads()->RateDesc);
    slideInPopUp(gameObject(), PopUp);
    return true;
}

void RatePopHandler::StarClick(int StarCount) {
    setShown(RateBtn, false);
    setShown(ThankYouBtn, false);
    // Clamping keeps the loop inside the list: with five stars, a count of 7 lights five and a
    // negative count lights none.
    const int lit = std::clamp(StarCount, 0, static_cast<int>(FillStars.size()));
    for (int i = 0; i < lit; ++i) setShown(FillStars[static_cast<size_t>(i)], true);
    // Four stars or more lead to the rate button, three or fewer to the thank-you button.
    setShown(StarCount > 3 ? RateBtn : ThankYouBtn, true);
}

// Shared end of both answers: the stored flag stops later buttons from being offered,
// RateSucceeded greys those now listening, and Close comes last because it hands control to the
// scheduler.
void RatePopHandler::rated() {
    keys::IsRated.set(true);
    RateBtnHandler::RateSucceeded();
    Close();
}

void RatePopHandler::RateClick() {
    // Written before the store link opens, so the flag is already set if the player does not come
    // back to the game.
    keys::IsRated.set(true);
    UrlOpener::open(AdManager::OwnStoreLink());
    if (ads() && ads()->RateCoins > 0) ads()->AddCoinsWithDelay(2, ads()->RateCoins, Desc::Rating);
    rated();
}

// Sets the same flag as rating does, but opens no store page and grants no coins.
void RatePopHandler::ThankYouClick() { rated(); }

void RatePopHandler::Close() {
    // Hidden first: the scheduler's callback may open the next page.
    gameObject().setActive(false);
    // Rating, thanking, the close control and the back key all end here, so the scheduler hears
    // about each of these ways out.
    if (ads()) ads()->RatePopupCheckDone();
}

bool RatePopHandler::OnBackKey() {
    if (!gameObject().activeInHierarchy()) return false;
    Close();
    return true;
}

// ---- rate button ---------------------------------------------------------------------

void RateBtnHandler::reflect(Reflector<RateBtnHandler>& r) { r.op("Click", &RateBtnHandler::Click); }

// Used up, the button stays in its place, greyed, so the page keeps its layout.
void RateBtnHandler::setUsable(bool usable) {
    if (Button* button = getComponentInChildren<Button>()) button->interactable = usable;
    if (CanvasGroup* group = getComponent<CanvasGroup>()) group->setAlpha(usable ? 1.0f : 0.4f);
}

// Covers a button that appears after the rating was given; buttons already listening are greyed by
// RateSucceeded instead.
void RateBtnHandler::start() { setUsable(!keys::IsRated.get()); }

void RateBtnHandler::onEnable() {
    if (!keys::IsRated.get()) listening_.push_back(this);
}

// The list holds plain pointers that do not keep a button alive, so a button must leave it before
// it goes away, or RateSucceeded would call into a destroyed object.
void RateBtnHandler::onDisable() { std::erase(listening_, this); }

void RateBtnHandler::Click() {
    if (RatePopHandler::instance) RatePopHandler::instance->Open();
}

void RateBtnHandler::RateSucceeded() {
    // The list is moved out before the calls, so a change to listening_ during the loop cannot
    // disturb the iteration. The clear matters because a moved-from vector has no guaranteed
    // content.
    const std::vector<RateBtnHandler*> listeners = std::move(listening_);
    listening_.clear();
    for (RateBtnHandler* button : listeners) button->setUsable(false);
}

// ---- share pop-up ------------------------------------------------------------------

void SharePopHandler::reflect(Reflector<SharePopHandler>& r) {
    r.field("PopUp", &SharePopHandler::PopUp);
    r.field("CloseBtn", &SharePopHandler::CloseBtn);
    r.field("Desc", &SharePopHandler::Desc);
    r.statics("instance", &instance);
    r.op("Open", &SharePopHandler::Open);
    r.op("Close", &SharePopHandler::Close);
    r.op("ShareClick", &SharePopHandler::ShareClick);
}

void SharePopHandler::awake() {
    if (!instance) instance = this;
    gameObject().setActive(false);
}

void SharePopHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

bool SharePopHandler::Open() {
    if (ads()) setBody(Desc, ads()->ShareDesc);
    slideInPopUp(gameObject(), PopUp);
    delayedClose(CloseBtn);
    return true;
}

void SharePopHandler::Close() { gameObject().setActive(false); }

// Without a scheduler the press still stores the flag and closes the pop-up, but nothing is shared
// or granted. A ShareCoins of 0 shares without a reward.
void SharePopHandler::ShareClick() {
    keys::IsFBShared.set(true);
    if (ads()) {
        ads()->FacebookShare(0);
        if (ads()->ShareCoins > 0) ads()->AddCoinsWithDelay(2, ads()->ShareCoins, Desc::Sharing);
    }
    Close();
}

bool SharePopHandler::OnBackKey() {
    if (!gameObject().activeInHierarchy()) return false;
    Close();
    return true;
}

// ---- follow buttons ------------------------------------------------------------------

void SocialBtnsController::reflect(Reflector<SocialBtnsController>& r) {
    r.field("FacebookBtn", &SocialBtnsController::FacebookBtn);
    r.field("YoutubeBtn", &SocialBtnsController::YoutubeBtn);
    r.field("TwitterBtn", &SocialBtnsController::TwitterBtn);
    r.field("InstagramBtn", &SocialBtnsController::InstagramBtn);
    r.field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt);
    r.field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt);
    r.field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt);
    r.field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt);
    r.field("FBRewardCoins", &SocialBtnsController::FBRewardCoins);
    r.field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins);
    r.field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins);
    r.field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins);
    r.field("BtnType", &SocialBtnsController::BtnType);
    r.field("IsFoundPossibility", &SocialBtnsController::IsFoundPossibility);
    r.op("Open", &SocialBtnsController::Open);
    r.op("Close", &SocialBtnsController::Close);
    r.op("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
    r.op("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
    r.op("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
    r.op("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
}

namespace {

// The order is Facebook, YouTube, Twitter, Instagram and must match the buttons array in choose.
// The stored ScocialBtnType is an index into the same order, so reordering would also change the
// meaning of saved values.
constexpr std::array<const keys::TextFlag*, 4> kFollowUsed{&keys::FacebookUsed, &keys::YoutubeUsed, &keys::TwitterUsed, &keys::InstagramUsed};

void showAmount(const Ref<Text>& text, int coins) {
    if (text) text->text = std::to_string(coins);
}

}  // namespace

void SocialBtnsController::onEnable() { Open(); }

void SocialBtnsController::Open() {
    gameObject().setActive(true);
    showAmount(FBCoinsTxt, FBRewardCoins);
    showAmount(YoutubeCoinsTxt, YoutubeRewardCoins);
    showAmount(TwitterCoinsTxt, TwitterRewardCoins);
    showAmount(InstagramCoinsTxt, InstagramRewardCoins);
    BtnType = keys::ScocialBtnType.get();
    choose();
}

void SocialBtnsController::Close() { gameObject().setActive(false); }

// Shows at most one follow button, the first unused service at or after BtnType, and stores the
// one after it for next time. With BtnType 1 and YouTube used, step 0 skips service 1, step 1
// shows Twitter as service 2, and 3 is stored. When all four are used, no button shows and the
// stored index stays as it was.
void SocialBtnsController::choose() {
    const std::array<const Ref<GameObject>*, 4> buttons{&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn};
    for (const Ref<GameObject>* button : buttons) setShown(*button, false);
    // A stored index out of range starts the cycle at Facebook.
    if (BtnType < 0 || BtnType >= 4) BtnType = 0;
    IsFoundPossibility = false;
    for (int step = 0; step < 4; ++step) {
        const int service = (BtnType + step) % 4;
        if (kFollowUsed[static_cast<size_t>(service)]->get()) continue;
        setShown(*buttons[static_cast<size_t>(service)], true);
        IsFoundPossibility = true;
        BtnType = (service + 1) % 4;
        keys::ScocialBtnType.set(BtnType);
        return;
    }
}

// The four click handlers work alike: the scheduler gets the reward amount, then choose moves on
// to another button. The used flags are read in choose but not set by these handlers.
void SocialBtnsController::FacebookBtnClick() {
    if (ads()) ads()->FBLike(FBRewardCoins);
    choose();
}

void SocialBtnsController::YoutubeBtnClick() {
    if (ads()) ads()->YoutubeSubscribe(YoutubeRewardCoins);
    choose();
}

void SocialBtnsController::TwitterBtnClick() {
    if (ads()) ads()->TwitterFollow(TwitterRewardCoins);
    choose();
}

void SocialBtnsController::InstagramBtnClick() {
    if (ads()) ads()->InstagramFollow(InstagramRewardCoins);
    choose();
}

// ---- daily reward ---------------------------------------------------------------------

void Dailyrewardscript::reflect(Reflector<Dailyrewardscript>& r) {
    r.field("Rewardpopuptypes", &Dailyrewardscript::Rewardpopuptypes);
    r.field("Allclaimsbuttons", &Dailyrewardscript::Allclaimsbuttons);
    r.field("Popuptype", &Dailyrewardscript::Popuptype);
    r.field("Sessioncount", &Dailyrewardscript::Sessioncount);
    r.field("Popupopened", &Dailyrewardscript::Popupopened);
    r.field("timervalue", &Dailyrewardscript::timervalue);
    r.statics("Obj", &Obj);
    r.op("EnableDailyrewardpopup", &Dailyrewardscript::EnableDailyrewardpopup);
    r.op("ClaimRewardbuttonfunction", &Dailyrewardscript::ClaimRewardbuttonfunction);
    r.op("Watchvideorewardbuttonfunction", &Dailyrewardscript::Watchvideorewardbuttonfunction);
}

void Dailyrewardscript::awake() {
    if (!Obj) Obj = this;
    Popuptype = keys::Dailyrewardpopup.get();
    // A stored variant this layout does not have starts over.
    if (Popuptype < 0 || Popuptype >= variantCount()) Popuptype = 0;
    for (const Ref<GameObject>& variant : Rewardpopuptypes) setShown(variant, false);
    Popupopened = false;
    gameObject().setActive(false);
}

void Dailyrewardscript::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

void Dailyrewardscript::EnableDailyrewardpopup() {
    // The count is just copied into the field, 0 when nothing is stored; it does not decide
    // whether the pop-up opens.
    Sessioncount = Prefs::getInt("SessionCount", 0);
    Open();
}

bool Dailyrewardscript::Open() {
    // An empty list has to stop here, as the index and the remainder by variantCount() below both
    // need at least one variant.
    if (variantCount() == 0) {
        Log::warn("daily reward: no layout variants; the pop-up does not open");
        return false;
    }
    if (Popuptype < 0 || Popuptype >= variantCount()) Popuptype = 0;
    for (const Ref<GameObject>& variant : Rewardpopuptypes) setShown(variant, false);
    slideInPopUp(gameObject(), Rewardpopuptypes[static_cast<size_t>(Popuptype)]);
    // Hidden on each opening so that lateUpdate can bring them in after its wait, which the timer
    // reset below starts afresh.
    for (const Ref<GameObject>& button : Allclaimsbuttons) setShown(button, false);
    Popupopened = true;
    timervalue = 0;
    // The next variant is stored on opening, not on claiming, so a pop-up closed unclaimed still
    // moves the cycle on. With three variants, showing 2 stores 0.
    Popuptype = (Popuptype + 1) % variantCount();
    keys::Dailyrewardpopup.set(Popuptype);
    if (ads()) ads()->Sessionpopupopened = true;
    return true;
}

// The claim buttons wait while the house ad covers the screen.
void Dailyrewardscript::lateUpdate() {
    if (!Popupopened) return;
    // The wait is paused here, not restarted: one second counted before the ad leaves two to go
    // after it.
    if (ads() && ads()->IsMenuadloaded) return;
    timervalue += Time::deltaTime();
    if (timervalue < 3) return;
    for (const Ref<GameObject>& button : Allclaimsbuttons) {
        // The timer goes back to 0 and runs again while the pop-up is open, so this check keeps
        // buttons already shown from replaying their tween every three seconds.
        if (!button || button->activeSelf()) continue;
        button->setActive(true);
        button->transform().setLocalScale({1, 1, 1});
        Tween::scaleFrom(*button, tweenArgs().scale({0, 0, 0}).time(0.4f).ease("spring"));
    }
    timervalue = 0;
}

void Dailyrewardscript::hide() {
    // Clearing the flag stops the timer in lateUpdate and makes a further claim press return
    // early.
    Popupopened = false;
    gameObject().setActive(false);
}

void Dailyrewardscript::ClaimRewardbuttonfunction() {
    if (!Popupopened) return;  // a second press of a closing pop-up pays nothing
    // Credited straight to the wallet, not through AddCoins, so the coin pop-up does not open on
    // top of this one.
    wallet::credit(keys::totalMoney, kClaimCoins);
    hide();
}

void Dailyrewardscript::Watchvideorewardbuttonfunction() {
    if (!ads()) return;
    ads()->ShowRewardVideoWithCallback(Ref<Object>(this), [this](bool rewarded) {
        if (!rewarded) return;
        // Watched to the end: paid even when the pop-up was closed meanwhile.
        wallet::credit(keys::totalMoney, kVideoCoins);
        if (Popupopened) hide();
    });
}

bool Dailyrewardscript::OnBackKey() {
    // Popupopened is tested as well as visibility, so the key is not taken by a pop-up that is
    // already closing.
    if (!Popupopened || !gameObject().activeInHierarchy()) return false;
    hide();
    return true;
}

}  // namespace vt
