// Every level of the build list, played through the driver: a level must
// never become unwinnable. From each area's firing position (on a train
// level, each train area's seat, riding the train) the turret turns onto
// every enemy that counts towards the area without meeting its limits, and a
// bullet's ray from the view meets that enemy first. Enemies that move are
// also checked at the points they move through (firing spots, patrol ends,
// paths, a boat's round, hover points), for the turret's limits only, since
// what stands in the way changes as they go. Train levels are played twice:
// at a player's pace, and with the first train area cleared the moment the
// intro closes, since how fast an area falls changes where the glide to the
// next seat ends. Each area must hold at least as many counted enemies as
// its target, or it can never be cleared.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "ScenarioSupport.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHiding.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyWayPoints.h"
#include "game/enemies/HelicopterAi.h"
#include "game/enemies/Hit_Helicopter.h"
#include "game/enemies/Hit_Tank.h"
#include "game/enemies/OnDestroyEnemy.h"
#include "game/level/GameManager.h"
#include "game/level/HelicopterManager.h"
#include "game/level/JeepMovement.h"
#include "game/level/SpeedBoats.h"
#include "game/level/TrainMovement.h"
#include "game/weapons/AS_Bullet.h"
#include "game/weapons/RotationController.h"
#include "platform/core/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "support/Sanitizers.h"

namespace vt::test {
namespace {

using nlohmann::json;

#if VT_UNDER_ASAN
// The sanitizer pass (a debug build, some twenty times slower here) checks a
// train level and a sea level (boats, helicopters) only: the faults it looks
// for are in the code the check drives, which those two exercise, and every
// level's content is checked in the release pass.
constexpr bool kReachSampleOnly = true;
#else
constexpr bool kReachSampleOnly = false;
#endif

// The level scenes of the build list: "Level<N>" and the two tutorials.
std::vector<std::string> reachLevelScenes() {
    std::ifstream in(std::filesystem::path(VANTORRA_ASSETS_DIR) / "scenes/build.json");
    const json build = json::parse(in, nullptr, false);
    std::vector<std::string> out;
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) return out;
    static const std::regex levelScene("Level[0-9]+|TutorialHelp[12]");
    for (const json& s : build["scenes"])
        if (s.is_string() && std::regex_match(s.get<std::string>(), levelScene))
            if (!kReachSampleOnly || s == "Level6" || s == "Level7") out.push_back(s);
    return out;
}

// Those with a train ("enemiesTrain"), read from the scene files.
std::vector<std::string> reachTrainScenes() {
    std::vector<std::string> out;
    for (const std::string& scene : reachLevelScenes()) {
        std::ifstream in(std::filesystem::path(VANTORRA_ASSETS_DIR) / ("scenes/" + scene + ".json"));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"enemiesTrain\"") != std::string::npos) out.push_back(scene);
    }
    return out;
}

int reachLevelNumber(const std::string& scene) {
    return scene.rfind("Level", 0) == 0 ? std::stoi(scene.substr(5)) : 0;
}

bool reachIsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

enum class ReachKind { Soldier, Tank, Helicopter };

struct ReachEnemy {
    GameObject* object;
    std::string path;
    ReachKind kind;
};

// The enemies of a group that count towards its target: soldiers die
// through DamageManager, tanks and helicopters blow up through their hit
// receivers. A train area counts removals (OnDestroyEnemy), so there only
// those that have it and are removed when they fall count: a helicopter's
// wreck stays.
std::vector<ReachEnemy> reachCountedIn(GameObject& group, bool trainArea) {
    std::vector<ReachEnemy> out;
    group.forEachInTree(
        [&](GameObject& g) {
            if (trainArea && !g.getComponent<OnDestroyEnemy>()) return;
            if (g.tag == "Enemy" && g.getComponent<DamageManager>()) out.push_back({&g, g.path(), ReachKind::Soldier});
            else if (g.tag == "TankAi" && g.getComponentInChildren<Hit_Tank>(true)) out.push_back({&g, g.path(), ReachKind::Tank});
            else if (!trainArea && g.tag == "HelicopterAi" && g.getComponentInChildren<Hit_Helicopter>(true))
                out.push_back({&g, g.path(), ReachKind::Helicopter});
        },
        true);
    return out;
}

GameObject* reachHeadOf(GameObject& soldier) {
    GameObject* head = nullptr;
    soldier.forEachInTree(
        [&](GameObject& g) {
            if (!head && (g.tag == "Head" || g.name == "Head") && &g != &soldier) head = &g;
        },
        true);
    return head;
}

