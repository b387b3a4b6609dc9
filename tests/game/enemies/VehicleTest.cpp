// Enemy tanks, ships and helicopters from the shipped prefabs: when they
// start firing, when and by how much they hurt the player, the camera shake
// of each tank and helicopter hit, the helicopter's approach and slides, that
// a dead vehicle stops at once, and the removal counter of train levels.

#include <functional>
#include <set>

#include "game/enemies/Hit_Object.h"
#include "game/enemies/OnDestroyEnemy.h"
#include "game/enemies/ShipTank.h"
#include "game/level/CameraShakeNew.h"
#include "game/level/HUD.h"
#include "game/level/TrainMovement.h"
#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "TargetTestSupport.h"

namespace vt::test {
namespace {

constexpr double kSlack = 1.5 * kFrame;  // a due time lands on the next whole frame

struct Hurt {
    double time;
    float amount;
    float shakeDuration, shakeAmount, decreaseFactor;  // the camera's shake as the hit landed
};

class VehicleTest : public TargetTest {
public:
    VehicleTest() {
        make("Player").tag = "Player";  // what the muzzles aim at
        GameObject& cam = make("Main Camera");
        cam.tag = "MainCamera";
        shake_ = &cam.addComponent<CameraShakeNew>();
        GameObject& sound = make("tankShoot");
        auto& source = sound.addComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = AudioClips::get("shot_cannon");
        make("HUD").addComponent<HUD>();
        frames(1);
        level().playerHealth = 100000;  // no defeat in the middle of a long fight
        health_ = level().playerHealth;
    }

    GameObject& spawnAt(const std::string& prefab, Vector3 at) {
        GameObject& v = spawn(prefab, at);
        frames(2);
        return v;
    }
    // Raises the area's alert; returns the time of the frame in which the
    // vehicles take it up.
    double alert() {
        GameManager::sendAlert = true;
        frames(1);
        return Time::time();
    }

    // Whether shells that were not there before have left a muzzle; old
    // shells may go in the same frame as new ones come.
    bool newShells() {
        bool any = false;
        detail::forEachActiveObject([&](GameObject& g) {
            if (g.name == "EnemyShell(Clone)" && seenShells_.insert({g.id().index, g.id().generation}).second) any = true;
        });
        return any;
    }
    int tankShootPlays() const {
        int n = 0;
        for (const Event& e : events("audio.play")) n += e.data.dump().find("tankShoot") != std::string::npos;
        return n;
    }

    // Runs `seconds`, noting each frame in which shells leave a muzzle and
    // each hit on the player with the camera shake it came with.
    void run(double seconds, const std::function<void()>& eachFrame = {}) {
        const double end = Time::time() + seconds - 1e-6;
        while (Time::time() < end) {
            frames(1);
            if (newShells()) shots.push_back(Time::time());
            const float now = level().playerHealth;
            if (now < health_) {
                hurts.push_back({Time::time(), health_ - now, shake_->shakeDuration, shake_->shakeAmount,
                                 shake_->decreaseFactor});
                shake_->shakeDuration = 0;
                shake_->shakeAmount = 0;
                shake_->decreaseFactor = 0;
            }
            health_ = now;
            if (eachFrame) eachFrame();
        }
    }
    void forget() {
        shots.clear();
        hurts.clear();
    }

