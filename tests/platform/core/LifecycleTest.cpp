// The frame order and the lifecycle rules game code relies on.

#include "TestComponents.h"
#include "platform/core/Camera.h"

namespace vt::test {
namespace {

// Writes to the same trace as FrameProbe, so that one list shows how the engine's calls to systems
// and to components interleave. The last entry has a prefix to keep it apart from the "endOfFrame"
// of the probe's routine.
class TraceSystem : public System {
public:
    void sampleInput() override { trace().push_back("input"); }
    void physicsStep(float) override { trace().push_back("physics"); }
    void animate() override { trace().push_back("animate"); }
    void render() override { trace().push_back("render"); }
    void gui() override { trace().push_back("gui"); }
    void endOfFrame() override { trace().push_back("system-endOfFrame"); }
};

// Leaves a trace entry at each point of the frame where component code can run: the callbacks, a
// delayed call and a routine that wakes twice a frame.
class FrameProbe : public Behaviour {
public:
    void Delayed() { trace().push_back("delayed"); }
    // invoke below asks for the method by this name, so the two strings have to stay the same.
    static void reflect(Reflector<FrameProbe>& r) { r.op("Delayed", &FrameProbe::Delayed); }

protected:
    void start() override { startRoutine(loop(), "loop"); }
    void fixedUpdate() override { trace().push_back("fixedUpdate"); }
    void update() override {
        trace().push_back("update");
        // A delay of 0 still does not call the method on the spot: it runs later in the same
        // frame, after update and before the routines.
        invoke("Delayed", 0);
    }
    void lateUpdate() override { trace().push_back("lateUpdate"); }
    void onGui() override { trace().push_back("onGui"); }

private:
    // Started in the probe's first frame, the routine stops at once at nextFrame, so its first
    // "routine" entry belongs to the second frame. From then on each frame resumes it twice, once
    // after the updates and once at the end of the frame.
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            trace().push_back("routine");
            co_await endOfFrame();
            trace().push_back("endOfFrame");
        }
    }
};
VT_REGISTER_COMPONENT(FrameProbe);

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, OneFrameRunsItsStepsInOrder) {
    TraceSystem sys;
    engine().addSystem(sys);
    engine().createObject("probe").addComponent<FrameProbe>();
    // The first frame is a warm-up: a new component has no fixed step in it, and the routine is
    // only being started. The second frame is the first one with all the steps, so only that one
    // is compared.
    frames(1);
    trace().clear();
    frames(1);
    const std::vector<std::string> expected = {"input",  "fixedUpdate", "physics", "update", "delayed",
                                               "routine", "animate",    "lateUpdate", "render", "onGui",
                                               "gui",    "endOfFrame",  "system-endOfFrame"};
    EXPECT_EQ(trace(), expected);
    // The system is a local of this test and has to leave the engine before it goes out of scope.
    // The check above is an EXPECT, so this line is reached even when the order is wrong.
    engine().removeSystem(sys);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // At scale 1 each frame makes one fixed step, so 0.5 gives 5 steps in 10 frames, 3 gives 30
    // and 0 gives none. The last row shows the cap: scale 10 would call for 10 steps in its single
    // frame, but only 5 are made.
    for (const Case c : {Case{1.f, 10, 10}, Case{0.5f, 10, 5}, Case{0.f, 10, 0}, Case{3.f, 10, 30}, Case{10.f, 1, 5}}) {
        trace().clear();
        auto& g = engine().createObject("fixed");
        g.addComponent<FrameProbe>();
        frames(1);  // fixed steps come before start, so a new component's first frame has none
        trace().clear();
        Time::setTimeScale(c.scale);
        frames(c.frames);
        EXPECT_EQ(countOf("fixedUpdate"), c.steps) << "time scale " << c.scale;
        // The scale is global and goes back to 1 for the next case. The extra frame carries out
        // the destroy, since a probe left over would add its own fixed steps to the next count.
        Time::setTimeScale(1);
        destroy(g);
        frames(1);
    }
}

