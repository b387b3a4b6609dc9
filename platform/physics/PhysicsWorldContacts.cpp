// The contact half of the physics world: which pairs touch after a step,
// and the enter, stay and exit callbacks that follow.

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvertImpl.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace vt::physics_detail {

namespace {

// Two solids count as touching this close apart, so a body resting on the
// ground does not flicker in and out of contact.
constexpr float kContactSlop = 0.01f;

}  // namespace

ColliderRec* PhysicsWorld::colliderAt(const btCollisionObject* obj, int childIndex) const {
    Owner* o = ownerOf(obj);
    if (!o) return nullptr;
    if (!o->isBody) return static_cast<ColliderRec*>(o);
    const btCompoundShape& compound = *static_cast<BodyRec*>(o)->compound;
    if (childIndex < 0 && compound.getNumChildShapes() == 1) childIndex = 0;
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
    return static_cast<ColliderRec*>(compound.getChildShape(childIndex)->getUserPointer());
}

Vector3 PhysicsWorld::velocityOf(const ColliderRec& rec) const {
    if (!rec.body) return Vector3::zero();
    return rec.body->kinematic ? vt(rec.body->body->getLinearVelocity()) : rec.body->velocityBeforeStep;
}

std::vector<ContactEvent> PhysicsWorld::collectContacts() {
    // Pairs touching now, in the order the manifolds list them; a pair that
    // spans several manifolds (compound children) is found again through
    // the index.
    std::vector<Current>& now = now_;
    now.clear();
    nowIndex_.clear();
    auto touchingBefore = [this](const PairKey& key) {
        return std::binary_search(touching_.begin(), touching_.end(), std::pair<PairKey, PairIds>{key, {}},
                                  [](const auto& x, const auto& y) { return x.first < y.first; });
    };
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
        size_t last = SIZE_MAX;  // consecutive points mostly belong to one pair
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& p = m.getContactPoint(j);
            ColliderRec* c0 = colliderAt(m.getBody0(), p.m_index0);
            ColliderRec* c1 = colliderAt(m.getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger() || c1->trigger();
            if (p.getDistance() > (trigger ? 0.f : kContactSlop)) continue;
            const bool flip = c1->serial < c0->serial;
            ColliderRec* a = flip ? c1 : c0;
            ColliderRec* b = flip ? c0 : c1;
            const PairKey key{a->serial, b->serial, trigger};
            if (last == SIZE_MAX || !(now[last].key == key)) {
                const auto [it, added] = nowIndex_.try_emplace(key, now.size());
                if (added) {
                    Current cur;
                    cur.key = key;
                    cur.a = a;
                    cur.b = b;
                    cur.ids = {a->collider->id(), b->collider->id(), a->body ? a->body->rb->id() : ObjectId{},
                               b->body ? b->body->rb->id() : ObjectId{}};
                    // Only a collision that begins now reports its points:
                    // collisions have no stay callback, triggers no points.
                    cur.wanted = !trigger && !touchingBefore(key);
                    now.push_back(std::move(cur));
                }
                last = it->second;
            }
            Current& cur = now[last];
            if (!cur.wanted) continue;
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 n = vt(p.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (vt(p.getPositionWorldOnA()) + vt(p.getPositionWorldOnB())) * 0.5f;
            cp.normal = flip ? -n : n;
            cp.separation = p.getDistance();
            cur.contacts.push_back(cp);
        }
    }
    // Events go out in the order of the pairs' keys, so runs repeat.
    std::sort(now.begin(), now.end(), [](const Current& x, const Current& y) { return x.key < y.key; });

    std::vector<ContactEvent> events;
    auto exitEvent = [](const PairKey& key, const PairIds& ids) {
        ContactEvent e;
        e.kind = ContactEvent::Kind::Exit;
        e.trigger = key.trigger;
        e.ids = ids;
        auto current = [](ObjectId body) {
            auto* rb = dynamic_cast<Rigidbody*>(Object::resolve(body));
            return rb && rb->rec_ && !rb->isKinematic ? vt(rb->rec_->body->getLinearVelocity()) : Vector3::zero();
        };
        e.velocityA = current(ids.bodyA);
        e.velocityB = current(ids.bodyB);
        return e;
    };
    // Enter and stay first, then exits, each in key order.
    std::vector<ContactEvent> exits;
    size_t old = 0;
    for (Current& cur : now) {
        while (old < touching_.size() && touching_[old].first < cur.key) {
            exits.push_back(exitEvent(touching_[old].first, touching_[old].second));
            ++old;
        }
        const bool was = old < touching_.size() && touching_[old].first == cur.key;
        if (was) ++old;
        if (was && !cur.key.trigger) continue;  // collisions have no stay callback
        ContactEvent e;
        e.kind = was ? ContactEvent::Kind::Stay : ContactEvent::Kind::Enter;
        e.trigger = cur.key.trigger;
        e.ids = cur.ids;
        e.contacts = std::move(cur.contacts);
        e.velocityA = velocityOf(*cur.a);
        e.velocityB = velocityOf(*cur.b);
        events.push_back(std::move(e));
    }
    for (; old < touching_.size(); ++old) exits.push_back(exitEvent(touching_[old].first, touching_[old].second));
    if (events.empty()) events = std::move(exits);
    else
        for (ContactEvent& e : exits) events.push_back(std::move(e));
    touching_.clear();
    for (const Current& cur : now) touching_.emplace_back(cur.key, cur.ids);
    return events;
}

namespace {

template <class F> void callGuarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("{} in {} on '{}': {}", hook, c.typeName(), c.gameObject().path(), e.what());
    }
}

