#pragma once
// Settings: the settings page. An aim sensitivity selector (a marker on a
// track of eight positions, stepped by minus and plus), the balance, and the
// links to the terms of service and the privacy policy. The music and sound
// switches on the page are MusicMute and SoundMute.
//
// It sits in namespace shell because platform/core already has a Settings
// (the values of settings.json); scenes name it "Settings".

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {
class Text;
}

namespace vt::shell {

class Settings : public Behaviour {
public:
    Ref<Text> totalMoneyTxt;
    Ref<GameObject> dot;         // the marker on the sensitivity track
    std::vector<float> dotPos;   // the marker's x per index, eight entries
    int indx = 0;                // the marker's index
    Ref<Text> sensitivityTxt;    // optional: the sensitivity the index stands for

    // The sensitivity stored for marker index 0..7.
    static float sensitivityOf(int index);

    void SensisitivityPlus();
    void SensisitivityMinus();
    // Stores the sensitivity of `indx` (and, for 1 to 7, `indx` as the marker
    // position) and moves the marker; an index outside 0 to 7 changes nothing.
    void SwitchSensitivity();
    void Show_Terms();
    void Show_Privacy();

    static void reflect(Reflector<Settings>& r);

private:
    void start() override;
    void moveDot();
    bool storeSensitivity();  // false for an index outside the table
};

}  // namespace vt::shell
