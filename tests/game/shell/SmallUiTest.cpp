// The small components scenes put on their objects: sprite buttons in the
// world, the button highlight, the bar fill, the random pick, timed removal,
// draw order and survival across loads.

#include "game/shell/BarFillAnimation.h"
#include "game/shell/ButtonEventCaller.h"
#include "game/shell/ButtonHighLightScript.h"
#include "game/shell/ClaimButton.h"
#include "game/shell/DestroyObjectInTime.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/RandomlyActivate.h"
#include "game/shell/SortingHandler.h"
#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tween.h"
#include "platform/visual/MeshRenderer.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Counts the sprite buttons' messages; registered under a name no game type has.
class SmallUiMessageProbe : public Behaviour {
public:
    int claims = 0;
    void Claim() { ++claims; }
    // Makes Claim reachable by its name, which is how a button's MethodToCall string finds it.
    static void reflect(Reflector<SmallUiMessageProbe>& r) { r.op("Claim", &SmallUiMessageProbe::Claim); }
};

// The registry is static and outlasts a test, so the type is added only if it is not there yet.
// Calling this repeatedly on one object gives it several probes.
SmallUiMessageProbe& addSmallUiProbe(GameObject& g) {
    if (!Registry::find("SmallUiMessageProbe")) Registry::add<SmallUiMessageProbe>("SmallUiMessageProbe");
    return g.addComponent<SmallUiMessageProbe>();
}

// A camera 10 m behind the origin looking along +Z at buttons lying in the
// z = 0 plane, and the caller that presses them.
class SmallUiSpriteButtonTest : public GameTest {
protected:
    // The probe sits on the caller's own object, which receives the messages of buttons that name
    // no other receiver. The caller is given its camera here, before the first frame runs.
    SmallUiSpriteButtonTest() {
        GameObject& camObject = make("Main Camera");
        camObject.tag = "MainCamera";
        camObject.transform().setPosition({0, 0, -10});
        camera = &camObject.addComponent<Camera>();
        GameObject& callerObject = make("Caller");
        probe = &addSmallUiProbe(callerObject);
        caller = &callerObject.addComponent<ButtonEventCaller>();
        caller->cam = camera;
    }

    // Makes a button of scale 2 with a collider for the pointer to hit. The sprite flag adds a
    // MeshRenderer, which decides whether a press tints the button or makes it grow.
    GameObject& button(const std::string& name, Vector3 at, bool sprite, const std::string& message = "Claim") {
        GameObject& g = make(name);
        g.transform().setPosition(at);
        g.transform().setLocalScale({2, 2, 2});
        g.addComponent<BoxCollider>();
        if (sprite) g.addComponent<MeshRenderer>();
        g.addComponent<ClaimButton>().MethodToCall = message;
        return g;
    }
    // Projects the object's centre to the screen and drops the depth, as a touch needs only x and
    // y.
    Vector2 screenOf(const GameObject& g) const {
        const Vector3 p = camera->worldToScreenPoint(g.transform().position());
        return {p.x, p.y};
    }
    // The touch is injected before the frame that reads it, so the press has been handled when
    // this returns.
    void down(const GameObject& g) {
        Input::injectTouch(0, TouchPhase::Began, screenOf(g));
        frame();
    }
    void up(const GameObject& g) {
        Input::injectTouch(0, TouchPhase::Ended, screenOf(g));
        frame();
    }

    Camera* camera = nullptr;
    ButtonEventCaller* caller = nullptr;
    SmallUiMessageProbe* probe = nullptr;
};

// A press adds 0.1 to the scale of 2, and the release restores it. Four rounds would expose any
// drift: the pressed size has to be 2.1 each time, not 2.2 on the second press.
TEST_F(SmallUiSpriteButtonTest, AButtonWithoutASpriteGrowsWhilePressedAndReturnsHoweverOftenPressed) {
    GameObject& b = button("Claim", {0, 0, 0}, false);
    frame();
    for (int press = 1; press <= 4; ++press) {
        down(b);
        EXPECT_EQ(b.transform().localScale(), Vector3(2.1f, 2.1f, 2.1f)) << "press " << press;
        EXPECT_TRUE(caller->buttonState);
        EXPECT_EQ(caller->currentButton.get(), &b);
        // Counted while the button is still down, so the total equals the number of presses before
        // the release is seen.
        EXPECT_EQ(probe->claims, press) << "one message per press, on the press";
        up(b);
        EXPECT_EQ(b.transform().localScale(), Vector3(2, 2, 2)) << "press " << press;
        EXPECT_FALSE(caller->buttonState);
        EXPECT_FALSE(caller->currentButton);
    }
}