// Switches a dormant Recorder on in one of several ways.
class Enabler : public Behaviour {
public:
    int mode = 0;
    Ref<GameObject> subject;
    static void reflect(Reflector<Enabler>& r) { r.field("mode", &Enabler::mode); }

protected:
    void update() override {
        // Acts once, in the first update that finds a subject; an unset or destroyed subject reads
        // as null.
        if (done_ || !subject) return;
        done_ = true;
        trace().push_back("switch");
        // Modes 0 and 1 need a Recorder that was prepared beforehand, while mode 2 brings its own.
        switch (mode) {
            case 0: subject->getComponent<Recorder>()->setEnabled(true); break;
            case 1: subject->setActive(true); break;
            case 2: subject->addComponent<Recorder>(); break;
        }
    }

private:
    bool done_ = false;
};
VT_REGISTER_COMPONENT(Enabler);

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateHoweverLateTheComponentWakes) {
    struct Case {
        const char* name;
        int mode;  // 0 enable, 1 activate, 2 add; from another component's update
    };
    for (const Case c : {Case{"enabled late", 0}, Case{"activated late", 1}, Case{"added late", 2}}) {
        SCOPED_TRACE(c.name);
        trace().clear();
        auto& subject = engine().createObject("late");
        // The cases differ in how far the Recorder has come before the switch: a disabled one has
        // had its awake but no start, one on an inactive object has had neither, and in mode 2
        // there is none yet. All must end with one awake and one start.
        if (c.mode == 0) subject.addComponent<Recorder>().setEnabled(false);
        if (c.mode == 1) {
            subject.setActive(false);
            subject.addComponent<Recorder>();
        }
        auto& driver = engine().createObject("driver").addComponent<Enabler>();
        driver.mode = c.mode;
        driver.subject = &subject;
        // The switch falls in the first frame's update, which leaves the second and third frames
        // for the two updates counted below.
        frames(3);
        EXPECT_EQ(countOf("late:start"), 1);
        EXPECT_EQ(countOf("late:awake"), 1);
        // Stops the test if there was no update at all, as comparing positions would then mean
        // nothing.
        ASSERT_GE(indexOf("late:update"), 0);
        EXPECT_LT(indexOf("late:start"), indexOf("late:update"));
        // Switched on during an update: it waits for the next frame's update.
        EXPECT_EQ(countOf("late:update"), 2);
        // The next case uses the same names, so both objects must be gone, and that takes a frame.
        destroy(subject);
        destroy(driver.gameObject());
        frames(1);
    }
}

TEST_F(LifecycleTest, AwakeRunsForDisabledBehavioursButStartWaitsForEnabling) {
    auto& r = engine().createObject("d").addComponent<Recorder>();
    r.setEnabled(false);
    frames(2);
    EXPECT_TRUE(traced("d:awake"));
    EXPECT_FALSE(traced("d:start"));
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(countOf("d:start"), 1);
    r.setEnabled(false);
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(countOf("d:start"), 1);
    // Enabled when added, by the first setEnabled(true) and by the second. The last off and on
    // have no frame between them and still count, so the callbacks run inside setEnabled and are
    // not gathered up per frame.
    EXPECT_EQ(countOf("d:onEnable"), 3);
    EXPECT_EQ(countOf("d:onDisable"), 2);
}

