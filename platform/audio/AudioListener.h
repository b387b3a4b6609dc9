#pragma once
// AudioListener: the ears for spatial sound, usually on the main camera.
// Optional: without one, spatial sources play flat. With several active,
// the one enabled last is used.

#include "platform/core/Behaviour.h"

namespace vt {

class AudioListener : public Behaviour {
public:
    static void reflect(Reflector<AudioListener>& r);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace vt