// Where a player aims: a soldier's head, a vehicle's middle.
Vector3 reachAimPointOf(const ReachEnemy& e) {
    if (e.kind == ReachKind::Soldier)
        if (GameObject* head = reachHeadOf(*e.object)) return head->transform().position();
    if (auto* collider = e.object->getComponent<Collider>()) return collider->bounds().center;
    return e.object->transform().position();
}

struct ReachPoint {
    std::string what;
    Vector3 at;
};

// The places a moving enemy passes through, as aim points (its aim point's
// offset from its own position carried along).
std::vector<ReachPoint> reachMovePointsOf(const ReachEnemy& e, Vector3 aimPoint) {
    std::vector<ReachPoint> out;
    GameObject& g = *e.object;
    const Vector3 offset = aimPoint - g.transform().position();
    const auto add = [&](const std::string& what, const Transform* t) {
        if (t) out.push_back({what + " '" + t->gameObject().path() + "'", t->position() + offset});
    };
    const auto addAll = [&](const std::string& what, const std::vector<Ref<Transform>>& list) {
        for (const Ref<Transform>& t : list) add(what, t.get());
    };
    if (auto* r = g.getComponent<RiflemanBehaviour>()) add("firing spot", r->target.get());
    if (auto* p = g.getComponent<EnemyPatrol>()) {
        add("patrol end", p->target1.get());
        add("patrol end", p->target2.get());
    }
    if (auto* h = g.getComponent<EnemyHiding>()) {
        add("patrol end", h->target1.get());
        add("patrol end", h->target2.get());
        add("firing spot", h->runningTarget.get());
        addAll("cover path point", h->wayPointList);
        addAll("cover path point", h->wayPointListArea2);
        addAll("cover path point", h->wayPointListArea3);
        for (const Ref<GameObject>& cover : {h->area1TweenObj, h->area2TweenObj, h->area3TweenObj})
            if (cover) add("cover position", &cover->transform());
    }
    if (auto* w = g.getComponent<EnemyWayPoints>()) addAll("way point", w->wayPointList);
    if (auto* heli = g.getComponent<HelicopterAi>()) {
        add("hover point", heli->reachedTarget.get());
        add("hover point", heli->changeTarget.get());
    }
    // A soldier riding a boat goes round the boat's waypoints at its height above the boat.
    if (auto* boat = g.getComponentInParent<SpeedBoats>()) {
        const float above = aimPoint.y - boat->transform().position().y;
        for (const Ref<Transform>& t : boat->wayPointList)
            if (t) out.push_back({"boat way point '" + t->gameObject().path() + "'", t->position() + Vector3(0, above, 0)});
    }
    // A soldier riding a jeep ends where the jeep drives to.
    if (auto* jeep = g.getComponentInParent<JeepMovement>(); jeep && jeep->target) {
        const float above = aimPoint.y - jeep->transform().position().y;
        out.push_back({"jeep's goal '" + jeep->target->gameObject().path() + "'", jeep->target->position() + Vector3(0, above, 0)});
    }
    return out;
}