// An object is active in the hierarchy only if its own flag and those of all its parents are on.
// The callbacks follow that combined state, at once and without waiting for a frame.
TEST_F(LifecycleTest, ActivationFollowsTheWholeParentChain) {
    auto& parent = engine().createObject("parent");
    auto& child = engine().createObject("child", &parent.transform());
    child.addComponent<Recorder>();
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(traced("child:onDisable"));
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // Once when added and once at the last setActive. The parent's return in between does not
    // count, because the child's own flag was off by then.
    EXPECT_EQ(countOf("child:onEnable"), 2);
    EXPECT_EQ(countOf("child:awake"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNullAfterwards) {
    auto& parent = engine().createObject("parent");
    parent.addComponent<Recorder>();
    auto& child = engine().createObject("child", &parent.transform());
    auto& sleeper = engine().createObject("sleeper", &child.transform());
    sleeper.setActive(false);
    sleeper.addComponent<Recorder>();  // never awake: no onDestroy either
    Ref<GameObject> p = &parent, c = &child, s = &sleeper;
    Ref<Recorder> rec = parent.getComponent<Recorder>();
    frames(1);

    // Destroying only marks the object. The checks before the next frame see it whole, and those
    // after it see the entire subtree gone, including the inactive sleeper.
    destroy(parent);
    EXPECT_TRUE(p) << "still there until the end of the frame";
    EXPECT_TRUE(rec);
    frames(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c) << "children go with their parent";
    EXPECT_FALSE(s);
    EXPECT_FALSE(rec);
    EXPECT_TRUE(p == nullptr);
    // Going through a dead Ref throws rather than reading memory that is no longer an object.
    EXPECT_THROW((void)p->name, NullReferenceError);
    EXPECT_EQ(countOf("parent:onDisable"), 1);
    EXPECT_EQ(countOf("parent:onDestroy"), 1);
    EXPECT_FALSE(traced("sleeper:onDestroy"));
    EXPECT_EQ(GameObject::find("child"), nullptr);
}

// Only scaled time uses up the delay of one second: after 59 frames at scale 1 it is not over, 100
// frames at scale 0 add nothing, and it has run out by the 61st counted frame. Being inactive does
// not pause it.
TEST_F(LifecycleTest, DelayedDestroyCountsScaledTimeEvenWhileInactive) {
    auto& g = engine().createObject("doomed");
    Ref<GameObject> ref = &g;
    destroy(g, 1.0f);
    g.setActive(false);
    frames(59);
    EXPECT_TRUE(ref);
    Time::setTimeScale(0);
    frames(100);
    EXPECT_TRUE(ref) << "scaled time stands still";
    Time::setTimeScale(1);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto& g = engine().createObject("host");
    auto& r = g.addComponent<Recorder>();
    Ref<Recorder> ref = &r;
    frames(1);
    destroy(r);
    // Like an object, a component stays in place until the end of the frame and can still be found
    // until then.
    EXPECT_NE(g.getComponent<Recorder>(), nullptr);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.getComponent<Recorder>(), nullptr);
    EXPECT_TRUE(traced("host:onDestroy"));
    destroy(g.transform());  // refused: an object always has its Transform
    frames(1);
    EXPECT_EQ(&g.transform().gameObject(), &g);
}

TEST_F(LifecycleTest, AnExceptionInOneComponentDoesNotStopTheOthers) {
    // A class local to the test, neither reflected nor registered, which addComponent accepts all
    // the same.
    struct Thrower : Behaviour {
        void update() override { throw std::runtime_error("boom"); }
    };
    // The thrower is created first, so its exception comes up ahead of the Recorder, which must
    // still get its update in both frames. The error is not swallowed either: it reaches the log.
    engine().createObject("bad").addComponent<Thrower>();
    engine().createObject("good").addComponent<Recorder>();
    frames(2);
    EXPECT_EQ(countOf("good:update"), 2);
    EXPECT_FALSE(logWith("boom").empty());
}

TEST_F(LifecycleTest, LookupsSkipInactiveObjects) {
    auto& root = engine().createObject("Root");
    auto& shown = engine().createObject("Shown", &root.transform());
    auto& hidden = engine().createObject("Hidden", &root.transform());
    auto& underHidden = engine().createObject("Deep", &hidden.transform());
    shown.tag = hidden.tag = underHidden.tag = "Enemy";
    shown.addComponent<Recorder>();
    underHidden.addComponent<Holder>();
    // Turning off Hidden also hides Deep, whose own flag stays on. Every lookup below therefore
    // has to judge by the hierarchy, whether it goes by name, path, tag or type.
    hidden.setActive(false);

    EXPECT_EQ(GameObject::find("Shown"), &shown);
    EXPECT_EQ(GameObject::find("Root/Shown"), &shown);
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::find("Root/Hidden/Deep"), nullptr);
    EXPECT_EQ(GameObject::find("Deep"), nullptr);
    EXPECT_EQ(GameObject::findAllWithTag("Enemy"), std::vector<GameObject*>{&shown});
    EXPECT_EQ(GameObject::findWithTag("Enemy"), &shown);
    EXPECT_EQ(findObjectOfType<Holder>(), nullptr);
    EXPECT_NE(findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Holder>(), nullptr);
    // Passing true includes inactive objects, the only way Deep's Holder is found while Hidden is
    // off.
    EXPECT_NE(root.getComponentInChildren<Holder>(true), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Holder>(true).size(), 1u);

    hidden.setActive(true);
    EXPECT_EQ(GameObject::find("Root/Hidden/Deep"), &underHidden);
    EXPECT_EQ(GameObject::findAllWithTag("Enemy").size(), 3u);
    EXPECT_NE(findObjectOfType<Holder>(), nullptr);
}

