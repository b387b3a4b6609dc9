// Pointer presses on colliders: the handlers on the pressed collider's
// object hear down, and the same handlers hear up wherever the pointer is
// released.

#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PointerHandler.h"

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

// Checks the path from an injected touch to the button scripts: the touch is queued at a screen
// point, a frame handles it, and the collider found under that point decides which handlers are
// called. This behaviour writes down the calls in the order it hears them. The fixture below
// builds a camera and a row of such buttons, and the tests compare the lists after a press and a
// release.
class SpriteButton : public Behaviour, public PointerHandler {
public:
    std::vector<std::string> heard;
    void onPointerDown() override { heard.push_back("down"); }
    void onPointerUp() override { heard.push_back("up"); }
};

class PointerTest : public PhysicsTest {
protected:
    PointerTest() {
        GameObject& cam = object("Main Camera", {0, 0, -10});
        // screenOf() goes through Camera::main(), which finds the camera by this tag.
        cam.tag = "MainCamera";
        cam.addComponent<Camera>();
        // Screen 1280×800; at 10 m a unit box covers about 70 px around the centre.
        play = &box("Play", {0, 0, 0}).gameObject().addComponent<SpriteButton>();
        quit = &box("Quit", {3, 0, 0}).gameObject().addComponent<SpriteButton>();
        // From the camera at (0, 0, −10) to Shielded at (−6, 0, 0) the midpoint is (−3, 0, −5), so
        // this box stands exactly on the line of a press at Shielded.
        box("Shield", {-3, 0, -5}, Vector3::one(), 2);  // Ignore Raycast: presses go through it
        shielded = &box("Shielded", {-6, 0, 0}).gameObject().addComponent<SpriteButton>();
        // One frame runs with the scene complete before a test sends its first touch.
        frames(1);
    }
    // The touch takes effect in the frame that follows, so a caller can check the handlers as soon
    // as this returns. Both helpers use finger 0, which makes a release belong to the press before
    // it.
    void press(Vector2 at) {
        Input::injectTouch(0, TouchPhase::Began, at);
        frames(1);
    }
    void release(Vector2 at) {
        Input::injectTouch(0, TouchPhase::Ended, at);
        frames(1);
    }
    // Aims at the centre of the named object, which has to exist, and drops the depth from the
    // projected point.
    Vector2 screenOf(const char* name) {
        const Vector3 s = Camera::main()->worldToScreenPoint(GameObject::find(name)->transform().position());
        return {s.x, s.y};
    }
    // Borrowed from the scene, whose objects own the components.
    SpriteButton* play = nullptr;
    SpriteButton* quit = nullptr;
    SpriteButton* shielded = nullptr;
};

TEST_F(PointerTest, PressAndReleaseReachTheHandlersOfThePressedCollider) {
    struct Case {
        const char* what;
        const char* pressOn;  // nullptr: empty sky
        bool releaseElsewhere;
        std::vector<std::string> play, quit, shielded;
    };
    const Case cases[] = {
        {"press and release on Play", "Play", false, {"down", "up"}, {}, {}},
        {"released off the button", "Play", true, {"down", "up"}, {}, {}},
        {"the other button", "Quit", false, {}, {"down", "up"}, {}},
        {"through an ignored collider", "Shielded", false, {}, {}, {"down", "up"}},
        {"empty sky", nullptr, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The same buttons serve all the cases, so what the last one left in the lists has to go
        // first.
        play->heard.clear();
        quit->heard.clear();
        shielded->heard.clear();
        // At about 70 px per metre Quit is some 210 px from the middle of the screen, so (1200,
        // 780) is well clear of the buttons.
        const Vector2 at = c.pressOn ? screenOf(c.pressOn) : Vector2(1200, 780);
        press(at);
        release(c.releaseElsewhere ? Vector2(5, 5) : at);
        EXPECT_EQ(play->heard, c.play) << c.what;
        EXPECT_EQ(quit->heard, c.quit) << c.what;
        EXPECT_EQ(shielded->heard, c.shielded) << c.what;
    }
}

TEST_F(PointerTest, UpComesOnlyAfterTheRelease) {
    press(screenOf("Play"));
    // Holding the pointer for three more frames must neither repeat the down nor bring an early
    // up. The release then happens over Quit, which hears nothing because it was not pressed.
    frames(3);
    EXPECT_EQ(play->heard, (std::vector<std::string>{"down"}));
    release(screenOf("Quit"));
    EXPECT_EQ(play->heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(quit->heard.empty());
}

TEST_F(PointerTest, DisabledHandlersAndColliderlessPressesAreIgnored) {
    // Here the collider is still under the pointer and its handler is off. The second half turns
    // this round: the handler on Quit stays enabled and its collider is switched off, so the press
    // finds nothing to report to.
    play->setEnabled(false);
    press(screenOf("Play"));
    release(screenOf("Play"));
    EXPECT_TRUE(play->heard.empty());
    play->setEnabled(true);
    GameObject::find("Quit")->getComponent<BoxCollider>()->setEnabled(false);
    press(screenOf("Quit"));
    release(screenOf("Quit"));
    EXPECT_TRUE(quit->heard.empty());
}

}  // namespace
}  // namespace vt::test
