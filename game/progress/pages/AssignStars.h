#pragma once
// AssignStars: the star display of a level button, showing the best stars
// stored for its level when the button is shown.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class AssignStars : public Behaviour {
public:
    int currentLevel = 0;                 // the button's level number
    std::vector<Ref<GameObject>> stars;  // three, left to right

    static void reflect(Reflector<AssignStars>& r);

private:
    void start() override;
};

}  // namespace vt