class LevelReach : public Scenario, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        level_ = reachLevelNumber(GetParam());
        playLevel(level_, GetParam());
        ok({{"cmd", "frames"}, {"n", 1}});
        gm_ = GameManager::_instance.get();
        ASSERT_TRUE(gm_) << GetParam() << ": no GameManager";
        GameObject* heli = detail::findLive("Helicopter", false);
        route_ = heli ? heli->getComponent<HelicopterManager>() : nullptr;
        ASSERT_TRUE(route_) << GetParam() << ": no Helicopter with HelicopterManager";
        helicopter_ = heli;
        for (GameObject* root : engine().rootObjects())
            if (root->tag == "enemiesTrain") train_ = root->getComponent<TrainMovement>();
    }

    bool inTrain(const GameObject& g) const { return train_ && reachIsWithin(g, train_->gameObject()); }

    // The enemies' fire must not end the level while it is being looked over.
    void keepAlive() {
        if (gm_ && !GameManager::isLevelFailed) gm_->playerHealth = 100;
    }
    // A quarter second of play; the helps a tutorial shows between areas
    // (which stop time) are dismissed as a player would.
    void step(int frames = 15) {
        keepAlive();
        for (const char* help : {"HUD/BulletHelp/NextButton", "HUD/HealthHelp/OkButton"})
            if (active(help)) ask({{"cmd", "click"}, {"path", help}});
        ok({{"cmd", "frames"}, {"n", frames}});
    }

    bool turretOn() {
        const RotationController* turret = helicopter_ ? helicopter_->getComponentInChildren<RotationController>() : nullptr;
        return turret && turret->isActiveAndEnabled() && Time::timeScale() > 0;
    }

    // Gets through whichever intro the level has: the first panel, the
    // second (levels 2 and 3, the first tutorial), level 4's pop-up, the
    // first tutorial's swipe help.
    bool continueAnyIntro() {
        for (int i = 0; i < 240; ++i) {
            if (turretOn()) return true;
            bool clicked = false;
            for (const char* button : {"IntroCanvas/Level4Popup/ContinueButton", "IntroCanvas/LevelIntroObjects2/ContinueButton2",
                                       "IntroCanvas/LevelIntroObjects/ContinueButton"})
                if (!clicked && active(button)) clicked = ask({{"cmd", "click"}, {"path", button}}).value("ok", false);
            if (!clicked && active("HUD/SwipeHelp")) {
                ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "began"}, {"x", 200}, {"y", 400}});
                ok({{"cmd", "frames"}, {"n", 2}});
                ok({{"cmd", "touch"}, {"finger", 1}, {"phase", "ended"}, {"x", 200}, {"y", 400}});
            }
            step();
        }
        return turretOn();
    }

    template <class Done> bool playUntil(Done done, double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (done()) return true;
            step();
        }
        return done();
    }
    bool settled() {
        return playUntil([this] { return !Tween::isTweening(*helicopter_) && turretOn(); }, 15);
    }

    json aim(Vector3 at) { return ask({{"cmd", "aim"}, {"x", at.x}, {"y", at.y}, {"z", at.z}}); }
    static bool aimedFully(const json& a) { return a.value("ok", false) && a.value("reached", false) && !a.value("limited", true); }

    // What a ray from the view towards `direction` meets first, and whether
    // that is part of `enemy`; along the view it is what a bullet fired now
    // meets. The other enemies standing in the area do not hide it: they are
    // shot first.
    static std::pair<bool, std::string> seenFromView(const GameObject& enemy, Vector3 direction, const std::vector<ReachEnemy>& standing) {
        const Transform& view = Camera::main()->transform();
        for (const RaycastHit& hit : Physics::raycastAll(view.position(), direction, 1000, AS_Bullet::ignoreWalkThru)) {
            if (!hit.collider) continue;
            GameObject& met = hit.collider->gameObject();
            if (reachIsWithin(met, enemy)) return {true, met.path()};
            const bool otherEnemy = std::any_of(standing.begin(), standing.end(), [&](const ReachEnemy& o) {
                return o.object->activeInHierarchy() && reachIsWithin(met, *o.object);
            });
            if (!otherEnemy) return {false, met.path()};
        }
        return {false, "(nothing: the ray meets no collider)"};
    }

    // The train stands still while the turret turns, so that the point aimed
    // at stays where the enemy is (as in the first train level's test).
    void holdTrain(bool held) {
        if (!train_) return;
        if (held) {
            trainWasOn_ = train_->enabled();
            train_->setEnabled(false);
        } else {
            train_->setEnabled(trainWasOn_);
        }
    }

    void checkEnemy(const std::string& where, const ReachEnemy& e, const std::vector<ReachEnemy>& standing) {
        const std::string who = where + ", enemy " + e.path;
        if (!e.object->activeInHierarchy()) {
            ADD_FAILURE() << who << ": not shown when the area opens";
            return;
        }
        // A helicopter is checked where it hovers, after flying in.
        if (e.kind == ReachKind::Helicopter) {
            auto* ai = e.object->getComponent<HelicopterAi>();
            if (ai && !playUntil([ai] { return ai->isReached; }, 60)) ADD_FAILURE() << who << ": never reaches its hover point";
        }
        holdTrain(true);
        const Vector3 point = reachAimPointOf(e);
        const std::vector<ReachPoint> moves = reachMovePointsOf(e, point);
        keepAlive();
        const json answer = aim(point);
        std::pair<bool, std::string> seen{false, ""};
        if (aimedFully(answer)) {
            seen = seenFromView(*e.object, Camera::main()->transform().forward(), standing);
            // One that walked or flew on while the turret turned is looked for where it is now.
            const Vector3 now = reachAimPointOf(e);
            if (!seen.first && Vector3::distance(now, point) > 0.05f)
                seen = seenFromView(*e.object, now - Camera::main()->transform().position(), standing);
        }
        if (!aimedFully(answer)) ADD_FAILURE() << who << ": the turret does not reach it (" << answer.dump() << ")";
        else if (!seen.first) ADD_FAILURE() << who << ": hidden behind '" << seen.second << "'";
        std::vector<ReachPoint> checked;
        for (const ReachPoint& p : moves) {
            bool same = false;
            for (const ReachPoint& c : checked) same = same || Vector3::distance(c.at, p.at) < 0.5f;
            if (same) continue;
            checked.push_back(p);
            keepAlive();
            const json a = aim(p.at);
            if (!a.value("ok", false) || a.value("limited", true))
                ADD_FAILURE() << who << ": its " << p.what << " is beyond the turret's limits (" << a.dump() << ")";
        }
        holdTrain(false);
    }

    // Takes the enemy down through its own death or blow-up, which count the kill.
    void kill(const ReachEnemy& e) {
        if (!e.object->activeInHierarchy()) return;
        if (e.kind == ReachKind::Soldier) {
            ok({{"cmd", "call"}, {"path", e.path}, {"component", "DamageManager"}, {"operation", "Dead"}, {"args", {0}}});
            return;
        }
        const char* receiver = e.kind == ReachKind::Tank ? "Hit_Tank" : "Hit_Helicopter";
        Component* hit = e.kind == ReachKind::Tank ? static_cast<Component*>(e.object->getComponentInChildren<Hit_Tank>(true))
                                                   : static_cast<Component*>(e.object->getComponentInChildren<Hit_Helicopter>(true));
        ok({{"cmd", "call"}, {"path", hit->gameObject().path()}, {"component", receiver}, {"operation", "BlastObject"}, {"args", json::array()}});
    }

    void checkAndClear(const std::string& where, const std::vector<ReachEnemy>& enemies) {
        SCOPED_TRACE(where);
        for (const ReachEnemy& e : enemies) checkEnemy(where, e, enemies);
        for (const ReachEnemy& e : enemies) kill(e);
    }

    // The route's areas in turn, each checked from its firing position and
    // then cleared; on a train level the train's areas take over from the
    // first route area the train holds.
    void playRoute(bool rushFirstTrainArea) {
        const std::string scene = GetParam();
        ASSERT_TRUE(continueAnyIntro()) << scene << ": the intro never hands over the aim";
        const int areas = static_cast<int>(gm_->allTargetsList.size());
        for (int j = 1; j <= areas; ++j) {
            const std::string where = scene + " area " + std::to_string(j);
            ASSERT_TRUE(playUntil([&] { return gm_->currentArea >= j; }, 120))
                << where << ": the helicopter never arrives (" << GameManager::EnemyCount << " kills in area " << gm_->currentArea
                << ", whose target is " << (gm_->currentArea > 0 ? gm_->allTargetsList[static_cast<size_t>(gm_->currentArea - 1)] : 0) << ")";
            GameObject* group = static_cast<size_t>(j - 1) < route_->totalAreas.size() ? route_->totalAreas[static_cast<size_t>(j - 1)].get() : nullptr;
            ASSERT_TRUE(group) << where << ": no enemy group";
            if (inTrain(*group)) {
                playTrain(*route_->totalAreas.back(), rushFirstTrainArea);
                break;
            }
            ASSERT_TRUE(settled()) << where << ": the helicopter never settles at its firing position";
            checkAndClear(where + " (" + group->path() + ")", reachCountedIn(*group, false));
        }
        EXPECT_TRUE(playUntil([] { return GameManager::isLevelComplete; }, 10)) << scene << ": not won once every counted enemy is down";
    }

    // Each train area from its seat, riding the train. Rushed, the first
    // one falls the moment it can, before the train has even set off. The
    // level's own target also counts the train's enemies that no train area
    // counts (a jeep's gunner, a helicopter): each is checked from the first
    // seat where it shows.
    void playTrain(GameObject& levelGroup, bool rushFirst) {
        Transform& carrier = train_->transform();
        std::vector<ReachEnemy> others = reachCountedIn(levelGroup, false);
        for (const Ref<GameObject>& area : train_->allEnemies)
            if (area)
                for (const ReachEnemy& e : reachCountedIn(*area, true))
                    std::erase_if(others, [&](const ReachEnemy& o) { return o.object == e.object; });
        std::vector<bool> othersDone(others.size(), false);
        const int areas = static_cast<int>(train_->allEnemies.size());
        for (int k = 1; k <= areas; ++k) {
            const std::string where = GetParam() + " train area " + std::to_string(k);
            ASSERT_TRUE(playUntil([&] { return train_->currentArea >= k; }, 40)) << where << ": never opens";
            GameObject* group = train_->allEnemies[static_cast<size_t>(k - 1)].get();
            ASSERT_TRUE(group) << where << ": no enemy group";
            std::vector<ReachEnemy> enemies = reachCountedIn(*group, true);
            for (size_t i = 0; i < others.size(); ++i)
                if (!othersDone[i] && others[i].object->activeInHierarchy()) {
                    enemies.push_back(others[i]);
                    othersDone[i] = true;
                }
            if (rushFirst && k == 1) {
                for (const ReachEnemy& e : enemies) kill(e);
                continue;
            }
            const bool riding = playUntil([&] { return helicopter_->transform().parent() == &carrier; }, train_->reachTime + 30);
            ASSERT_TRUE(riding) << where << ": the train never carries the helicopter";
            ASSERT_TRUE(settled()) << where << ": the helicopter never settles at its seat";
            checkAndClear(where + " (" + group->path() + ")", enemies);
        }
        for (size_t i = 0; i < others.size(); ++i)
            if (!othersDone[i]) ADD_FAILURE() << GetParam() << ": " << others[i].path << " counts for the level but never shows while the train runs";
    }

    int level_ = 0;
    GameManager* gm_ = nullptr;
    HelicopterManager* route_ = nullptr;
    GameObject* helicopter_ = nullptr;
    TrainMovement* train_ = nullptr;
    bool trainWasOn_ = true;
};

