#pragma once
// The catalogue of every key the game keeps in the preference store: one
// constant per key, carrying its name, its type and the value an absent key
// reads as. Keys that contain a level, gun or page are functions.
//
//   keys::unlockLevels.set(level + 1);   (coins and energy go through Wallet.h)
//   if (keys::levelStars(7).get() < stars) keys::levelStars(7).set(stars);
//
// Nothing is ever deleted; an absent key is not an error.

#include <string>
#include <string_view>
#include <vector>

namespace vt::keys {

// ---- key kinds ----------------------------------------------------------------

// A 32-bit integer (counts, indices, 0/1 flags).
struct IntKey {
    std::string name;
    int fallback = 0;
    int get() const;
    void set(int value) const;
    bool exists() const;
};

struct FloatKey {
    std::string name;
    float fallback = 0.f;
    float get() const;
    void set(float value) const;
    bool exists() const;
};

struct TextKey {
    std::string name;
    std::string fallback;
    std::string get() const;
    void set(std::string_view value) const;
    bool exists() const;
};

// Records that something happened once; the stored value is never read.
struct PresenceKey {
    std::string name;
    void mark() const;
    bool exists() const;
};

// A flag stored as the text "true" or "false". Absent, or any other text, is false.
struct TextFlag {
    std::string name;
    bool get() const;
    void set(bool on) const;
    bool exists() const;
};

// ---- economy and level progress ---------------------------------------------------

inline const IntKey totalMoney{"totalMoney", 0};          // coin balance
inline const IntKey unlockLevels{"unlockLevels", 0};      // highest playable level; 1..this are open
IntKey levelStars(int level);                             // "level<n>stars": best stars 0..3 of level n
inline const IntKey playedTutorial{"playedTutorial", 0};  // flag: both tutorial scenes are done
inline const IntKey rewardClaimed{"rewardClaimed", 0};    // flag: the 500-coin tutorial reward was claimed
inline const IntKey onTimeLauncer{"onTimeLauncer", 0};    // flag: the launcher hint was shown once

// ---- guns -------------------------------------------------------------------

// Owned guns 0..7, one character each: '1' owned, '0' not. Separate from gunUnlocked(n).
inline const TextKey UnlockedGuns{"UnlockedGuns", "10000000"};
// "gunUnlocked<n>", n = 0..8: "unlocked" or "locked"; any other text counts as not owned.
TextKey gunUnlocked(int gun);
inline const IntKey currentGunSelected{"currentGunSelected", 0};  // index of the equipped gun
inline const FloatKey CurrentPosition{"CurrentPosition", 0.f};    // gun list scroll; 0 keeps the layout's own

// ---- energy and timed bonuses -------------------------------------------------

inline const IntKey NoOfEnergies{"NoOfEnergies", 0};        // energy; a level costs 2, the display shows up to 10
inline const IntKey energyAssignKey{"energyAssignKey", 0};  // flag: the first-time grant of 10 energy was made
inline const IntKey FirstTimes{"FirstTimes", 0};            // > 0 once first-run set-up wrote the countdown keys
inline const IntKey Watchvideoupgradepopup{"Watchvideoupgradepopup", 0};  // which video-unlock layout opens next

// Countdown keys hold the moment a countdown expires, as date-time text
// (see DateTimeText.h); they have no default and are written at first run.
inline const TextKey CurrentLive{"CurrentLive", ""};
inline const TextKey FreeLootNextTime{"FreeLootNextTime", ""};
inline const TextKey DailyLootNextTime{"DailyLootNextTime", ""};
inline const TextKey TrainingNextTime{"TrainingNextTime", ""};
inline const TextKey FreePowerNextTime{"FreePowerNextTime", ""};
inline const TextKey FreeCoinsNextTime{"FreeCoinsNextTime", ""};
inline const TextKey FreeGemsNextTime{"FreeGemsNextTime", ""};
inline const TextKey DailyChallengeNextTime{"DailyChallengeNextTime", ""};
inline const TextKey Bonus5Minute{"Bonus5Minute", ""};
inline const TextKey Bonus1NextTime{"Bonus1NextTime", ""};
inline const TextKey Bonus2NextTime{"Bonus2NextTime", ""};
inline const TextKey Bonus3NextTime{"Bonus3NextTime", ""};
inline const TextKey Bonus4NextTime{"Bonus4NextTime", ""};

// Which countdown uses which key, and the bonus alert names, are set on the
// scene objects; these give such a name its type.
TextKey countdown(std::string name);   // date-time text: when the countdown expires
// "<countdown>Granted", date-time text: the expiry of a countdown that does
// not re-arm itself whose energy was already granted, so it is granted once.
TextKey countdownGranted(const std::string& countdown);
IntKey bonusAlert(std::string name);   // flag: a timed bonus is waiting to be claimed

// What first-run set-up writes: these expire at once ...
inline const std::vector<TextKey> countdownsDueAtFirstRun{
    CurrentLive,       FreeLootNextTime,  DailyLootNextTime, TrainingNextTime,
    FreePowerNextTime, FreeCoinsNextTime, FreeGemsNextTime,  DailyChallengeNextTime,
};
// ... and the bonuses a number of hours after the first run.
struct BonusCountdown {
    TextKey key;
    int hoursAfterFirstRun;
};
inline const std::vector<BonusCountdown> bonusCountdownsAtFirstRun{
    {Bonus5Minute, 0}, {Bonus1NextTime, 0}, {Bonus2NextTime, 24}, {Bonus3NextTime, 48}, {Bonus4NextTime, 72},
};

// ---- settings, audio and notifications ----------------------------------------------

inline const IntKey soundKey{"soundKey", 0};                // 0 sound effects on, 1 off
inline const IntKey musicKey{"musicKey", 0};                // 0 music on, 1 off
inline const FloatKey sensitivity{"sensitivity", 0.f};      // aim sensitivity 0.1, 1..6; 0 means never set
inline const IntKey playerIndx{"playerIndx", 0};            // sensitivity marker position 1..7
inline const IntKey PlaybgSound{"PlaybgSound", 0};          // background track: 0 first, 1 second
inline const IntKey Stopnotification{"Stopnotification", 0};              // flag: every reminder is scheduled
inline const IntKey Notificationtimerindex{"Notificationtimerindex", 0};  // reminder to schedule next

// ---- the advertising and services layer -----------------------------------------------

inline const IntKey SessionCount{"SessionCount", 0};  // app starts so far

// First visits of the scheduler's page and level events.
inline const PresenceKey MenuEvent{"MenuEvent"};
inline const PresenceKey LevelSelectionEvent{"LevelSelectionEvent"};
inline const PresenceKey UpgradeEvent{"UpgradeEvent"};
inline const PresenceKey StartEvent{"StartEvent"};
inline const PresenceKey CompleteEvent{"CompleteEvent"};
inline const PresenceKey FailEvent{"FailEvent"};
PresenceKey levelStartEvent(int level);     // "<n>_Start", levels 1..9
PresenceKey levelCompleteEvent(int level);  // "<n>_Complete"
PresenceKey levelFailEvent(int level);      // "<n>_Fail"

// First shows of an interstitial on a page, or of a rewarded video, per network.
PresenceKey admobNormal(std::string_view page);  // "Admob_Normal_<page>"
inline const PresenceKey Admob_Reward{"Admob_Reward"};
PresenceKey fbNormal(std::string_view page);     // "FB_Normal_<page>"
inline const PresenceKey FB_Reward{"FB_Reward"};

inline const TextFlag IsGotWelcomeGift{"IsGotWelcomeGift"};  // the welcome page was accepted (presence is tested too)
inline const PresenceKey WelcomeGiftClaimed{"WelcomeGiftClaimed"};  // the welcome gift was paid on this install
inline const TextFlag IsRated{"IsRated"};                    // the rate pop-up was used
inline const TextFlag IsFBShared{"IsFBShared"};              // the share pop-up was used
inline const TextFlag YoutubeUsed{"YoutubeUsed"};            // a social follow reward was taken ...
inline const TextFlag TwitterUsed{"TwitterUsed"};
inline const TextFlag FacebookUsed{"FacebookUsed"};
inline const TextFlag InstagramUsed{"InstagramUsed"};
inline const IntKey ScocialBtnType{"ScocialBtnType", 0};      // which social follow button is offered next
inline const IntKey Dailyrewardpopup{"Dailyrewardpopup", 0};  // which daily-reward layout opens next
inline const IntKey LastShownMGIndex{"LastShownMGIndex", -1};  // more-games entry shown last
inline const TextFlag IsGoogleAuthenticate{"IsGoogleAuthenticate"};  // games-service sign-in succeeded once

// The analytics start and completion events of a level were sent once.
PresenceKey analyticsLevelStart(int level);     // "Level<n>"
PresenceKey analyticsLevelComplete(int level);  // "LC<n>"

}  // namespace vt::keys