TEST_F(SmallUiSpriteButtonTest, ASpriteButtonIsTintedWhilePressedAndWhiteAfterwards) {
    GameObject& b = button("Sprite", {0, 0, 0}, true);
    frame();
    down(b);
    EXPECT_EQ(b.getComponent<MeshRenderer>()->material().color, Color(1, 1, 0.5f, 0.5f));
    // The scale stays at 2, because a button with a renderer shows the press by colour alone.
    EXPECT_EQ(b.transform().localScale(), Vector3(2, 2, 2)) << "a sprite is tinted, not grown";
    up(b);
    EXPECT_EQ(b.getComponent<MeshRenderer>()->material().color, Color(1, 1, 1, 1));
}

TEST_F(SmallUiSpriteButtonTest, ASecondColliderPressedWhileOneIsHeldDoesNothingUntilRelease) {
    GameObject& a = button("A", {-3, 0, 0}, false);
    GameObject& b = button("B", {3, 0, 0}, false);
    frame();
    down(a);
    // The release happens while the caller is switched off, so it still holds A
    // when the pointer goes down on B.
    caller->setEnabled(false);
    // The caller is disabled and misses this release, so it goes on holding A at its pressed size.
    up(a);
    caller->setEnabled(true);
    down(b);
    // B neither grows nor sends its message, and the count stays at the 1 from A's press.
    EXPECT_EQ(b.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(a.transform().localScale(), Vector3(2.1f, 2.1f, 2.1f));
    EXPECT_EQ(caller->currentButton.get(), &a);
    EXPECT_EQ(probe->claims, 1);

    up(b);  // gives A back its size and forgets it
    EXPECT_EQ(a.transform().localScale(), Vector3(2, 2, 2));
    down(b);
    // With A forgotten, B can be pressed normally, and its message brings the count to 2.
    EXPECT_EQ(b.transform().localScale(), Vector3(2.1f, 2.1f, 2.1f));
    EXPECT_EQ(probe->claims, 2);
}

TEST_F(SmallUiSpriteButtonTest, TheMessageGoesToEveryComponentOfTheChosenReceiverThatHasIt) {
    GameObject& other = make("Other");
    // Two probes on one object show that the message does not stop at the first component that has
    // the operation.
    SmallUiMessageProbe& first = addSmallUiProbe(other);
    SmallUiMessageProbe& second = addSmallUiProbe(other);
    GameObject& b = button("Claim", {0, 0, 0}, false);
    // Names a receiver, so the probe on the caller's object must get nothing.
    b.getComponent<ClaimButton>()->messageToOther = other;
    GameObject& plain = make("Plain");  // a collider without a ClaimButton
    plain.transform().setPosition({3, 0, 0});
    plain.addComponent<BoxCollider>();
    GameObject& nobody = button("Nobody", {-3, 0, 0}, false, "NoSuchOperation");
    frame();

    down(b);
    up(b);
    EXPECT_EQ(first.claims, 1);
    EXPECT_EQ(second.claims, 1);
    EXPECT_EQ(probe->claims, 0) << "the caller's own object is the receiver only when none is set";

    down(plain);
    // This object has the default scale of 1. Growing to 1.1, where the scale 2 buttons grow to
    // 2.1, shows that a fixed 0.1 is added and not a percentage.
    EXPECT_EQ(plain.transform().localScale(), Vector3(1.1f, 1.1f, 1.1f)) << "held like any button";
    up(plain);
    down(nobody);  // no receiver has the operation: nothing happens, nothing fails
    up(nobody);
    // Still the two claims from the first button: neither the plain collider nor the unknown
    // operation added one.
    EXPECT_EQ(first.claims + second.claims + probe->claims, 2);
}

TEST_F(SmallUiSpriteButtonTest, ThePointerOffEveryColliderHoldsNothing) {
    GameObject& b = button("Claim", {0, 0, 0}, false);
    frame();
    // Near a corner of the screen. The camera looks straight at the button, which puts it in the
    // middle, so this touch hits no collider.
    Input::injectTouch(0, TouchPhase::Began, {20, 20});
    frame();
    EXPECT_FALSE(caller->buttonState);
    EXPECT_FALSE(caller->currentButton);
    EXPECT_EQ(b.transform().localScale(), Vector3(2, 2, 2));
}

// ---- highlight ----------------------------------------------------------------------

class SmallUiHighlightTest : public GameTest {};

TEST_F(SmallUiHighlightTest, PulsesOnlyWhenTheScaleIsExactlyOneAfterTheDelay) {
    struct Case {
        const char* what;
        Vector3 atStart;
        Vector3 beforeDelayEnds;
        bool pulses;
    };
    // The scale that counts is the one at the end of the delay, not the one at the start, as the
    // last case shows by going from 0 to 1. The comparison is exact: 1.000001f is a different
    // float from 1 and prevents the pulse.
    const Case cases[] = {
        {"normal size", {1, 1, 1}, {1, 1, 1}, true},
        {"scaled up when shown", {1.2f, 1.2f, 1.2f}, {1.2f, 1.2f, 1.2f}, false},
        {"one axis off", {1, 1, 1}, {1, 1, 0.5f}, false},
        {"a hair off one", {1, 1, 1}, {1.000001f, 1, 1}, false},
        {"back to one in time", {0, 0, 0}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        GameObject& g = make(c.what);
        g.transform().setLocalScale(c.atStart);
        g.addComponent<ButtonHighLightScript>();
        frame();
        // Changed after the component has started but before its delay runs out.
        g.transform().setLocalScale(c.beforeDelayEnds);
        advance(0.15);
        EXPECT_EQ(Tween::isTweening(g), c.pulses) << c.what;
        if (c.pulses) {
            advance(0.8 * 3 + 0.1);  // three whole pulses of totalTime x 2
            EXPECT_TRUE(Tween::isTweening(g)) << c.what << ": the pulse repeats without end";
            // The extra 0.1 s stops the clock inside the fourth pulse, where the scale is away
            // from 1. At the end of a whole pulse it could be back at 1.
            EXPECT_NE(g.transform().localScale(), Vector3(1, 1, 1)) << c.what;
        } else {
            EXPECT_EQ(g.transform().localScale(), c.beforeDelayEnds) << c.what;
        }
    }
}

// Switching the object off and on after 0.3 s starts the 0.5 s wait afresh. At 0.6 s in all, only
// 0.3 s of the new wait have passed, so nothing moves yet; 0.3 s later the pulse runs.
TEST_F(SmallUiHighlightTest, EachEnableWaitsTheDelayAgainAndStartsOnePulse) {
    GameObject& g = make("Button");
    auto& h = g.addComponent<ButtonHighLightScript>();
    h.delayTime = 0.5f;
    frame();
    advance(0.3);
    g.setActive(false);
    g.setActive(true);
    advance(0.3);
    EXPECT_FALSE(Tween::isTweening(g)) << "the enable started the wait again";
    advance(0.3);
    // Exactly one tween, so the wait that was cut short did not start a pulse of its own.
    EXPECT_EQ(Tween::count(g), 1);
}

// ---- bar fill, random pick, timed removal, draw order, survival ------------------------------

class SmallUiPartsTest : public GameTest {};

// The fill grows by 0.015 a frame, so ten frames give 0.15. It reaches 0.495 after 33 steps, still
// below the target of 0.5, and stops at 0.51 after the 34th.
TEST_F(SmallUiPartsTest, TheBarRisesByAStepAFrameUntilItPassesTheTarget) {
    GameObject& bar = make("Bar");
    auto& image = bar.addComponent<Image>();
    auto& fill = bar.addComponent<BarFillAnimation>();
    fill.toValue = 0.5f;
    frame();
    EXPECT_NEAR(image.fillAmount(), 0.015f, 1e-5f);
    frames(9);
    // The tolerance is wider than for the first step, because rounding errors add up over ten
    // float additions.
    EXPECT_NEAR(image.fillAmount(), 0.15f, 1e-4f);
    frames(100);
    const float done = image.fillAmount();
    EXPECT_GT(done, 0.5f);
    EXPECT_LE(done, 0.5f + 0.015f + 1e-4f) << "it stops at the first step past the target";
    frames(10);
    // Compared exactly, as a bar that has stopped must not change at all.
    EXPECT_EQ(image.fillAmount(), done);
}

class SmallUiPickTest : public GameTest {
protected:
    // Objects and displays, all shown until the pick.
    RandomlyActivate& picker(size_t objects, size_t displays) {
        // Kept inactive until both lists are filled, so the component does not wake with empty
        // ones. Repeated calls reuse the object names, which is why the tests work through the
        // returned component and not by lookup.
        GameObject& g = make("Picker");
        g.setActive(false);
        auto& r = g.addComponent<RandomlyActivate>();
        for (size_t i = 0; i < objects; ++i) r.allObjects.emplace_back(make("Object" + std::to_string(i)));
        for (size_t i = 0; i < displays; ++i) r.allHealthGui.emplace_back(make("Health" + std::to_string(i)));
        g.setActive(true);
        return r;
    }
    // Turns a list into flags, so a whole selection can be compared at once, hidden objects
    // included.
    static std::vector<bool> shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<bool> out;
        for (const auto& o : list) out.push_back(o->activeSelf());
        return out;
    }
};

TEST_F(SmallUiPickTest, ShowsOnePickedObjectWithItsDisplayAndEveryIndexCanComeUp) {
    std::set<int> picked;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeded before the picker is made, so the pick depends on the seed alone and a failure
        // can be repeated.
        Random::initState(seed);
        RandomlyActivate& r = picker(4, 4);
        frame();
        ASSERT_GE(r.randomObjectNumber, 0);
        ASSERT_LT(r.randomObjectNumber, 4);
        // Exactly one true entry, at the picked index. Both lists must match it, which also proves
        // that the other objects were hidden.
        std::vector<bool> expected(4, false);
        expected[static_cast<size_t>(r.randomObjectNumber)] = true;
        EXPECT_EQ(shown(r.allObjects), expected) << "seed " << seed;
        EXPECT_EQ(shown(r.allHealthGui), expected) << "seed " << seed;
        picked.insert(r.randomObjectNumber);

        // The generator has moved on since the first pick, so it is set back to the same seed
        // before the second picker is made.
        Random::initState(seed);
        RandomlyActivate& again = picker(4, 4);
        frame();
        EXPECT_EQ(again.randomObjectNumber, r.randomObjectNumber) << "the same seed picks the same";
    }
    // The seeds are fixed, so this is no matter of luck: the same 40 picks come up on each run,
    // and together they must cover all four indices.
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(SmallUiPickTest, AnEmptySetOrAShorterDisplayListIsHandled) {
    RandomlyActivate& none = picker(0, 2);
    frame();
    // With nothing to pick, the displays are still hidden, and the log says why.
    EXPECT_EQ(shown(none.allHealthGui), (std::vector<bool>{false, false}));
    EXPECT_EQ(logCount("no objects to pick from"), 1);

    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::initState(seed);
        RandomlyActivate& r = picker(3, 1);
        frame();
        EXPECT_TRUE(r.allObjects[static_cast<size_t>(r.randomObjectNumber)]->activeSelf());
        // The single display belongs to index 0. When 1 or 2 is picked, no display exists for it,
        // and the one in the list must stay hidden.
        EXPECT_EQ(r.allHealthGui[0]->activeSelf(), r.randomObjectNumber == 0) << "seed " << seed;
    }
}

