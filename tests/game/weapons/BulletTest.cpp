// The player's bullets in real physics scenes: which objects a ray hands to
// their receivers (once each, nearest first, skipping the player and the
// bullet's own kind), the launch search that damages nothing, the ray length
// under the time scale, when a bullet ends, the push into hit bodies, the
// impact effects, the grenade's camera shake, the shipped bullet templates in
// flight, and a rocket's blast on trigger contact.

#include "game/enemies/AS_BulletHiter.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/Hit_Tank.h"
#include "game/level/CameraShakeNew.h"
#include "game/weapons/AS_Bullet.h"
#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "support/GameTest.h"

#include <cmath>

namespace vt {

// A receiver that only remembers what reached it.
class BulletTestReceiver : public AS_BulletHiter {
public:
    // Counts the calls, so a test can tell one hit from a repeated one; the two fields below
    // describe the latest call.
    int hits = 0;
    RaycastHit lastHit;
    // A copy of the name, because the bullet may already be destroyed when the test reads it.
    std::string bulletName;

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override {
        ++hits;
        lastHit = hit;
        bulletName = bullet.gameObject().name;
    }
    static void reflect(Reflector<BulletTestReceiver>& r) { r.base<AS_BulletHiter>(); }
};
VT_REGISTER_COMPONENT(BulletTestReceiver);

namespace test {
namespace {

// Fixture for shots along simple lanes. A box reaches 1 m from its centre, so one at z = 10 shows
// its front face at z = 9, and a default bullet at the origin meets it there. Bullets and boxes do
// nothing until a frame runs, which gives a test time to arrange the scene and adjust fields
// first.
class BulletTest : public GameTest {
protected:
    // A 2 × 2 × 2 box centred at `at`, with a receiver unless asked not to.
    GameObject& box(const std::string& name, Vector3 at, bool receiver = true, const std::string& tag = "Untagged",
                    GameObject* parent = nullptr) {
        GameObject& g = make(name, parent);
        g.tag = tag;
        // Set after parenting and in world space, so a child box stands at the given point
        // wherever its parent is.
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>().size = {2, 2, 2};
        if (receiver) g.addComponent<BulletTestReceiver>();
        return g;
    }
    static BulletTestReceiver& receiver(GameObject& g) { return *g.getComponent<BulletTestReceiver>(); }

    // A bullet at `from` facing `direction`, without a body (it moves only
    // when a hit moves it); `setUp` adjusts it before it starts.
    template <class F = void (*)(AS_Bullet&)>
    AS_Bullet& bullet(Vector3 from, Vector3 direction = Vector3::forward(), F setUp = [](AS_Bullet&) {}) {
        GameObject& g = make("Bullet");
        // The tag matters: a bullet's rays pass through objects that carry its own tag, so these
        // bullets do not hit each other.
        g.tag = "Bullet";
        g.transform().setPosition(from);
        g.transform().setRotation(Quaternion::lookRotation(direction));
        auto& b = g.addComponent<AS_Bullet>();
        setUp(b);
        return b;
    }

