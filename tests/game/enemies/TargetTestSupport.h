#pragma once
// Shared pieces of the hit receiver tests: the shipped soldier, box, prop and
// board prefabs placed in code, small enemy vehicles, the player's weapon set
// holding a chosen gun, a bullet to hand to OnHit, and hits on a collider.

#include <string>

#include "game/enemies/DamageManager.h"
#include "game/enemies/HelicopterAi.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/Hit_Body.h"
#include "game/enemies/Hit_Head.h"
#include "game/enemies/Hit_Helicopter.h"
#include "game/enemies/Hit_Tank.h"
#include "game/level/GameManager.h"
#include "game/weapons/AS_Bullet.h"
#include "game/weapons/CurrentGunHandling.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/ui/GuiTexture.h"
#include "promo/AdManager.h"
#include "support/GameTest.h"

namespace vt::test {

constexpr double kFrame = 1.0 / 60;  // seconds

class TargetTest : public GameTest {
public:
    TargetTest() {
        make("AdManager").addComponent<AdManager>();
        // The weapon set stays switched off: its own start wants the whole
        // player, and only its gun number matters here. The level controller
        // leads the receivers to it.
        GameObject& set = make("AllPlayerGuns");
        set.setActive(false);
        weapons_ = &set.addComponent<CurrentGunHandling>();
        GameObject& level = make("GameManager");
        level.setActive(false);
        gm_ = &level.addComponent<GameManager>();
        gm_->allTargetsList = {100};
        gm_->allPlayerGuns = set;
        level.setActive(true);
        frames(1);
        GameObject& b = make("Bullet");
        b.setActive(false);  // never launched: the receivers only take it as the hit's source
        bullet_ = &b.addComponent<AS_Bullet>();
    }

    void holdGun(int gun) { weapons_->selectedGun = gun; }
    void dropWeaponSet() {
        gm_->allPlayerGuns = nullptr;
        destroy(weapons_->gameObject());
        frames(1);
    }
    GameManager& level() { return *gm_; }
    AS_Bullet& bullet() { return *bullet_; }

    // The shipped soldier, started and holding the row of the gun held now.
    GameObject& soldier(Vector3 at = {}, bool settle = true) {
        GameObject& s = instantiate(PrefabRef::load("Target"), at, Quaternion::identity());
        if (settle) advance(0.6);
        return s;
    }
    GameObject& spawn(const std::string& prefab, Vector3 at) {
        return instantiate(PrefabRef::load(prefab), at, Quaternion::identity());
    }
    static DamageManager& damageOf(GameObject& s) { return *s.getComponent<DamageManager>(); }
    static GuiTexture& barOf(GameObject& s) { return *damageOf(s).healthBar; }
    static Collider& bodyOf(GameObject& s) { return *s.getComponent<Collider>(); }
    static GameObject& headOf(GameObject& s) { return s.transform().find("Head")->gameObject(); }

    static RaycastHit hitOn(Collider& c) {
        RaycastHit h;
        h.point = c.transform().position();
        h.normal = Vector3(0, 0, -1);
        h.distance = 10;
        h.collider = c;
        h.transform = c.transform();
        return h;
    }
    template <class R> void shoot(R& receiver, int times = 1) {
        for (int i = 0; i < times; ++i) receiver.OnHit(hitOn(*receiver.gameObject().template getComponent<Collider>()), *bullet_);
    }

    struct Vehicle {
        GameObject* object;
        GuiTexture* bar;
        GameObject* blast;
    };
    // An enemy helicopter or tank: collider, body, hull mesh, behaviour,
    // receiver, a separate 100-pixel bar and a hidden blast effect.
    template <class Hit, class Ai> Vehicle vehicle(const std::string& name, const std::string& tag, int health) {
        GameObject& barObject = make(name + "Bar");
        GuiTexture& bar = barObject.addComponent<GuiTexture>();
        bar.pixelInset = Rect(-50, 30, 100, 8);
        GameObject& v = make(name);
        v.tag = tag;
        v.setActive(false);
        v.addComponent<BoxCollider>().size = Vector3(3, 2, 5);
        v.addComponent<Rigidbody>().useGravity = false;
        v.addComponent<MeshRenderer>().setColor(Color(0.3f, 0.35f, 0.3f, 1));
        v.addComponent<Ai>();
        GameObject& blast = make("Blast", &v);
        blast.setActive(false);
        Hit& hit = v.addComponent<Hit>();
        hit.objectHealth = health;
        hit.healthBar = bar;
        hit.blastParticle = blast;
        hit.objectBlastMaterial = Material::ofColor(Color(0.1f, 0.1f, 0.1f, 1));
        v.setActive(true);
        advance(0.6);
        return {&v, &bar, &blast};
    }
    // Counters as the level keeps them.
    struct Counters {
        int enemyCount, killed, headShots, reward;
        bool operator==(const Counters&) const = default;
    };
    static Counters counters() {
        return {GameManager::EnemyCount, GameManager::enemiesKilled, GameManager::headShot, GameManager::levelReward};
    }

private:
    CurrentGunHandling* weapons_ = nullptr;
    GameManager* gm_ = nullptr;
    AS_Bullet* bullet_ = nullptr;
};

inline std::ostream& operator<<(std::ostream& os, const TargetTest::Counters& c) {
    return os << "{EnemyCount " << c.enemyCount << ", killed " << c.killed << ", headShot " << c.headShots << ", reward "
              << c.reward << "}";
}

}  // namespace vt::test
