#pragma once
// GameManager: the one controller of a playable level. Sets the level up
// from the selected level number, runs the intro, counts kills against each
// area's target, lets the route fly on, and ends the level in victory or
// defeat. Everything else in the level reaches it through `_instance`.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;

class GameManager : public Behaviour {
public:
    int currentLevel = 0;
    float playerHealth = 100;
    std::vector<int> allTargetsList;  // kills required per area; index 0 = area 1
    int currentArea = 0;              // 0 until the first arrival
    Ref<GameObject> mainHelicopter;
    Ref<GameObject> fanTop, fanBehind;
    Ref<GameObject> interior;
    Ref<GameObject> mainPlayer;
    Ref<GameObject> fadeBg;
    Ref<GameObject> victoryAnimation;
    Ref<GameObject> _hud;
    Ref<GameObject> allPlayerGuns;
    bool firstZoomCheck = false;
    bool firstShotCheck = false;
    bool launcherHelp = false;
    Ref<GameObject> levelIntroObjects;
    Ref<GameObject> levelIntroObjects2;
    Ref<GameObject> level4Popup;
    Ref<Image> levelIntroImage;
    Ref<Text> levelNameText;
    Ref<Text> levelIntroText;
    Ref<Image> levelIntroImage2;
    Ref<Text> levelIntroText2;
    Ref<GameObject> ContinueGameBtn;
    Ref<GameObject> ContinueTutorialBtn;
    Ref<GameObject> level3HelpObjects;
    Ref<GameObject> numberOfBulletsObj;
    Ref<GameObject> healthObj;
    Ref<Image> reloadImage;
    Ref<GameObject> tutorialLevelCompletePopup1, tutorialLevelCompletePopup2;
    bool helpDone = false;
    int winRandomAnim = 0;

    static inline Ref<GameManager> _instance;
    static inline int EnemyCount = 0;
    static inline int enemiesKilled = 0;
    static inline int headShot = 0;
    static inline int levelReward = 0;
    static inline bool sendAlert = false;
    static inline bool isLevelComplete = false;
    static inline bool isLevelFailed = false;
    static inline float PlayerHurtValueForEnemies = 0;
    // Declared beside the counters; nothing reads or writes them.
    static inline float currentGunDecrementPower = 0;
    static inline float currentGunDecrementFactor = 0;
    static inline float currentEnemyHealth = 0;

    // Called by every kill site after it has added 1 to EnemyCount.
    void CheckTargets();
    // Called by HUD.HurtPlayer at or below zero health; repeats are ignored.
    void GameOver();
    void ActivateHelicopterWayPoints();
    void DisableControls();
    void EnableControl();
    void DisableControlSwipe();
    // The pages that freeze the level switch aiming through the running
    // level, when there is one.
    static void switchSwipeAiming(bool on);
    void OnLevelTargetsDone();  // the rate offer's callback
    void ChangeCamera();
    void CallLevelComplete();
    void CallLevelFail();

    // Scene-bound: buttons and animation events.
    void ContinueGame();
    void ContinueGameAfterTutoril();
    void ContinueLauncherTutorial();
    void ContinueGameAfterIntroducing();
    void ConrinueLevel4();
    void EnableContinueButton();
    void ShowBulletHelp();
    void ShowHealthTutorial();
    void DisableAllHelps();
    void CallVictoryAnimation();
    void FadeInImages2();
    void FadeOutImages();
    void LoadTutorial2();
    void LevelSelectionAfterTutorial();
    void Dummy_LC();
    void ShowDetailText();

    bool isTutorialScene() const;

    static void reflect(Reflector<GameManager>& r);

private:
    void awake() override;
    void start() override;
    void applyLevelSetUp();
    void startIntro();
    void showHud(bool on);
    void hideHudButtonImages();
    void startPlay();
    void clearBlood();
    void outsideView();
    void victoryCameraTweens();
    void startRotors();
    void stopPlayerFire();
    void setPlayerCount(int value);
    void unlockNextLevel();
};

}  // namespace vt