    // Only active objects are counted, so an effect that has been removed or switched off no
    // longer shows up.
    int objectsNamed(const std::string& name) const {
        int n = 0;
        detail::forEachActiveObject([&](GameObject& g) { n += g.name == name ? 1 : 0; });
        return n;
    }
    // Gives null when no active object has the name, so callers check the result before using it.
    GameObject* objectNamed(const std::string& name) const {
        return detail::findFirstActive([&](GameObject& g) { return g.name == name; });
    }
};

// ---- which objects a ray reaches ---------------------------------------------------

TEST_F(BulletTest, ARayHandsItsTargetToTheReceiverOnceAndTheBulletEndsThere) {
    GameObject& target = box("Soldier", {0, 0, 10});
    AS_Bullet& b = bullet({0, 0, 0});
    // The Ref turns false once the object is destroyed. After the frame the plain reference b must
    // not be used, since this bullet ends at its hit.
    const Ref<GameObject> bulletObject(&b.gameObject());
    frames(1);  // start: the launch check reaches 20 m

    BulletTestReceiver& r = receiver(target);
    EXPECT_EQ(r.hits, 1);
    EXPECT_EQ(r.lastHit.point, Vector3(0, 0, 9));
    EXPECT_EQ(r.lastHit.collider.get(), target.getComponent<BoxCollider>());
    // The hit at z = 9 minus the target's centre at z = 10 gives -1.
    EXPECT_EQ(r.PositionFocusOffset, Vector3(0, 0, -1)) << "hit point relative to the target";
    EXPECT_EQ(r.bulletName, "Bullet");
    EXPECT_FALSE(bulletObject) << "a bullet that ends at its hit is removed at the end of that frame";
}

// The head's centre is at z = 13, so its front at 12.5 lies behind the body's box, which ends at
// 11. It can only be hit if the ray collects everything in its path and the bullet ends after the
// whole list has been handled.
TEST_F(BulletTest, HeadAndBodyOnDifferentObjectsBothTakeTheHitOfOneRay) {
    GameObject& body = box("Soldier", {0, 0, 10});
    GameObject& head = make("Head", &body);
    head.tag = "Head";
    head.transform().setLocalPosition({0, 0, 3});
    head.addComponent<SphereCollider>().radius = 0.5f;
    head.addComponent<BulletTestReceiver>();
    AS_Bullet& b = bullet({0, 0, 0});  // DestroyWhenHit: still both, in the same check
    frames(1);
    EXPECT_EQ(receiver(body).hits, 1);
    EXPECT_EQ(receiver(head).hits, 1);
    (void)b;
}

// Duplicates are judged by object, not by collider. The second box is centred on z = 14, within
// the 20 m of the first ray, yet the truck receives one hit and appears once in objectHittedList.
// That list lasts as long as the bullet, so later rays skip the truck as well.
TEST_F(BulletTest, TwoCollidersOfOneObjectGiveOneHitAndALaterRayAtItIsIgnored) {
    GameObject& target = box("Truck", {0, 0, 10});
    target.addComponent<BoxCollider>().center = {0, 0, 4};  // a second box behind the first
    AS_Bullet& b = bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.DestroyWhenHit = false; });
    frames(1);
    EXPECT_EQ(receiver(target).hits, 1);
    ASSERT_EQ(b.objectHittedList.size(), 1u);
    EXPECT_EQ(b.objectHittedList[0].get(), &target);
    EXPECT_FALSE(b.hited);
    EXPECT_EQ(b.pointShoot, Vector3::zero()) << "where the shot left, not where the launch check moved it";
    // Measured from the muzzle at z = 0 to the front face at z = 9, where the hit moved the
    // bullet.
    EXPECT_FLOAT_EQ(b.runningLength, 9);

