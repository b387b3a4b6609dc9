/*
 * Blows a box up once and turns its own collider into the blast. Bullets reach BlastObject through
 * OnHit, while a launcher blast calls it directly; the enlarged trigger then makes onTriggerEnter
 * deal with what it touches. Contacts handled there schedule NormaliseObject, which shrinks the
 * volume 1.5 s later.
 */
#include "game/enemies/Hit_Rdx.h"

#include "game/enemies/DamageManager.h"
#include "game/enemies/Hit_Object.h"
#include "game/enemies/SceneSound.h"
#include "game/enemies/TargetSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

void Hit_Rdx::reflect(Reflector<Hit_Rdx>& r) {
    r.base<AS_BulletHiter>();
    r.field("blastParticle", &Hit_Rdx::blastParticle);
    r.field("multiBlastParticles", &Hit_Rdx::multiBlastParticles);
    r.field("objectHealth", &Hit_Rdx::objectHealth);
    r.field("radius", &Hit_Rdx::radius);
    r.field("power", &Hit_Rdx::power);
    r.field("objectBlastMaterial", &Hit_Rdx::objectBlastMaterial);
    r.field("objectBlasted", &Hit_Rdx::objectBlasted);
    r.field("multiBlast", &Hit_Rdx::multiBlast);
    r.field("isAlive", &Hit_Rdx::isAlive);
    r.op("BlastObject", &Hit_Rdx::BlastObject);
    r.op("NormaliseObject", &Hit_Rdx::NormaliseObject);
    r.routine("DoMultiBlast", &Hit_Rdx::DoMultiBlast);
}

void Hit_Rdx::start() { isAlive = true; }

void Hit_Rdx::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    // The three follow-up bursts start here and not in BlastObject, so a launcher blast, which
    // calls BlastObject alone, shows just blastParticle.
    if (wearDownByHit(hit, bullet, objectHealth)) {
        BlastObject();
        startRoutine("DoMultiBlast");
    }
}

void Hit_Rdx::BlastObject() {
    // Guards the whole blast: without it each further call would enlarge the collider again and
    // replay the sound.
    if (!isAlive) return;
    isAlive = false;
    objectBlasted = true;
    if (blastParticle) blastParticle->setActive(true);

    Rigidbody* body = getComponent<Rigidbody>();
    if (body) {
        body->mass = 5;
        body->addExplosionForce(radius, transform().position(), power, 3);
    }
    if (auto* mesh = getComponent<MeshRenderer>()) {
        mesh->setMaterial(objectBlastMaterial);
        mesh->setEnabled(false);
    }
    if (body) body->addForce({0, 10, 0});

    if (auto* box = getComponent<BoxCollider>()) {
        box->isTrigger = true;
        // A collider of size (1, 1, 1) becomes (6, 6, 6). As a trigger it reports overlaps to
        // onTriggerEnter instead of shoving neighbours aside.
        box->size = box->size + Vector3(kGrowth, kGrowth, kGrowth);
    } else {
        Log::warn("Hit_Rdx on '{}' has no BoxCollider, so its blast reaches nothing around it", gameObject().path());
    }

    Log::info(" heavy blasted");
    playSceneSound("rdxBlast");
}

Routine Hit_Rdx::DoMultiBlast() {
    // The bursts come 0.5, 1.0 and 1.5 s after the start. An empty or absent slot is skipped by
    // showMultiBlast, but its wait still passes.
    for (size_t i = 0; i < 3; ++i) {
        co_await wait(0.5f);
        showMultiBlast(i);
    }
}

void Hit_Rdx::showMultiBlast(size_t index) {
    if (index < multiBlastParticles.size() && multiBlastParticles[index]) multiBlastParticles[index]->setActive(true);
}

void Hit_Rdx::NormaliseObject() {
    // Sets a fixed size instead of subtracting kGrowth, so several contacts that each schedule
    // this call still end at the same size.
    if (auto* box = getComponent<BoxCollider>()) box->size = kRestoredSize;
}

// What the blast volume catches. A box that has not blown up takes part in
// other boxes' contacts too, but only a blown-up box throws its neighbours.
void Hit_Rdx::onTriggerEnter(Collider& other) {
    GameObject& caught = other.gameObject();
    if (caught.compareTag("Enemy")) {
        if (auto* soldier = targets::onSelfOrParents<DamageManager>(caught)) {
            // Only the health is set here; the soldier's own DamageManager carries out the death.
            soldier->hp = 0;
            targets::emptyBar(soldier->healthBar.get());
        }
        invoke("NormaliseObject", 1.5f);
    } else if (caught.compareTag("rdxBox")) {
        if (!objectBlasted) return;
        if (Rigidbody* thrown = other.attachedRigidbody()) {
            thrown->useGravity = true;
            // A trigger does not collide, so once gravity is on the thrown box must be solid or it
            // would fall through the ground.
            other.isTrigger = false;
            thrown->mass = 1;
            thrown->addExplosionForce(radius, transform().position(), power, 3);
            thrown->addForce({0, 100, 0});
        } else {
            other.isTrigger = false;
        }
        invoke("NormaliseObject", 1.5f);
    } else if (caught.compareTag("blastObject")) {
        // Bursts the prop whatever health it has left.
        if (auto* prop = targets::onSelfOrParents<Hit_Object>(caught)) prop->BlastObject();
        invoke("NormaliseObject", 1.5f);
    }
}

}  // namespace vt
