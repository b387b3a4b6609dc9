#pragma once
// The glue between the scheduler and the outside services: the two
// analytics services and crash reporting (through the analytics stand-in),
// the games service and the social network. Each is one component on the
// scheduler's object, reached through its static reference. Service ids are
// settings and never reach a log.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "promo/AdManager.h"

namespace vt {

class FlurryHandler : public Behaviour {
public:
    static inline Ref<FlurryHandler> Instance;
    // Level start and completion once per level and install, failures every time.
    void SetGameAnalyticsEvent(AdManager::PageType page, int LvlNo, int score);
    void SetCloseAppEvent();
    void SetGameAnalyticsAdEvent(const std::string&) {}
    static void reflect(Reflector<FlurryHandler>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

class Firebasesetup : public Behaviour {
public:
    static inline Ref<Firebasesetup> Instance;
    void SetGameAnalyticsEvent(AdManager::PageType page, int LvlNo);
    static void reflect(Reflector<Firebasesetup>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

class Firebasecrashlyticsinit : public Behaviour {
public:
    static void reflect(Reflector<Firebasecrashlyticsinit>&) {}

private:
    void start() override;
};

class PlayServicesHandler : public Behaviour {
public:
    static inline Ref<PlayServicesHandler> instance;
    std::vector<int> UnlockAchievementsInLvls;  // the level that unlocks each achievement
    std::vector<std::string> AchievementIds;    // ten, from the settings
    bool IsCheckedSignIn = false;

    void CheckAutoSignIn();
    void SignIn();
    void ShowLeaderBoards();
    void ShowAchievements();
    void Check_UnlockAchievement(int LvlNo);
    void SubmitScoreToLB(int score);
    static std::string LeaderboardId();
    static void reflect(Reflector<PlayServicesHandler>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

class FacebookHandler : public Behaviour {
public:
    static inline Ref<FacebookHandler> instance;
    std::vector<std::string> perms{"public_profile", "email"};
    bool loggedIn = false;

    void FBLogIn();
    void FBLogOut();
    void FBShare();
    static void reflect(Reflector<FacebookHandler>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace vt