    b.transform().setPosition({0, 0, 12.5f});  // between the two boxes, the rear one ahead
    frames(3);
    EXPECT_EQ(receiver(target).hits, 1) << "each object is hit at most once per bullet";
}

// The child is hit at (0, 1, 11). The receiver sits on the root at (0, 0, 12), so the offset
// becomes (0, 1, -1); measured from the child it would have been (0, 0, -1).
TEST_F(BulletTest, AHitOnAChildWithoutReceiverGoesToTheRootsReceiver) {
    GameObject& tank = make("Tank");
    tank.transform().setPosition({0, 0, 12});
    auto& r = tank.addComponent<BulletTestReceiver>();
    box("Turret", {0, 1, 12}, false, "Untagged", &tank);
    bullet({0, 1, 0});
    frames(1);
    EXPECT_EQ(r.hits, 1);
    EXPECT_EQ(r.PositionFocusOffset, Vector3(0, 1, -1)) << "relative to the receiver's own object";
}

TEST_F(BulletTest, ThePlayerAndTheBulletsOwnTagAreSeenThroughButNotTheRest) {
    struct Case {
        std::string tag;
        bool passes;
    };
    // Both boxes lie within the 20 m ray, so the box behind is hit in every case. The count on the
    // front box is what tells a tag that is skipped from one that is hit.
    for (const Case& c : {Case{"Player", true}, Case{"Bullet", true}, Case{"Untagged", false}, Case{"Enemy", false}}) {
        SCOPED_TRACE(c.tag);
        GameObject& front = box("Front", {0, 0, 5}, true, c.tag);
        GameObject& behind = box("Behind", {0, 0, 12});
        bullet({0, 0, 0});
        frames(1);
        EXPECT_EQ(receiver(front).hits, c.passes ? 0 : 1);
        EXPECT_EQ(receiver(behind).hits, 1) << "the same ray goes on to what is behind";
        // Both boxes go, and a frame runs to complete the removal, so the next case starts with an
        // empty lane.
        destroy(front);
        destroy(behind);
        frames(1);
    }
}

// ---- the launch search -----------------------------------------------------------

TEST_F(BulletTest, AnEmptyFirstRaySearchesTwoThousandMetresAheadWithoutDamaging) {
    GameObject& near = box("Near", {0, 0, 1500});
    GameObject& far = box("Far", {0, 0, 2100});
    box("Wall", {0, 0, 800}, false);  // no receiver: not counted, and it does not stop the search
    AS_Bullet& b = bullet({0, 0, 0});
    frames(1);
    EXPECT_EQ(b.targetcount, 1);
    EXPECT_EQ(b.targetLookat.get(), &near);
    EXPECT_EQ(b.targetLookatOffset, Vector3(0, 0, -1));
    EXPECT_EQ(receiver(near).PositionFocusOffset, Vector3(0, 0, -1));
    EXPECT_EQ(receiver(near).hits, 0) << "the search damages nothing";
    EXPECT_EQ(receiver(far).hits, 0);
    EXPECT_FALSE(b.hited);
    EXPECT_TRUE(b.objectHittedList.empty());
}

TEST_F(BulletTest, AFirstRayThatHitsSkipsTheSearch) {
    box("Near", {0, 0, 10});
    box("Far", {0, 0, 500});
    AS_Bullet& b = bullet({0, 0, 0});
    // Setting this after bullet() returns still works, because the bullet does not start before
    // the next frame.
    b.DestroyWhenHit = false;  // so it is still there to be read after the hit
    frames(1);
    ASSERT_FALSE(b.objectHittedList.empty());
    EXPECT_EQ(b.targetcount, 0);
}

// ---- ray length and the time scale -------------------------------------------------

TEST_F(BulletTest, TheHitRayShrinksWithTheTimeScaleButNeverBelowHalfAMetre) {
    struct Case {
        float timeScale, length;
    };
    AS_Bullet& b = bullet({0, 0, 0});
    for (const Case c : {Case{1, 20}, Case{0.5f, 10}, Case{0.025f, 0.5f}, Case{0.01f, 0.5f}, Case{0, 0.5f}}) {
        Time::setTimeScale(c.timeScale);
        EXPECT_FLOAT_EQ(b.hitRayLength(), c.length) << "time scale " << c.timeScale;
    }
    Time::setTimeScale(1);
}

TEST_F(BulletTest, PausedBulletsStillHitWhatIsWithinHalfAMetre) {
    GameObject& far = box("Far", {0, 0, 1.6f});    // face at 0.6 m
    // Placed 3 m to the side, so the two lanes do not overlap: the far box covers x from -1 to 1,
    // this one from 2 to 4.
    GameObject& near = box("Near", {3, 0, 1.45f});  // face at 0.45 m
    Time::setTimeScale(0);
    // With FirstRaylength at zero the launch adds no reach of its own, so the half metre of the
    // paused ray decides and the face at 0.6 m stays out.
    AS_Bullet& toFar = bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.FirstRaylength = 0; });
    bullet({3, 0, 0});
    frames(3);
    EXPECT_EQ(receiver(far).hits, 0);
    EXPECT_FALSE(toFar.hited);
    EXPECT_EQ(receiver(near).hits, 1);
    Time::setTimeScale(1);
}

// ---- how a bullet ends -----------------------------------------------------------

