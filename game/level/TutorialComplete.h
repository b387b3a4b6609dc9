#pragma once
// TutorialComplete: the page after a tutorial ("TutorialLevelComplete").
// The stars pop in one after another; Next leads to the second tutorial or,
// once both are done, to the level selection.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class TutorialComplete : public Behaviour {
public:
    Ref<Text> tutorial1Text;
    Ref<Text> tutorial2Text;
    std::vector<Ref<GameObject>> stars;      // three, left to right
    std::vector<Ref<GameObject>> particles;  // not used
    int starsAchieved = 0;
    AudioClipRef starSound;

    void OnNext();

    static void reflect(Reflector<TutorialComplete>& r);

private:
    void start() override;
    Routine starSequence();
    void showStar(GameObject& star, size_t index);
    void LeavePage();  // named: runs after the cover has faded out
};

}  // namespace vt
