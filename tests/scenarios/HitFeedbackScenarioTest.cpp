// The fight's feedback on the HUD of "Level1", headless through the driver:
// the area's enemies-left counter, the hit marker and the head-shot pop-up
// of a head shot from the firing position, and the red rim on the side an
// enemy shot comes from; and a tank's blow-up, heard and seen.

#include "ScenarioSupport.h"
#include "game/level/HitFeedback.h"
#include "platform/core/Camera.h"
#include "platform/visual/ParticleSystem.h"

namespace vt::test {
namespace {

using nlohmann::json;

class HitFeedbackScenario : public Scenario {
protected:
    void SetUp() override {
        playLevel(1);
        continueIntro();
        reachArea(1);
        advance(5.2);  // the glide into the firing position
    }
    std::string text(const std::string& path) { return get(path, "Text", "text"); }
    bool textShown(const std::string& path) { return active(path) && get(path, "Text", "enabled") == true; }
};

TEST_F(HitFeedbackScenario, AHeadShotFlashesTheMarkerRisesItsPopUpAndCountsTheAreaDown) {
    const int target = get("GameManager", "GameManager", "allTargetsList")[0];
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(textShown("HUD/EnemiesLeft"));
    EXPECT_EQ(text("HUD/EnemiesLeft"), "ENEMIES LEFT " + std::to_string(target));
    EXPECT_FALSE(active("HUD/Cursors/HitMarker"));

    const Vector3 head = positionOf("Areas/Area1/A1Soldier1/Head");
    ok({{"cmd", "aim"}, {"x", head.x}, {"y", head.y}, {"z", head.z}});
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
    ok({{"cmd", "frames"}, {"n", 2}});
    ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
    for (int i = 0; i < 60 && statics("GameManager")["headShot"] == 0; ++i) ok({{"cmd", "frames"}, {"n", 1}});
    ASSERT_EQ(statics("GameManager")["headShot"], 1);
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_TRUE(active("HUD/Cursors/HitMarker")) << "the hit shows on the crosshair";
    EXPECT_TRUE(textShown("HUD/Popup"));
    EXPECT_EQ(text("HUD/Popup"), "HEADSHOT +250");
    EXPECT_EQ(text("HUD/EnemiesLeft"), "ENEMIES LEFT " + std::to_string(target - 1));

    advance(1.2);
    EXPECT_FALSE(active("HUD/Cursors/HitMarker")) << "a moment only";
    EXPECT_FALSE(textShown("HUD/Popup"));
}

TEST_F(HitFeedbackScenario, AnEnemyShotReddensTheRimOnItsSideOfTheView) {
    GameObject::find("Areas")->setActive(false);  // only the shots below, none of the soldiers' own
    advance(0.7);
    const Transform& view = Camera::main()->transform();
    struct Case {
        const char* rim;
        Vector3 offset;  // from the camera, in its own axes (right, up, forward)
    };
    const Case cases[] = {
        {"Left", {-10, 1, 20}}, {"Right", {10, -2, 20}}, {"Top", {1, 12, 20}},
        {"Bottom", {-2, -15, 20}}, {"Left", {-6, 0, -20}},  // from behind on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rim);
        const Vector3 from = view.position() + view.right() * c.offset.x + view.up() * c.offset.y + view.forward() * c.offset.z;
        HitFeedback::HurtFrom(from);
        ok({{"cmd", "frames"}, {"n", 1}});
        for (const char* rim : {"Left", "Right", "Top", "Bottom"}) {
            const double alpha = get(std::string("HUD/Edges/") + rim, "Image", "color")[3];
            if (std::string(rim) == c.rim) EXPECT_GT(alpha, 0.4) << rim;
            else EXPECT_EQ(alpha, 0) << rim;
        }
        advance(0.7);  // faded again
        EXPECT_EQ(get(std::string("HUD/Edges/") + c.rim, "Image", "color")[3], 0);
    }
}

TEST_F(HitFeedbackScenario, ATankBlowsUpWithTheLevelsExplosionSoundAndAFlash) {
    for (int area = 1; area <= 2; ++area) {
        const int target = get("GameManager", "GameManager", "allTargetsList")[area - 1];
        for (int k = 0; k < target; ++k) kill(area);
        reachArea(area + 1);
    }
    const uint64_t mark = EventLog::lastSeq();
    ok({{"cmd", "call"}, {"path", "Areas/Area3/A3Tank1"}, {"component", "Hit_Tank"}, {"operation", "BlastObject"}, {"args", json::array()}});
    int explosions = 0;
    for (const Event& e : EventLog::since(mark))
        if (e.kind == "audio.play" && e.data["clip"] == "explosion") ++explosions;
    EXPECT_EQ(explosions, 1);
    ok({{"cmd", "frames"}, {"n", 2}});
    GameObject* flash = GameObject::find("Areas/Area3/A3Tank1/Blast/Flash");
    ASSERT_TRUE(flash) << "the blast has its flash";
    EXPECT_GT(flash->getComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(text("HUD/Popup"), "+200");
}

}  // namespace
}  // namespace vt::test
