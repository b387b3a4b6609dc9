// Clicks through hit-testing: what is on top takes the press, what does not
// take hits lets it through, and canvas groups decide about interaction.

#include "UiTestSupport.h"

namespace vt::test {
namespace {

using HitTest = UiTest;

TEST_F(HitTest, TheButtonOnTopIsClickedAndTheOneBelowIsNot) {
    GameObject& root = canvas();
    Button& below = button(root, "Below");
    Button& above = button(root, "Above", {20, 0});  // later sibling: drawn over Below
    tap(centreOf(below.gameObject()) + Vector2(25, 0));  // where the two overlap
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Above"});
    EXPECT_EQ(ui().lastClicked(), &above);

    uiTrace().clear();
    tap(centreOf(below.gameObject()) - Vector2(40, 0));  // only Below is there
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Below"});
    // The count covers both taps, since clearing the trace does not touch it.
    EXPECT_EQ(ui().clickCount(), 2u);
}

// Where nothing can show the UI it is laid out but not drawn: what is on top
// still takes the press, and drawing again fills the list at once.
TEST_F(HitTest, WithDrawingOffClicksLandAsBeforeAndNothingIsDrawn) {
    GameObject& root = canvas();
    Button& below = button(root, "Below");
    button(root, "Above", {20, 0});
    element(root, "Label", {0, 200}).addComponent<Text>().text = "PLAY";
    // Turned off before the first frame, so the tap below has to find its button without a draw
    // list ever having been filled.
    ui().setDrawing(false);
    tap(centreOf(below.gameObject()) + Vector2(25, 0));
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Above"});
    EXPECT_TRUE(ui().drawList().items.empty());
    EXPECT_TRUE(ui().drawList().glyphs.empty());
    ui().setDrawing(true);
    EXPECT_EQ(ui().drawList().items.size(), 3u);  // two images and the label
    EXPECT_FALSE(ui().drawList().glyphs.empty());
}

// Inner lies in the middle of Outer, so tapping Outer's centre finds the child. The click goes to
// that one button and is not passed up to the parent as well.
TEST_F(HitTest, DeeperElementsAreAboveTheirParents) {
    GameObject& root = canvas();
    Button& outer = button(root, "Outer", {}, {300, 300});
    button(outer.gameObject(), "Inner");
    tap(outer.gameObject());
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Inner"});
}

// Ways to lay an image over the button. Only Plain still stops the press; each of the others
// switches off one thing a graphic needs in order to take hits.
enum class Cover { Plain, NoRaycast, ImageDisabled, Inactive, Transparent, FadedOut, GroupLetsRaysThrough, GroupAlphaZero };

TEST_F(HitTest, OnlyVisibleRaycastTargetsCoverAButton) {
    struct Case {
        Cover cover;
        bool buttonClicked;
    };
    for (const Case c : {Case{Cover::Plain, false}, Case{Cover::NoRaycast, true}, Case{Cover::ImageDisabled, true},
                         Case{Cover::Inactive, true}, Case{Cover::Transparent, true}, Case{Cover::FadedOut, true},
                         Case{Cover::GroupLetsRaysThrough, true}, Case{Cover::GroupAlphaZero, true}}) {
        SCOPED_TRACE(static_cast<int>(c.cover));
        restart(1280, 800);
        uiTrace().clear();
        GameObject& root = canvas();
        Button& b = button(root, "Play");
        // Created after the button, which makes it the later sibling and puts it on top.
        Image& cover = image(root, "Cover", {}, {400, 400});
        switch (c.cover) {
            case Cover::Plain: break;
            case Cover::NoRaycast: cover.raycastTarget = false; break;
            case Cover::ImageDisabled: cover.setEnabled(false); break;
            case Cover::Inactive: cover.gameObject().setActive(false); break;
            case Cover::Transparent: cover.color.a = 0; break;
            // A fade of zero seconds takes effect within the call. It brings the render alpha to 0
            // and leaves the colour's alpha alone, so this tests a different value from
            // Transparent.
            case Cover::FadedOut: cover.crossFadeAlpha(0, 0, false); break;
            case Cover::GroupLetsRaysThrough: cover.gameObject().addComponent<CanvasGroup>().blocksRaycasts = false; break;
            case Cover::GroupAlphaZero: cover.gameObject().addComponent<CanvasGroup>().setAlpha(0); break;
        }
        tap(b.gameObject());
        EXPECT_EQ(!uiTrace().empty(), c.buttonClicked);
        // Asking pick directly must agree with what the tap did.
        EXPECT_EQ(ui().pick(centreOf(b.gameObject())).button == &b, c.buttonClicked);
    }
}

// States of the CanvasGroup on the panel that holds Top. Bottom lies beneath the panel at the same
// spot and shows whether the press got through.
enum class Group { None, NotInteractable, NotInteractableButIgnoredBelow, Disabled, LetsRaysThrough };

// The two flags fail differently. A group that is not interactable still blocks rays, so Top takes
// the press and nothing is clicked. A group that lets rays through takes Top out of the hit test,
// and the press lands on Bottom.
TEST_F(HitTest, CanvasGroupsDecideWhetherButtonsBelowThemWork) {
    struct Case {
        Group group;
        const char* clicked;  // "" for nothing
    };
    for (const Case c : {Case{Group::None, "hit:Top"}, Case{Group::NotInteractable, ""},
                         Case{Group::NotInteractableButIgnoredBelow, "hit:Top"}, Case{Group::Disabled, "hit:Top"},
                         Case{Group::LetsRaysThrough, "hit:Bottom"}}) {
        SCOPED_TRACE(static_cast<int>(c.group));
        restart(1280, 800);
        uiTrace().clear();
        GameObject& root = canvas();
        button(root, "Bottom");
        GameObject& panel = element(root, "Panel", {}, {500, 500});
        Button& top = button(panel, "Top");
        if (c.group != Group::None) {
            auto& g = panel.addComponent<CanvasGroup>();
            // On only for LetsRaysThrough, so that in that case the ray flag alone keeps the press
            // from Top. The Disabled case leaves it off on purpose: a disabled group must have no
            // say even then.
            g.interactable = c.group == Group::LetsRaysThrough;
            g.blocksRaycasts = c.group != Group::LetsRaysThrough;
            if (c.group == Group::Disabled) g.setEnabled(false);
            // Top's own group, with its default flags, cuts Top off from the panel's group, so the
            // panel's setting no longer reaches it.
            if (c.group == Group::NotInteractableButIgnoredBelow)
                top.gameObject().addComponent<CanvasGroup>().ignoreParentGroups = true;
        }
        tap(top.gameObject());
        EXPECT_EQ(uiTrace(), std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.clicked});
    }
}

// Whether a button works and whether its graphic takes hits are separate matters. Both changes
// touch only the Button, so its image goes on catching the press, and the press must not fall
// through to the button underneath.
TEST_F(HitTest, ButtonsThatAreNotInteractableSwallowThePress) {
    struct Case {
        const char* what;
        void (*change)(Button&);
    };
    for (const Case c : {Case{"flag off", [](Button& b) { b.interactable = false; }},
                         Case{"component disabled", [](Button& b) { b.setEnabled(false); }}}) {
        SCOPED_TRACE(c.what);
        restart(1280, 800);
        uiTrace().clear();
        GameObject& root = canvas();
        button(root, "Bottom");
        Button& top = button(root, "Top");
        c.change(top);
        tap(top.gameObject());
        EXPECT_TRUE(uiTrace().empty()) << "the graphic of Top still covers Bottom";
    }
}

TEST_F(HitTest, CanvasesStackBySortOrderThenByHierarchy) {
    struct Case {
        int firstOrder, secondOrder;
        const char* clicked;
    };
    // The higher sort order wins regardless of creation order, so 5 against 0 puts First on top.
    // With equal orders the canvas created later is on top.
    for (const Case c : {Case{0, 0, "hit:Second"}, Case{5, 0, "hit:First"}, Case{-1, 3, "hit:Second"}}) {
        SCOPED_TRACE(testing::Message() << c.firstOrder << " vs " << c.secondOrder);
        restart(1280, 800);
        uiTrace().clear();
        // Both buttons sit in the middle of their canvas, so the one tap below is over both and
        // the stacking alone decides.
        button(canvas("CanvasA", c.firstOrder), "First");
        Button& second = button(canvas("CanvasB", c.secondOrder), "Second");
        tap(second.gameObject());
        EXPECT_EQ(uiTrace(), std::vector<std::string>{c.clicked});
    }
}

// The cases in turn: released over another button, pressed outside, released outside, cancelled by
// the system, and slid a little but still within A. Only the last is a click. They share one
// canvas without a restart, so a press left hanging by one case would disturb the next.
TEST_F(HitTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    GameObject& root = canvas();
    Button& a = button(root, "A", {-200, 0});
    Button& b = button(root, "B", {200, 0});
    const Vector2 nowhere(50, 50);
    struct Case {
        Vector2 down, up;
        TouchPhase end;
        const char* clicked;
    };
    for (const Case c : {Case{centreOf(a.gameObject()), centreOf(b.gameObject()), TouchPhase::Ended, ""},
                         Case{nowhere, centreOf(a.gameObject()), TouchPhase::Ended, ""},
                         Case{centreOf(a.gameObject()), nowhere, TouchPhase::Ended, ""},
                         Case{centreOf(a.gameObject()), centreOf(a.gameObject()), TouchPhase::Canceled, ""},
                         Case{centreOf(a.gameObject()), centreOf(a.gameObject()) + Vector2(30, 10), TouchPhase::Ended,
                              "hit:A"}}) {
        uiTrace().clear();
        touch(0, TouchPhase::Began, c.down);
        // The finger travels to its end point before it lifts, so the release happens where the
        // finger was last seen.
        touch(0, TouchPhase::Moved, c.up);
        touch(0, c.end, c.up);
        EXPECT_EQ(uiTrace(), std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.clicked});
    }
}

