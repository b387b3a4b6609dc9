#pragma once
// TutorialCompleteClaim: the one-time 500-coin pop-up for finishing the
// tutorials, shown on the level selection page until it is claimed.

#include "platform/core/Behaviour.h"

namespace vt {

class TutorialCompleteClaim : public Behaviour {
public:
    Ref<GameObject> claimParticle;
    static inline Ref<TutorialCompleteClaim> _instance;
    static inline bool claimPopUpIshowing = false;

    void ClaimReward();

    static void reflect(Reflector<TutorialCompleteClaim>& r);

private:
    void start() override;
};

}  // namespace vt
