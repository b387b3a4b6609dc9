#pragma once
// LevelFailed: the page after a lost level. It shows one of four
// encouragements and animates its buttons in. Its continue button goes back
// to the level selection, or, after repeated failures while early guns are
// still locked, first shows a hint that points to the gun shop.

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class LevelFailed : public Behaviour {
public:
    // Failures since the last upgrade hint, across levels, for the whole run.
    static inline int failCount = 0;

    Ref<Text> levelFailedTxt;  // the main line
    Ref<Text> levelFailedTxt1, levelFailedTxt2, levelFailedTxt3;  // second lines
    Ref<Text> upgradeTxt;      // the hint
    Ref<GameObject> homeBtn, retryBtn, mgBtn;
    Ref<GameObject> lfOjects;            // the normal failure content
    Ref<GameObject> upgradeHelpObjects;  // the hint content

    void OnNext();
    void LoadLoadedLevel();   // to the level selection
    void LoadGunSelection();  // to the gun shop
    void LoadHome();          // to the menu, 0.3 s later
    void OnLoadHome();
    void MoreGames();

    static void reflect(Reflector<LevelFailed>& r);

private:
    void start() override;
    void showFailureTexts();
    void showHint();
};

}  // namespace vt
