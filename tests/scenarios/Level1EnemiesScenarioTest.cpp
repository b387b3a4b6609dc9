// "Level1"'s enemies from the player's seat: from each area's firing
// position the turret reaches every enemy of the area with nothing in the
// way, and the whole level can be won with the first rifle by aiming and
// firing as a player would, health to spare.

#include "ScenarioSupport.h"
#include "game/weapons/AS_Bullet.h"
#include "platform/core/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace vt::test {
namespace {

using nlohmann::json;

constexpr const char* kTurret = "Helicopter/Turret";

struct AreaEnemies {
    int area;
    std::vector<std::string> soldiers;
    std::vector<std::string> vehicles;
};

const std::vector<AreaEnemies> kAreas{
    {1, {"A1Soldier4", "A1Soldier1", "A1Soldier2", "A1Soldier3"}, {}},
    {2, {"A2Soldier1", "A2Soldier2", "A2Soldier3"}, {}},
    {3, {"A3Soldier1", "A3Soldier2", "A3Soldier3"}, {"A3Tank1"}},
};

std::string inArea(int area, const std::string& name) { return "Areas/Area" + std::to_string(area) + "/" + name; }

class Level1Enemies : public Scenario {
protected:
    void SetUp() override {
        playLevel(1);
        continueIntro();
    }

    void reachFiringPosition(int area) {
        reachArea(area);
        advance(5.2);  // the glide into the firing position
    }
    size_t taggedIn(int area, const std::string& tag) {
        const json found = ok({{"cmd", "find"}, {"tag", tag}, {"includeInactive", true}})["objects"];
        size_t n = 0;
        for (const json& o : found)
            if (o["path"].get<std::string>().rfind(inArea(area, ""), 0) == 0) ++n;
        return n;
    }
    json aim(Vector3 at) { return ok({{"cmd", "aim"}, {"x", at.x}, {"y", at.y}, {"z", at.z}}); }

    // The object the centre of the view rests on, as a bullet would see it.
    static std::string inView() {
        const Transform& view = Camera::main()->transform();
        RaycastHit hit;
        if (!Physics::raycast(view.position(), view.forward(), hit, 300, AS_Bullet::ignoreWalkThru)) return "(nothing)";
        return hit.collider->gameObject().path();
    }

    void fire(int frames) {
        ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
        ok({{"cmd", "frames"}, {"n", frames}});
        ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
        ok({{"cmd", "frames"}, {"n", 1}});
    }

    // Head shots, aimed afresh each time, until the soldier falls.
    void shootDown(const std::string& soldier) {
        for (int attempt = 0; attempt < 4 && active(soldier); ++attempt) {
            aim(positionOf(soldier + "/Head"));
            fire(2);
            advance(0.5);
        }
        EXPECT_FALSE(active(soldier)) << soldier << " still stands";
    }
    // The rifle at the hull, magazine after magazine, until it blows up.
    void shootDown(const std::string& tank, float seconds) {
        for (float t = 0; t < seconds && get(tank, "EnemyTank", "isActive") == true; t += 1) {
            aim(positionOf(tank) + Vector3(0, 0.3f, 0));
            fire(60);
        }
        EXPECT_EQ(get(tank, "EnemyTank", "isActive"), false) << tank << " still fights";
    }
};

TEST_F(Level1Enemies, FromEachFiringPositionTheTurretReachesEveryEnemyInPlainView) {
    for (const AreaEnemies& area : kAreas) {
        SCOPED_TRACE(area.area);
        reachFiringPosition(area.area);
        std::vector<std::pair<std::string, Vector3>> aims;
        for (const std::string& s : area.soldiers) aims.emplace_back(inArea(area.area, s), positionOf(inArea(area.area, s) + "/Head"));
        for (const std::string& v : area.vehicles) aims.emplace_back(inArea(area.area, v), positionOf(inArea(area.area, v)));
        for (const auto& [enemy, point] : aims) {
            SCOPED_TRACE(enemy);
            const json answer = aim(point);
            EXPECT_EQ(answer["reached"], true) << answer.dump();
            EXPECT_EQ(answer["limited"], false) << answer.dump();
            EXPECT_EQ(inView().rfind(enemy, 0), 0u) << "in the way: " << inView();
        }
        // Clear the area the quick way to fly on: every kill goes through the soldier's own death.
        for (const std::string& s : area.soldiers)
            ok({{"cmd", "call"}, {"path", inArea(area.area, s)}, {"component", "DamageManager"}, {"operation", "Dead"}, {"args", {0}}});
        for (const std::string& v : area.vehicles)
            ok({{"cmd", "call"}, {"path", inArea(area.area, v)}, {"component", "Hit_Tank"}, {"operation", "BlastObject"}, {"args", json::array()}});
    }
    EXPECT_EQ(statics("GameManager")["isLevelComplete"], true);
}

TEST_F(Level1Enemies, EachAreasKillsMatchItsTargetAndTheVehiclesCount) {
    const json targets = get("GameManager", "GameManager", "allTargetsList");
    ASSERT_EQ(targets.size(), kAreas.size());
    for (const AreaEnemies& area : kAreas) {
        SCOPED_TRACE(area.area);
        EXPECT_EQ(targets[area.area - 1].get<size_t>(), area.soldiers.size() + area.vehicles.size());
        // Every enemy of the area is listed here, so the checks above cover them all.
        EXPECT_EQ(taggedIn(area.area, "Enemy"), area.soldiers.size());
        EXPECT_EQ(taggedIn(area.area, "TankAi") + taggedIn(area.area, "HelicopterAi"), area.vehicles.size());
    }
    // The muzzles look at the player's helicopter, the soldiers' from further than the default range.
    EXPECT_EQ(get("Areas/Area3/A3Soldier2/EnemyShoot", "EnemyShoot", "player"), "Helicopter#Transform");
    EXPECT_GT(get("Areas/Area3/A3Soldier2/EnemyShoot", "EnemyShoot", "range").get<double>(), 50);
    EXPECT_EQ(get("Areas/Area3/A3Tank1/Gun/Muzzle", "EnemyShoot", "player"), "Helicopter#Transform");
    for (const char* sound : {"enemyFire1", "enemyFire2", "tankShoot", "rdxBlast"}) EXPECT_TRUE(active(sound)) << sound;
}

TEST_F(Level1Enemies, TheFirstRifleWinsTheLevelWithHeadShotsAndAMagazineIntoTheTank) {
    for (const AreaEnemies& area : kAreas) {
        SCOPED_TRACE(area.area);
        reachFiringPosition(area.area);
        // The tank first, while it has fired least; its shots alert the riflemen, who run to their spots.
        for (const std::string& v : area.vehicles) shootDown(inArea(area.area, v), 20);
        if (area.vehicles.empty()) {
            aim(positionOf(inArea(area.area, area.soldiers[0]) + "/Head"));
            fire(2);
        }
        advance(2);
        for (const std::string& s : area.soldiers) shootDown(inArea(area.area, s));
    }
    const json s = statics("GameManager");
    EXPECT_EQ(s["isLevelComplete"], true);
    EXPECT_EQ(s["isLevelFailed"], false);
    EXPECT_EQ(s["enemiesKilled"], 11);
    EXPECT_GT(get("GameManager", "GameManager", "playerHealth").get<double>(), 25);
}

}  // namespace
}  // namespace vt::test
