#pragma once
// LevelSelection: the level selection page. Its static `selectedLevel` is
// the level the whole game treats as the one being played. When the page
// starts it shows the balance, opens the buttons of the levels played up to
// ("unlockLevels") and, until the tutorial reward is claimed, slides the
// claim pop-up in.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;

class LevelSelection : public Behaviour {
public:
    static inline int selectedLevel = 0;  // 1..20; 0 until a level is chosen in this run
    static inline Ref<LevelSelection> _instance;

    std::vector<Ref<Image>> levels;         // the level buttons' images, level 1 first; take presses once open
    std::vector<Ref<GameObject>> levelsL;   // the lock overlays, same order
    std::vector<Ref<GameObject>> _gBtnSel;  // the open-state decorations, same order
    Ref<Text> totalCoinsTxt;
    Ref<GameObject> refillPopUp;       // the energy refill pop-up of this page
    Ref<GameObject> claimRewardPopUp;  // the tutorial reward pop-up; rests off screen above

    // Opens the buttons of levels 1 to "unlockLevels" on the open page.
    static void CheckLocks();
    // The highest open level as the page reads it: a stored value below 1
    // still leaves level 1 open.
    static int unlockedLevel();

    static void reflect(Reflector<LevelSelection>& r);

private:
    void awake() override;
    void start() override;
    void openLevels();
    void slideClaimPopUpIn();
};

}  // namespace vt