    std::vector<double> shots;
    std::vector<Hurt> hurts;

private:
    CameraShakeNew* shake_ = nullptr;
    float health_ = 0;
    std::set<std::pair<uint32_t, uint32_t>> seenShells_;
};

void expectTankOrHelicopterShake(const Hurt& h) {
    EXPECT_FLOAT_EQ(h.shakeDuration, 1) << "hit at " << h.time;
    EXPECT_FLOAT_EQ(h.shakeAmount, 0.05f);
    EXPECT_FLOAT_EQ(h.decreaseFactor, 2);
}

// ---- before the alert -----------------------------------------------------------

TEST_F(VehicleTest, TanksAndShipsWaitForTheAlert) {
    // (A ship's one shot as it starts is not seen: its muzzle has not yet
    // found the player in range.)
    for (const char* prefab : {"EnemyTank", "EnemyShip"}) {
        SCOPED_TRACE(prefab);
        forget();
        const int plays = tankShootPlays();
        GameObject& v = spawn(prefab, {0, 0, 40});
        run(40);
        EXPECT_TRUE(shots.empty());
        EXPECT_TRUE(hurts.empty());
        EXPECT_EQ(tankShootPlays(), plays);
        destroy(v);
        frames(1);
    }
}

// ---- tanks ---------------------------------------------------------------------

TEST_F(VehicleTest, AnAlertedTankHurtsEightSixteenEightHalfASecondAfterEachShotWithAShake) {
    GameObject& tank = spawnAt("EnemyTank", {0, 0, 40});
    const double alerted = alert();
    EXPECT_TRUE(tank.getComponent<EnemyTank>()->isAlert);
    run(50);

    ASSERT_GE(shots.size(), 6u);
    EXPECT_NEAR(shots[0] - alerted, 1, kSlack) << "the first shell 1 s after the alert";
    ASSERT_GE(hurts.size(), 6u);
    EXPECT_NEAR(hurts[0].time - alerted, 1.5, kSlack) << "and its hit 0.5 s later";
    const float pattern[] = {8, 16, 8, 8, 16, 8};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(hurts[i].amount, pattern[i]);
        EXPECT_NEAR(hurts[i].time - shots[i], 0.5, kSlack);
        expectTankOrHelicopterShake(hurts[i]);
    }
    // 4 to 7 whole seconds between the shells of a cycle; 1 s more across cycles.
    for (size_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        const double gap = shots[i] - shots[i - 1] - (i == 3 ? 1 : 0);
        EXPECT_GE(gap, 4 - kSlack);
        EXPECT_LE(gap, 7 + kSlack);
        EXPECT_NEAR(gap, std::round(gap), kSlack);
    }
    EXPECT_EQ(tankShootPlays(), static_cast<int>(shots.size())) << "gunfire with every shell";
}

TEST_F(VehicleTest, ATankIsSilentWhenSoundIsOff) {
    keys::soundKey.set(1);
    spawnAt("EnemyTank", {0, 0, 40});
    alert();
    run(3);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(tankShootPlays(), 0);
    EXPECT_EQ(hurts.size(), 1u) << "it still hurts";
}

TEST_F(VehicleTest, ATankBlownUpBetweenShotsOrWithAShellInTheAirHurtsNoMore) {
    // Blown up 1 s after its first hit, and 0.1 s after its first shell left.
    for (const double afterFirstShot : {1.5, 0.1}) {
        SCOPED_TRACE(afterFirstShot);
        forget();
        GameManager::sendAlert = false;
        GameObject& tank = spawnAt("EnemyTank", {0, 0, 40});
        Ref<GameObject> wreck = tank;
        alert();
        run(1.2);
        ASSERT_EQ(shots.size(), 1u);
        run(shots[0] + afterFirstShot - Time::time());
        tank.getComponent<Hit_Tank>()->BlastObject();
        const size_t hurtsBefore = hurts.size();
        run(30);
        EXPECT_EQ(shots.size(), 1u) << "no shell after the blow-up";
        EXPECT_EQ(hurts.size(), hurtsBefore) << "no hit after the blow-up";
        EXPECT_FALSE(wreck) << "the wreck is gone 5 s after";
        frames(1);
    }
}

// ---- ships ---------------------------------------------------------------------

TEST_F(VehicleTest, AnAlertedShipHurtsOneOnTheSecondShotOfEachCycleWithoutShakeOrSound) {
    spawnAt("EnemyShip", {0, 0, 40});
    forget();  // its start-up shot
    const double alerted = alert();
    run(50);
    ASSERT_GE(shots.size(), 6u);
    EXPECT_NEAR(shots[0] - alerted, 1, kSlack);
    ASSERT_GE(hurts.size(), 2u);
    for (size_t cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_FLOAT_EQ(hurts[cycle].amount, 1);
        EXPECT_NEAR(hurts[cycle].time, shots[3 * cycle + 1], 1e-6) << "with the middle shot";
        EXPECT_FLOAT_EQ(hurts[cycle].shakeDuration, 0) << "a ship does not shake the view";
    }
    const double firstCycle = shots[3] - shots[0];  // three reloads of 4 to 7 s and the 1 s pause
    EXPECT_GE(firstCycle, 13 - kSlack);
    EXPECT_LE(firstCycle, 22 + kSlack);
    EXPECT_EQ(tankShootPlays(), 0);
    EXPECT_EQ(logCount("ShakeScreen"), 0) << "nothing asks the ship for a shake it does not have";
}

TEST_F(VehicleTest, AShipShotDownBurnsButFiresOnUntilItIsRemoved) {
    GameObject& ship = spawnAt("EnemyShip", {0, 0, 40});
    alert();
    auto& hit = *ship.getComponent<Hit_Object>();
    shoot(hit, hit.objectHealth);
    EXPECT_TRUE(ship.transform().find("Blast")->gameObject().activeSelf());
    EXPECT_EQ(GameManager::enemiesKilled, 0) << "a ship is not a kill";
    forget();
    run(25);
    EXPECT_GE(hurts.size(), 1u);
    EXPECT_NEAR(ship.transform().position().y, 0, 1e-3) << "its kinematic hull is not thrown";

    destroy(ship);
    frames(1);
    forget();
    run(25);
    EXPECT_TRUE(hurts.empty());
    EXPECT_TRUE(shots.empty());
}

// ---- helicopters ---------------------------------------------------------------

struct Approach {
    Transform* target;
    Transform* reached;
    Transform* change;
};

class HelicopterTest : public VehicleTest {
public:
    // A helicopter 30 units out, flying in at 10 units per second.
    HelicopterAi& helicopter(float smoothPosition, float smoothRotation = 3) {
        points = {&make("Target").transform(), &make("Reached").transform(), &make("Change").transform()};
        points.target->setPosition({0, 10, 30});
        points.reached->setPosition({5, 12, 25});
        points.reached->setEulerAngles({0, 180, 0});
        points.change->setPosition({-5, 12, 25});
        points.change->setEulerAngles({0, 160, 0});
        GameObject& heli = spawn("EnemyHelicopter", {0, 10, 60});
        auto& ai = *heli.getComponent<HelicopterAi>();
        ai.target = *points.target;
        ai.reachedTarget = *points.reached;
        ai.changeTarget = *points.change;
        ai.smoothPosition = smoothPosition;
        ai.smoothRotation = smoothRotation;
        ai.speed = 10;
        return ai;
    }
    // Runs until the helicopter comes within 3 units of its target.
    void arrive(HelicopterAi& ai) {
        for (int guard = 0; ai.isRunning && guard < 600; ++guard) run(kFrame);
        arrived = ai.isRunning ? -1 : Time::time();
    }
    Approach points{};
    double arrived = -1;
};

TEST_F(HelicopterTest, ItAttacksWithoutTheAlertFirstShotSmoothPositionMinusFourAfterArriving) {
    for (const float smoothPosition : {6.f, 4.f}) {
        SCOPED_TRACE(smoothPosition);
        forget();
        arrived = -1;
        const double spawned = Time::time();
        HelicopterAi& ai = helicopter(smoothPosition);
        frames(1);
        arrive(ai);
        ASSERT_GT(arrived, 0);
        EXPECT_NEAR(arrived - spawned, 2.7, 0.05) << "30 units out at 10 per second, until 3 units short";
        EXPECT_LE(ai.distance, 3);
        EXPECT_GT(ai.distance, 3 - 10 * kFrame);
        run(5);
        EXPECT_FALSE(GameManager::sendAlert);
        ASSERT_GE(shots.size(), 1u);
        EXPECT_NEAR(shots[0] - arrived, smoothPosition - 4, kSlack);
        ASSERT_GE(hurts.size(), 1u);
        EXPECT_NEAR(hurts[0].time - shots[0], 0.5, kSlack);
        destroy(ai.gameObject());
        frames(1);
    }
}

TEST_F(HelicopterTest, ACycleIsSixHitsOfFourWithShakesAndTakesSmoothPositionPlusFive) {
    helicopter(6);
    run(40);
    ASSERT_GE(shots.size(), 12u);
    const double start = shots[0];
    const double offsets[] = {0, 0.5, 1, 6, 6.5, 7};
    for (size_t cycle = 0; cycle < 2; ++cycle)
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle << " shot " << i);
            EXPECT_NEAR(shots[6 * cycle + i] - start, offsets[i] + cycle * (6 + 5), 2 * kSlack);
        }
    ASSERT_GE(hurts.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(hurts[i].amount, 4);
        EXPECT_NEAR(hurts[i].time - shots[i], 0.5, kSlack);
        expectTankOrHelicopterShake(hurts[i]);
    }
    EXPECT_EQ(tankShootPlays(), static_cast<int>(shots.size()));
}

