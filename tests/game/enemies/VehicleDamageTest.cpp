// Enemy helicopters and tanks: the blow-up on the hit that wears them out,
// what it switches off and changes, the launcher's area damage, and the
// wreck that can be shot again without being counted again.

#include "game/enemies/EnemyShoot.h"
#include "game/enemies/LauncherBlast.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tween.h"
#include "TargetTestSupport.h"

namespace vt::test {
namespace {

// Drives the hit receivers of helicopters and tanks through the fixture and checks state, counters
// and log lines after each hit. Each test picks the gun first, then builds the vehicle with health
// chosen so that the blow-up comes at a known hit, then fires with shoot() or
// applyLauncherBlast(). Both act at once, so most checks follow without running a frame; time is
// advanced only for falling, tweening and removal.
class VehicleDamageTest : public TargetTest {};

TEST_F(VehicleDamageTest, AHelicopterOfTenHealthFallsToTheFifthRifleHitAndItsWreckCountsNoMore) {
    holdGun(0);
    const Vehicle v = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 10);
    auto& hit = *v.object->getComponent<Hit_Helicopter>();
    auto& ai = *v.object->getComponent<HelicopterAi>();
    // Health goes 10, 8, 6, 4, 2, so the fifth hit is the one that reaches 0. The bar loses 0.2
    // pixels a hit and does not count the extra 1.
    for (int k = 1; k <= 4; ++k) {
        shoot(hit);
        EXPECT_EQ(hit.objectHealth, 10 - 2 * k) << "1 per hit and the extra 1";
        EXPECT_NEAR(v.bar->pixelInset.width, 100 - k * 0.2f, 1e-3);
    }
    EXPECT_TRUE(ai.isActive);
    // Taken after four hits, so the differences below belong to the fifth hit alone.
    const Counters before = counters();
    shoot(hit);
    EXPECT_EQ(counters(), (Counters{before.enemyCount + 1, before.killed + 1, before.headShots, before.reward + 500}));
    EXPECT_FALSE(ai.isActive);
    EXPECT_FALSE(ai.enabled()) << "its flight stops";
    EXPECT_TRUE(v.blast->activeSelf());
    EXPECT_EQ(v.bar->pixelInset, Rect(0, 0, 0, 0));
    auto& body = *v.object->getComponent<Rigidbody>();
    EXPECT_EQ(body.mass, 10);
    EXPECT_TRUE(body.useGravity);
    EXPECT_EQ(body.interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(v.object->getComponent<MeshRenderer>()->material(), hit.objectBlastMaterial);

    // Read before any frame runs after the blow-up, so it is the height the fall starts from.
    const float y = v.object->transform().position().y;
    // The counters are compared with the same snapshot as before, so a second count from either
    // the rifle or the launcher would show.
    shoot(hit, 5);
    applyLauncherBlast(*v.object->getComponent<Collider>());
    EXPECT_EQ(counters(), (Counters{before.enemyCount + 1, before.killed + 1, before.headShots, before.reward + 500}));
    advance(1);
    EXPECT_LT(v.object->transform().position().y, y - 1) << "the wreck falls";
    EXPECT_TRUE(v.object->activeSelf()) << "and stays in the scene";
}

TEST_F(VehicleDamageTest, TheHelicopterBlowUpStopsItsTweenAndAnimationAndTiltsIt) {
    holdGun(5);
    const Vehicle v = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 1);
    GameObject& heli = *v.object;
    auto& animator = heli.addComponent<Animator>();
    Tween::moveTo(heli, tweenArgs().position({0, 0, 50}).time(10));
    frames(1);
    // Without a running tween here, the check that the hit stops it would pass for nothing.
    ASSERT_TRUE(Tween::isTweening(heli));
    // No frame runs between this and the second reading, so the angle comes from the hit itself
    // and not from flight or physics.
    const Quaternion before = heli.transform().rotation();
    shoot(*heli.getComponent<Hit_Helicopter>());
    EXPECT_FALSE(Tween::isTweening(heli));
    EXPECT_FALSE(animator.enabled());
    const float tilt = Quaternion::angle(before, heli.transform().rotation());
    EXPECT_GT(tilt, 0.5f);
    EXPECT_LT(tilt, 20.f);
}

TEST_F(VehicleDamageTest, TheLauncherTakesThreeHundredHitsFromAHelicopterAndThirtyFromATank) {
    holdGun(0);
    const Vehicle heli = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 1000);
    const Vehicle tank = vehicle<Hit_Tank, EnemyTank>("Tank", "TankAi", 1000);
    EXPECT_TRUE(applyLauncherBlast(*heli.object->getComponent<Collider>()));
    EXPECT_TRUE(applyLauncherBlast(*tank.object->getComponent<Collider>()));
    // The extra 1 is taken once per blast, not once per hit: 1000 - 300 - 1 = 699 here, and 1000 -
    // 450 - 1 = 549 for the tank.
    EXPECT_EQ(heli.object->getComponent<Hit_Helicopter>()->objectHealth, 1000 - 300 * 1 - 1);
    EXPECT_EQ(tank.object->getComponent<Hit_Tank>()->objectHealth, 1000 - 30 * 15 - 1);
    // 300 steps of 0.2 pixels leave 40; the tank's 30 steps of about 3 leave just under 10.
    EXPECT_NEAR(heli.bar->pixelInset.width, 100 - 300 * (100 / 500.f), 1e-3);
    EXPECT_NEAR(tank.bar->pixelInset.width, 100 - 30 * (100 / 33.33f), 1e-3);
    EXPECT_EQ(logCount("+++ hitting helicopter"), 1);
    EXPECT_EQ(logCount("+++++++++++++ health is 699"), 1);
    EXPECT_EQ(logCount("+++++++++++++ health is 549"), 1);

