// The tutorial aim probe: the shoot and zoom buttons following the aim in the
// two tutorial scenes until the first (zoomed) shot, the swipe help's first
// press, and the bullets and health helps that pause the level.

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/CamZoom.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/RotationController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// An engine over three empty scenes, "TutorialHelp1", "TutorialHelp2" and
// "Level1", so the probe can be put in each; the level is built in code.
class AimProbeTest : public EngineFixture {
protected:
    AimProbeTest() : EngineFixture({.assetsDir = testData("scenes_tutorial"), .seed = 77}) {}

    // Log lines since the test began that are exactly `line`.
    int exactLogCount(const std::string& line) const {
        // Compares whole lines, so a longer line that merely contains "now true" is not counted.
        int n = 0;
        for (const auto& l : Log::since(logStart_)) n += l.text == line ? 1 : 0;
        return n;
    }

    // The scene, then the vehicle as the shipped one has it: the swipe aiming
    // on the turret, the weapon set beside the gunner, the probe on the
    // gunner at the origin, first looking up at the sky; the HUD, the level controller,
    // the main camera with its zoom, a soldier (with a head) and a wall.
    void build(const std::string& scene) {
        // The assert needs build to return void. If the load fails, it returns before the members
        // below are filled.
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        GameObject& helicopter = make("Helicopter");
        GameObject& turret = make("Turret", &helicopter);
        aiming_ = &turret.addComponent<RotationController>();
        // Starts switched off, so a test can see the probe switch it on.
        aiming_->setEnabled(false);
        // The weapon set is a sibling of the gunner, not a parent of the probe, so the probe can
        // reach it only by another way than its own parents.
        weapons_ = &make("AllPlayerGuns", &turret).addComponent<CurrentGunHandling>();
        GameObject& gunner = make("Gunner", &turret);
        probeObject_ = &make("AimProbe", &gunner);
        probe_ = &probeObject_->addComponent<BulletPointRayCast>();
        probe_->Helicopter = &helicopter;

        GameObject& hudObject = make("HUD");
        hud_ = &hudObject.addComponent<HUD>();
        // The tests rely on the three button images starting enabled: a button that is still lit
        // was left alone.
        hud_->shootButton = &make("ShootButton", &hudObject).addComponent<Image>();
        hud_->zoomBtn = &make("ZoomButton", &hudObject).addComponent<Image>();
        hud_->gunChangeButton = &make("GunChangeButton", &hudObject).addComponent<Image>();
        probe_->hud = &hudObject;
        // Walking over the addresses of the members fills all five in one loop. The objects share
        // the name "Help", so tests must tell them apart by pointer, not by lookup.
        for (GameObject** help : {&swipeHelp_, &shootHelp_, &zoomHelp_, &bulletsHelp_, &healthHelp_}) {
            *help = &make("Help", &hudObject);
            (*help)->setActive(false);
        }
        probe_->swipeHelp = swipeHelp_;
        probe_->shootHelp = shootHelp_;
        probe_->zoomHelp = zoomHelp_;
        probe_->bulletsHelp = bulletsHelp_;
        probe_->healthHelp = healthHelp_;

        GameObject& levelObject = make("GameManager");
        // Kept inactive until the target list holds its one entry, so the controller's start-up
        // does not see an empty list.
        levelObject.setActive(false);
        level_ = &levelObject.addComponent<GameManager>();
        level_->allTargetsList = {1};
        levelObject.setActive(true);

        GameObject& cam = make("Main Camera");
        cam.tag = "MainCamera";
        zoom_ = &cam.addComponent<CamZoom>();

        soldier_ = &box("Soldier", kSoldier, "Enemy");
        box("Head", kHead, "Head").transform().setParent(&soldier_->transform());
        box("Wall", kWall, "Untagged");
        // Runs the first frame with nothing in the line of sight, so start-up is over and the
        // buttons are untouched when a test begins.
        aimAt(kSky);
    }
    // Makes a collider 2 units wide on each axis, centred on the point, so it reaches 1 unit to
    // each side.
    GameObject& box(const std::string& name, Vector3 at, const std::string& tag) {
        GameObject& g = make(name);
        g.tag = tag;
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>().size = {2, 2, 2};
        return g;
    }
    // Turns the probe to a point and lets it look for one frame.
    void aimAt(Vector3 point) {
        probeObject_->transform().lookAt(point);
        frames(1);
    }
    // The probe looks from the origin. Towards the head its line is at height 1.95 when it meets
    // the front face at z 39, inside the head's 1 to 3 and above the soldier's top at 1. The wall
    // stands 30 to the side, and the sky line is at 390 there, far over everything.
    static constexpr Vector3 kSoldier{0, 0, 40}, kHead{0, 2, 40}, kWall{30, 0, 40}, kSky{0, 400, 40};
    void aimAtSoldier() { aimAt(kSoldier); }
    void aimAtHead() { aimAt(kHead); }
    void aimAtWall() { aimAt(kWall); }
    void aimAtSky() { aimAt(kSky); }
    // The touch begins and ends in separate frames, so the probe gets a frame in which the press
    // has just begun. Only x varies between presses.
    void press(float x) {
        Input::injectTouch(0, TouchPhase::Began, {x, 400});
        frames(1);
        Input::injectTouch(0, TouchPhase::Ended, {x, 400});
        frames(1);
    }

