#pragma once
// LevelComplete: the page after a won level ("LevelCompleted"). Pays the
// level's reward and kill coins once, as it opens; works out and keeps the
// best stars; shows kills, head shots, time, reward and balance; reveals
// the stars one by one; Next, Home and More Games lead on.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class LevelComplete : public Behaviour {
public:
    static inline Ref<LevelComplete> _instance;

    int starsAchieved = 0;
    int rewardForLevel = 0;
    bool isLevelCompleted = false;
    Ref<Text> enemiesKilledTxt;
    Ref<Text> headShotsTxt;
    Ref<Text> timeTxt;
    Ref<Text> rewardTxt;
    Ref<Text> totalMoneyTxt;
    Ref<Text> levelTxt;  // "LEVEL n COMPLETE" under the page title
    Ref<GameObject> frame;
    Ref<GameObject> homeBtn;
    Ref<GameObject> nextBtn;
    Ref<GameObject> mgBtn;
    Ref<GameObject> shareBtn;
    std::vector<Ref<GameObject>> stars;  // three, left to right
    AudioClipRef starSound;
    Ref<GameObject> freeGiftPopup;  // shown by the free-gift countdown

    // Scene-bound: the page's buttons.
    void OnNext();
    void LoadOnNext();
    void LoadHome();
    void OnLoadHome();
    void MoreGames();
    void FadeOutBg();

    // The fixed reward of a level (0 for a level without one, level 1 among them).
    static int rewardFor(int level);
    // Stars of a run: one for the win, one for the level's kill or head-shot
    // goal, one for finishing within its minutes; 0 outside levels 1..20.
    static int starsFor(int level, int kills, int headShots, float minutes);

    static void reflect(Reflector<LevelComplete>& r);

private:
    void start() override;
    void payReward();
    void keepBestStars() const;
    void startEntrance();
    Routine starReveal();
    void showStar(size_t index, float swingDegrees);
    void reportLeaving() const;
};

}  // namespace vt