TEST_P(LevelReach, EveryAreaHasEnoughEnemiesForItsTarget) {
    const std::string scene = GetParam();
    const std::vector<int>& targets = gm_->allTargetsList;
    ASSERT_FALSE(targets.empty()) << scene << ": GameManager.allTargetsList is empty";
    int soldiersWithHeads = 0;
    const auto countHeads = [&](const std::vector<ReachEnemy>& enemies) {
        for (const ReachEnemy& e : enemies)
            if (e.kind == ReachKind::Soldier && reachHeadOf(*e.object)) ++soldiersWithHeads;
    };
    for (size_t j = 0; j < targets.size(); ++j) {
        const std::string where = scene + " area " + std::to_string(j + 1);
        GameObject* group = j < route_->totalAreas.size() ? route_->totalAreas[j].get() : nullptr;
        if (!group) {
            ADD_FAILURE() << where << ": a target of " << targets[j] << " but no enemy group in HelicopterManager.totalAreas";
            continue;
        }
        // The hop onto the train reaches its route areas at once: only the last one's target counts kills.
        if (inTrain(*group) && j + 1 < targets.size()) continue;
        const std::vector<ReachEnemy> enemies = reachCountedIn(*group, false);
        EXPECT_GE(static_cast<int>(enemies.size()), targets[j]) << where << " (" << group->path() << "): too few enemies that count for its target";
        countHeads(enemies);
    }
    if (train_) {
        const std::string where = scene + " train";
        ASSERT_EQ(train_->allTargetList.size(), train_->allEnemies.size()) << where << ": a target per train area";
        for (size_t k = 0; k < train_->allEnemies.size(); ++k) {
            GameObject* group = train_->allEnemies[k].get();
            if (!group) {
                ADD_FAILURE() << where << " area " << k + 1 << ": no enemy group";
                continue;
            }
            EXPECT_GE(static_cast<int>(reachCountedIn(*group, true).size()), train_->allTargetList[k])
                << where << " area " << k + 1 << " (" << group->path() << "): too few enemies whose removal counts (OnDestroyEnemy)";
        }
    }
    if (level_ == 7 || (level_ >= 9 && level_ <= 20)) {
        EXPECT_GE(soldiersWithHeads, 10) << scene << ": too few soldiers with heads for the head-shot star";
    }
}

TEST_P(LevelReach, FromEachFiringPositionEveryCountedEnemyIsInReachAndInPlainView) { playRoute(false); }

// Train levels whose first train area falls as soon as the intro closes: the
// glides to the later seats must still end where every enemy is in reach.
class LevelReachRushedTrain : public LevelReach {};

TEST_P(LevelReachRushedTrain, AFirstTrainAreaClearedAtOnceLeavesEveryLaterAreaInReach) {
    ASSERT_TRUE(train_) << GetParam() << " has no train";
    playRoute(true);
}

std::string reachCaseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(BuildList, LevelReach, ::testing::ValuesIn(reachLevelScenes()), reachCaseName);
INSTANTIATE_TEST_SUITE_P(BuildList, LevelReachRushedTrain, ::testing::ValuesIn(reachTrainScenes()), reachCaseName);

}  // namespace
}  // namespace vt::test
