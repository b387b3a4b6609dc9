// The gunner's view past the helicopter: at every firing position of the
// hand-made levels, turned to each corner of the turret's limits, the
// helicopter's own meshes cover less than 5% of the frame. What they cover
// is measured from the helicopter's render alone: the same frame drawn with
// and without them (nothing runs in between), shadows off so that only the
// meshes themselves count. The held gun is the weapon view and not counted.

#include "ScenarioSupport.h"
#include "game/level/GameManager.h"
#include "game/weapons/RotationController.h"
#include "platform/render/Renderer.h"
#include "platform/visual/MeshRenderer.h"
#include "support/WindowSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

struct FiringLevel {
    int level;
    const char* areaPath;       // the object whose component counts the areas reached
    const char* areaComponent;
    const char* enemies;        // where area N's enemies are grouped: prefix + N + "/"
    int areas;
};

void PrintTo(const FiringLevel& l, std::ostream* os) { *os << "Level" << l.level; }

const FiringLevel kLevels[] = {
    {1, "GameManager", "GameManager", "Areas/Area", 3},
    {6, "Train", "TrainMovement", "Train/Enemies/Area", 3},
};

class CanopyView : public Scenario, public ::testing::WithParamInterface<FiringLevel> {
protected:
    CanopyView() : Scenario({.seed = 2024, .screenWidth = 320, .screenHeight = 200}) {}
    void SetUp() override {
        if (const auto skip = noDisplay()) GTEST_SKIP() << *skip;
    }

    GameObject& helicopter() {
        return *GameManager::_instance->mainHelicopter;
    }
    std::vector<MeshRenderer*> hullMeshes() {
        std::vector<MeshRenderer*> hull;
        for (MeshRenderer* m : helicopter().getComponentsInChildren<MeshRenderer>(false)) {
            if (m->gameObject().path().find("/AllPlayerGuns/") != std::string::npos) continue;
            if (!m->enabled()) continue;
            m->castShadows = false;
            hull.push_back(m);
        }
        return hull;
    }

    // The share of the frame's pixels that the hull changes.
    double hullCover() {
        const std::vector<MeshRenderer*> hull = hullMeshes();
        Renderer& r = Renderer::current();
        r.renderNow();
        const RgbaImage with = r.readFrame();
        for (MeshRenderer* m : hull) m->setEnabled(false);
        r.renderNow();
        const RgbaImage without = r.readFrame();
        for (MeshRenderer* m : hull) m->setEnabled(true);
        EXPECT_EQ(with.pixels.size(), without.pixels.size());
        size_t covered = 0;
        for (size_t i = 0; i + 3 < with.pixels.size() && i + 3 < without.pixels.size(); i += 4) {
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(with.pixels[i + c] - without.pixels[i + c]));
            if (d > 6) ++covered;
        }
        return with.pixels.empty() ? 1.0 : static_cast<double>(covered) / static_cast<double>(with.pixels.size() / 4);
    }

    void turn(float yaw, float pitch) {
        auto* turret = helicopter().transform().find("Turret")->gameObject().getComponent<RotationController>();
        turret->rotationX = turret->rotationXtemp = yaw;
        turret->rotationY = turret->rotationYtemp = pitch;
        ok({{"cmd", "frames"}, {"n", 1}});
    }

    void clear(const FiringLevel& l, int area) {
        const std::string group = l.enemies + std::to_string(area) + "/";
        for (const char* tag : {"Enemy", "TankAi"}) {
            const json found = ok({{"cmd", "find"}, {"tag", tag}})["objects"];
            for (const json& o : found) {
                const std::string path = o["path"];
                if (path.rfind(group, 0) != 0) continue;
                if (std::string(tag) == "Enemy")
                    ok({{"cmd", "call"}, {"path", path}, {"component", "DamageManager"}, {"operation", "Dead"}, {"args", {0}}});
                else
                    ok({{"cmd", "call"}, {"path", path}, {"component", "Hit_Tank"}, {"operation", "BlastObject"}, {"args", json::array()}});
            }
        }
    }
};

TEST_P(CanopyView, TheHelicopterCoversLessThanFivePercentOfTheViewAtEveryFiringPosition) {
    const FiringLevel& l = GetParam();
    playLevel(l.level);
    continueIntro();
    for (int area = 1; area <= l.areas; ++area) {
        SCOPED_TRACE(area);
        ok({{"cmd", "until"}, {"path", l.areaPath}, {"component", l.areaComponent}, {"field", "currentArea"}, {"atLeast", area}, {"timeout", 60}});
        advance(5.2);  // the glide into the firing position
        // The window is open only while the view is measured: every frame
        // run with it open is drawn, and the flights between need no pictures.
        ASSERT_EQ(openHiddenWindow(Renderer::current()), std::nullopt);
        const auto* turret = helicopter().transform().find("Turret")->gameObject().getComponent<RotationController>();
        const float yaws[] = {turret->clamXMin, (turret->clamXMin + turret->clamXMax) / 2, turret->clamXMax};
        const float pitches[] = {turret->minimumY, 0, turret->maximumY};
        for (const float yaw : yaws)
            for (const float pitch : pitches) {
                turn(yaw, pitch);
                EXPECT_LT(hullCover(), 0.05) << "turned to yaw " << yaw << ", pitch " << pitch;
            }
        turn(0, 0);
        Renderer::current().closeWindow();
        clear(l, area);

    }
    advance(2);
    EXPECT_EQ(statics("GameManager")["isLevelComplete"], true);
}

INSTANTIATE_TEST_SUITE_P(HandMade, CanopyView, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace vt::test
