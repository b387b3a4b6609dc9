#include "game/level/TextTyper.h"

#include "platform/audio/AudioSource.h"
#include <algorithm>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace vt {

void TextTyper::reflect(Reflector<TextTyper>& r) {
    r.field("typingSnd", &TextTyper::typingSnd);
    r.field("letterPause", &TextTyper::letterPause);
    r.field("message", &TextTyper::message);
    r.field("textComp", &TextTyper::textComp);
    r.field("ContinueGameBtn", &TextTyper::ContinueGameBtn);
    r.routine("TypeText", &TextTyper::typeText);
}

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the UTF-8 character starting at `at`. A typed letter must be a
// whole character: half of "’" on screen is not a letter. A malformed byte
// counts as one character of its own.
size_t characterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0) length = 4;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
    return length;
}

bool isIntroText(const std::string& objectName) { return objectName == "introText" || objectName == "introText2"; }

}  // namespace

void TextTyper::start() {
    if (!textComp) textComp = getComponent<Text>();
    if (!textComp) {
        Log::warn("TextTyper on '{}' has no text to type", gameObject().path());
        return;
    }
    message = textComp->text;
    textComp->text.clear();
    startRoutine("TypeText");
}

namespace {

// A click, a touch or any key: the player wants the whole text now.
bool skipPressed() {
    if (!Input::keysDown().empty()) return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

void TextTyper::typeLetter(size_t& at) {
    const size_t length = characterLength(message, at);
    textComp->text += message.substr(at, length);
    at += length;
}

void TextTyper::showContinue() const {
    if (isIntroText(gameObject().name) && ContinueGameBtn) ContinueGameBtn->setActive(true);
}

Routine TextTyper::typeText() {
    // Nothing to type is typed at once: an intro panel without a text would
    // otherwise never show its continue button, and the level never start.
    if (message.empty()) {
        co_await nextFrame();
        showContinue();
        co_return;
    }
    // A letter every pause plus one frame at 60 frames a second, as the
    // typing was first tuned, but by the clock: a slow machine types no slower.
    const float interval = std::max(letterPause, 0.f) + kTunedFrame;
    size_t at = 0;
    float clock = 0;
    typeLetter(at);
    for (;;) {
        co_await nextFrame();
        if (!textComp) co_return;
        if (skipPressed()) {
            textComp->text = message;
            showContinue();
            co_return;
        }
        clock += Time::deltaTime();
        while (clock + kClockSlack >= interval) {
            clock -= interval;
            if (typingSnd) typingSnd->play();
            if (at >= message.size()) {
                showContinue();
                co_return;
            }
            typeLetter(at);
        }
    }
}

}  // namespace vt
