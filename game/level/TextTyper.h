#pragma once
// TextTyper: types its text element's text letter by letter once it is first
// enabled, one letter every letterPause plus a 60-fps frame of game time
// (by the clock, whatever the frame rate). A click, a touch or any key shows
// the whole text at once. On the intro texts ("introText", "introText2") it
// shows the panel's continue button when the whole text is out.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class AudioSource;
class Text;

class TextTyper : public Behaviour {
public:
    Ref<AudioSource> typingSnd;  // optional
    float letterPause = 0.2f;
    std::string message;
    Ref<Text> textComp;
    Ref<GameObject> ContinueGameBtn;

    static void reflect(Reflector<TextTyper>& r);

    static constexpr float kTunedFrame = 1.f / 60.f;

private:
    static constexpr float kClockSlack = 1e-4f;  // frame times summed in floats land a hair short
    void start() override;
    void showContinue() const;
    void typeLetter(size_t& at);
    Routine typeText();
};

}  // namespace vt
