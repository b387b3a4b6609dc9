// The zoom: the held gun's field of view, approached by a tenth of the gap
// per frame by the camera and both child cameras, the zoom button's toggle
// with the second child camera's height, the level end's wide view; and the
// reload ring filling over its wait and switching itself off.

#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/CamZoom.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/GunReloadImage.h"
#include "platform/core/Camera.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

#include <memory>

namespace vt::test {
namespace {

class ZoomTest : public GameTest {
protected:
    // The weapon set holding `gun`, and a camera rig whose zoom starts now.
    void build(int gun, float cameraFov = 60, float zoomValue = 40) {
        GameObject& guns = make("AllPlayerGuns");
        auto& set = guns.addComponent<CurrentGunHandling>();
        set.selectedGun = gun;  // after its awake, which equips the stored gun

        GameObject& holder = make("Main Camera");
        holder.tag = "MainCamera";
        holder.setActive(false);
        camera_ = &holder.addComponent<Camera>();
        camera_->fieldOfView = cameraFov;
        child1_ = &make("ChildCam1", &holder).addComponent<Camera>();
        child1_->fieldOfView = 50;
        GameObject& second = make("ChildCam2", &holder);
        second.transform().setLocalPosition({0.5f, 0, 0.25f});
        child2_ = &second.addComponent<Camera>();
        child2_->fieldOfView = 70;
        zoom_ = &holder.addComponent<CamZoom>();
        zoom_->childCam1 = child1_;
        zoom_->childCam2 = child2_;
        zoom_->zoomValue = zoomValue;
        holder.setActive(true);
        frames(1);
    }

    Camera* camera_ = nullptr;
    Camera* child1_ = nullptr;
    Camera* child2_ = nullptr;
    CamZoom* zoom_ = nullptr;
};

TEST_F(ZoomTest, StartTakesTheCamerasViewAndTheHeldGunsZoomAFifthOfASecondLater) {
    build(1, 55);
    EXPECT_EQ(zoom_->defaultFov, 55.f);
    EXPECT_FALSE(zoom_->zooming);
    advance(0.15);
    EXPECT_EQ(zoom_->zoomValue, 40.f);
    advance(0.1);
    EXPECT_EQ(zoom_->zoomValue, 26.f);
}

TEST_F(ZoomTest, TheLauncherKeepsTheScenesZoom) {
    build(5, 60, 45);
    advance(0.3);
    EXPECT_EQ(zoom_->zoomValue, 45.f);
}

// A rifle (a zoomed view of 30 or less) looks through its scope, which
// halves that view again; a chain gun zooms to its own value.
class ZoomViewTest : public ZoomTest, public ::testing::WithParamInterface<std::tuple<int, float, float>> {};

TEST_P(ZoomViewTest, ZoomingApproachesTheGunsViewByATenthPerFrame) {
    const auto [gun, zoomValue, view] = GetParam();
    build(gun);
    advance(0.3);
    ASSERT_EQ(zoom_->zoomValue, zoomValue);
    EXPECT_EQ(zoom_->scoped(), view < zoomValue);
    zoom_->CheckZoom();
    for (int i = 0; i < 30; ++i) {
        const float cam = camera_->fieldOfView, c1 = child1_->fieldOfView, c2 = child2_->fieldOfView;
        frames(1);
        EXPECT_FLOAT_EQ(camera_->fieldOfView, cam + (view - cam) / 10);
        EXPECT_FLOAT_EQ(child1_->fieldOfView, c1 + (view - c1) / 10);
        EXPECT_FLOAT_EQ(child2_->fieldOfView, c2 + (view - c2) / 10);
    }
    frames(200);
    EXPECT_NEAR(camera_->fieldOfView, view, 1e-3);
    zoom_->CheckZoom();  // back out to the starting view
    frames(200);
    EXPECT_NEAR(camera_->fieldOfView, 60, 1e-3);
    EXPECT_NEAR(child1_->fieldOfView, 60, 1e-3) << "the child cameras follow the main camera's start";
}

INSTANTIATE_TEST_SUITE_P(Guns, ZoomViewTest,
                         ::testing::Values(std::make_tuple(2, 22.f, 11.f), std::make_tuple(0, 30.f, 15.f),
                                           std::make_tuple(6, 35.f, 35.f)));

TEST_F(ZoomTest, TheButtonTogglesAndMovesTheSecondChildCamera) {
    build(0);
    zoom_->CheckZoom();
    EXPECT_TRUE(zoom_->zooming);
    EXPECT_EQ(child2_->transform().localPosition(), Vector3(0.5f, -2.19f, 0.25f));
    EXPECT_EQ(logCount("true"), 1);
    zoom_->CheckZoom();
    EXPECT_FALSE(zoom_->zooming);
    EXPECT_EQ(child2_->transform().localPosition(), Vector3(0.5f, 0, 0.25f));
    EXPECT_EQ(logCount("false"), 1);
}

TEST_F(ZoomTest, ZoomingOutIsTheWideViewAtOnce) {
    build(2);
    advance(0.3);
    zoom_->CheckZoom();
    frames(30);
    zoom_->setEnabled(false);  // the level end switches the zoom off first
    zoom_->ZoomOut();
    EXPECT_EQ(camera_->fieldOfView, 60.f);
    EXPECT_EQ(logCount("zooming out"), 1);
    frames(5);
    EXPECT_EQ(camera_->fieldOfView, 60.f);
}

// ---- the second tutorial's zoom step ---------------------------------------------------

// An engine over empty scenes named as the tutorials, with the HUD, the level
// controller and the aim probe built in code.
class TutorialZoomTest : public EngineFixture {
protected:
    TutorialZoomTest() : EngineFixture({.assetsDir = testData("scenes_tutorial"), .seed = 5}) {}

