#pragma once
// LoadCurrentLevel: a level button of the level selection page. Pressed while
// its level is open it makes that level the selected one and goes on to the
// gun shop; pressed while locked it does nothing.

#include "platform/core/Behaviour.h"

namespace vt {

class LoadCurrentLevel : public Behaviour {
public:
    int currentLevel = 0;  // the button's level number

    void LoadLevel();
    void LoadNext();  // opens the gun shop; named: runs 0.3 s after the press

    static void reflect(Reflector<LoadCurrentLevel>& r);
};

}  // namespace vt
