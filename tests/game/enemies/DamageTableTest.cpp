// Per-gun damage: how many body hits kill a soldier with each gun, how its
// bar steps down to nothing on the same hit, and how fast each gun wears a
// helicopter or a tank down, including gun numbers the table does not know.

#include "game/enemies/DamageTables.h"
#include "TargetTestSupport.h"

namespace vt::test {
namespace {

// Starts a target with a given gun held, checks the damage row it copied into its own fields, then
// shoots until it falls. The gun must be held before the target starts, because the row is taken
// once, shortly after the start, and later switches do not change it. Health and bar are worn down
// separately, each by its own step. Soldiers die on the frame after the last hit, while vehicles
// go down within the hit itself, so only the soldier tests step frames between shots.
class DamageTableTest : public TargetTest {};

// A soldier has 10 health, so hitsToKill is 10 / perHit rounded up: at 3 per hit, three hits leave
// 1 and the fourth kills. barSteps is how many hits' worth of steps the full bar holds, and need
// not be whole.
struct SoldierCase {
    int gun;
    int perHit;
    float barSteps;
    int hitsToKill;
};

// The shipped soldier's bar is 60 pixels wide.
constexpr float kSoldierBar = 60;

TEST_F(DamageTableTest, ASoldierHitInTheBodyDiesOnTheHitItsGunAllowsAndItsBarEmptiesWithIt) {
    // Guns 9 and -1 lie outside the table and must give the same row as the heavy guns 5 to 8.
    const SoldierCase cases[] = {
        {0, 1, 10, 10}, {1, 2, 5, 5},  {2, 3, 3.4f, 4}, {3, 3, 3.4f, 4}, {4, 3, 3.4f, 4}, {5, 5, 2, 2},
        {6, 5, 2, 2},   {7, 5, 2, 2},  {8, 5, 2, 2},    {9, 5, 2, 2},    {-1, 5, 2, 2},
    };
    for (const SoldierCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun));
        holdGun(c.gun);
        GameObject& s = soldier();
        auto& body = *s.getComponent<Hit_Body>();
        EXPECT_EQ(body.healthDecreaseFactor, c.perHit);
        EXPECT_FLOAT_EQ(body.healthBarDecreaseValueWidth, c.barSteps);
        EXPECT_FLOAT_EQ(body.healthBarDecreaseValue, kSoldierBar / c.barSteps);

        const Counters before = counters();
        // The loop stops one hit short, and the frame after each hit gives the soldier its chance
        // to die too early.
        for (int k = 1; k < c.hitsToKill; ++k) {
            shoot(body);
            frames(1);
            ASSERT_TRUE(s.activeSelf()) << "still alive after hit " << k;
            EXPECT_EQ(damageOf(s).hp, 10 - k * c.perHit);
            EXPECT_GT(barOf(s).pixelInset.width, 0) << "hit " << k;
            // For gun 2 a step is 60 / 3.4, about 17.65 pixels: three hits leave about 7.06, and
            // the fourth would go below zero.
            EXPECT_NEAR(barOf(s).pixelInset.width, kSoldierBar - static_cast<float>(k) * kSoldierBar / c.barSteps, 1e-3);
        }
        shoot(body);
        EXPECT_EQ(barOf(s).pixelInset, Rect(0, 0, 0, 0)) << "the killing hit empties the bar, even overshooting";
        EXPECT_TRUE(s.activeSelf()) << "death is decided on the soldier's next frame";
        frames(1);
        EXPECT_FALSE(s.activeSelf());
        EXPECT_EQ(counters(), (Counters{before.enemyCount + 1, before.killed + 1, before.headShots, before.reward + 100}));
    }
}

TEST_F(DamageTableTest, OnlyTheSecondRifleSaysWhichCaseItTook) {
    // Four soldiers start, but only gun 2 has a row that logs its case, so the total must be
    // exactly one.
    for (int gun : {0, 1, 2, 5}) {
        holdGun(gun);
        soldier();
    }
    EXPECT_EQ(logCount("current gun case 2"), 1);
}

