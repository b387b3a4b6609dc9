#pragma once
// MusicMute: the music switch ("musicKey": 0 on, 1 off) on the settings
// page and the level pause pages. Besides storing the state it stops or
// plays the music of the open scene at once: the menu music ("MenuBgSound")
// on the settings page; the music bed, rotor and ambience ("bgSound",
// "helicopterSound", "ambiance") in a level or a tutorial.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class MusicMute : public Behaviour {
public:
    Ref<Text> musicOnTxt;
    Ref<Text> musicOffTxt;

    void MusicCheck();   // the switch: on becomes off, off becomes on
    void EnableTexts();  // shows the text of the stored state

    // The objects whose sources the switch stops and plays in `scene`.
    static std::vector<std::string> musicObjectsIn(std::string_view scene);

    static void reflect(Reflector<MusicMute>& r);

private:
    void start() override;
};

}  // namespace vt
