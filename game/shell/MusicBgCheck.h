#pragma once
// MusicBgCheck: a music starter. When its object starts it plays the
// object's audio source, unless the music switch is off ("musicKey" 1).

#include "platform/core/Behaviour.h"

namespace vt {

class MusicBgCheck : public Behaviour {
public:
    static void reflect(Reflector<MusicBgCheck>& r);

private:
    void start() override;
};

}  // namespace vt
