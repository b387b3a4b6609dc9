// Letter-by-letter typing: whole characters (the intro texts carry "’"),
// one frame plus the letter pause per letter, the typing sound, and the
// continue button of the intro panels.

#include "game/level/TextTyper.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class TextTyperTest : public GameTest {
protected:
    // A disabled typer on a text, as the intro panels have it until the level
    // controller switches it on.
    TextTyper& typer(const std::string& objectName, const std::string& text) {
        GameObject& object = make(objectName);
        object.addComponent<Text>().text = text;
        TextTyper& t = object.addComponent<TextTyper>();
        t.setEnabled(false);
        button_ = &make("ContinueGameBtn");
        button_->setActive(false);
        t.ContinueGameBtn = button_;
        return t;
    }
    const std::string& shown(const TextTyper& t) const { return t.getComponent<Text>()->text; }

    // Frames from now until `done` holds (at most `limit`).
    template <class F> int framesUntil(F done, int limit = 2000) {
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    GameObject* button_ = nullptr;
};

TEST_F(TextTyperTest, TypesWholeCharactersNeverHalfOfOne) {
    const std::string message = "Let\u2019s go";  // the apostrophe is three bytes
    TextTyper& t = typer("introText2", message);
    t.letterPause = 0.05f;
    frames(3);
    EXPECT_EQ(shown(t), message) << "typing waits until it is switched on";
    t.setEnabled(true);
    std::vector<std::string> seen;
    for (int i = 0; i < 300 && (seen.empty() || seen.back() != message); ++i) {
        frames(1);
        if (seen.empty() || seen.back() != shown(t)) seen.push_back(shown(t));
    }
    const std::vector<std::string> expected = {"L", "Le", "Let", "Let\u2019", "Let\u2019s", "Let\u2019s ",
                                               "Let\u2019s g", "Let\u2019s go"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t.message, message);
}

TEST_F(TextTyperTest, TheContinueButtonFollowsTheLastLetterByOneFrameAndThePause) {
    TextTyper& t = typer("introText", "Go!");
    t.letterPause = 0.2f;
    t.setEnabled(true);
    frames(1);  // start: the first letter is out
    EXPECT_EQ(shown(t), "G");
    const int perLetter = framesUntil([&] { return shown(t) == "Go"; });
    EXPECT_GE(perLetter, 13) << "one frame and 0.2 s (12 frames) per letter";
    EXPECT_LE(perLetter, 14);
    framesUntil([&] { return shown(t) == "Go!"; });
    EXPECT_FALSE(button_->activeSelf());
    const int afterLast = framesUntil([&] { return button_->activeSelf(); });
    EXPECT_EQ(afterLast, perLetter) << "the button comes one letter's time after the last letter";
}

// By the clock, not by frames: frames three times as long (here through the
// time scale, as a 20 fps machine would have them) bring the button after
// the same game time, where one letter per frame took three frames more.
TEST_F(TextTyperTest, TypingTakesTheSameTimeAtAnyFrameLength) {
    for (float scale : {1.f, 3.f}) {
        SCOPED_TRACE(scale);
        TextTyper& t = typer("introText", "Go!");
        t.letterPause = 0.2f;
        Time::setTimeScale(scale);
        t.setEnabled(true);
        frames(1);
        const float start = Time::time();
        framesUntil([&] { return button_->activeSelf(); });
        EXPECT_NEAR(Time::time() - start, 3 * (0.2f + 1.f / 60), scale / 60.f + 1e-3);
        Time::setTimeScale(1);
        t.gameObject().setActive(false);
        button_->setActive(false);
    }
}

TEST_F(TextTyperTest, AKeyOrAClickShowsTheWholeTextAndTheButton) {
    for (int how : {0, 1}) {
        SCOPED_TRACE(how == 0 ? "key" : "click");
        TextTyper& t = typer("introText", "A long briefing");
        t.setEnabled(true);
        frames(3);
        ASSERT_EQ(shown(t), "A");
        if (how == 0) Input::injectKey("space", true);
        else Input::injectTouch(0, TouchPhase::Began, {300, 300});
        frames(1);
        EXPECT_EQ(shown(t), "A long briefing");
        EXPECT_TRUE(button_->activeSelf());
        if (how == 0) Input::injectKey("space", false);
        else Input::injectTouch(0, TouchPhase::Ended, {300, 300});
        frames(2);
        t.gameObject().setActive(false);
    }
}

TEST_F(TextTyperTest, ATyperUnderAnotherNameNeverShowsTheButton) {
    TextTyper& t = typer("levelName", "CRIME CITY:");
    t.letterPause = 0.01f;
    t.setEnabled(true);
    advance(5);
    EXPECT_EQ(shown(t), "CRIME CITY:");
    EXPECT_FALSE(button_->activeSelf());
}

// An intro panel left without a text still lets the player go on.
TEST_F(TextTyperTest, AnEmptyIntroTextShowsTheContinueButtonAtOnce) {
    TextTyper& t = typer("introText2", "");
    t.setEnabled(true);
    frames(3);
    EXPECT_TRUE(button_->activeSelf());
    EXPECT_EQ(shown(t), "");
    TextTyper& other = typer("title", "");
    other.setEnabled(true);
    frames(3);
    EXPECT_FALSE(button_->activeSelf()) << "only the intro texts lead on";
}

TEST_F(TextTyperTest, EachLetterPlaysTheTypingSound) {
    TextTyper& t = typer("introText", "a\u2019b");
    auto& sound = make("Typing").addComponent<AudioSource>();
    sound.playOnAwake = false;
    sound.clip = AudioClips::get("click");
    t.typingSnd = &sound;
    t.letterPause = 0.05f;
    t.setEnabled(true);
    advance(2);
    EXPECT_EQ(events("audio.play").size(), 3u);
    EXPECT_TRUE(button_->activeSelf());
}

TEST_F(TextTyperTest, WithoutATextItWarnsAndTypesNothing) {
    GameObject& object = make("introText");
    object.addComponent<TextTyper>();
    frames(2);
    EXPECT_EQ(logCount("no text to type"), 1);
}

}  // namespace
}  // namespace vt::test