TEST_F(HitTest, ATextOnAButtonPassesThePressToIt) {
    GameObject& root = canvas();
    Button& b = button(root, "Play", {}, {200, 80});
    auto& label = element(b.gameObject(), "Label", {}, {180, 60}).addComponent<Text>();
    label.text = "PLAY";
    frames(1);
    const UiHit hit = ui().pick(centreOf(b.gameObject()));
    // The label is the topmost graphic and has no Button of its own, so the hit names the label as
    // graphic and the button on its parent as the one to click.
    EXPECT_EQ(hit.graphic, &label);
    EXPECT_EQ(hit.button, &b);
    tap(b.gameObject());
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Play"});
}

TEST_F(HitTest, OnClickRunsNamedOperationsOnTargetsThenOwnOperations) {
    GameObject& root = canvas();
    GameObject& other = engine().createObject("Other");
    other.addComponent<UiProbe>();
    Button& b = button(root, "Play");
    // The fields are target, component, operation and argument. An empty target stands for the
    // button's own object, and an empty component name lets the operation be found on whichever
    // component has it. The list runs in order, and the button's own onClickOps, here Hit, come
    // last, which gives "hit:Play" at the end.
    b.onClick = {UiAction{Ref<GameObject>(other), "UiProbe", "Hit", nullptr},
                 UiAction{Ref<GameObject>(other), "", "Take", 7}, UiAction{{}, "UiProbe", "Take", 8}};
    tap(b.gameObject());
    EXPECT_EQ(uiTrace(), (std::vector<std::string>{"hit:Other", "take:7", "take:8", "hit:Play"}));
    ASSERT_FALSE(EventLog::since(0).empty());
    // The click is also the newest entry in the event log, with the button's full path.
    EXPECT_EQ(EventLog::since(0).back().kind, "click");
    EXPECT_EQ(EventLog::since(0).back().data["path"], "Canvas/Play");
}