TEST_F(SmallUiPartsTest, AnObjectGoesItsTimeAfterItStarts) {
    GameObject& g = make("Smoke");
    g.setActive(false);
    // Set while the object is inactive, so the countdown starts with 2 seconds and not with the
    // component's default.
    g.addComponent<DestroyObjectInTime>().time = 2;
    g.setActive(true);
    // The Ref turns false once the object is destroyed, so it can be tested where a plain
    // reference would dangle.
    const Ref<GameObject> smoke(g);
    // Stops just short of the 2 seconds; the next step takes the total to 2.1.
    advance(1.9);
    EXPECT_TRUE(smoke);
    advance(0.2);
    EXPECT_FALSE(smoke);
}

TEST_F(SmallUiPartsTest, TheDrawOrderIsTheCanvasSortingOrder) {
    GameObject& label = make("Label");
    auto& canvas = label.addComponent<Canvas>();
    label.addComponent<SortingHandler>().sortingOrder = 7;
    // An object without a Canvas has nothing to apply the order to, so the component logs that and
    // the frame goes on.
    make("Bare").addComponent<SortingHandler>().sortingOrder = 3;
    frame();
    EXPECT_EQ(canvas.sortingOrder, 7);
    EXPECT_EQ(logCount("no Canvas on the object"), 1);
}

TEST_F(SmallUiPartsTest, AKeptObjectSurvivesASceneLoad) {
    // Held through Refs, because the load destroys one of the two objects and the test has to ask
    // about both afterwards.
    const Ref<GameObject> kept(make("Kept"));
    kept->addComponent<DontDestroy>();
    const Ref<GameObject> plain(make("Plain"));
    ASSERT_TRUE(engine().loadSceneNow("Sample"));
    frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(plain);
}

}  // namespace
}  // namespace vt::test