TEST_F(DamageTableTest, ATargetKeepsTheRowOfTheGunHeldWhenItStarted) {
    holdGun(0);
    GameObject& s = soldier({}, false);
    // The row is taken between 0.2 s and 0.6 s after the soldier is made: the switch at 0.2 s
    // still counts, the one at 0.6 s comes too late.
    advance(0.2);
    holdGun(5);  // before the row is taken: it counts
    advance(0.4);
    holdGun(0);  // after: the launcher's row stays
    advance(1);
    EXPECT_EQ(s.getComponent<Hit_Body>()->healthDecreaseFactor, 5);
}

// Each hit takes perHit and 1 more, so hitsToBlowUp is the health over perHit + 1, rounded up. A
// helicopter under gun 0 loses 2 of 30 a hit and falls on the 15th; a tank loses 16 of 100 and
// falls on the 7th.
struct VehicleCase {
    int gun;
    int perHit;
    float barSteps;
    int hitsToBlowUp;  // from 30 health (helicopter) or 100 (tank)
};

TEST_F(DamageTableTest, EachGunWearsAHelicopterDownAtItsOwnRate) {
    // Gun 5 stands apart: 26 a hit brings 30 health down in two, where guns 2 to 4 and 6 to 8 take
    // 5 a hit and need six.
    const VehicleCase cases[] = {
        {0, 1, 500, 15}, {1, 2, 350, 10}, {2, 4, 250, 6}, {3, 4, 250, 6}, {4, 4, 250, 6},
        {5, 25, 20, 2},  {6, 4, 250, 6},  {7, 4, 250, 6}, {8, 4, 250, 6},
    };
    for (const VehicleCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun));
        holdGun(c.gun);
        const Vehicle v = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 30);
        auto& hit = *v.object->getComponent<Hit_Helicopter>();
        EXPECT_EQ(hit.healthDecreaseFactor, c.perHit);
        EXPECT_FLOAT_EQ(hit.healthBarDecreaseValueWidth, c.barSteps);
        // The vehicle's bar counts as 100 wide, so 20 steps make 5 a hit and 500 steps make 0.2.
        EXPECT_FLOAT_EQ(hit.healthBarDecreaseValue, 100 / c.barSteps);
        const int kills = GameManager::enemiesKilled;
        shoot(hit, c.hitsToBlowUp - 1);
        EXPECT_GT(hit.objectHealth, 0);
        EXPECT_TRUE(v.object->getComponent<HelicopterAi>()->isActive);
        shoot(hit);
        EXPECT_FALSE(v.object->getComponent<HelicopterAi>()->isActive);
        EXPECT_EQ(GameManager::enemiesKilled, kills + 1);
        // The bar is an object of its own and does not go with the vehicle, so both are removed
        // before the next gun's pair is made.
        destroy(*v.object);
        destroy(v.bar->gameObject());
    }
}

TEST_F(DamageTableTest, EachGunWearsATankDownAtItsOwnRate) {
    // Guns 1 to 4 take 21 a hit, so four hits leave 16 and the fifth ends it; guns 5 to 8 take 26,
    // so three leave 22 and the fourth ends it.
    const VehicleCase cases[] = {
        {0, 15, 33.33f, 7}, {1, 20, 25, 5}, {2, 20, 25, 5}, {3, 20, 25, 5}, {4, 20, 25, 5},
        {5, 25, 20, 4},     {6, 25, 20, 4}, {7, 25, 20, 4}, {8, 25, 20, 4},
    };
    for (const VehicleCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun));
        holdGun(c.gun);
        const Vehicle v = vehicle<Hit_Tank, EnemyTank>("Tank", "TankAi", 100);
        auto& hit = *v.object->getComponent<Hit_Tank>();
        EXPECT_EQ(hit.healthDecreaseFactor, c.perHit);
        EXPECT_FLOAT_EQ(hit.healthBarDecreaseValueWidth, c.barSteps);
        const int kills = GameManager::enemiesKilled;
        shoot(hit, c.hitsToBlowUp - 1);
        EXPECT_GT(hit.objectHealth, 0);
        shoot(hit);
        EXPECT_FALSE(v.object->getComponent<EnemyTank>()->isActive);
        EXPECT_EQ(GameManager::enemiesKilled, kills + 1);
        destroy(*v.object);
        destroy(v.bar->gameObject());
    }
}

