#include "game/level/TextTyper.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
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

Routine TextTyper::typeText() {
    // Nothing to type is typed at once: an intro panel without a text would
    // otherwise never show its continue button, and the level never start.
    if (message.empty()) {
        co_await nextFrame();
        if (isIntroText(gameObject().name) && ContinueGameBtn) ContinueGameBtn->setActive(true);
        co_return;
    }
    for (size_t at = 0; at < message.size();) {
        const size_t length = characterLength(message, at);
        Text* text = textComp.get();
        if (!text) co_return;
        text->text += message.substr(at, length);
        at += length;
        co_await nextFrame();
        co_await wait(letterPause);
        if (typingSnd) typingSnd->play();
        text = textComp.get();
        if (!text) co_return;
        if (text->text.size() >= message.size() && isIntroText(gameObject().name))
            if (ContinueGameBtn) ContinueGameBtn->setActive(true);
    }
}

}  // namespace vt
