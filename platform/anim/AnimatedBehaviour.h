#pragma once
// AnimatedBehaviour: the base of Animator and Animation, the components the
// AnimationSystem steps. Apart from AnimationSystem.h so that their headers
// stay light (no JSON, no engine).

#include "platform/core/Behaviour.h"

namespace vt {

class AnimationSystem;

// Base of the components the system steps: they join it while active and
// enabled, and leave it when disabled or destroyed.
class AnimatedBehaviour : public Behaviour {
protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class AnimationSystem;
    // One frame of animation: `seconds` of scaled time.
    virtual void advance(float seconds) = 0;
    int slot_ = -1;
};

}  // namespace vt