TEST_F(HitTest, AFailingActionIsLoggedAndTheRestStillRun) {
    GameObject& root = canvas();
    GameObject& gone = engine().createObject("Gone");
    Button& b = button(root, "Play");
    // Five actions that fail in different ways: the operation throws or reports an error, the
    // component is missing, no component has the operation, the target has been destroyed, and the
    // argument has the wrong type. None of them may stop the next one or the button's own Hit.
    b.onClick = {UiAction{{}, "UiProbe", "Fail", nullptr}, UiAction{{}, "Missing", "Hit", nullptr},
                 UiAction{{}, "", "NoSuchOperation", nullptr}, UiAction{Ref<GameObject>(gone), "", "Hit", nullptr},
                 UiAction{{}, "UiProbe", "Take", "not a number"}};
    // Destroyed only after the action has taken its Ref, so that the Ref points to an object that
    // once existed. The frame completes the removal before the tap.
    destroy(gone);
    frames(1);
    // This silences the console only; the log still records the messages, which the checks below
    // count. It is switched back on for the tests that follow.
    Log::setStderrEnabled(false);  // the errors are expected
    tap(b.gameObject());
    Log::setStderrEnabled(true);
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"hit:Play"});
    EXPECT_EQ(logWith("probe failed on purpose").size(), 1u);
    EXPECT_EQ(logWith("has no component Missing").size(), 1u);
    EXPECT_EQ(logWith("'NoSuchOperation'").size(), 1u);
    EXPECT_EQ(logWith("is gone").size(), 1u);
    EXPECT_EQ(logWith("UiProbe.Take").size(), 1u);
}