// Lookups by tag come from an index kept by tag assignment, creation and
// destruction; they must give what a walk over the scene would.
TEST_F(LifecycleTest, LookupsByTagFollowTagChangesMovesAndDestructionInWalkOrder) {
    // The walk takes roots in the order they were created and goes down each subtree before moving
    // on, which here gives First, Second, A, Deep, B.
    auto& first = engine().createObject("First");
    auto& second = engine().createObject("Second");
    auto& a = engine().createObject("A", &second.transform());
    auto& b = engine().createObject("B", &second.transform());
    auto& deep = engine().createObject("Deep", &a.transform());
    // Tagged in an order unlike the walk's.
    for (GameObject* g : {&deep, &b, &a, &first}) g->tag = "Enemy";
    const auto enemies = [] { return GameObject::findAllWithTag("Enemy"); };
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&first, &a, &deep, &b}));
    EXPECT_EQ(GameObject::findWithTag("Enemy"), &first);

    // Assigning a new tag must both drop the object from the old tag's results and add it to the
    // new one's.
    first.tag = "Friend";
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&a, &deep, &b}));
    EXPECT_EQ(GameObject::findWithTag("Friend"), &first);
    b.transform().setParent(&first.transform());
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&b, &a, &deep})) << "B now hangs under the first root";
    // Takes Deep out as well, as it hangs under A.
    a.setActive(false);
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&b}));
    a.setActive(true);

    destroy(a);
    frames(1);
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&b}));
    // A new root comes last in the walk, after B under First.
    GameObject& spawned = engine().createObject("Spawned");
    spawned.tag = "Enemy";
    EXPECT_EQ(enemies(), (std::vector<GameObject*>{&b, &spawned}));
    EXPECT_EQ(GameObject::findWithTag("Nobody"), nullptr);
    EXPECT_EQ(spawned.tag, "Enemy");
    EXPECT_EQ(fmt::format("{}", spawned.tag), "Enemy");
}

// The main camera is the first in walk order that is tagged MainCamera, enabled and on an active
// object. Each step below changes one of these conditions and asks again without running a frame,
// except for the destroy, which needs one to take effect.
TEST_F(LifecycleTest, TheMainCameraFollowsTagsEnablingAndDestruction) {
    auto& one = engine().createObject("One");
    auto& two = engine().createObject("Two");
    Camera& c1 = one.addComponent<Camera>();
    Camera& c2 = two.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "no camera is tagged";
    two.tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &c2);
    one.tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &c1) << "the first in walk order";
    c1.setEnabled(false);
    EXPECT_EQ(Camera::main(), &c2);
    c1.setEnabled(true);
    one.setActive(false);
    EXPECT_EQ(Camera::main(), &c2);
    one.setActive(true);
    EXPECT_EQ(Camera::main(), &c1);
    one.transform().setParent(&two.transform());
    EXPECT_EQ(Camera::main(), &c2) << "under Two, One comes after it";
    one.transform().setParent(nullptr);
    destroy(one);
    frames(1);
    EXPECT_EQ(Camera::main(), &c2);
    two.tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    auto& three = engine().createObject("Three");
    three.tag = "MainCamera";
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& c3 = three.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &c3) << "a camera added to a tagged object";
}

