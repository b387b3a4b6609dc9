// "Level6", the first train level, played headless through the driver: it
// sets up as level 6, the weapons train sets off after its wait with the
// helicopter riding along, and rifle kills clear one train area after the
// other until the level is won.

#include "ScenarioSupport.h"
#include "game/weapons/AS_Bullet.h"
#include "platform/core/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace vt::test {
namespace {

using nlohmann::json;

constexpr const char* kTrain = "Train";
constexpr const char* kRiding = "Train/Helicopter";  // the helicopter once the train carries it

struct TrainArea {
    int area;
    std::vector<std::string> soldiers;
    Vector3 seat;  // where the helicopter rides, seen from the train
};

const std::vector<TrainArea> kTrainAreas{
    {1, {"T1Soldier1", "T1Soldier2"}, {-8, 8, -33}},
    {2, {"T2Soldier1", "T2Soldier2", "T2Soldier3", "T2Sniper"}, {-8, 8, -17}},
    {3, {"T3Soldier1", "T3Soldier2", "T3Soldier3", "T3Sniper"}, {-8, 8, -1}},
};

std::string inTrainArea(int area, const std::string& name) {
    return "Train/Enemies/Area" + std::to_string(area) + "/" + name;
}

class Level6Scenario : public Scenario {
protected:
    void SetUp() override { playLevel(6); }

    bool exists(const std::string& path) {
        return !ok({{"cmd", "find"}, {"path", path}, {"includeInactive", true}})["objects"].empty();
    }
    json train(const std::string& field) { return get(kTrain, "TrainMovement", field); }
    void untilTrain(const std::string& field, int atLeast, double timeout) {
        ok({{"cmd", "until"}, {"path", kTrain}, {"component", "TrainMovement"}, {"field", field}, {"atLeast", atLeast}, {"timeout", timeout}});
    }
    void holdTrain(bool held) {
        ok({{"cmd", "set"}, {"path", kTrain}, {"component", "TrainMovement"}, {"field", "enabled"}, {"value", !held}});
    }

    static std::string inView() {
        const Transform& view = Camera::main()->transform();
        RaycastHit hit;
        if (!Physics::raycast(view.position(), view.forward(), hit, 300, AS_Bullet::ignoreWalkThru)) return "(nothing)";
        return hit.collider->gameObject().path();
    }