TEST_F(HelicopterTest, ItSlidesToItsHoverPositionsBankingTwentyDegreesAndLevellingOut) {
    HelicopterAi& ai = helicopter(6, 3);
    frames(1);
    arrive(ai);
    ASSERT_GT(arrived, 0);
    Transform& t = ai.transform();
    // Shots at arrival + 2, 2.5 and 3 s; 2 s after the third the slide to
    // changeTarget begins, just before the 6 s slide to reachedTarget ends.
    run(arrived + 4.9 - Time::time());
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_LT(Vector3::distance(t.position(), points.reached->position()), 0.1f);
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().y, 180), 0, 0.1f);
    EXPECT_TRUE(ai.isReached);
    const double slide = shots[2] + 2;
    run(slide + 1.5 - Time::time());
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().z, 20), 0, 3) << "banked";
    run(slide + 5.1 - Time::time());
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().z, 0), 0, 0.2f) << "levelled out";
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().y, 160), 0, 0.2f);
    run(slide + 5.95 - Time::time());
    EXPECT_LT(Vector3::distance(t.position(), points.change->position()), 0.05f);
    // And back, banking the other way.
    ASSERT_EQ(shots.size(), 6u);
    const double back = shots[5] + 2;
    run(back + 1.5 - Time::time());
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().z, -20), 0, 3);
    run(back + 4.95 - Time::time());
    EXPECT_LT(Vector3::distance(t.position(), points.reached->position()), 0.1f);
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().z, 0), 0, 0.2f);
    EXPECT_NEAR(Mathf::deltaAngle(t.eulerAngles().y, 180), 0, 0.2f);
}

