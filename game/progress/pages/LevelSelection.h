#pragma once
// LevelSelection: the level selection page. Its static `selectedLevel` is
// the level the whole game treats as the one being played.

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class LevelSelection : public Behaviour {
public:
    static inline int selectedLevel = 0;  // 1..20; 0 until a level is chosen in this run
    static inline Ref<LevelSelection> _instance;
    Ref<Text> totalCoinsTxt;

    static void reflect(Reflector<LevelSelection>& r);

private:
    void awake() override;
};

}  // namespace vt