    // Lit means that the image component is enabled. The button object itself stays active either
    // way.
    bool shootLit() const { return hud_->shootButton->enabled(); }
    bool zoomLit() const { return hud_->zoomBtn->enabled(); }

    // Filled by build and owned by the engine's scene, so they are null until a test calls it.
    BulletPointRayCast* probe_ = nullptr;
    GameObject* probeObject_ = nullptr;
    RotationController* aiming_ = nullptr;
    CurrentGunHandling* weapons_ = nullptr;
    HUD* hud_ = nullptr;
    GameManager* level_ = nullptr;
    CamZoom* zoom_ = nullptr;
    GameObject* soldier_ = nullptr;
    GameObject *swipeHelp_ = nullptr, *shootHelp_ = nullptr, *zoomHelp_ = nullptr, *bulletsHelp_ = nullptr,
               *healthHelp_ = nullptr;
};

// ---- the buttons follow the aim --------------------------------------------------

TEST_F(AimProbeTest, TutorialOneLightsTheShootButtonOnlyOnEnemiesUntilTheFirstShot) {
    build("TutorialHelp1");
    struct Step {
        const char* aim;
        Vector3 point;
        bool lit;
    };
    // The steps build on each other and their order matters. The sky comes once after a lit button
    // and once after a dark one, which shows that hitting nothing keeps the state and does not
    // force either value.
    const Step steps[] = {
        {"a wall", kWall, false},
        {"a soldier", kSoldier, true},
        {"the sky keeps it on", kSky, true},
        {"a wall again", kWall, false},
        {"the sky keeps it off", kSky, false},
        {"a head", kHead, true},
    };
    for (const Step& s : steps) {
        aimAt(s.point);
        EXPECT_EQ(shootLit(), s.lit) << s.aim;
    }
    EXPECT_TRUE(zoomLit()) << "tutorial one leaves the zoom button alone";

    // Lights the button first. Without the flag the wall would put it out, so a button still lit
    // afterwards is the flag's effect.
    aimAtSoldier();
    level_->firstShotCheck = true;
    aimAtWall();
    EXPECT_TRUE(shootLit()) << "after the first shot the button keeps its last state";
}

TEST_F(AimProbeTest, TutorialTwoOffersTheZoomOnEnemiesThenTheShootButtonWhileZoomed) {
    build("TutorialHelp2");
    // The button starts lit, so it is put out here. If it were lit after the next aim, that would
    // be the probe's doing.
    hud_->shootButton->setEnabled(false);
    aimAtSoldier();
    EXPECT_TRUE(zoomLit());
    EXPECT_TRUE(zoomHelp_->activeSelf());
    EXPECT_EQ(exactLogCount("now true"), 1);
    EXPECT_FALSE(shootLit()) << "not zoomed yet: the shoot button stays off";

    aimAtWall();
    EXPECT_FALSE(zoomLit());
    EXPECT_FALSE(zoomHelp_->activeSelf());
    EXPECT_EQ(exactLogCount("now false"), 1);

    // The soldier and the wall logged one line each. The frame spent on the sky must add none, so
    // the sum stays 2.
    aimAtSky();
    EXPECT_EQ(exactLogCount("now true") + exactLogCount("now false"), 2) << "nothing hit: nothing changes";

    // Aimed unzoomed first, which lights the zoom button again. The wall then comes with the zoom
    // on and must leave that button lit while it keeps the shoot button dark.
    aimAtSoldier();
    zoom_->zooming = true;
    aimAtWall();
    EXPECT_FALSE(shootLit());
    EXPECT_TRUE(zoomLit()) << "while zoomed only the shoot button follows the aim";
    aimAtHead();
    EXPECT_TRUE(shootLit());
    aimAtSky();
    EXPECT_TRUE(shootLit());

    level_->firstZoomCheck = true;
    aimAtWall();
    EXPECT_TRUE(shootLit()) << "after the first zoomed shot the buttons keep their state";
    zoom_->zooming = false;
    // Taken as a baseline because the second look at the soldier has logged too. Unzoomed on a
    // wall, the probe would normally log "now false" and put out the zoom button, so no new line
    // shows that it has stopped.
    const int logged = exactLogCount("now true") + exactLogCount("now false");
    aimAtWall();
    EXPECT_TRUE(zoomLit());
    EXPECT_EQ(exactLogCount("now true") + exactLogCount("now false"), logged);
}

TEST_F(AimProbeTest, OutsideTheTutorialsTheAimChangesNoButton) {
    build("Level1");
    // The wall is the telling target here, because in the tutorials it is what puts a lit button
    // out.
    aimAtWall();
    EXPECT_TRUE(shootLit());
    EXPECT_TRUE(zoomLit());
}

// ---- the swipe help -------------------------------------------------------------

