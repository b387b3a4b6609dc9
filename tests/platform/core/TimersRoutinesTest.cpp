// Delayed calls and routines: when they run, and what ends them.

#include "TestComponents.h"

namespace vt::test {
namespace {

class Delayer : public Behaviour {
public:
    // Records the frame as well, so tests can check exactly when a call ran and not just that it
    // did.
    void Fire() { trace().push_back("fire@" + std::to_string(Time::frameCount())); }
    void Tick() { trace().push_back("tick"); }
    static void reflect(Reflector<Delayer>& r) {
        r.op("Fire", &Delayer::Fire);
        r.op("Tick", &Delayer::Tick);
    }
};
VT_REGISTER_COMPONENT(Delayer);

// Counts by prefix, because the frame number makes the entries differ.
int fires() {
    int n = 0;
    for (const auto& e : trace()) n += e.rfind("fire@", 0) == 0;
    return n;
}

enum class Action { None, Disable, Deactivate, Destroy };

using TimersTest = EngineTest;

TEST_F(TimersTest, DelayedCallsSurviveDisablingAndDeactivationButNotDestruction) {
    struct Case {
        Action action;
        bool fires;
    };
    for (const Case c : {Case{Action::None, true}, Case{Action::Disable, true}, Case{Action::Deactivate, true},
                         Case{Action::Destroy, false}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // All cases share one engine and one trace, so entries from the case before must go.
        trace().clear();
        auto& g = engine().createObject("timer");
        auto& d = g.addComponent<Delayer>();
        d.invoke("Fire", 0.5f);
        d.invokeRepeating("Tick", 0.1f, 0.1f);
        // Five frames are about 0.083 s, short of the first Tick at 0.1 s, so the action comes
        // before any call has run.
        frames(5);
        switch (c.action) {
            case Action::None: break;
            case Action::Disable: d.setEnabled(false); break;
            case Action::Deactivate: g.setActive(false); break;
            case Action::Destroy: destroy(g); break;
        }
        frames(60);
        EXPECT_EQ(fires(), c.fires ? 1 : 0);
        // After 65 frames, about 1.08 s, some ten ticks are due. Asking for nine leaves room for
        // rounding, and a destroyed object must stay below that.
        EXPECT_EQ(countOf("tick") >= 9, c.fires);
        if (c.action != Action::Destroy) destroy(g);
        frames(1);
    }
}

TEST_F(TimersTest, InvokeRunsAfterItsDelayInScaledTime) {
    // At 60 frames a second, 0.5 s takes 30 frames, and at half speed 60. A negative delay acts
    // like zero and runs in the next frame; at time scale 0 the delay never runs out.
    struct Case {
        float delay;
        float scale;
        int firesAtFrame;  // -1: not within 120 frames
    };
    // Invoked between frames 0 and 1; frame n ends at n/60 s of unscaled time.
    for (const Case c : {Case{0.f, 1.f, 1}, Case{-3.f, 1.f, 1}, Case{0.5f, 1.f, 30}, Case{1.f, 1.f, 60},
                         Case{0.5f, 0.5f, 60}, Case{0.1f, 0.f, -1}}) {
        Engine& e = engine();
        trace().clear();
        auto& d = e.createObject("t").addComponent<Delayer>();
        // Frames keep counting across the cases, so the expected frame is relative to this one.
        const int64_t base = Time::frameCount();
        Time::setTimeScale(c.scale);
        d.invoke("Fire", c.delay);
        frames(120);
        // The time scale is global; it is restored before the checks so that it cannot leak into
        // the next case.
        Time::setTimeScale(1);
        if (c.firesAtFrame < 0) EXPECT_EQ(fires(), 0) << c.delay;
        else EXPECT_EQ(trace(), std::vector<std::string>{"fire@" + std::to_string(base + c.firesAtFrame)})
                 << "delay " << c.delay << " scale " << c.scale;
        destroy(d.gameObject());
        frames(1);
    }
}

TEST_F(TimersTest, EachInvokeIsItsOwnCallAndCancelEndsThemAll) {
    auto& d = engine().createObject("t").addComponent<Delayer>();
    d.invoke("Fire", 0.2f);
    d.invoke("Fire", 0.3f);
    d.invoke("Tick", 0.3f);
    EXPECT_TRUE(d.isInvoking("Fire"));
    // 15 frames are 0.25 s: past the first Fire at 0.2 s, but before the second Fire and the Tick
    // at 0.3 s.
    frames(15);
    EXPECT_EQ(fires(), 1);
    d.cancelInvoke("Fire");
    EXPECT_FALSE(d.isInvoking("Fire"));
    EXPECT_TRUE(d.isInvoking("Tick"));
    // Now 0.75 s in, so the cancelled Fire would have run by this time. The Tick due at the same
    // moment must still run.
    frames(30);
    EXPECT_EQ(fires(), 1);
    EXPECT_EQ(countOf("tick"), 1);

    d.invokeRepeating("Tick", 0, 0.5f);
    d.invoke("Fire", 1);
    d.cancelInvoke();
    // Two seconds, well past the Fire at 1 s and several Tick periods, so a call that outlived the
    // cancel would show.
    frames(120);
    EXPECT_EQ(countOf("tick"), 1);
    EXPECT_FALSE(d.isInvoking());
}

TEST_F(TimersTest, AnUnknownOperationWarnsAndDoesNothing) {
    auto& d = engine().createObject("t").addComponent<Delayer>();
    d.invoke("NoSuchThing", 0);
    frames(2);
    EXPECT_FALSE(d.isInvoking("NoSuchThing"));
    EXPECT_FALSE(logWith("NoSuchThing").empty());
}

// ---- routines -----------------------------------------------------------

class Runner : public Behaviour {
public:
    int resumed = 0;
    // Never finishes by itself, so only a stop from outside ends it, and resumed shows whether it
    // still runs.
    Routine ticker() {
        for (;;) {
            co_await wait(0.1f);
            ++resumed;
        }
    }
    // The body runs up to its first wait as soon as the routine is started, so startFrame is the
    // frame of the start. doneFrame stays -1 while the wait is pending.
    Routine waitFor(float s, bool realtime) {
        startFrame = Time::frameCount();
        if (realtime) co_await waitRealtime(s);
        else co_await wait(s);
        doneFrame = Time::frameCount();
    }
    // Each kind from 0 to 3 waits in a different way, so a test can have one routine parked in
    // each place the engine holds them.
    Routine worker(int kind) {
        if (kind == 0) co_await wait(0.2f);
        if (kind == 1) co_await nextFrame();
        if (kind == 2) co_await until([this] { return gate; });
        if (kind == 3) co_await endOfFrame();
        trace().push_back("worker resumed " + std::to_string(kind));
    }
    // Stops itself by name while running. "b" is still written because the stop takes hold at the
    // next wait; "c" must never appear.
    Routine selfStop() {
        trace().push_back("a");
        stopRoutine("SelfStop");
        trace().push_back("b");
        co_await nextFrame();
        trace().push_back("c");
    }
    Routine outer() {
        trace().push_back("outer begins");
        co_await inner();
        trace().push_back("outer ends");
    }
    Routine inner() {
        co_await nextFrame();
        trace().push_back("inner done");
    }
    static void reflect(Reflector<Runner>& r) {
        r.routine("Ticker", &Runner::ticker);
        r.routine("SelfStop", &Runner::selfStop);
    }
    bool gate = false;
    int64_t startFrame = -1, doneFrame = -1;
};
VT_REGISTER_COMPONENT(Runner);

using RoutinesTest = EngineTest;

TEST_F(RoutinesTest, RoutinesStopOnDeactivationButNotOnDisabling) {
    struct Case {
        Action action;
        // Whether the object is switched on again afterwards, which must not bring the stopped
        // routine back.
        bool reactivate;
        bool keepsRunning;
    };
    for (const Case c : {Case{Action::None, false, true}, Case{Action::Disable, false, true},
                         Case{Action::Deactivate, false, false}, Case{Action::Deactivate, true, false},
                         Case{Action::Destroy, false, false}}) {
        // Combines both settings in one number: Deactivate with reactivation shows as 21.
        SCOPED_TRACE(static_cast<int>(c.action) * 10 + c.reactivate);
        auto& g = engine().createObject("runner");
        auto& r = g.addComponent<Runner>();
        Ref<Runner> ref = &r;
        ASSERT_TRUE(r.startRoutine("Ticker"));
        frames(30);
        const int before = r.resumed;
        // 30 frames are 0.5 s, room for five waits of 0.1 s; four are enough in case rounding
        // delays one.
        EXPECT_GE(before, 4);
        switch (c.action) {
            case Action::None: break;
            case Action::Disable: r.setEnabled(false); break;
            case Action::Deactivate: g.setActive(false); break;
            case Action::Destroy: destroy(g); break;
        }
        if (c.reactivate) g.setActive(true);
        frames(30);
        // After a destroy the plain reference r must not be touched; the Ref reads null and skips
        // these checks.
        if (ref) {
            EXPECT_EQ(r.resumed > before, c.keepsRunning);
            EXPECT_EQ(r.isRoutineRunning("Ticker"), c.keepsRunning);
            destroy(g);
        }
        frames(1);
    }
}

TEST_F(RoutinesTest, StopRoutineByNameStopsEveryInstanceWhereverItWaits) {
    auto& r = engine().createObject("w").addComponent<Runner>();
    for (int kind = 0; kind < 4; ++kind) r.startRoutine(r.worker(kind), "Worker");
    EXPECT_TRUE(r.isRoutineRunning("Worker"));
    r.stopRoutine("Worker");
    EXPECT_FALSE(r.isRoutineRunning("Worker"));
    // Opens the gate so the routine waiting on it would resume if the stop had missed it.
    // Likewise, the 30 frames below outlast the 0.2 s wait.
    r.gate = true;
    frames(30);
    for (int kind = 0; kind < 4; ++kind) EXPECT_FALSE(traced("worker resumed " + std::to_string(kind)));

    // Instances started after the stop are unaffected.
    r.startRoutine(r.worker(1), "Worker");
    frames(1);
    EXPECT_TRUE(traced("worker resumed 1"));
}

TEST_F(RoutinesTest, ARoutineThatStopsItselfRunsOnToItsNextWait) {
    auto& r = engine().createObject("s").addComponent<Runner>();
    r.startRoutine("SelfStop");
    frames(3);
    EXPECT_EQ(trace(), (std::vector<std::string>{"a", "b"}));
    r.startRoutine("SelfStop");  // a fresh start is not affected by the earlier stop
    // The second "a" is there without a frame in between, because starting runs the body at once
    // up to its first wait.
    EXPECT_EQ(countOf("a"), 2);
}

TEST_F(RoutinesTest, WaitUsesScaledTimeAndWaitRealtimeDoesNot) {
    // The wait is 0.5 s, or 30 frames. Scaled time stretches it to 60 at half speed and shortens
    // it to 15 at double, while a realtime wait takes 30 at any scale, even 0.
    struct Case {
        bool realtime;
        float scale;
        int frames;  // -1: never within 200 frames
    };
    for (const Case c : {Case{false, 1.f, 30}, Case{false, 0.5f, 60}, Case{false, 2.f, 15}, Case{false, 0.f, -1},
                         Case{true, 1.f, 30}, Case{true, 0.f, 30}, Case{true, 0.5f, 30}}) {
        auto& r = engine().createObject("w").addComponent<Runner>();
        Time::setTimeScale(c.scale);
        r.startRoutine(r.waitFor(0.5f, c.realtime), "wait");
        frames(200);
        Time::setTimeScale(1);
        if (c.frames < 0) EXPECT_EQ(r.doneFrame, -1) << "time scale 0 holds a scaled wait";
        else EXPECT_EQ(r.doneFrame - r.startFrame, c.frames) << (c.realtime ? "realtime" : "scaled") << " x" << c.scale;
        destroy(r.gameObject());
        frames(1);
    }
}

TEST_F(RoutinesTest, UntilChecksOncePerFrameAndNestedRoutinesReturnToTheirCaller) {
    auto& r = engine().createObject("n").addComponent<Runner>();
    r.startRoutine(r.outer(), "outer");
    EXPECT_EQ(trace(), std::vector<std::string>{"outer begins"});
    frames(1);
    // The outer routine goes on in the same frame in which the inner one ends; returning costs no
    // extra frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"outer begins", "inner done", "outer ends"}));

    r.startRoutine(r.worker(2), "gated");
    frames(5);
    EXPECT_FALSE(traced("worker resumed 2"));
    r.gate = true;
    frames(1);
    EXPECT_TRUE(traced("worker resumed 2"));
}

TEST_F(RoutinesTest, StartingOnAnInactiveObjectDoesNothing) {
    auto& g = engine().createObject("off");
    auto& r = g.addComponent<Runner>();
    g.setActive(false);
    // The routine exists, so only the inactive object can be the reason for this refusal.
    EXPECT_FALSE(r.startRoutine("Ticker"));
    EXPECT_FALSE(r.startRoutine("NoSuchRoutine"));
    EXPECT_FALSE(logWith("inactive").empty());
}

TEST_F(RoutinesTest, AFailingRoutineIsLoggedAndDropped) {
    // Local and not registered, so its routine is started from the Routine object and not by name.
    struct Failing : Behaviour {
        Routine run() {
            co_await nextFrame();
            throw std::runtime_error("routine broke");
        }
    };
    auto& f = engine().createObject("f").addComponent<Failing>();
    f.startRoutine(f.run(), "run");
    // The exception is thrown on resuming, inside the engine's frame. It must end up in the log
    // and not escape into the test.
    frames(2);
    EXPECT_FALSE(f.isRoutineRunning("run"));
    EXPECT_FALSE(logWith("routine broke").empty());
}

}  // namespace
}  // namespace vt::test