    // A second blast finishes the helicopter: one count, +500.
    const int reward = GameManager::levelReward;
    // Another blast on the 699 left would not be enough, so health is lowered to what the 300 hits
    // use up.
    heli.object->getComponent<Hit_Helicopter>()->objectHealth = 300;
    applyLauncherBlast(*heli.object->getComponent<Collider>());
    EXPECT_FALSE(heli.object->getComponent<HelicopterAi>()->isActive);
    EXPECT_EQ(GameManager::levelReward, reward + 500);
}

TEST_F(VehicleDamageTest, ABlownUpTankStopsFiringBurnsIsCountedAndIsRemovedFiveSecondsLater) {
    holdGun(5);
    const Vehicle v = vehicle<Hit_Tank, EnemyTank>("Tank", "TankAi", 26);
    GameObject& tank = *v.object;
    GameObject& turret = make("Turret", &tank);
    turret.addComponent<MeshRenderer>().setColor(Color(0.3f, 0.35f, 0.3f, 1));
    EnemyShoot* shooter = &make("Muzzle", &turret).addComponent<EnemyShoot>();
    auto& hit = *tank.getComponent<Hit_Tank>();
    hit.gunMaterial = turret;
    hit.objectBlastMaterialGun = Material::ofColor(Color(0.2f, 0.05f, 0.05f, 1));
    auto& ai = *tank.getComponent<EnemyTank>();
    // Started by hand so that there is a running routine for the blow-up to stop.
    ai.startRoutine("CheckAnimations");
    ASSERT_TRUE(ai.isRoutineRunning("CheckAnimations"));
    // Turns false once the object is destroyed, so it can still be asked after the removal, when
    // the plain reference must not be used.
    Ref<GameObject> tankRef = tank;

    shoot(hit);
    EXPECT_EQ(hit.objectHealth, 0) << "26 - 25, then the extra 1";
    EXPECT_FALSE(ai.isActive);
    EXPECT_FALSE(ai.enabled());
    EXPECT_FALSE(ai.isRoutineRunning("CheckAnimations"));
    ASSERT_NE(shooter, nullptr);
    EXPECT_FALSE(shooter->enabled());
    EXPECT_EQ(tank.getComponent<MeshRenderer>()->material(), hit.objectBlastMaterial);
    EXPECT_EQ(turret.getComponent<MeshRenderer>()->material(), hit.objectBlastMaterialGun);
    EXPECT_EQ(tank.getComponent<Rigidbody>()->mass, 10);
    EXPECT_TRUE(tank.getComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(logCount("hitted to tank"), 1);
    EXPECT_EQ(logCount("tank blasted"), 1);
    EXPECT_EQ(GameManager::levelReward, 200);
    EXPECT_EQ(GameManager::EnemyCount, 1);

    shoot(hit, 3);
    EXPECT_EQ(logCount("tank blasted"), 1) << "a tank blows up once";
    // The clock has not moved since the blow-up, so 4.9 and then 5.1 seconds bracket the removal
    // at five.
    advance(4.9);
    EXPECT_TRUE(tankRef);
    advance(0.2);
    EXPECT_FALSE(tankRef);
}

TEST_F(VehicleDamageTest, AVehicleWithoutItsBehaviourSaysWhyItCannotBlowUp) {
    holdGun(5);
    const Vehicle v = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 1);
    destroy(*v.object->getComponent<HelicopterAi>());
    // Lets the removal of the behaviour take effect before the hit looks for it.
    frames(1);
    shoot(*v.object->getComponent<Hit_Helicopter>());
    EXPECT_EQ(GameManager::enemiesKilled, 0);
    EXPECT_EQ(logCount("no HelicopterAi"), 1);
}

}  // namespace
}  // namespace vt::test