    // The aim command turns the view onto a fixed point of the world, and on
    // the running train the point to look at moves with it. So the train is
    // held while the turret turns and let go before the shot: riding along,
    // the view stays on the soldier, and the shot leaves a running train.
    void shootDown(const std::string& soldier) {
        for (int attempt = 0; attempt < 3 && active(soldier); ++attempt) {
            holdTrain(true);
            const Vector3 head = positionOf(soldier + "/Head");
            const json answer = ok({{"cmd", "aim"}, {"x", head.x}, {"y", head.y}, {"z", head.z}});
            EXPECT_EQ(answer["reached"], true) << soldier << " " << answer.dump();
            EXPECT_EQ(answer["limited"], false) << soldier << " " << answer.dump();
            EXPECT_EQ(inView().rfind(soldier, 0), 0u) << soldier << " is behind " << inView();
            holdTrain(false);
            ok({{"cmd", "frames"}, {"n", 3}});
            ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
            ok({{"cmd", "frames"}, {"n", 2}});
            ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
            ok({{"cmd", "frames"}, {"n", 6}});
        }
        EXPECT_FALSE(active(soldier)) << soldier << " still stands";
    }
};

TEST_F(Level6Scenario, SetsUpAsTheFirstTrainLevel) {
    ok({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(get("GameManager", "GameManager", "currentLevel"), 6);
    EXPECT_EQ(statics("GameManager")["PlayerHurtValueForEnemies"], 2.5);
    const json found = ok({{"cmd", "find"}, {"tag", "enemiesTrain"}})["objects"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["path"], kTrain);

    // The hop to the first firing position reaches both route areas at once:
    // the train's enemies switch on, its first area with them, and the level
    // counts every train kill against the one target.
    advance(2);
    EXPECT_EQ(get("GameManager", "GameManager", "currentArea"), 2);
    const json targets = get("GameManager", "GameManager", "allTargetsList");
    ASSERT_EQ(targets.size(), 2u);
    int trainKills = 0;
    for (const json& t : train("allTargetList")) trainKills += t.get<int>();
    EXPECT_EQ(targets[1], trainKills);
    EXPECT_TRUE(active("Train/Enemies/Area1"));
    EXPECT_FALSE(active("Train/Enemies/Area2"));
    EXPECT_FALSE(active("Train/Enemies/Area3"));
    EXPECT_FALSE(active("Train/Jeep"));
    EXPECT_EQ(statics("GameManager")["sendAlert"], false);

    // Every soldier riding the train counts its removal towards the train's areas.
    size_t soldiers = 0;
    for (const TrainArea& a : kTrainAreas) {
        EXPECT_EQ(train("allTargetList")[a.area - 1].get<size_t>(), a.soldiers.size());
        for (const std::string& s : a.soldiers) {
            SCOPED_TRACE(s);
            const json c = ok({{"cmd", "find"}, {"path", inTrainArea(a.area, s)}, {"includeInactive", true}})["objects"][0]["components"];
            EXPECT_NE(std::find(c.begin(), c.end(), "OnDestroyEnemy"), c.end());
            EXPECT_EQ(get(inTrainArea(a.area, s) + "/EnemyShoot", "EnemyShoot", "player"), "Helicopter#Transform");
            ++soldiers;
        }
    }
    EXPECT_EQ(ok({{"cmd", "find"}, {"tag", "Enemy"}, {"includeInactive", true}})["objects"].size(), soldiers);

    continueIntro();  // the intro is typed out by now
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects/title", "Text", "text"), "Subway Mode:");
    EXPECT_EQ(get("IntroCanvas/LevelIntroObjects/introText", "Text", "text"),
              "Weapon Transport Area:\nStop the train while shooting down all the enemies.");
    EXPECT_TRUE(active("HUD"));
}

TEST_F(Level6Scenario, TheTrainSetsOffAfterItsWaitWithTheHelicopterRidingAlong) {
    const double wait = train("reachTime").get<double>();
    ASSERT_GT(wait, 6) << "the helicopter first glides into its firing position";
    continueIntro();
    ok({{"cmd", "until"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "currentArea"}, {"atLeast", 2}, {"timeout", 5}});
    const double now = ok({{"cmd", "scene"}})["time"];
    advance(wait - now - 0.1);
    EXPECT_EQ(train("speed"), 0);
    EXPECT_TRUE(exists("Helicopter"));
    EXPECT_EQ(statics("GameManager")["sendAlert"], false);
    const Vector3 seat = positionOf("Helicopter") - positionOf(kTrain);
    const Vector3 fire = positionOf("Route/Area1Fire");
    EXPECT_LT(Vector3::distance(positionOf("Helicopter"), fire), 0.05f) << "settled at the first firing position";

    advance(0.2);
    EXPECT_EQ(train("speed"), 10);
    EXPECT_FALSE(exists("Helicopter"));
    EXPECT_TRUE(exists(kRiding));
    EXPECT_EQ(statics("GameManager")["sendAlert"], true);
    const Vector3 trainAt = positionOf(kTrain);
    advance(2);
    const Vector3 moved = positionOf(kTrain) - trainAt;
    EXPECT_NEAR(moved.z, 20, 0.5);
    EXPECT_LT(Vector3::distance(positionOf(kRiding) - positionOf(kTrain), seat), 0.01f) << "carried along, where it hovered";
}

TEST_F(Level6Scenario, RifleKillsClearEachTrainAreaInTurnUntilTheLevelIsWon) {
    continueIntro();
    untilTrain("speed", 10, 20);
    for (const TrainArea& a : kTrainAreas) {
        SCOPED_TRACE(a.area);
        untilTrain("currentArea", a.area, 20);
        EXPECT_TRUE(active("Train/Enemies/Area" + std::to_string(a.area)));
        if (a.area < static_cast<int>(kTrainAreas.size())) {
            EXPECT_FALSE(active("Train/Enemies/Area" + std::to_string(a.area + 1)));
        }
        advance(3.2);  // the rest of the glide to this area's firing position
        const Vector3 seat = positionOf(kRiding) - positionOf(kTrain);
        EXPECT_LT(Vector3::distance(seat, a.seat), 0.6f) << "riding at " << seat.x << " " << seat.y << " " << seat.z;
        EXPECT_EQ(train("enabled"), true);
        for (const std::string& s : a.soldiers) shootDown(inTrainArea(a.area, s));
        if (a.area < 3) {
            // A second after the last kill its removal meets the area: the train stops for the glide.
            advance(1.1);
            EXPECT_EQ(train("enabled"), false);
            EXPECT_EQ(statics("TrainMovement")["enemyCount"], 0);
        }
    }
    const json s = statics("GameManager");
    EXPECT_EQ(s["isLevelComplete"], true);
    EXPECT_EQ(s["isLevelFailed"], false);
    EXPECT_EQ(s["enemiesKilled"], 10);
    EXPECT_EQ(s["headShot"], 10);
    EXPECT_GT(get("GameManager", "GameManager", "playerHealth").get<double>(), 0);
    EXPECT_EQ(prefInt("unlockLevels"), 7);
    EXPECT_TRUE(active("Train/Jeep")) << "shown from the second train area on";
    advance(5.1);
    EXPECT_EQ(scene(), "LevelCompleted");
}

// However soon or late a train area falls, the helicopter ends on the next
// seat and reaches every soldier of the next area from there. Cleared a
// quarter second after the intro closes, area 1 falls before the train sets
// off, and the train's start takes the helicopter along mid-glide.
class Level6Timing : public Level6Scenario, public ::testing::WithParamInterface<double> {};

TEST_P(Level6Timing, EveryTrainAreaIsReachableFromItsSeatWheneverTheOneBeforeFalls) {
    const double delay = GetParam();
    continueIntro();
    for (const TrainArea& a : kTrainAreas) {
        SCOPED_TRACE(a.area);
        untilTrain("currentArea", a.area, 30);
        if (a.area > 1) {
            advance(3.2);  // the rest of the glide
            const Vector3 seat = positionOf(kRiding) - positionOf(kTrain);
            EXPECT_LT(Vector3::distance(seat, a.seat), 0.05f) << "riding at " << seat.x << " " << seat.y << " " << seat.z;
            holdTrain(true);
            for (const std::string& s : a.soldiers) {
                const Vector3 head = positionOf(inTrainArea(a.area, s) + "/Head");
                const json answer = ok({{"cmd", "aim"}, {"x", head.x}, {"y", head.y}, {"z", head.z}});
                EXPECT_EQ(answer["limited"], false) << s << " " << answer.dump();
                EXPECT_EQ(inView().rfind(inTrainArea(a.area, s), 0), 0u) << s << " is behind " << inView();
            }
            holdTrain(false);
        }
        advance(delay);
        for (const std::string& s : a.soldiers)
            ok({{"cmd", "call"}, {"path", inTrainArea(a.area, s)}, {"component", "DamageManager"}, {"operation", "Dead"}, {"args", {0}}});
    }
    advance(1.5);
    EXPECT_EQ(statics("GameManager")["isLevelComplete"], true);
}

INSTANTIATE_TEST_SUITE_P(ClearedAfter, Level6Timing, ::testing::Values(0.25, 4.0, 12.0));

}  // namespace
}  // namespace vt::test