TEST_F(HelicopterTest, ABlownUpHelicopterStopsItsCycleAtOnce) {
    HelicopterAi& ai = helicopter(6);
    frames(1);
    // Blown up between its first shot and that shot's hit.
    run(15, [&] {
        if (shots.size() == 1 && ai.isActive) ai.gameObject().getComponent<Hit_Helicopter>()->BlastObject();
    });
    EXPECT_FALSE(ai.isActive);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_TRUE(hurts.empty());
    EXPECT_FALSE(ai.isRoutineRunning("HelicopterBehaviour"));
}

// ---- removal counter -----------------------------------------------------------

class RemovalTest : public VehicleTest {
public:
    TrainMovement& train(std::vector<int> targets) {
        GameObject& t = make("Train");
        t.tag = "enemiesTrain";
        t.setActive(false);
        auto& movement = t.addComponent<TrainMovement>();
        movement.allTargetList = std::move(targets);
        movement.reachTime = 1000;  // stands still: only its area count matters here
        t.setActive(true);
        frames(1);
        return movement;
    }
    GameObject& counted(const std::string& name) {
        GameObject& g = make(name);
        g.addComponent<OnDestroyEnemy>();
        frames(1);
        return g;
    }
};

TEST_F(RemovalTest, EachRemovedEnemyRaisesTheTrainCountByOneKilledOrNot) {
    train({3, 5});
    holdGun(5);
    GameObject& tank = spawnAt("EnemyTank", {0, 0, 40});
    GameObject& plain = counted("Soldier");
    counted("Still there at the end");  // its removal with the whole run must be harmless too

    destroy(plain);
    frames(1);
    EXPECT_EQ(TrainMovement::enemyCount, 1);
    EXPECT_EQ(GameManager::EnemyCount, 0) << "removed, never killed";
    EXPECT_EQ(logCount("train area 1: target 3, count 1"), 1) << "the train checks its area";

    tank.getComponent<Hit_Tank>()->BlastObject();
    EXPECT_EQ(GameManager::EnemyCount, 1);
    EXPECT_EQ(TrainMovement::enemyCount, 1) << "the wreck counts when it is removed";
    advance(5.1);
    EXPECT_EQ(TrainMovement::enemyCount, 2);
    EXPECT_EQ(logCount("train area 1: target 3, count 2"), 1);
}

TEST_F(RemovalTest, ARemovalWithoutATrainStillCounts) {
    GameObject& g = counted("Soldier");
    destroy(g);
    frames(1);
    EXPECT_EQ(TrainMovement::enemyCount, 1);
}

TEST_F(RemovalTest, LeavingTheSceneTouchesNoTrain) {
    TrainMovement& movement = train({50});
    Ref<TrainMovement> ref = movement;
    for (int i = 0; i < 3; ++i) counted("Soldier " + std::to_string(i));
    const int checks = logCount("train area");
    SceneManager::loadScene("Sample");
    frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Sample");
    EXPECT_FALSE(ref);
    EXPECT_EQ(logCount("train area"), checks) << "no check on a train that is going away";
}

}  // namespace
}  // namespace vt::test
