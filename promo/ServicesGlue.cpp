/*
 * Passes level results, scores, sign-ins and shares on to the analytics, games and social
 * services. Each component publishes itself in a static reference in awake and withdraws it in
 * onDestroy, except the crash-reporting one, which only sends a start event. The games-service
 * part copies its achievement ids from the settings in start, so unlocking needs start to have
 * run, and its calls that unlock, report or show something first check for a signed-in player. A
 * successful sign-in is remembered in the preferences and changes how the next automatic attempt
 * is made.
 */
#include "promo/ServicesGlue.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/GamesService.h"

namespace vt {

namespace {

const Setting<std::string> leaderboardId("games.leaderboard_id", "CgkI_vantorra_leaderboard",
                                         "the games-service leaderboard id", true);
// Order matters: the id at each position belongs to the level at the same position in
// PlayServicesHandler's UnlockAchievementsInLvls.
const Setting<std::vector<std::string>> achievementIds(
    "games.achievement_ids",
    {"CgkI_vantorra_ach1", "CgkI_vantorra_ach2", "CgkI_vantorra_ach3", "CgkI_vantorra_ach4", "CgkI_vantorra_ach5",
     "CgkI_vantorra_ach6", "CgkI_vantorra_ach7", "CgkI_vantorra_ach8", "CgkI_vantorra_ach9", "CgkI_vantorra_ach10"},
    "the ten games-service achievement ids", true);
const Setting<bool> socialLogin("social.login", true, "whether the simulated social-network login succeeds");

// Clears the reference only while it still names this component, so a late destruction cannot wipe
// out one that has since taken its place.
template <class T> void dropInstance(Ref<T>& instance, T* self) {
    if (instance.get() == self) instance.reset();
}

}  // namespace

// ---- analytics ---------------------------------------------------------------------

void FlurryHandler::reflect(Reflector<FlurryHandler>& r) {
    r.statics("Instance", &Instance);
    r.op("SetCloseAppEvent", &FlurryHandler::SetCloseAppEvent);
}

void FlurryHandler::awake() { Instance = this; }
void FlurryHandler::onDestroy() { dropInstance(Instance, this); }

void FlurryHandler::start() {
    // The key stays with the service: the stand-in is told only that a session began.
    Analytics::send("flurry", "session", {{"appVersion", "1.0"}, {"crashReporting", true}, {"location", true}});
    Analytics::send("flurry", "VideoNet Event");
    Analytics::send("flurry", "VideoNet Event Params Timed", {{"Author", "Flurry"}, {"Status", "Registered"}, {"timed", true}});
}

// The level number is part of both the preference key and the event: starting level 7 stores
// "Level7" and sends "7-Start", completing it stores "LC7" and sends "7-Complete". A failure
// bypasses the helper and stores nothing.
void FlurryHandler::SetGameAnalyticsEvent(AdManager::PageType page, int LvlNo, int) {
    const std::string n = std::to_string(LvlNo);
    const auto once = [&](const std::string& key, const std::string& event) {
        // Only the key's presence counts, not the value under it; clearing the preferences makes
        // these events go out again.
        if (Prefs::hasKey(key)) return;
        Prefs::setInt(key, LvlNo);
        Analytics::send("flurry", event);
    };
    switch (page) {
        case AdManager::PageType::InGame: once("Level" + n, n + "-Start"); break;
        case AdManager::PageType::LC: once("LC" + n, n + "-Complete"); break;
        case AdManager::PageType::LF: Analytics::send("flurry", n + "-Fail"); break;
        default: break;
    }
}

void FlurryHandler::SetCloseAppEvent() { Analytics::send("flurry", "CloseApp"); }

void Firebasesetup::reflect(Reflector<Firebasesetup>& r) { r.statics("Instance", &Instance); }
void Firebasesetup::awake() { Instance = this; }
void Firebasesetup::onDestroy() { dropInstance(Instance, this); }

void Firebasesetup::start() {
    Analytics::send("firebase", "setup", {{"collection", true}, {"sign_up_method", "Google"}, {"user", "Vantorra3DAndroid"}});
}

void Firebasesetup::SetGameAnalyticsEvent(AdManager::PageType page, int LvlNo) {
    const char* type = page == AdManager::PageType::InGame ? "Level Start"
                       : page == AdManager::PageType::LC   ? "Level Complete"
                       : page == AdManager::PageType::LF   ? "Level Fail"
                                                           : nullptr;
    // Pages other than these three are not level events and send nothing.
    if (!type) return;
    Analytics::send("firebase", "level_start", {{"level_name", "Level" + std::to_string(LvlNo)}, {"content_type", type}});
}

void Firebasecrashlyticsinit::start() { Analytics::send("crashlytics", "start"); }

// ---- games service ---------------------------------------------------------------------

void PlayServicesHandler::reflect(Reflector<PlayServicesHandler>& r) {
    r.field("UnlockAchievementsInLvls", &PlayServicesHandler::UnlockAchievementsInLvls);
    r.field("IsCheckedSignIn", &PlayServicesHandler::IsCheckedSignIn);
    r.statics("instance", &instance);
    r.op("CheckAutoSignIn", &PlayServicesHandler::CheckAutoSignIn);
    r.op("SignIn", &PlayServicesHandler::SignIn);
    r.op("ShowLeaderBoards", &PlayServicesHandler::ShowLeaderBoards);
    r.op("ShowAchievements", &PlayServicesHandler::ShowAchievements);
    r.op("Check_UnlockAchievement", &PlayServicesHandler::Check_UnlockAchievement);
    r.op("SubmitScoreToLB", &PlayServicesHandler::SubmitScoreToLB);
}

void PlayServicesHandler::awake() {
    instance = this;
    IsCheckedSignIn = false;
}

void PlayServicesHandler::onDestroy() { dropInstance(instance, this); }

void PlayServicesHandler::start() {
    // Copied once here, so a later change of the setting does not reach this list.
    AchievementIds = achievementIds.get();
    // What the service's console would hold: each achievement named by the level that unlocks it.
    std::vector<GamesService::Achievement> described;
    for (size_t i = 0; i < AchievementIds.size(); ++i) {
        // The level list may be shorter than the id list; a missing or zero level gets a numbered
        // name, so a third id without a level becomes "Achievement 3".
        const int level = i < UnlockAchievementsInLvls.size() ? UnlockAchievementsInLvls[i] : 0;
        described.push_back({AchievementIds[i], level > 0 ? fmt::format("Clear level {}", level) : fmt::format("Achievement {}", i + 1)});
    }
    GamesService::describeAchievements(std::move(described));
}

std::string PlayServicesHandler::LeaderboardId() { return leaderboardId.get(); }

// Tries only once while the flag stays set, whatever the result, since it is set before the
// outcome is known; SignIn ignores the flag and can try again.
void PlayServicesHandler::CheckAutoSignIn() {
    if (IsCheckedSignIn) return;
    IsCheckedSignIn = true;
    // Reads "false" until a success has been stored; after that signIn gets false here, where
    // SignIn passes true.
    const bool silent = Prefs::getString("IsGoogleAuthenticate", "false") != "false";
    if (GamesService::signIn(!silent)) Prefs::setString("IsGoogleAuthenticate", "true");
    else Log::info("games service: sign-in failed");
}

void PlayServicesHandler::SignIn() {
    if (GamesService::signedIn()) return;
    if (GamesService::signIn(true)) Prefs::setString("IsGoogleAuthenticate", "true");
    else Log::info("games service: sign-in failed");
}

void PlayServicesHandler::ShowLeaderBoards() {
    // A signed-out player only gets the sign-in; the leaderboard does not follow by itself and
    // needs another call.
    if (!GamesService::signedIn()) return SignIn();
    GamesService::showLeaderboard(LeaderboardId());
}

void PlayServicesHandler::ShowAchievements() {
    if (!GamesService::signedIn()) return SignIn();
    GamesService::showAchievements();
}

// Finds the level's position in the list and unlocks the id at the same position: with levels 5,
// 10 and 20, clearing 10 gives position 1, the second id, logged as achievement 2. A level listed
// twice unlocks only its first position.
void PlayServicesHandler::Check_UnlockAchievement(int LvlNo) {
    const auto at = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
    if (at == UnlockAchievementsInLvls.end() || !GamesService::signedIn()) return;
    const auto position = static_cast<size_t>(at - UnlockAchievementsInLvls.begin());
    // A list longer than the configured ids has nothing to unlock there.
    if (position >= AchievementIds.size()) {
        Log::warn("games service: no achievement id at position {}; nothing unlocked", position);
        return;
    }
    const bool ok = GamesService::unlockAchievement(AchievementIds[position]);
    Log::info("games service: achievement {} for level {} {}", position + 1, LvlNo, ok ? "unlocked" : "not unlocked");
}

void PlayServicesHandler::SubmitScoreToLB(int score) {
    // A score made while signed out is dropped here, not kept for later.
    if (!GamesService::signedIn()) return;
    const bool ok = GamesService::submitScore(LeaderboardId(), score);
    Log::info("games service: score {} {}", score, ok ? "reported" : "not reported");
}

// ---- social network ---------------------------------------------------------------------

void FacebookHandler::reflect(Reflector<FacebookHandler>& r) {
    r.statics("instance", &instance);
    r.op("FBLogIn", &FacebookHandler::FBLogIn);
    r.op("FBLogOut", &FacebookHandler::FBLogOut);
    r.op("FBShare", &FacebookHandler::FBShare);
}

void FacebookHandler::awake() { instance = this; }
void FacebookHandler::onDestroy() { dropInstance(instance, this); }

void FacebookHandler::start() {
    EventLog::record("social.init", {{"ok", true}});
    EventLog::record("social.activateApp");
}

void FacebookHandler::FBLogIn() {
    // Works as a toggle: a call while logged in logs out instead.
    if (loggedIn) return FBLogOut();
    // A refused login leaves loggedIn false, so the next call tries again; the outcome is recorded
    // either way.
    loggedIn = socialLogin.get();
    EventLog::record("social.login", {{"permissions", perms}, {"ok", loggedIn}});
}

void FacebookHandler::FBLogOut() {
    loggedIn = false;
    EventLog::record("social.logout");
}

void FacebookHandler::FBShare() {
    // Sharing does not depend on loggedIn; with no AdManager the event carries an empty link.
    EventLog::record("social.share", {{"url", AdManager::instance ? AdManager::instance->ShareUrl : ""}});
}

}  // namespace vt
