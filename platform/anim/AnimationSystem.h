#pragma once
// AnimationSystem: the engine's animation step (frame step 5, after tweens).
// Advances every enabled Animator and Animation on an active object by the
// scaled frame time, fires their clips' events and writes their poses. It
// also owns the per-engine cache of state machines and clips read from
// assets/anims, so each file is read (and any fault in it reported) once.
//
//   Engine::current().system<AnimationSystem>()   // made on first use

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimData.h"
#include "platform/anim/AnimatedBehaviour.h"
#include "platform/core/Core.h"

namespace vt {

class AnimationSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Animation;

    // assets/anims/<name>.json, read once per engine. A file that is missing
    // or malformed logs an error naming the file and key, and gives a machine
    // with no states. An empty name gives that machine without complaint.
    std::shared_ptr<const ControllerData> controller(const std::string& name);
    // assets/anims/clips/<name>.json, read once per engine; null (error logged
    // once) when it is missing or malformed.
    std::shared_ptr<const ClipData> clip(const std::string& name);

    // Components stepped each frame (those active and enabled).
    size_t animatedCount() const;

    void add(AnimatedBehaviour& a);
    void remove(AnimatedBehaviour& a);

private:
    void animate() override;
    void onDestroying(Component& c) override;
    void compact();

    std::vector<AnimatedBehaviour*> animated_;
    size_t holes_ = 0;
    bool stepping_ = false;
    std::map<std::string, std::shared_ptr<const ControllerData>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips_;
};

}  // namespace vt
