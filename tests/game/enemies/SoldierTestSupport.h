#pragma once
// Shared pieces of the soldier behaviour tests: a level with a HUD whose
// health counts the hurts, a player for the muzzles to aim at, the shipped
// soldier prefabs placed in code, and a recorder of when each hurt lands.

#include <functional>
#include <string>
#include <vector>

#include "TargetTestSupport.h"
#include "game/enemies/BodyRotateSegmentEnemy.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHideShoot.h"
#include "game/enemies/EnemyMachineGun.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyShotGun.h"
#include "game/enemies/EnemySniper.h"
#include "game/level/HUD.h"
#include "game/progress/PrefKeys.h"
#include "platform/anim/Anim.h"
#include "platform/audio/Audio.h"

namespace vt::test {

class SoldierTest : public TargetTest {
public:
    static constexpr float kHealth = 100000;  // never reaches the defeat

    SoldierTest() {
        GameObject& hudObject = make("Hud");
        hudObject.setActive(false);
        hudObject.addComponent<HUD>();
        hudObject.setActive(true);
        player_ = &make("Player");
        player_->tag = "Player";
        player_->transform().setPosition({0, 2, 20});
        frames(1);
        level().playerHealth = kHealth;
        GameManager::PlayerHurtValueForEnemies = 1;
        GameManager::sendAlert = false;
    }

    GameObject& player() { return *player_; }

    // A shipped soldier prefab under an active group, started.
    GameObject& place(const std::string& prefab, Vector3 at = {}, float yaw = 0) {
        GameObject& s = instantiate(PrefabRef::load(prefab), at, Quaternion::euler(0, yaw, 0));
        frames(1);
        return s;
    }

    // Scene objects carrying the soldiers' shot sounds.
    void addFireSounds() {
        for (const auto& [name, clip] :
             {std::pair{"enemyFire1", "shot_rifle"}, std::pair{"enemyFire2", "shot_chaingun"}}) {
            GameObject& g = make(name);
            g.setActive(false);
            auto& source = g.addComponent<AudioSource>();
            source.clip = AudioClips::get(clip);
            source.playOnAwake = false;
            g.setActive(true);
        }
        frames(1);
    }
    // Plays of the shot sound of "enemyFire1" (1) or "enemyFire2" (2).
    int soundsOf(const std::string& objectName) const {
        const char* clip = objectName == "enemyFire1" ? "shot_rifle" : "shot_chaingun";
        int n = 0;
        for (const Event& e : events("audio.play")) n += e.data["clip"] == clip ? 1 : 0;
        return n;
    }

    float hurtTaken() const { return kHealth - GameManager::_instance->playerHealth; }

    // Runs `seconds` frame by frame and returns, for each hurt, the time it
    // landed measured from now, with its amount.
    struct Hurt {
        double at;
        float amount;
    };
    std::vector<Hurt> recordHurts(double seconds, const std::function<void(double)>& eachFrame = {}) {
        std::vector<Hurt> out;
        const double from = Time::time();
        float before = hurtTaken();
        while (Time::time() < from + seconds - 1e-6) {
            frames(1);
            if (eachFrame) eachFrame(Time::time() - from);
            const float now = hurtTaken();
            if (now != before) out.push_back({Time::time() - from, now - before});
            before = now;
        }
        return out;
    }
    static std::vector<double> timesOf(const std::vector<Hurt>& hurts) {
        std::vector<double> t;
        for (const Hurt& h : hurts) t.push_back(h.at);
        return t;
    }

    // Projectiles alive in the scene now.
    static int projectilesAlive() {
        int n = 0;
        for (GameObject* g : GameObject::findAllWithTag("Bullet"))
            if (g->name == "EnemyBullet(Clone)") ++n;
        return n;
    }

    static Animator& animatorOf(GameObject& s) { return *s.getComponent<Animator>(); }
    static bool muzzleOnRange(GameObject& s) { return s.getComponentInChildren<EnemyShoot>()->onRange; }

private:
    GameObject* player_ = nullptr;
};

// Expects `actual` to match `expected` time by time, within a frame or two.
// Expects `actual` to match `expected`: the first time, then each gap to the
// next, within `slack` (routines resume on whole frames, so every wait may
// end up to a frame late).
inline void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected, double slack = 0.05) {
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i == 0)
            EXPECT_NEAR(actual[i], expected[i], slack) << "first hurt";
        else
            EXPECT_NEAR(actual[i] - actual[i - 1], expected[i] - expected[i - 1], slack) << "gap before hurt " << i;
    }
}

}  // namespace vt::test