// Out of the table's range a vehicle keeps its defaults: no health per hit
// and no bar steps, so a hit takes only the extra 1 and the bar is gone at
// once.
TEST_F(DamageTableTest, AVehicleStartedWithAnUnknownGunKeepsItsDefaults) {
    for (int gun : {9, -1, 100}) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        holdGun(gun);
        // Three health is enough here: at 1 a hit it goes 3, 2, 1, 0, so both the first loss and
        // the end can be seen.
        const Vehicle heli = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 3);
        const Vehicle tank = vehicle<Hit_Tank, EnemyTank>("Tank", "TankAi", 3);
        auto& h = *heli.object->getComponent<Hit_Helicopter>();
        auto& t = *tank.object->getComponent<Hit_Tank>();
        EXPECT_EQ(h.healthDecreaseFactor, 0);
        EXPECT_EQ(h.healthBarDecreaseValueWidth, 0);
        EXPECT_EQ(t.healthDecreaseFactor, 0);
        shoot(h);
        shoot(t);
        EXPECT_EQ(h.objectHealth, 2);
        EXPECT_EQ(t.objectHealth, 2);
        EXPECT_EQ(heli.bar->pixelInset, Rect(0, 0, 0, 0));
        EXPECT_EQ(tank.bar->pixelInset, Rect(0, 0, 0, 0));
        shoot(h, 2);
        EXPECT_FALSE(heli.object->getComponent<HelicopterAi>()->isActive) << "the third hit still blows it up";
        for (const Vehicle& v : {heli, tank}) {
            destroy(*v.object);
            destroy(v.bar->gameObject());
        }
    }
}

TEST_F(DamageTableTest, WithoutAWeaponSetSoldiersTakeTheHeavyGunRowAndVehiclesKeepTheirs) {
    // The set is dropped before either target starts, so neither finds a gun to look up. The
    // soldier falls back to the row that guns 5 to 8 give, the helicopter to no row at all.
    dropWeaponSet();
    GameObject& s = soldier();
    const Vehicle heli = vehicle<Hit_Helicopter, HelicopterAi>("Heli", "HelicopterAi", 30);
    EXPECT_EQ(s.getComponent<Hit_Body>()->healthDecreaseFactor, 5);
    EXPECT_FLOAT_EQ(s.getComponent<Hit_Body>()->healthBarDecreaseValueWidth, 2);
    EXPECT_EQ(heli.object->getComponent<Hit_Helicopter>()->healthDecreaseFactor, 0);
    EXPECT_GE(logCount("no weapon set"), 2);
}

TEST_F(DamageTableTest, ABarStepIsTheBarsWidthOverItsStepsAndTheBarNeverGoesInsideOut) {
    // Two steps of 20 leave 20 of 60; three reach exactly 0 and clear the whole rectangle. Three
    // steps of 25 would give -15 and clear it too, rather than leave a negative width. A step of 0
    // leaves the bar as it was.
    struct Case {
        float width, step;
        int hits;
        Rect after;
    };
    for (const Case c : {Case{60, 20, 2, Rect(-30, 26, 20, 6)}, Case{60, 20, 3, Rect(0, 0, 0, 0)},
                         Case{60, 25, 3, Rect(0, 0, 0, 0)}, Case{10, 0, 5, Rect(-30, 26, 10, 6)}}) {
        GameObject& s = soldier();
        // Width and step are set after the soldier has started, so they replace what its gun's row
        // gave.
        barOf(s).pixelInset = Rect(-30, 26, c.width, 6);
        auto& body = *s.getComponent<Hit_Body>();
        body.healthDecreaseFactor = 0;  // keep it alive: only the bar is under test
        body.healthBarDecreaseValue = c.step;
        shoot(body, c.hits);
        EXPECT_EQ(barOf(s).pixelInset, c.after) << c.width << " - " << c.hits << " x " << c.step;
        destroy(s);
    }
}

}  // namespace
}  // namespace vt::test
