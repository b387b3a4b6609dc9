/*
 * Registers the two animation components, Animation and Animator, under their own names.
 */
#include "platform/anim/AnimModule.h"

#include "platform/core/Registry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace vt {

void registerAnimModule() {
    Registry::add<Animation>("Animation");
    Registry::add<Animator>("Animator");
}

}  // namespace vt