TEST_F(AimProbeTest, TheFirstPressOnTheLeftHalfAfterTheSwipeHelpHandsOverTheAim) {
    build("TutorialHelp1");
    press(100);
    EXPECT_FALSE(aiming_->enabled()) << "before the help, a press does nothing";

    // Shows the help and arms canStartHelp. The press that hands over the aim clears both again.
    probe_->CheckControls();
    EXPECT_TRUE(swipeHelp_->activeSelf());
    EXPECT_TRUE(probe_->canStartHelp);
    // One pixel past the middle of the screen, paired with the press at 640 below to pin down that
    // the middle itself still counts as left.
    press(641);
    EXPECT_FALSE(aiming_->enabled()) << "the right half does not count";
    EXPECT_TRUE(swipeHelp_->activeSelf());

    press(640);  // exactly half the 1280-pixel screen
    EXPECT_TRUE(aiming_->enabled());
    EXPECT_FALSE(swipeHelp_->activeSelf());
    EXPECT_FALSE(probe_->canStartHelp);

    // Switches the aim off by hand, so the next press would show if it could still switch it on.
    probe_->DisableControl();
    press(100);
    EXPECT_FALSE(aiming_->enabled()) << "only the first press hands the aim over";
}

// ---- the bullets and health helps -----------------------------------------------

TEST_F(AimProbeTest, TheBulletsAndHealthHelpsPauseTheLevelInTurn) {
    build("TutorialHelp2");
    // Build leaves the aiming off, so it is switched on here. Otherwise the later check that the
    // help disables it would prove nothing.
    probe_->EnableControl();
    weapons_->shooting = true;
    probe_->ShowAfterShootHelp();
    // At 60 frames a second the 2 s delay is 120 frames. 115 frames must fall short of it, and the
    // 10 more below bring the total to 125, just past it.
    for (int i = 0; i < 115; ++i) frames(1);
    EXPECT_FALSE(bulletsHelp_->activeSelf()) << "shown 2 s later";
    for (int i = 0; i < 10; ++i) frames(1);
    EXPECT_TRUE(bulletsHelp_->activeSelf());
    EXPECT_FALSE(aiming_->enabled());
    EXPECT_FALSE(weapons_->shooting) << "the fire stops";
    EXPECT_EQ(Time::timeScale(), 0.f);

    // Closing the first help opens the second, and only closing that one restores the time scale
    // and the aiming.
    probe_->CloseBulletHelp();
    EXPECT_FALSE(bulletsHelp_->activeSelf());
    EXPECT_TRUE(healthHelp_->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f) << "the health help keeps the level paused";
    EXPECT_FALSE(aiming_->enabled());

    probe_->CloseHealthHelp();
    EXPECT_FALSE(healthHelp_->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(aiming_->enabled());
}

TEST_F(AimProbeTest, AProbeInsideTheWeaponSetStopsThatOne) {
    build("TutorialHelp2");
    auto& own = make("Guns").addComponent<CurrentGunHandling>();
    // Moves the probe from the gunner to under a second weapon set, while its Helicopter field
    // still points to the vehicle with the first. Both sets are shooting, so the one that stops
    // shows which was chosen.
    probeObject_->transform().setParent(&own.transform());
    own.shooting = true;
    weapons_->shooting = true;
    probe_->ShowBulletsHelp();
    EXPECT_FALSE(own.shooting);
    EXPECT_TRUE(weapons_->shooting) << "the set among the probe's parents comes first";
}

TEST_F(AimProbeTest, DisableButtonsSwitchesOffShootZoomAndWeaponChange) {
    build("Level1");
    probe_->DisableButtons();
    EXPECT_FALSE(shootLit());
    EXPECT_FALSE(zoomLit());
    EXPECT_FALSE(hud_->gunChangeButton->enabled());
}

// The probe in the shipped vehicle reaches the turret's swipe aiming.
class AimProbePrefabTest : public GameTest {};

TEST_F(AimProbePrefabTest, TheShippedProbeSwitchesTheTurretsAiming) {
    GameObject& helicopter = instantiate(PrefabRef::load("Helicopter"), {0, 30, 0}, Quaternion::identity());
    auto* probe = helicopter.getComponentInChildren<BulletPointRayCast>(true);
    auto* aiming = helicopter.getComponentInChildren<RotationController>(true);
    ASSERT_TRUE(probe && aiming);
    // The field must point to this very instance, since the probe's aiming switch is expected to
    // act on this vehicle's turret.
    EXPECT_EQ(probe->Helicopter.get(), &helicopter);
    // Off and then on, so both changes are seen whatever state the prefab starts in.
    probe->DisableControl();
    EXPECT_FALSE(aiming->enabled());
    probe->EnableControl();
    EXPECT_TRUE(aiming->enabled());
    // The probe looks along the view: it sits at the camera, facing its way.
    const Transform& cam = GameObject::findWithTag("MainCamera")->transform();
    // Compared for equality with no tolerance, so even a small offset between probe and camera
    // fails.
    EXPECT_EQ(probe->transform().position(), cam.position());
    EXPECT_EQ(probe->transform().forward(), cam.forward());
}

}  // namespace
}  // namespace vt::test