TEST_F(BulletTest, EndRulesDecideWhetherTheBulletGoesOnOrEndsAtOnce) {
    struct Case {
        const char* what;
        bool destroyWhenHit;
        std::string tag;
        bool terrainFlag;
        int hitCountMax;
        bool endsAtOnce;
    };
    const Case cases[] = {
        {"ends when hit", true, "Untagged", false, 10, true},
        {"penetrates a plain target", false, "Untagged", false, 10, false},
        {"stopped by a destroyer tag", false, "scene", false, 10, true},
        {"stopped by the ground's tag", false, "GroundCollider", false, 10, true},
        {"stopped by a terrain collider", false, "Untagged", true, 10, true},
        {"stopped by a zero hit limit", false, "Untagged", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& target = box("Target", {0, 0, 10}, true, c.tag);
        target.getComponent<BoxCollider>()->isTerrain = c.terrainFlag;
        AS_Bullet& b = bullet({0, 0, 0}, Vector3::forward(), [&](AS_Bullet& x) {
            x.DestroyWhenHit = c.destroyWhenHit;
            x.HitCountMax = c.hitCountMax;
        });
        const Ref<GameObject> bulletObject(&b.gameObject());
        frames(1);
        EXPECT_EQ(receiver(target).hits, 1);
        // The Ref is false when the bullet was removed in the frame of its hit, so its negation is
        // compared with the expected end.
        EXPECT_EQ(!bulletObject, c.endsAtOnce);
        // The bullet's fields can only be read while it exists. A survivor is destroyed here so it
        // cannot hit the target of the next row.
        if (bulletObject) {
            EXPECT_FALSE(b.hited);
            EXPECT_FALSE(b.destroyed);
            EXPECT_EQ(b.transform().position(), Vector3(0, 0, 9)) << "moved to the hit point";
            destroy(*bulletObject);
        }
        destroy(target);
        frames(1);
    }
}

// The default life is about 3 s: the bullet is still there at 2.95 s and gone by 3.05 s.
TEST_F(BulletTest, AnUnhitBulletLivesItsLifeTime) {
    const Ref<GameObject> b(&bullet({0, 0, 0}).gameObject());
    advance(2.95);
    EXPECT_TRUE(b);
    advance(0.1);
    EXPECT_FALSE(b);
}

TEST_F(BulletTest, ABulletMarkedDestroyedGoesTwoSecondsLaterAndStopsItsPhysicsStepChecks) {
    // A life of 100 s rules out the ordinary end, so only the destroyed flag can remove the bullet
    // in this test.
    AS_Bullet& b = bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.LifeTime = 100; });
    const Ref<GameObject> object(&b.gameObject());
    // The bullet has to start before it is marked, so the two seconds run from a bullet already in
    // flight.
    frames(1);
    b.destroyed = true;
    advance(1.9);
    EXPECT_TRUE(object);
    advance(0.15);
    EXPECT_FALSE(object);
}

// ---- what a hit does to the world ------------------------------------------------

TEST_F(BulletTest, AHitPushesTheHitBodyAlongTheShot) {
    GameObject& crate = box("Crate", {0, 0, 10}, false);
    auto& body = crate.addComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 10;
    bullet({0, 0, 0});
    frames(2);  // the hit, then the step that spends the push
    // A force of 3000 for one 1/60 s step on 10 kg.
    EXPECT_NEAR(body.velocity.z, 3000.f / 60.f / 10.f, 0.05f);
    EXPECT_NEAR(body.velocity.x, 0, 1e-3f);
    EXPECT_NEAR(body.velocity.y, 0, 1e-3f);
}

TEST_F(BulletTest, AReceiverWithAnImpactEffectGetsItAndItsBloodFacingTheSurface) {
    GameObject& soldier = box("Soldier", {0, 0, 10});
    // Turned by 30 degrees, so the surface normal differs from the reversed shot direction. An
    // effect that faced back along the shot would fail the checks below.
    soldier.transform().setEulerAngles({0, 30, 0});
    BulletTestReceiver& r = receiver(soldier);
    r.ParticleHit = PrefabRef::load("BulletImpact");
    r.Blood = PrefabRef::load("BloodSplash");
    // The bullet carries a different effect from the soldier's, which shows whose effect was
    // spawned.
    bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.ParticleHit = PrefabRef::load("RocketBlast"); });
    frames(1);
    EXPECT_EQ(r.hits, 1);
    GameObject* impact = objectNamed("BulletImpact(Clone)");
    GameObject* blood = objectNamed("BloodSplash(Clone)");
    ASSERT_TRUE(impact && blood);
    EXPECT_EQ(objectsNamed("RocketBlast(Clone)"), 0) << "the bullet's own effect is for objects without a receiver";
    EXPECT_EQ(impact->transform().position(), r.lastHit.point);
    EXPECT_EQ(impact->transform().forward(), r.lastHit.normal);
    EXPECT_EQ(blood->transform().forward(), r.lastHit.normal);
    frames(1);
    EXPECT_GT(impact->getComponent<ParticleSystem>()->particleCount(), 0) << "plays as it appears";

    // With the frame already run this is just short of 1.5 s after the hit. The next step passes
    // 1.5 s and the last one passes 2 s, so each effect is seen shortly before and after its own
    // end.
    advance(1.45);
    EXPECT_EQ(objectsNamed("BloodSplash(Clone)"), 1);
    advance(0.1);
    EXPECT_EQ(objectsNamed("BloodSplash(Clone)"), 0) << "blood goes after 1.5 s";
    EXPECT_EQ(objectsNamed("BulletImpact(Clone)"), 1);
    advance(0.5);
    EXPECT_EQ(objectsNamed("BulletImpact(Clone)"), 0) << "the impact after 2 s";
}