    void build(const std::string& scene) {
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        GameObject& hudObject = engine_->createObject("HUD");
        hud_ = &hudObject.addComponent<HUD>();
        hud_->shootButton = &engine_->createObject("ShootButton", &hudObject.transform()).addComponent<Image>();
        hud_->shootButton->setEnabled(false);
        hud_->zoomBtn = &engine_->createObject("ZoomButton", &hudObject.transform()).addComponent<Image>();

        GameObject& levelObject = engine_->createObject("GameManager");
        levelObject.setActive(false);
        level_ = &levelObject.addComponent<GameManager>();
        level_->allTargetsList = {1};
        levelObject.setActive(true);

        zoomHelp_ = &engine_->createObject("ZoomHelp");
        auto& probe = engine_->createObject("AimProbe").addComponent<BulletPointRayCast>();
        probe.setEnabled(false);  // only its help picture takes part here
        probe.zoomHelp = zoomHelp_;

        zoom_ = &engine_->createObject("Main Camera").addComponent<CamZoom>();
        engine_->runFrames(1);
    }

    HUD* hud_ = nullptr;
    GameManager* level_ = nullptr;
    GameObject* zoomHelp_ = nullptr;
    CamZoom* zoom_ = nullptr;
};

TEST_F(TutorialZoomTest, TheFirstZoomHandsOverToTheShootButton) {
    build("TutorialHelp2");
    zoom_->CheckZoom();
    EXPECT_TRUE(zoom_->zooming);
    EXPECT_FALSE(hud_->zoomBtn->raycastTarget) << "the zoom button stops taking touches";
    EXPECT_TRUE(hud_->shootButton->enabled());
    EXPECT_FALSE(zoomHelp_->activeSelf());
}

TEST_F(TutorialZoomTest, AfterTheFirstZoomedShotTheButtonsStay) {
    build("TutorialHelp2");
    level_->firstZoomCheck = true;
    zoom_->CheckZoom();
    EXPECT_TRUE(hud_->zoomBtn->raycastTarget);
    EXPECT_FALSE(hud_->shootButton->enabled());
    EXPECT_TRUE(zoomHelp_->activeSelf());
}

TEST_F(TutorialZoomTest, TheFirstTutorialLeavesTheButtonsToTheProbe) {
    build("TutorialHelp1");
    zoom_->CheckZoom();
    EXPECT_TRUE(hud_->zoomBtn->raycastTarget);
    EXPECT_FALSE(hud_->shootButton->enabled());
    EXPECT_TRUE(zoomHelp_->activeSelf());
}

// ---- the reload ring ---------------------------------------------------------------

class ReloadRingTest : public GameTest {
protected:
    ReloadRingTest() {
        GameObject& ring = make("ReloadRing");
        ring.setActive(false);
        image_ = &ring.addComponent<Image>();
        image_->fillMethod = FillMethod::Radial360;
        image_->setFillAmount(0);
        ring_ = &ring.addComponent<GunReloadImage>();
        ring_->loadingImage = image_;
        ring_->setEnabled(false);
        ring.setActive(true);
        frames(1);
    }
    Image* image_ = nullptr;
    GunReloadImage* ring_ = nullptr;
};

TEST_F(ReloadRingTest, TheRingFillsOverItsWaitThenEmptiesAndSwitchesOff) {
    ring_->coolingDown = true;
    ring_->setEnabled(true);
    frames(1);
    EXPECT_NEAR(image_->fillAmount(), 1 / 60.f / 3.4f, 1e-6);
    advance(1.7 - 1 / 60.0);
    EXPECT_NEAR(image_->fillAmount(), 0.5f, 1e-3);
    advance(1.6);
    EXPECT_TRUE(ring_->enabled());
    EXPECT_GT(image_->fillAmount(), 0.95f);
    advance(0.15);  // 3.4 s in all
    EXPECT_FALSE(ring_->enabled());
    EXPECT_EQ(image_->fillAmount(), 0.f);
    frames(10);
    EXPECT_EQ(image_->fillAmount(), 0.f);
}

TEST_F(ReloadRingTest, NothingFillsWhileNotCoolingDown) {
    ring_->setEnabled(true);
    advance(1);
    EXPECT_EQ(image_->fillAmount(), 0.f);
    EXPECT_TRUE(ring_->enabled());
}

}  // namespace
}  // namespace vt::test
