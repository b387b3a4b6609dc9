// A soldier's death: the head shot, the ragdoll taking the soldier's pose,
// one count per soldier however many blows land in its last frame, the
// soldier whose ragdoll list is empty, and the hurt reaction of its behaviour.

#include "game/enemies/HitReaction.h"
#include "game/enemies/LauncherBlast.h"
#include "TargetTestSupport.h"

namespace vt::test {
namespace {

class SoldierDamageTest : public TargetTest {};

TEST_F(SoldierDamageTest, AHeadShotKillsAtOnceAtFullHitPointsAndPaysTheBonus) {
    holdGun(0);
    GameObject& s = soldier({2, 0.8f, 5});
    ASSERT_EQ(damageOf(s).hp, 10);
    const Counters before = counters();
    shoot(*headOf(s).getComponent<Hit_Head>());
    EXPECT_FALSE(s.activeSelf()) << "no waiting for the next frame";
    EXPECT_EQ(counters(), (Counters{before.enemyCount + 1, before.killed + 1, before.headShots + 1, before.reward + 250}));
    EXPECT_EQ(barOf(s).pixelInset, Rect(0, 0, 0, 0));
    EXPECT_TRUE(Hit_Head::isheadhit);
    EXPECT_EQ(logCount("die here"), 1);
}

TEST_F(SoldierDamageTest, TheRagdollTakesTheSoldiersPosePartByPartAndBothAreRemovedOnTime) {
    GameObject& holder = make("Street");
    GameObject& s = soldier();
    s.transform().setParent(&holder.transform());
    s.transform().setPosition({4, 0.8f, -3});
    s.transform().setRotation(Quaternion::euler(0, 120, 0));
    Transform& head = *s.transform().find("Head");
    head.setLocalPosition({0.1f, 0.9f, 0.2f});
    head.setLocalRotation(Quaternion::euler(20, 0, 10));
    Ref<GameObject> soldierRef = s;

    damageOf(s).Dead(0);
    Transform* ragdoll = holder.transform().find("SoldierRagdoll(Clone)");
    ASSERT_NE(ragdoll, nullptr) << "the ragdoll goes under the soldier's parent";
    EXPECT_EQ(ragdoll->position(), s.transform().position());
    EXPECT_LT(Quaternion::angle(ragdoll->rotation(), s.transform().rotation()), 0.01f);
    Transform* ragdollHead = ragdoll->find("Head");
    ASSERT_NE(ragdollHead, nullptr);
    EXPECT_EQ(ragdollHead->position(), head.position());
    EXPECT_LT(Quaternion::angle(ragdollHead->rotation(), head.rotation()), 0.01f);
    EXPECT_EQ(ragdoll->find("Rifle")->position(), s.transform().find("Rifle")->position());
    Ref<GameObject> ragdollRef = ragdoll->gameObject();

    advance(0.9);
    EXPECT_TRUE(soldierRef);
    advance(0.2);
    EXPECT_FALSE(soldierRef) << "the soldier is removed 1 s after its death";
    advance(6.8);
    EXPECT_TRUE(ragdollRef);
    advance(0.2);
    EXPECT_FALSE(ragdollRef) << "the ragdoll is removed 8 s after";
}

// However the last blows of a frame add up, the first death switches the
// soldier off and nothing counts it again.
TEST_F(SoldierDamageTest, BlowsThatLandInTheSameFrameCountTheSoldierOnce) {
    struct Case {
        const char* name;
        void (*blows)(SoldierDamageTest&, GameObject&);
    };
    const Case cases[] = {
        {"body hits and the launcher",
         [](SoldierDamageTest& t, GameObject& s) {
             t.shoot(*s.getComponent<Hit_Body>(), 2);
             applyLauncherBlast(bodyOf(s));
         }},
        {"head shot and the launcher",
         [](SoldierDamageTest& t, GameObject& s) {
             t.shoot(*headOf(s).getComponent<Hit_Head>());
             applyLauncherBlast(bodyOf(s));
         }},
        {"killing body hit, then a head shot",
         [](SoldierDamageTest& t, GameObject& s) {
             t.shoot(*s.getComponent<Hit_Body>(), 2);
             t.shoot(*headOf(s).getComponent<Hit_Head>());
         }},
        {"two deaths asked for", [](SoldierDamageTest&, GameObject& s) {
             damageOf(s).Dead(0);
             damageOf(s).Dead(0);
         }},
    };
    holdGun(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& s = soldier();
        const int killed = GameManager::enemiesKilled;
        const int count = GameManager::EnemyCount;
        c.blows(*this, s);
        frames(3);
        EXPECT_FALSE(s.activeSelf());
        EXPECT_EQ(GameManager::enemiesKilled, killed + 1);
        EXPECT_EQ(GameManager::EnemyCount, count + 1);
    }
}

TEST_F(SoldierDamageTest, AKillRunsTheAreaCheck) {
    level().currentArea = 1;
    level().allTargetsList = {2, 5};
    holdGun(5);
    GameObject& a = soldier({-2, 0.8f, 0});
    GameObject& b = soldier({2, 0.8f, 0});
    shoot(*headOf(a).getComponent<Hit_Head>());
    EXPECT_EQ(GameManager::EnemyCount, 1);
    shoot(*b.getComponent<Hit_Body>(), 2);
    frames(1);
    EXPECT_EQ(GameManager::EnemyCount, 0) << "the second kill met the area's target of 2";
    EXPECT_EQ(logCount("target completed in current area 1"), 1);
}

// A soldier with no ragdoll cannot die, which would hold its area for good:
// the shipped soldier always has one, and a scene that empties the list is
// told so once when the soldier starts.
TEST_F(SoldierDamageTest, ASoldierWithoutARagdollCannotDieAndSaysSoOnceAtStart) {
    holdGun(5);
    GameObject& s = soldier({}, false);
    damageOf(s).deadbody.clear();
    advance(0.6);
    EXPECT_EQ(logCount("can never die"), 1);

    const Counters before = counters();
    shoot(*s.getComponent<Hit_Body>(), 3);
    frames(30);
    EXPECT_TRUE(s.activeSelf());
    EXPECT_LE(damageOf(s).hp, 0);
    EXPECT_EQ(counters(), before);
    // A head shot still pays its bonus, but kills nothing.
    shoot(*headOf(s).getComponent<Hit_Head>());
    frames(1);
    EXPECT_TRUE(s.activeSelf());
    EXPECT_EQ(counters(), (Counters{before.enemyCount, before.killed, before.headShots + 1, before.reward + 150}));
    EXPECT_EQ(logCount("can never die"), 1);
}

TEST_F(SoldierDamageTest, AMissingRagdollEntryStillLetsTheSoldierDie) {
    holdGun(5);
    GameObject& s = soldier({}, false);
    damageOf(s).deadbody = {PrefabRef()};
    advance(0.6);
    shoot(*headOf(s).getComponent<Hit_Head>());
    EXPECT_FALSE(s.activeSelf());
    EXPECT_EQ(GameManager::enemiesKilled, 1);
    EXPECT_EQ(logCount("deadbody entry 0 is empty"), 1);
}

// Stand-ins for the soldier behaviours this build does not have yet,
// registered under their names only while those are free.
struct ProbeCount {
    int reactions = 0;
};
template <int N> class ReactionProbe : public Behaviour, public HitReaction, public ProbeCount {
public:
    void HurtAndShootAgain() override { ++reactions; }
};

template <int N> Behaviour& addReactor(GameObject& g, std::string_view name) {
    if (!Registry::find(name)) Registry::add<ReactionProbe<N>>(std::string(name));
    // Switched off: only the reaction is wanted, not the behaviour's own frame updates.
    auto& b = dynamic_cast<Behaviour&>(g.addComponent(name));
    b.setEnabled(false);
    return b;
}

// A real soldier behaviour reacts by (re)starting its shooting cycle; a
// stand-in counts.
bool reacted(Behaviour& b) {
    if (auto* probe = dynamic_cast<ProbeCount*>(&b)) return probe->reactions > 0;
    return b.isRoutineRunning("StartShooting");
}
void forget(Behaviour& b) {
    if (auto* probe = dynamic_cast<ProbeCount*>(&b)) probe->reactions = 0;
    else b.stopRoutine("StartShooting");
}

TEST_F(SoldierDamageTest, EachSoldierKindReactsThroughItsOwnBehaviourWhileItLives) {
    EXPECT_EQ(DamageManager::reactionTypeName(0), "");
    EXPECT_EQ(DamageManager::reactionTypeName(6), "");
    holdGun(2);
    GameObject& s = soldier();
    std::vector<Behaviour*> kinds{&addReactor<1>(s, "Enemy"), &addReactor<2>(s, "EnemyMachineGun"),
                                  &addReactor<3>(s, "EnemyPatrol"), &addReactor<4>(s, "EnemyHiding"),
                                  &addReactor<5>(s, "EnemyHideShoot")};
    frames(1);
    auto reactions = [&] {
        std::vector<bool> r;
        for (Behaviour* b : kinds) r.push_back(reacted(*b));
        for (Behaviour* b : kinds) forget(*b);
        return r;
    };
    reactions();
    DamageManager& dm = damageOf(s);
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        dm.EnemyType = type;
        dm.hp = 10;
        std::vector<bool> expected(5, false);
        expected[static_cast<size_t>(type - 1)] = true;
        shoot(*s.getComponent<Hit_Body>());
        EXPECT_EQ(reactions(), expected);
    }
    EXPECT_EQ(logCount("hurt and started again"), 1) << "only the plain soldier says so";

    dm.EnemyType = 5;
    dm.hp = 1;  // the killing hit still makes it flinch
    shoot(*s.getComponent<Hit_Body>());
    EXPECT_EQ(reactions(), (std::vector<bool>{false, false, false, false, true}));
    shoot(*s.getComponent<Hit_Body>());  // but a soldier already at 0 does not
    EXPECT_EQ(reactions(), std::vector<bool>(5, false));
    dm.EnemyType = 0;
    dm.hp = 10;
    shoot(*s.getComponent<Hit_Body>());
    EXPECT_EQ(reactions(), std::vector<bool>(5, false));
}

}  // namespace
}  // namespace vt::test