// A PointerTrigger belongs to the finger that pressed it. It sends Down when that finger lands on
// it and Up when the same finger lifts, wherever that is, so other fingers and sliding must not
// affect it.
TEST_F(HitTest, TheFireButtonIsHeldNotClicked) {
    GameObject& root = canvas();
    GameObject& fire = image(root, "Fire", {400, -200}, {120, 120}).gameObject();
    fire.addComponent<UiProbe>();
    auto& trigger = fire.addComponent<PointerTrigger>();
    // Operations named here run on the trigger's own object, where the probe was added above.
    trigger.pointerDownOps = {"Down"};
    trigger.pointerUpOps = {"Up"};
    const Vector2 on = centreOf(fire), off(100, 700);

    touch(0, TouchPhase::Began, off);  // an aiming finger elsewhere
    touch(1, TouchPhase::Began, on);
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"down:Fire"});
    EXPECT_TRUE(trigger.isPressed());
    frames(10);
    touch(1, TouchPhase::Moved, off + Vector2(300, 0));  // sliding off the button does not let go
    touch(0, TouchPhase::Ended, off);                    // nor does another finger lifting
    EXPECT_EQ(uiTrace(), std::vector<std::string>{"down:Fire"});
    touch(1, TouchPhase::Ended, off + Vector2(300, 0));  // this finger lifting anywhere does
    EXPECT_EQ(uiTrace(), (std::vector<std::string>{"down:Fire", "up:Fire"}));
    EXPECT_FALSE(trigger.isPressed());
}

// Whatever happens during the hold, each Down must be followed by exactly one Up, or a weapon
// would go on firing. The check compares the whole trace, so a second Up would fail it as well.
TEST_F(HitTest, AHeldTriggerLetsGoWhenItsFingerEndsInAnyWay) {
    struct Case {
        const char* what;
        void (*during)(GameObject& fire);
        TouchPhase end;
    };
    for (const Case c :
         {Case{"cancelled", [](GameObject&) {}, TouchPhase::Canceled},
          Case{"hidden while held", [](GameObject& f) { f.setActive(false); }, TouchPhase::Ended},
          Case{"trigger disabled while held", [](GameObject& f) { f.getComponent<PointerTrigger>()->setEnabled(false); },
               TouchPhase::Ended}}) {
        SCOPED_TRACE(c.what);
        restart(1280, 800);
        uiTrace().clear();
        GameObject& root = canvas();
        GameObject& fire = image(root, "Fire").gameObject();
        // The probe sits on a separate object, so hiding Fire does not take away the receiver of
        // Up.
        GameObject& weapons = engine().createObject("Weapons");
        weapons.addComponent<UiProbe>();
        auto& trigger = fire.addComponent<PointerTrigger>();
        trigger.onPointerDown = {UiAction{Ref<GameObject>(weapons), "UiProbe", "Down", nullptr}};
        trigger.onPointerUp = {UiAction{Ref<GameObject>(weapons), "UiProbe", "Up", nullptr}};
        touch(3, TouchPhase::Began, centreOf(fire));
        c.during(fire);
        // Gives the trigger a frame in which to notice that it was hidden or disabled. Up may be
        // sent here or when the finger ends, but not both times.
        frames(1);
        // The same finger id as the press, ending far from the button.
        touch(3, c.end, {5, 5});
        EXPECT_EQ(uiTrace(), (std::vector<std::string>{"down:Weapons", "up:Weapons"}));
    }
}

TEST_F(HitTest, ATriggerThatIsNotInteractableIgnoresPresses) {
    GameObject& root = canvas();
    GameObject& fire = image(root, "Fire").gameObject();
    fire.addComponent<UiProbe>();
    auto& trigger = fire.addComponent<PointerTrigger>();
    trigger.pointerDownOps = {"Down"};
    trigger.pointerUpOps = {"Up"};
    // A group on the canvas object itself reaches everything below it, triggers as well as
    // buttons. Neither Down nor Up may run, since a press that was ignored has nothing to release.
    root.addComponent<CanvasGroup>().interactable = false;
    tap(fire);
    EXPECT_TRUE(uiTrace().empty());
}

TEST_F(HitTest, PickingAfterAGraphicIsDestroyedSeesItGone) {
    GameObject& root = canvas();
    Button& below = button(root, "Below");
    Button& above = button(root, "Above");
    frames(1);
    // Kept in a variable because Above can no longer be asked for its centre once it is gone.
    const Vector2 at = centreOf(above.gameObject());
    EXPECT_EQ(ui().pick(at).button, &above);
    destroy(above.gameObject());
    frames(1);  // gone at the end of this frame, after its GUI pass
    // No further GUI pass has run since the removal, so pick itself must pass over the destroyed
    // graphic and find the button beneath it.
    EXPECT_EQ(ui().pick(at).button, &below);
}

}  // namespace
}  // namespace vt::test