// The receiver's own ParticleHit decides for both effects. Without it the blood is left out even
// though it is set, and the bullet's effect does not step in, because the object does have a
// receiver.
TEST_F(BulletTest, AReceiverWithoutAnImpactEffectShowsNoBloodEither) {
    GameObject& soldier = box("Soldier", {0, 0, 10});
    receiver(soldier).Blood = PrefabRef::load("BloodSplash");
    bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.ParticleHit = PrefabRef::load("BulletImpact"); });
    frames(1);
    EXPECT_EQ(objectsNamed("BloodSplash(Clone)"), 0);
    EXPECT_EQ(objectsNamed("BulletImpact(Clone)"), 0);
}

TEST_F(BulletTest, OnGroundTheBulletsOwnImpactSpraysOnAlongTheShotElsewhereOffTheSurface) {
    struct Case {
        const char* what;
        std::string tag;
        bool terrainFlag;
        bool alongShot;
    };
    // From (0, 5, -5) this slope of one down to two forward reaches the ground at (0, 0, 5), about
    // 11.2 m away and within the first ray. Being oblique, it keeps the shot direction apart from
    // the surface normal.
    const Vector3 shot = Vector3(0, -1, 2).normalized();
    for (const Case& c : {Case{"a wall", "Untagged", false, false}, Case{"the level's ground", "GroundCollider", false, true},
                          Case{"a terrain collider", "Untagged", true, true}}) {
        SCOPED_TRACE(c.what);
        GameObject& ground = box("Ground", {0, -1, 0}, false, c.tag);
        // Large enough to cover the landing point at z = 5; the top face is at y = 0, since the
        // box is 2 m high and centred on y = -1.
        ground.getComponent<BoxCollider>()->size = {50, 2, 50};
        ground.getComponent<BoxCollider>()->isTerrain = c.terrainFlag;
        bullet({0, 5, -5}, shot, [](AS_Bullet& x) { x.ParticleHit = PrefabRef::load("BulletImpact"); });
        frames(1);
        GameObject* impact = objectNamed("BulletImpact(Clone)");
        ASSERT_TRUE(impact);
        EXPECT_EQ(impact->transform().position(), Vector3(0, 0, 5));
        EXPECT_EQ(impact->transform().forward(), c.alongShot ? shot : Vector3::up());
        // Without this, objectNamed could find the old impact in the next case and check the wrong
        // one.
        destroy(*impact);
        destroy(ground);
        frames(1);
    }
}

// Rocket and grenade are fired at the same wall from the same place, so the kind of bullet is the
// only difference between them.
TEST_F(BulletTest, OnlyAGrenadeShakesTheCameraWhenItHitsSomethingWithoutReceiver) {
    GameObject& camObject = make("Main Camera");
    camObject.tag = "MainCamera";
    camObject.transform().setPosition({0, 0, -50});
    camObject.addComponent<Camera>();
    auto& shake = camObject.addComponent<CameraShakeNew>();
    box("Wall", {0, 0, 8}, false);
    frames(1);

    GameObject& rocket = instantiate(PrefabRef::load("AS_Rocket"), {0, 0, 0}, Quaternion::identity());
    ASSERT_EQ(rocket.name, "AS_Rocket(Clone)");
    frames(1);
    EXPECT_EQ(shake.shakeDuration, 0.f);
    // The blast proves that the rocket did reach the wall, so the zero shake before it is not the
    // result of a miss.
    EXPECT_EQ(objectsNamed("RocketBlast(Clone)"), 1);

    GameObject& granade = instantiate(PrefabRef::load("AS_Granade"), {0, 0, 0}, Quaternion::identity());
    ASSERT_EQ(granade.name, "AS_Granade(Clone)");
    engine().runFrame();
    EXPECT_GT(shake.shakeDuration, 0.48f);
    EXPECT_FLOAT_EQ(shake.shakeAmount, 0.05f);
}

// ---- the shipped bullet in flight ----------------------------------------------------

