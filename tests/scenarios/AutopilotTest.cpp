// The autopilot plays "Level1" headless through the real app: it wins with
// its gun, loses when it holds its fire, and stops at its time bound.

#include <cmath>
#include <functional>

#include "ScenarioSupport.h"
#include "app/Autopilot.h"
#include "game/level/GameManager.h"

namespace vt::test {
namespace {

using nlohmann::json;

class AutopilotScenario : public Scenario {
protected:
    LevelReport play(AutopilotOptions options) {
        playLevel(1);
        targets_ = get("GameManager", "GameManager", "allTargetsList");
        Engine& engine = app().engine();
        Autopilot pilot([this, &engine] {
            if (beforeFrame_) beforeFrame_();
            const bool pullStartsReload = spentRifleReady();
            engine.runFrame();
            Component* handling = weaponSet();
            if (handling && handling->type().field("selectedGun")->get(*handling) == 5) tookLauncher_ = true;
            // The frame after the counter shows an empty magazine the trigger
            // is up, but for the one pull that starts a spent rifle's reload
            // (its gun still ready, with no bullet in the magazine).
            const bool shooting = handling && handling->type().field("shooting")->get(*handling) == true;
            if (shownEmpty_ && shooting && !pullStartsReload) ++firedOnEmpty_;
            GameObject* counter = GameObject::find("HUD/BulletsText");
            Component* text = counter && counter->activeInHierarchy() ? counter->getComponent("Text") : nullptr;
            shownEmpty_ = text && text->type().field("text")->get(*text).get<std::string>().rfind("0/", 0) == 0;
            if (shownEmpty_) ++emptyFrames_;
            return !(stopWhen_ && stopWhen_());
        }, options);
        return pilot.play(1);
    }
    static Component* weaponSet() {
        GameObject* guns = GameObject::find("Helicopter/Turret/AllPlayerGuns");
        return guns ? guns->getComponent("CurrentGunHandling") : nullptr;
    }
    // The held gun is ready with its magazine spent: the next pull starts its reload.
    static bool spentRifleReady() {
        Component* handling = weaponSet();
        if (!handling) return false;
        const int held = handling->type().field("selectedGun")->get(*handling).get<int>();
        GameObject* heldGun = GameObject::find("Helicopter/Turret/AllPlayerGuns/Gun" + std::to_string(held));
        Component* gun = heldGun ? heldGun->getComponent("Gun") : nullptr;
        return gun && gun->type().field("gunState")->get(*gun) == 0 && gun->type().field("Clip")->get(*gun) == 0;
    }
    std::function<void()> beforeFrame_;
    std::function<bool()> stopWhen_;  // true ends the run there ("quit")
    bool tookLauncher_ = false;
    bool shownEmpty_ = false;
    int emptyFrames_ = 0, firedOnEmpty_ = 0;
    int killsNeeded() const {
        int n = 0;
        for (const json& t : targets_) n += t.get<int>();
        return n;
    }

private:
    json targets_;
};

TEST_F(AutopilotScenario, WinsTheFirstLevelWithItsGun) {
    AutopilotOptions o;
    o.maxSeconds = 300;
    const LevelReport r = play(o);
    ASSERT_EQ(r.outcome, "won") << r.toJson().dump();
    EXPECT_EQ(scene(), "LevelCompleted");
    EXPECT_LT(r.seconds, 300);
    EXPECT_GE(r.kills, killsNeeded());
    EXPECT_GT(killsNeeded(), 0);
    EXPECT_LE(r.headShots, r.kills);
    EXPECT_GT(r.health, 0);
    EXPECT_LE(r.health, 100);
    // The report is what the completion page shows.
    const json s = statics("GameManager");
    EXPECT_EQ(r.kills, s["enemiesKilled"]);
    EXPECT_EQ(r.headShots, s["headShot"]);
    EXPECT_EQ(r.coins, s["levelReward"]);
    EXPECT_GT(r.coins, 0);
    EXPECT_EQ(prefInt("unlockLevels"), 2);
    EXPECT_FALSE(tookLauncher_) << "the weapon button is off on the first level until the launcher has been found";
    EXPECT_GT(emptyFrames_, 0) << "the level takes more than one magazine";
    EXPECT_EQ(firedOnEmpty_, 0) << "the trigger waits for the reload";
}

TEST_F(AutopilotScenario, TakesTheLauncherAgainstTheTankOnceItHasBeenFound) {
    ok({{"cmd", "prefs.set"}, {"key", "onTimeLauncer"}, {"type", "int"}, {"value", 1}});
    AutopilotOptions o;
    o.maxSeconds = 300;
    const LevelReport r = play(o);
    ASSERT_EQ(r.outcome, "won") << r.toJson().dump();
    EXPECT_TRUE(tookLauncher_);
    EXPECT_EQ(logCount("tank blasted"), 1);
}

TEST_F(AutopilotScenario, HoldingFireLosesTheLevelToTheEnemiesGuns) {
    AutopilotOptions o;
    o.holdFire = true;
    o.maxSeconds = 300;
    const LevelReport r = play(o);
    ASSERT_EQ(r.outcome, "lost") << r.toJson().dump();
    EXPECT_EQ(scene(), "LevelFailed");
    EXPECT_EQ(r.health, 0);
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(statics("GameManager")["isLevelFailed"], true);
    EXPECT_EQ(prefInt("unlockLevels"), 0);
}

TEST_F(AutopilotScenario, StopsAtItsTimeBoundWithTheFireButtonUp) {
    AutopilotOptions o;
    o.maxSeconds = 20;  // the intro and the flight to the first area
    const LevelReport r = play(o);
    EXPECT_EQ(r.outcome, "timeout") << r.toJson().dump();
    EXPECT_NEAR(r.seconds, 20, 0.05);
    EXPECT_EQ(scene(), "Level1");
    // The run left nothing held: the gun is not firing a frame later.
    ok({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(get("Helicopter/Turret/AllPlayerGuns", "CurrentGunHandling", "shooting"), false);
}

// The first area is enough to show a lead: these runs end once its target is met.
bool autopilotFirstAreaCleared() {
    const GameManager* level = GameManager::_instance.get();
    return level && !level->allTargetsList.empty() && GameManager::enemiesKilled >= level->allTargetsList[0];
}

// The soldiers of the first area run in circles, as fast as a speed boat: a
// shot at where a soldier is arrives where he was. Without leading him by
// the bullet's flight time the level is lost (tried: the first area's
// soldiers stay up, one falls, the helicopter goes down within a minute).
TEST_F(AutopilotScenario, LeadsSoldiersRunningInCircles) {
    constexpr float kRadius = 5, kSpeed = 10;
    struct Runner {
        Ref<GameObject> soldier;
        Vector3 centre;
        float phase;
    };
    std::vector<Runner> runners;
    int movedFrames = 0;
    beforeFrame_ = [&] {
        if (runners.empty()) {
            for (GameObject* g : GameObject::findAllWithTag("Enemy"))
                if (g->path().rfind("Areas/Area1/", 0) == 0)
                    runners.push_back({Ref<GameObject>(g), g->transform().position(), 0.f});
            return;
        }
        const float dt = Time::deltaTime();
        for (Runner& r : runners) {
            GameObject* g = r.soldier.get();
            if (!g || !g->activeInHierarchy()) continue;
            r.phase += kSpeed / kRadius * dt;
            g->transform().setPosition(r.centre + Vector3(std::cos(r.phase), 0, std::sin(r.phase)) * kRadius);
            ++movedFrames;
        }
    };
    stopWhen_ = autopilotFirstAreaCleared;
    AutopilotOptions o;
    o.maxSeconds = 120;
    const LevelReport r = play(o);
    ASSERT_EQ(runners.size(), 4u) << "the first area's soldiers";
    ASSERT_EQ(r.outcome, "quit") << "the runners were not brought down: " << r.toJson().dump();
    EXPECT_GT(movedFrames, 4 * 60) << "they ran while they were shot at";
    EXPECT_GT(r.health, 0);
    for (const Runner& runner : runners) EXPECT_FALSE(runner.soldier && runner.soldier->activeInHierarchy());
}

// The helicopter sways sideways at a train's speed while it holds each area:
// the aim makes up for the camera's own motion during the turret's lag
// (tried: without that, not one soldier falls and the level is lost).
TEST_F(AutopilotScenario, LeadsRelativeToItsOwnMotionWhileTheHelicopterSways) {
    constexpr float kSpeed = 15, kSwing = 1.5f;
    float t = 0;
    int moved = 0;
    beforeFrame_ = [&] {
        GameObject* heli = GameObject::find("Helicopter");
        GameObject* route = GameObject::find("GameManager");
        if (!heli || !route) return;
        Component* gm = route->getComponent("GameManager");
        if (gm->type().field("currentArea")->get(*gm).get<int>() < 1) return;
        const Component* hm = heli->getComponent("HelicopterManager");
        if (hm && hm->isActiveAndEnabled()) return;  // flying between areas
        t += Time::deltaTime();
        const float dir = std::fmod(t, 2 * kSwing) < kSwing ? 1.f : -1.f;
        heli->transform().setPosition(heli->transform().position() + Vector3(kSpeed * dir * Time::deltaTime(), 0, 0));
        ++moved;
    };
    stopWhen_ = autopilotFirstAreaCleared;
    AutopilotOptions o;
    o.maxSeconds = 120;
    const LevelReport r = play(o);
    ASSERT_EQ(r.outcome, "quit") << "the first area was not cleared: " << r.toJson().dump();
    EXPECT_GT(moved, 3 * 60) << "it swayed through the fight";
    EXPECT_GT(r.health, 0);
}

TEST(LevelReportTest, TheJsonLineHasTheResultsUnderTheirNames) {
    LevelReport r;
    r.level = 3;
    r.outcome = "lost";
    r.seconds = 12.34567;
    r.kills = 4;
    r.headShots = 2;
    r.health = 0;
    r.coins = 650;
    EXPECT_EQ(r.toJson(), json::parse(R"({"level":3,"outcome":"lost","seconds":12.346,"kills":4,"head_shots":2,"health":0,"coins":650})"));
}

}  // namespace
}  // namespace vt::test