TEST_F(LifecycleTest, TransformKeepsTheWorldPoseWhenReparented) {
    auto& a = engine().createObject("a");
    a.transform().setPosition({10, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 2, 2});
    auto& b = engine().createObject("b");
    b.transform().setPosition({10, 0, 4});
    // By default the world position is kept and the local one worked out. The world offset is (0,
    // 0, 4); under the parent's yaw of 90 world +Z is local -X, and dividing by the scale of 2
    // gives (-2, 0, 0).
    b.transform().setParent(&a.transform());
    EXPECT_EQ(b.transform().position(), Vector3(10, 0, 4));
    // Parent yawed 90: its +Z is world +X; scale 2 halves the local offset.
    EXPECT_EQ(b.transform().localPosition(), Vector3(-2, 0, 0));
    // One unit along local +Z becomes two along world +X, from 10 to 12; the inverse leads back.
    EXPECT_EQ(a.transform().transformPoint({0, 0, 1}), Vector3(12, 0, 0));
    EXPECT_EQ(a.transform().inverseTransformPoint({12, 0, 0}), Vector3(0, 0, 1));
    // With false the local values are kept instead, so the old local (-2, 0, 0) is now the world
    // position.
    b.transform().setParent(nullptr, false);
    EXPECT_EQ(b.transform().position(), Vector3(-2, 0, 0));
    a.transform().setParent(&b.transform());
    b.transform().setParent(&a.transform());  // a cycle is refused
    EXPECT_EQ(b.transform().parent(), nullptr);

    auto& c = engine().createObject("c");
    // From the origin, (5, 0, 5) lies halfway between +Z and +X, a yaw of 45. Turning by another
    // 45 makes it 90, which faces +X.
    c.transform().lookAt(Vector3(5, 0, 5));
    EXPECT_NEAR(c.transform().eulerAngles().y, 45.f, 1e-3);
    c.transform().rotate({0, 45, 0});
    EXPECT_NEAR(c.transform().eulerAngles().y, 90.f, 1e-3);
    EXPECT_EQ(c.transform().forward(), Vector3::right());
}

// Lookups by type keep whether a registered type is a T after the first
// ask; asking again (and through a base class) must give the same answers.
TEST_F(LifecycleTest, ComponentLookupsByTypeAndBaseAnswerAlikeWhenAskedAgain) {
    auto& g = engine().createObject("G");
    Camera& camera = g.addComponent<Camera>();
    Recorder& recorder = g.addComponent<Recorder>();
    // The first round asks about the types for the first time, the second gets the kept answers.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(g.getComponent<Camera>(), &camera);
        EXPECT_EQ(g.getComponent<Recorder>(), &recorder);
        EXPECT_EQ(g.getComponent<Behaviour>(), &camera) << "the first behaviour";
        EXPECT_EQ(g.getComponent<Component>(), &g.transform()) << "the transform comes first";
        EXPECT_EQ(g.getComponent<Holder>(), nullptr);
        EXPECT_EQ(g.getComponents<Behaviour>(), (std::vector<Behaviour*>{&camera, &recorder}));
    }
    // What is kept concerns types and not objects, so losing the camera must change the answer for
    // this object.
    destroy(camera);
    frames(1);
    EXPECT_EQ(g.getComponent<Behaviour>(), &recorder);
}

// Benchmarks and tests start engines over different assets folders one
// after another; each must find the folder as it was before the last one.
TEST(EngineAssets, AnEngineGivesBackTheAssetsFolderWhenItEnds) {
    const std::filesystem::path before = Assets::dir();
    const std::filesystem::path other = std::filesystem::temp_directory_path() / "vantorra-no-such-assets";
    {
        // The folder need not exist, since only the path is compared. The inner block ends the
        // engine before the next check, which is when the old folder has to be back.
        const auto engine = makeEngine({.assetsDir = other});
        EXPECT_EQ(Assets::dir(), other);
    }
    EXPECT_EQ(Assets::dir(), before);
    {
        const auto engine = makeEngine({.assetsDir = {}});
        EXPECT_EQ(Assets::dir(), before) << "an engine given no folder leaves it alone";
    }
    EXPECT_EQ(Assets::dir(), before);
}

}  // namespace
}  // namespace vt::test
