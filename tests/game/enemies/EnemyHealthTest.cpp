// The floating health bar: its inset scaled from the design screen to the
// real one, and its place following the target through the bar camera.

#include "game/enemies/EnemyHealth.h"
#include "platform/core/Camera.h"
#include "platform/ui/GuiTexture.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Builds bars by hand, sets up cameras and targets, and checks after a frame where each bar
// landed. A bar object is kept inactive until its fields are filled in, because the component
// works from them once it is switched on. Its position is the target's point in a camera's
// viewport, so the expected values come from asking the same camera directly. The health camera is
// preferred, and the main camera serves when there is none.
class EnemyHealthTest : public GameTest {
protected:
    // Leaving target null gives a bar that follows nothing. The inset passed in is the unscaled
    // one.
    EnemyHealth& bar(Rect inset, Transform* target = nullptr) {
        GameObject& g = make("Bar");
        g.setActive(false);
        g.addComponent<GuiTexture>().pixelInset = inset;
        auto& health = g.addComponent<EnemyHealth>();
        health.target = target;
        g.setActive(true);
        return health;
    }
    static Rect insetOf(EnemyHealth& h) { return h.getComponent<GuiTexture>()->pixelInset; }
    Camera& camera(const std::string& name, const std::string& tag, Vector3 at) {
        GameObject& g = make(name);
        g.tag = tag;
        g.transform().setPosition(at);
        return g.addComponent<Camera>();
    }
};

TEST_F(EnemyHealthTest, TheInsetIsScaledFromTheDesignScreenToTheRealOne) {
    struct Case {
        float designW, designH;
        Rect inset, scaled;
    };
    // The headless screen is 1280 x 800.
    for (const Case c : {Case{1280, 800, Rect(-30, 26, 60, 6), Rect(-30, 26, 60, 6)},
                         Case{640, 400, Rect(-30, 26, 60, 6), Rect(-60, 52, 120, 12)},
                         Case{2560, 1600, Rect(-40, 20, 80, 10), Rect(-20, 10, 40, 5)}}) {
        GameObject& g = make("Bar");
        g.setActive(false);
        g.addComponent<GuiTexture>().pixelInset = c.inset;
        auto& h = g.addComponent<EnemyHealth>();
        h.ScreenWidth = c.designW;
        h.ScreenHeight = c.designH;
        g.setActive(true);
        frames(1);
        EXPECT_EQ(insetOf(h), c.scaled) << c.designW << " x " << c.designH;
        // The divisors come from the original inset, not the scaled one. For the 640 design, 640 /
        // -30 is about -21.33, and 1280 over that gives the scaled x of -60.
        EXPECT_FLOAT_EQ(h.DivideX, c.designW / c.inset.x);
        EXPECT_FLOAT_EQ(h.DivideHeight, c.designH / c.inset.height);
    }
}

TEST_F(EnemyHealthTest, TheBarFollowsItsTargetThroughTheHealthCameraAndStaysWhenTheTargetIsGone) {
    // The main camera stands 50 units behind the other, so a bar placed through the wrong one
    // would not match.
    camera("Main Camera", "MainCamera", {0, 0, -50});
    Camera& healthCam = camera("HealthCam", "HealthCamera", {0, 0, 0});
    GameObject& soldier = make("Soldier");
    soldier.transform().setPosition({0, 0, 10});
    EnemyHealth& h = bar(Rect(-30, 26, 60, 6), &soldier.transform());
    frames(1);
    EXPECT_EQ(h.wantedPos, healthCam.worldToViewportPoint({0, 0, 10}));
    EXPECT_EQ(h.transform().position(), h.wantedPos);
    // The target is straight ahead of the health camera, so it lands in the middle of the view.
    EXPECT_NEAR(h.wantedPos.x, 0.5f, 1e-5);

    soldier.transform().setPosition({2, 1, 10});
    frames(1);
    const Vector3 placed = healthCam.worldToViewportPoint({2, 1, 10});
    EXPECT_EQ(h.transform().position(), placed);
    // With its target destroyed the bar keeps the last point it was given and does not jump or
    // fail.
    destroy(soldier);
    frames(2);
    EXPECT_EQ(h.transform().position(), placed);
}

TEST_F(EnemyHealthTest, WithoutAHealthCameraTheBarUsesThePlayersView) {
    // The only camera in this scene, set off the axis so that the expected point is not simply the
    // centre of the view.
    Camera& main = camera("Main Camera", "MainCamera", {0, 5, -20});
    GameObject& soldier = make("Soldier");
    soldier.transform().setPosition({3, 0, 10});
    EnemyHealth& h = bar(Rect(-30, 26, 60, 6), &soldier.transform());
    frames(1);
    EXPECT_EQ(h.transform().position(), main.worldToViewportPoint({3, 0, 10}));
}

// A bar on a moving target's child is placed after the target has moved.
TEST_F(EnemyHealthTest, ABarInsideAMovingTargetIsPlacedWhereTheTargetIsThisFrame) {
    Camera& main = camera("Main Camera", "MainCamera", {0, 0, 0});
    GameObject& soldier = make("Soldier");
    soldier.transform().setPosition({0, 0, 10});
    EnemyHealth& h = bar(Rect(-30, 26, 60, 6), &soldier.transform());
    // As a child the bar is also carried along by the soldier's own movement, so its world
    // position must be set again after that movement in every frame.
    h.transform().setParent(&soldier.transform(), false);
    struct Mover : Behaviour {
        void update() override { transform().translate({0.5f, 0, 0}, Space::World); }
    };
    // The mover is added after the bar, so a bar placed in plain order of creation would lag one
    // step of 0.5 behind.
    soldier.addComponent<Mover>();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_EQ(h.transform().position(), main.worldToViewportPoint(soldier.transform().position()));
    }
}

}  // namespace
}  // namespace vt::test