TEST_F(BulletTest, TheRifleBulletFliesAlongItsVelocityAndShowsOnlyAwayFromTheCamera) {
    GameObject& camObject = make("Main Camera");
    camObject.tag = "MainCamera";
    camObject.addComponent<Camera>();
    frames(1);
    const Vector3 aim = Vector3(0, 0.2f, 1).normalized();
    GameObject& b = instantiate(PrefabRef::load("AS_Bullet"), {0, 0, 0}, Quaternion::lookRotation(aim));
    auto* renderer = b.getComponent<MeshRenderer>();
    auto* body = b.getComponent<Rigidbody>();
    ASSERT_TRUE(renderer && body);
    frames(1);  // start: pushed once, hidden at the muzzle
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(b.getComponent<AS_Bullet>()->pointShoot, Vector3::zero());
    frames(1);  // the push is spent: 1500 for 1/60 s on 0.1 kg
    // 1500 N for 1/60 s on 0.1 kg gives 250 m/s, or about 4.2 m per frame. That leaves the bullet
    // within 5 m after this frame and beyond it, at about 8.3 m, after the next.
    EXPECT_NEAR(body->velocity.magnitude(), 1500.f / 60.f / 0.1f, 0.5f);
    EXPECT_EQ(body->velocity.normalized(), aim);
    EXPECT_EQ(b.transform().forward(), aim);
    EXPECT_FALSE(renderer->enabled()) << "about 4 m out";
    frames(1);
    EXPECT_TRUE(renderer->enabled()) << "past 5 m from the camera";
}