// Everything on the collider's object and on its body's object; disabled
// behaviours hear contacts too, so they can switch themselves on.
std::vector<Component*> receivers(Collider& self, Rigidbody* body) {
    std::vector<Component*> out;
    GameObject& own = self.gameObject();
    if (own.activeInHierarchy()) out = own.getComponents<Component>();
    if (body && &body->gameObject() != &own && body->gameObject().activeInHierarchy())
        for (Component* c : body->gameObject().getComponents<Component>()) out.push_back(c);
    return out;
}

void deliverSide(const ContactEvent& e, Collider& self, Rigidbody* selfBody, Collider& other, Rigidbody* otherBody,
                 bool isB) {
    using Kind = ContactEvent::Kind;
    const std::vector<Component*> targets = receivers(self, selfBody);
    if (e.trigger) {
        static constexpr const char* names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
        const char* name = names[static_cast<int>(e.kind)];
        for (Component* c : targets)
            callGuarded(*c, name, [&] {
                if (e.kind == Kind::Enter) c->onTriggerEnter(other);
                else if (e.kind == Kind::Stay) c->onTriggerStay(other);
                else c->onTriggerExit(other);
            });
        return;
    }
    Collision col;
    col.collider = &other;
    col.rigidbody = otherBody;
    col.gameObject = &other.gameObject();
    col.transform = otherBody ? &otherBody->transform() : &other.transform();
    col.relativeVelocity = isB ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    col.contacts.reserve(e.contacts.size());
    for (ContactPoint cp : e.contacts) {
        if (isB) cp.normal = -cp.normal;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        col.contacts.push_back(cp);
    }
    const char* name = e.kind == Kind::Enter ? "onCollisionEnter" : "onCollisionExit";
    for (Component* c : targets)
        callGuarded(*c, name, [&] {
            if (e.kind == Kind::Enter) c->onCollisionEnter(col);
            else c->onCollisionExit(col);
        });
}

}  // namespace

void PhysicsWorld::deliver(const std::vector<ContactEvent>& events) {
    // Only ids cross into the callbacks: they may switch colliders off,
    // destroy objects or start queries, and all of that is allowed.
    for (const ContactEvent& e : events) {
        auto* a = dynamic_cast<Collider*>(Object::resolve(e.ids.a));
        auto* b = dynamic_cast<Collider*>(Object::resolve(e.ids.b));
        if (!a || !b) continue;  // a destroyed collider leaves without a word
        auto* bodyA = dynamic_cast<Rigidbody*>(Object::resolve(e.ids.bodyA));
        auto* bodyB = dynamic_cast<Rigidbody*>(Object::resolve(e.ids.bodyB));
        deliverSide(e, *a, bodyA, *b, bodyB, false);
        deliverSide(e, *b, bodyB, *a, bodyA, true);
    }
}

}  // namespace vt::physics_detail
