#pragma once
// TextTyper: types its text element's text letter by letter once it is first
// enabled. On the intro texts ("introText", "introText2") it shows the
// panel's continue button when the whole text is out.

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

private:
    void start() override;
    Routine typeText();
};

}  // namespace vt
