// Animation events: each fires once per pass through its time, reaches every
// component that has the operation, and survives handlers that change things.

#include "AnimTestSupport.h"

namespace vt::test {
namespace {

using AnimEventTest = AnimTest;
using Marks = std::vector<std::string>;

TEST_F(AnimEventTest, EventFiresOncePerPassThroughItsTime) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        Marks expected;  // "<frame>:<argument>"
    };
    const Case cases[] = {
        {"Straddle", 1, 60, {"16:e"}},  // 0.26 s lies inside frame 16
        {"Exact", 1, 60, {"15:e"}},     // frame 15 ends on 0.25 s
        // Frame 15 ends 1e-7 s short of 0.25: that still counts as landing on it, once.
        {"Exact", 0.9999995f, 60, {"15:e"}},
        {"Exact", 0.5f, 90, {"30:e"}},
        {"Exact", 2, 60, {"8:e"}},
        {"AtStart", 1, 30, {"1:e"}},
        {"AtEnd", 1, 60, {"30:e"}},     // and not again while the state holds its end
        {"Loop", 1, 60, {"1:a", "15:b", "30:c", "30:a", "45:b", "60:c", "60:a"}},
        {"Loop", 0.9999995f, 60, {"1:a", "15:b", "30:c", "30:a", "45:b", "60:c", "60:a"}},
        // 0.667 s per frame over a 0.5 s loop: several passes per frame, each counted.
        {"Loop", 40, 3, {"1:a", "1:b", "1:c", "1:a", "2:b", "2:c", "2:a", "2:b", "3:c", "3:a", "3:b", "3:c", "3:a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " speed " + std::to_string(c.speed));
        Animator& a = animator("Events");
        a.speed = c.speed;
        ASSERT_TRUE(a.play(c.state));
        startMarks();
        frames(c.frames);
        EXPECT_EQ(marks(), c.expected);
        destroy(a.gameObject());
        frames(1);
    }
}

TEST_F(AnimEventTest, EventReachesEveryComponentWithTheOperation) {
    Animator& a = animator("Events");
    PingProbe& other = a.gameObject().addComponent<PingProbe>();
    a.play("Plain");  // Ping at 0.1 s, "Nobody" at 0.2 s, looping each second
    frames(120);
    EXPECT_EQ(a.getComponent<MarkProbe>()->pings, 2);
    EXPECT_EQ(other.pings, 2);
    EXPECT_EQ(logWith("animation event 'Nobody'").size(), 1u);  // warned once, not per pass
}

TEST_F(AnimEventTest, HandlerThatDeactivatesTheObjectStopsTheStep) {
    Animator& a = animator("Events");
    a.play("Leave");  // Leave, then Mark, both at 0.1 s
    startMarks();
    frames(12);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(system().animatedCount(), 0u);
    const float held = a.currentState().normalizedTime;
    frames(10);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, held);
    a.gameObject().setActive(true);
    frames(10);
    EXPECT_TRUE(marks().empty());  // that pass is over
    EXPECT_GT(a.currentState().normalizedTime, held);
}

TEST_F(AnimEventTest, EventOperationThatThrowsIsLogged) {
    class Thrower : public Behaviour {
    public:
        void Ping() { throw std::runtime_error("jammed"); }
        static void reflect(Reflector<Thrower>& r) { r.op("Ping", &Thrower::Ping); }
    };
    Animator& a = animator("Events");
    a.gameObject().addComponent<Thrower>();
    a.play("Plain");
    frames(10);
    EXPECT_EQ(logWith("jammed").size(), 1u);
    EXPECT_EQ(a.getComponent<MarkProbe>()->pings, 1);  // the others still hear it
}

TEST_F(AnimEventTest, LegacyClipEventsFireToo) {
    GameObject& g = actor();
    Animation& anim = g.addComponent<Animation>();
    anim.clips = {"Marker"};  // tick at 0.25 s of a 0.5 s loop
    startMarks();
    frames(60);  // starts playing in frame 1
    EXPECT_EQ(marks(), (Marks{"15:tick", "45:tick"}));
}

}  // namespace
}  // namespace vt::test
