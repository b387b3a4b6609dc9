#pragma once
// Everything game code needs from the animation module, in one include:
// Animator (state machines), Animation (clips played by name) and the
// AnimationSystem that steps them. Data format: platform/anim/README.md.

#include "platform/anim/AnimData.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
