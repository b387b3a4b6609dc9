#pragma once
// TutorialCompleteClaim: the one-time 500-coin pop-up for finishing the
// tutorials, shown on the level selection page until it is claimed. The
// back key claims it while it shows.

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {

class TutorialCompleteClaim : public Behaviour, public BackKeyHandler {
public:
    Ref<GameObject> claimParticle;
    static inline Ref<TutorialCompleteClaim> _instance;
    static inline bool claimPopUpIshowing = false;

    void ClaimReward();

    bool OnBackKey() override;  // claims while the pop-up shows

    static void reflect(Reflector<TutorialCompleteClaim>& r);

private:
    void start() override;
    void onDestroy() override;
};

}  // namespace vt