// Checks the shipped templates for what the tests above rely on: an impact effect, the shared tag,
// a body without gravity, and a trigger on the rocket and the grenade but not on the plain bullet.
TEST_F(BulletTest, TheBulletTemplatesLoadWithTheirParts) {
    struct Case {
        const char* name;
        bool trigger;
    };
    for (const Case c : {Case{"AS_Bullet", false}, Case{"AS_Rocket", true}, Case{"AS_Granade", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& g = instantiate(PrefabRef::load(c.name), {0, 100, 0}, Quaternion::identity());
        const auto* b = g.getComponent<AS_Bullet>();
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->ParticleHit);
        EXPECT_EQ(g.tag, "Bullet") << "rays of other bullets skip it";
        EXPECT_EQ(g.layer, 2) << "and the bullet ray mask leaves its layer out";
        ASSERT_TRUE(g.getComponent<Rigidbody>());
        EXPECT_FALSE(g.getComponent<Rigidbody>()->useGravity);
        const auto* trigger = g.getComponent<SphereCollider>();
        EXPECT_EQ(trigger != nullptr, c.trigger);
        if (trigger) {
            EXPECT_TRUE(trigger->isTrigger);
        }
    }
    // A looping effect would keep emitting until it is destroyed, so each of the three has to be a
    // one-shot.
    for (const char* effect : {"BulletImpact", "BloodSplash", "RocketBlast"}) {
        GameObject& g = instantiate(PrefabRef::load(effect), {0, 100, 0}, Quaternion::identity());
        const auto* particles = g.getComponent<ParticleSystem>();
        ASSERT_TRUE(particles) << effect;
        EXPECT_FALSE(particles->looping) << effect << " is a one-shot";
    }
}

// ---- trigger contact ------------------------------------------------------------------

TEST_F(BulletTest, ARocketBlastsTheTankItTouchesOnTopOfWhatItsRayDid) {
    GameObject& tank = box("Tank", {0, 0, 10}, false, "TankAi");
    auto& armour = tank.addComponent<Hit_Tank>();
    armour.objectHealth = 10000;
    // The factor must be written after this wait, or the tank's set-up would overwrite it and the
    // damage sums below would no longer hold.
    advance(0.2);  // past the tank's own set-up of its per-hit value
    armour.healthDecreaseFactor = 2;

    GameObject& rocket = instantiate(PrefabRef::load("AS_Rocket"), {0, 0, 0}, Quaternion::identity());
    const Ref<GameObject> alive(&rocket);
    // The ray hit (2 and the extra 1 of a hit that does not kill), and the
    // touch where the hit puts the rocket (30 hits' worth and the extra 1).
    frames(1);
    // With a factor of 2 the ray takes 2 + 1 = 3 and the touch 30 × 2 + 1 = 61, which leaves 9936.
    EXPECT_EQ(armour.objectHealth, 10000 - 3 - 61);
    // Half a second more would show any repeated damage from a rocket that stays in or near the
    // tank.
    frames(30);
    EXPECT_EQ(armour.objectHealth, 10000 - 3 - 61) << "one contact, one ray hit";
    EXPECT_TRUE(alive) << "a rocket flies on through what it damages";
}

// The wall has no receiver, so the rocket ends in the frame of its hit. The count of exactly one
// blast shows that ray hit and trigger contact together do not spawn two.
TEST_F(BulletTest, ARocketEndsAtAWallOrTheGroundWithItsBlast) {
    for (const std::string tag : {"Untagged", "GroundCollider"}) {
        SCOPED_TRACE(tag);
        GameObject& wall = box("Wall", {0, 0, 10}, false, tag);
        const Ref<GameObject> rocket(&instantiate(PrefabRef::load("AS_Rocket"), {0, 0, 0}, Quaternion::identity()));
        frames(1);
        EXPECT_FALSE(rocket);
        EXPECT_EQ(objectsNamed("RocketBlast(Clone)"), 1);
        destroy(wall);
        // The blast outlives its rocket, so one left over from the first tag would raise the count
        // for the second to two.
        destroy(*objectNamed("RocketBlast(Clone)"));
        frames(1);
    }
}

// A soldier standing beside the point where a rocket lands, inside its
// trigger's reach but off the ray: the blast kills him whatever the ray hit.
TEST_F(BulletTest, ARocketLandingBesideASoldierKillsHimWhateverItLandsOn) {
    struct Case {
        const char* what;
        std::string tag;
        bool terrainFlag;
    };
    for (const Case& c : {Case{"a wall", "Untagged", false}, Case{"the ground by tag", "GroundCollider", false},
                          Case{"terrain", "Untagged", true}}) {
        SCOPED_TRACE(c.what);
        GameObject& surface = box("Surface", {0, 0, 10}, false, c.tag);
        surface.getComponent<BoxCollider>()->isTerrain = c.terrainFlag;
        GameObject& soldier = make("Soldier");
        soldier.tag = "Enemy";
        soldier.transform().setPosition({0.7f, 0, 8.6f});  // 0.76 m from the landing point, off the ray
        // The sphere covers x from 0.4 to 1.0, while the ray runs along x = 0, so the ray cannot
        // hit the soldier and only the trigger can reach him.
        soldier.addComponent<SphereCollider>().radius = 0.3f;
        auto& damage = soldier.addComponent<DamageManager>();
        // One frame lets the soldier start, so hp is read with its starting value before the
        // rocket exists.
        frames(1);
        const int hpBefore = damage.hp;
        ASSERT_GT(hpBefore, 0);
        const Ref<GameObject> rocket(&instantiate(PrefabRef::load("AS_Rocket"), {0, 0, 0}, Quaternion::identity()));
        frames(1);
        EXPECT_FALSE(rocket) << "the rocket ends where it lands";
        EXPECT_EQ(damage.hp, 0) << "the soldier beside the landing point was not touched";
        destroy(surface);
        destroy(soldier);
        if (GameObject* blast = objectNamed("RocketBlast(Clone)")) destroy(*blast);
        frames(1);
    }
}

// ---- look-ahead -------------------------------------------------------------------

TEST_F(BulletTest, TheLookAheadNotesTheFirstTargetWithinFortyMetresOnce) {
    AS_Bullet& b = bullet({0, 0, 0}, Vector3::forward(), [](AS_Bullet& x) { x.FirstRaylength = 0; });
    // This frame runs with an empty lane, so the launch is over before there is anything to find
    // and the later detection can only come from the look-ahead.
    frames(1);
    EXPECT_FALSE(b.cameraLook);
    GameObject& soldier = box("Soldier", {0, 0, 31});  // beyond the hit ray, within the look-ahead
    frames(1);
    EXPECT_TRUE(b.cameraLook);
    EXPECT_EQ(b.targetLookat.get(), &soldier);
    EXPECT_EQ(receiver(soldier).PositionFocusOffset, Vector3(0, 0, -1));
    EXPECT_EQ(receiver(soldier).hits, 0);

    GameObject& other = box("Other", {5, 0, 31});
    // In the new lane only the second box is ahead, again with its face at 30 m. It would be noted
    // if the look-ahead were still running, but cameraLook is already set, so the target stays the
    // soldier and the box's offset stays zero.
    b.transform().setPosition({5, 0, 0});
    frames(1);
    EXPECT_EQ(b.targetLookat.get(), &soldier) << "only the first detection counts";
    EXPECT_EQ(receiver(other).PositionFocusOffset, Vector3::zero());
}

}  // namespace
}  // namespace test
}  // namespace vt
