// The physics world: colliders and bodies joining and leaving Bullet,
// keeping Bullet up to date with the scene, and the step. Queries and
// contacts live in PhysicsWorldQueries.cpp and PhysicsWorldContacts.cpp.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvertImpl.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vt::physics_detail {

namespace {

// Bullet multiplies the frictions of the two sides; two default surfaces
// then rub with 0.6.
constexpr float kFriction = 0.7746f;
// Lower masses are raised to this: Bullet takes a mass of 0 for a static body, and applyPushes
// divides by the mass.
constexpr float kMinMass = 1e-7f;

// Leaves the scale out; buildShape works it into the sizes of the shapes instead.
Pose objectPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Bullet damps as v × (1 − d)^Δt; this d gives v × 1 / (1 + drag·Δt) per step.
float bulletDamping(float drag) {
    // With drag 1 and a step of 0.02 s, perStep is 1 / 1.02 ≈ 0.980 and d = 1 − (1 / 1.02)^50 ≈
    // 0.628; Bullet's (1 − d)^0.02 gives 0.980 back. A zero, negative or NaN drag gives no
    // damping.
    if (!(drag > 0.f)) return 0.f;
    const float dt = Time::fixedDeltaTime();
    const float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

// Removes an item by moving the last one into its place, so the list does not keep the joining
// order; the serials do. The slot is read first because the move destroys the item. Removing slot
// 1 of 4 brings the item from slot 3 there and renumbers it 1.
template <class T> void swapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    const size_t slot = item.slot;
    if (slot != list.size() - 1) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

}  // namespace

// ---- small records --------------------------------------------------------

void PoseTrack::capture(const Transform& from, const Transform* stop) {
    // Records one link per transform from this one up to, but not including, stop, or up to the
    // root when stop is null. If from is stop itself there are no links, and unchanged() then
    // answers true whatever moves.
    links_.clear();
    captured_ = true;
    for (const Transform* t = &from; t && t != stop; t = t->parent())
        links_.push_back({t->parent(), t->stamp(), t->localPosition(), t->localRotation(), t->localScale()});
}

bool PoseTrack::unchanged(const Transform& from) const {
    if (!captured_) return false;
    const Transform* t = &from;
    // Parents are compared as well as poses, so a transform hung elsewhere is noticed even when
    // its local values stay the same.
    for (const Link& l : links_) {
        if (!t || t->parent() != l.parent) return false;
        // Set again to the same values counts as unchanged.
        if (t->stamp() != l.stamp && (!same(t->localPosition(), l.position) ||
                                      !same(t->localRotation(), l.rotation) || !same(t->localScale(), l.scale)))
            return false;
        t = t->parent();
    }
    return true;
}

// Copies the fields that decide a collider's shape, for same() to compare later. Fields of other
// kinds keep their defaults and so compare equal. A mesh is known by its version, data pointers
// and counts, not by its contents: a vertex changed in place shows up only through a different
// meshVersion.
ColliderParams ColliderParams::of(const Collider& c) {
    ColliderParams p;
    p.kind = c.shape();
    p.trigger = c.isTrigger;
    p.center = c.center;
    switch (p.kind) {
        case ColliderShape::Box: p.size = static_cast<const BoxCollider&>(c).size; break;
        case ColliderShape::Sphere: p.radius = static_cast<const SphereCollider&>(c).radius; break;
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            p.radius = cap.radius;
            p.height = cap.height;
            p.direction = cap.direction;
            break;
        }
        case ColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            p.meshVersion = m.meshVersion();
            p.vertexData = m.vertices.data();
            p.indexData = m.indices.data();
            p.vertexCount = m.vertices.size();
            p.indexCount = m.indices.size();
            break;
        }
    }
    return p;
}

bool ColliderParams::same(const ColliderParams& o) const {
    return kind == o.kind && trigger == o.trigger && physics_detail::same(center, o.center) &&
           physics_detail::same(size, o.size) && radius == o.radius && height == o.height &&
           direction == o.direction && meshVersion == o.meshVersion && vertexData == o.vertexData &&
           indexData == o.indexData && vertexCount == o.vertexCount && indexCount == o.indexCount;
}

// A primitive or a hull goes first; a mesh without a hull uses its triangles. Null means there is
// nothing to collide with, as for a mesh with bad or no indices, and callers then leave the
// collider out of Bullet.
btCollisionShape* ColliderRec::collisionShape() const {
    if (shape) return shape.get();
    return mesh && mesh->bvh ? mesh->bvh.get() : nullptr;
}

// ---- filtering ------------------------------------------------------------

namespace {

// A collider answers with the body it is attached to, which is null for one standing alone.
BodyRec* bodyOfOwner(Owner* o) {
    if (!o) return nullptr;
    return o->isBody ? static_cast<BodyRec*>(o) : static_cast<ColliderRec*>(o)->body;
}

bool triggerOwner(Owner* o) { return o && !o->isBody && static_cast<ColliderRec*>(o)->trigger(); }

bool dynamicBody(const BodyRec* b) { return b && !b->kinematic; }

}  // namespace

// Bullet asks this before it keeps a pair of overlapping boxes, so a pair refused here gives no
// contact. A trigger on a kinematic body meets a static wall, for example, while that body's solid
// shapes do not.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    Owner* o0 = ownerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Owner* o1 = ownerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!o0 || !o1) return false;
    BodyRec* b0 = bodyOfOwner(o0);
    BodyRec* b1 = bodyOfOwner(o1);
    if (!b0 && !b1) return false;     // two static colliders never report anything
    if (b0 == b1) return false;       // parts of one body
    // A body without solids is in Bullet with its empty shape; its triggers are objects of their
    // own and are judged separately.
    if ((o0->isBody && b0->solids == 0) || (o1->isBody && b1->solids == 0)) return false;
    if (triggerOwner(o0) || triggerOwner(o1)) return true;
    return dynamicBody(b0) || dynamicBody(b1);  // solids meet only if one of them can be pushed
}

// Standalone objects are put to sleep as they are added, so sleep alone does not show that one
// stayed where it was. A collider put somewhere since the last step has placed set and does not
// count as resting until step() clears the flag.
bool Dispatcher::resting(const btCollisionObject* o) {
    if (o->isActive() || !o->hasContactResponse()) return false;
    const Owner* owner = ownerOf(o);
    return owner && (owner->isBody || !static_cast<const ColliderRec*>(owner)->placed);
}

// ---- construction ---------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_), gravity_(Physics::gravity) {
    world_.setGravity(bt(Physics::gravity));
    // Objects that never move keep their boxes; the rest are updated as they move.
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
}

// Takes the objects out of Bullet before the records that own them and their shapes go. Clearing
// rec_ leaves a component that outlives the world without a pointer to a dead record.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        world_.removeRigidBody(b->body.get());
        b->rb->rec_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object && c->object->getBroadphaseHandle()) world_.removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
}

// ---- colliders ------------------------------------------------------------

BodyRec* PhysicsWorld::findBody(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest body wins. A
    // Rigidbody without a record has not joined the world and is passed over.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->rec_) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::add(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    // The serial is given once and stays with the component, so a collider that leaves and joins
    // again keeps its place in the order.
    if (!c.serial_) c.serial_ = nextSerial_++;
    rec->collider = &c;
    rec->serial = c.serial_;
    rec->slot = colliders_.size();
    c.rec_ = rec.get();
    colliders_.push_back(std::move(rec));
    // watches_ runs parallel to colliders_, one entry per slot. The empty entry must exist before
    // place(), which fills it through attach() and watch().
    watches_.emplace_back();
    place(*c.rec_, findBody(c));
}

void PhysicsWorld::remove(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    // Comes first, while the record still knows its body, so that the body is rebuilt without this
    // shape before the shape is destroyed.
    unplace(*rec);
    removeObject(rec->object.get());
    // placed_ holds plain pointers, so the record has to leave it before it dies.
    if (rec->placed) std::erase(placed_, rec);
    c.rec_ = nullptr;
    // Makes the same swap in watches_ that swapRemove makes in colliders_, and makes it first,
    // since swapRemove destroys the record holding the slot.
    watches_[rec->slot] = watches_.back();
    watches_.pop_back();
    swapRemove(colliders_, *rec);
}

void PhysicsWorld::forget(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) remove(*col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) remove(*rb);
}

namespace {

// Copies the mesh with the scale worked into its vertices. Bad or empty index lists give data
// without a bvh, which collisionShape() reports as no shape. Indices must lie between 0 and n − 1,
// so a mesh with indices but no vertices is refused too.
std::unique_ptr<MeshData> buildMesh(const MeshCollider& m, Vector3 scale) {
    auto data = std::make_unique<MeshData>();
    const size_t n = m.vertices.size();
    const bool badCount = m.indices.size() % 3 != 0;
    const bool badIndex = std::any_of(m.indices.begin(), m.indices.end(),
                                      [n](int i) { return i < 0 || static_cast<size_t>(i) >= n; });
    if (badCount || badIndex) {
        Log::error("mesh collider on '{}': {} — it takes part in nothing until fixed", m.gameObject().path(),
                   badCount ? "index count is not a multiple of 3" : "an index is out of range");
        return data;
    }
    if (m.indices.empty()) return data;
    data->vertices.reserve(n * 3);
    // The bounds start inside out, so the first vertex sets both corners.
    Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), hi = -lo;
    for (Vector3 v : m.vertices) {
        const Vector3 s = Vector3::scale(v, scale);
        data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
        lo = Vector3::min(lo, s);
        hi = Vector3::max(hi, s);
    }
    data->localBounds = Bounds::fromMinMax(lo, hi);
    data->indices = m.indices;
    // Bullet keeps pointers to these arrays and copies nothing, so the MeshData owning them must
    // live as long as the shape, and both arrays must be complete before data() is taken.
    data->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(n), data->vertices.data(), static_cast<int>(3 * sizeof(float)));
    data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true);
    data->probe.setCollisionShape(data->bvh.get());
    return data;
}

std::unique_ptr<btCollisionShape> buildPrimitive(const ShapeDims& d) {
    std::unique_ptr<btCollisionShape> s;
    switch (d.kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(bt(d.halfExtents));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            const float thinnest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            // A half extent of 0.02 caps the margin at 0.01; a box flat on one axis gets 0.
            box->setMargin(std::min(box->getMargin(), std::max(0.f, thinnest * 0.5f)));
            s = std::move(box);
            break;
        }
        case ColliderShape::Sphere: s = std::make_unique<btSphereShape>(d.radius); break;
        case ColliderShape::Capsule: {
            // Bullet's capsule height runs between the centres of the end balls, not from tip to
            // tip. A radius of 0.5 and a half segment of 0.5 give h = 1 for a capsule 2 long.
            const float h = 2.f * d.halfSegment;
            if (d.axis == 0) s = std::make_unique<btCapsuleShapeX>(d.radius, h);
            else if (d.axis == 2) s = std::make_unique<btCapsuleShapeZ>(d.radius, h);
            else s = std::make_unique<btCapsuleShape>(d.radius, h);
            break;
        }
        case ColliderShape::Mesh: break;
    }
    return s;
}

}  // namespace

// Makes the shape anew from the component's current fields and scale. The old shapes are destroyed
// here, so callers first take the collider's object out of Bullet and empty the body's compound.
// rec.body must already be set, since it decides between hull and triangles.
void PhysicsWorld::buildShape(ColliderRec& rec) {
    const Collider& c = *rec.collider;
    rec.params = ColliderParams::of(c);
    rec.scale = c.transform().lossyScale();
    rec.dims = dimsOf(c, rec.scale);
    rec.shape.reset();
    rec.mesh.reset();
    if (rec.dims.kind == ColliderShape::Mesh) {
        rec.mesh = buildMesh(static_cast<const MeshCollider&>(c), rec.scale);
        // Bullet cannot move a triangle soup dynamically: a pushed body collides with the hull.
        const bool hull = rec.body && !rec.body->kinematic && !rec.trigger() && rec.mesh->bvh;
        if (hull) {
            const auto& v = rec.mesh->vertices;
            rec.shape = std::make_unique<btConvexHullShape>(v.data(), static_cast<int>(v.size() / 3),
                                                            static_cast<int>(3 * sizeof(float)));
        }
    } else {
        rec.shape = buildPrimitive(rec.dims);
    }
    // A child of a compound has no collision object of its own, so the shape itself leads back to
    // the collider.
    if (btCollisionShape* s = rec.collisionShape()) s->setUserPointer(&rec);
}

// Ties the record to its body without touching Bullet; the caller has to place it afterwards. The
// track stops below the body's transform, so the body's own movement does not count as a move of
// the collider. watch() comes after capture(), whose link count it copies.
void PhysicsWorld::attach(ColliderRec& rec, BodyRec* body) {
    rec.body = body;
    rec.track.capture(rec.collider->transform(), body ? &body->rb->transform() : nullptr);
    buildShape(rec);
    watch(rec);
    if (body) body->colliders.push_back(&rec);
}

void PhysicsWorld::place(ColliderRec& rec, BodyRec* body) {
    attach(rec, body);
    // rebuildBody also covers a trigger, which it puts in as a separate object through
    // placeTriggers.
    if (body) rebuildBody(*body);
    else putStandalone(rec, frameOf(*rec.collider));
}

// A solid shape sits in its body's compound, so it leaves by rebuilding the body without it, which
// also works out the centre of mass again.
void PhysicsWorld::unplace(ColliderRec& rec) {
    removeObject(rec.object.get());
    if (BodyRec* b = rec.body) {
        std::erase(b->colliders, &rec);
        rec.body = nullptr;
        rebuildBody(*b);
    }
}

// The record keeps its slot and serial, so sync() can call this while it walks the list.
void PhysicsWorld::rebuild(ColliderRec& rec) {
    unplace(rec);
    place(rec, findBody(*rec.collider));
}

// Gives a collider a Bullet object of its own: one without a body, or a trigger, which must stay
// out of its body's compound. Later calls use the same object again, and a collider left without a
// shape is taken out.
void PhysicsWorld::putStandalone(ColliderRec& rec, const Pose& worldFrame) {
    btCollisionShape* shape = rec.collisionShape();
    if (!shape) {
        removeObject(rec.object.get());
        return;
    }
    if (!rec.object) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setUserPointer(&rec);
        rec.object->setFriction(kFriction);
    }
    btCollisionObject& obj = *rec.object;
    const bool wasIn = obj.getBroadphaseHandle() != nullptr;
    // A trigger on a body is kinematic because it is carried along; a collider without a body is
    // static.
    int flags = rec.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (rec.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Bullet consults the pair filter as a pair forms, so an object whose shape or flags changed
    // leaves and joins again to have its pairs judged afresh. A mere move keeps it in.
    const bool changed = obj.getCollisionShape() != shape || obj.getCollisionFlags() != flags;
    if (changed && wasIn) world_.removeCollisionObject(&obj);
    obj.setCollisionShape(shape);
    obj.setCollisionFlags(flags);
    obj.setWorldTransform(bt(worldFrame));
    if (changed || !wasIn) {
        world_.addCollisionObject(&obj);
        // Moved by hand only: Bullet need not refresh its box every step.
        obj.forceActivationState(ISLAND_SLEEPING);
    }
    updateAabb(&obj);  // also pads a new object's box by the contact threshold
    // Marks a collider without a body as put somewhere since the last step, for
    // Dispatcher::resting; the flag keeps it from entering the list twice. Its frame is a world
    // pose, whereas a collider on a body has one relative to the centre of mass.
    if (!rec.body) {
        rec.frame = worldFrame;
        if (!rec.placed) {
            rec.placed = true;
            placed_.push_back(&rec);
        }
    }
}

// An object has a broadphase handle while it is in the world, so null or an object already out is
// passed over and callers need not check.
void PhysicsWorld::removeObject(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle()) world_.removeCollisionObject(obj);
}

void PhysicsWorld::updateAabb(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle()) world_.updateSingleAabb(obj);
}

// ---- bodies ---------------------------------------------------------------

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->isBody = true;
    if (!rb.serial_) rb.serial_ = nextSerial_++;
    rec->rb = &rb;
    rec->serial = rb.serial_;
    rec->slot = bodies_.size();
    rec->compound = std::make_unique<btCompoundShape>();
    // Mass and inertia hold until rebuildBody below calls applySettings. There is no motion state,
    // so sync() and writeBack() carry the poses themselves.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &rec->empty, btVector3(1, 1, 1));
    info.m_friction = kFriction;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    // Without this flag addRigidBody would give the body the world's gravity, even if useGravity
    // is off.
    rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rec->body->setSleepingThresholds(0.1f, 0.1f);
    rec->kinematic = rb.isKinematic;
    rec->body->setLinearVelocity(bt(rb.velocity));
    rec->body->setAngularVelocity(bt(rb.angularVelocity));
    // The written copies hold the velocity that Bullet and the component last agreed on; syncBody
    // takes a difference from them as a change by game code.
    rb.writtenVelocity_ = rb.velocity;
    rb.writtenAngularVelocity_ = rb.angularVelocity;
    BodyRec& b = *rec;
    rb.rec_ = &b;
    bodies_.push_back(std::move(rec));

    // Colliders below this body that joined before it now move with it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(false)) {
        ColliderRec* cr = c->rec_;
        // findBody can see the new body because rec_ is set above. A collider with a nearer body
        // stays with that one. attach() does not rebuild, so the new body is rebuilt once, after
        // the loop.
        if (!cr || cr->body == &b || findBody(*c) != &b) continue;
        unplace(*cr);
        attach(*cr, &b);
    }
    rebuildBody(b);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    rb.rec_ = nullptr;  // so that its colliders look further up for a body
    clearBody(*b);
    // The list is moved out so that each collider can join the next body up or stand alone. The
    // record itself goes last, once nothing refers to it.
    const std::vector<ColliderRec*> orphans = std::move(b->colliders);
    b->colliders.clear();
    for (ColliderRec* c : orphans) {
        c->body = nullptr;
        place(*c, findBody(*c->collider));
    }
    swapRemove(bodies_, *b);
}

// Takes the body and its triggers out of Bullet and empties its compound,
// so that their shapes may be rebuilt.
void PhysicsWorld::clearBody(BodyRec& b) {
    if (b.body->getBroadphaseHandle()) world_.removeRigidBody(b.body.get());
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (ColliderRec* c : b.colliders) removeObject(c->object.get());
}

// Builds the body anew in two passes over its colliders: the first finds their frames relative to
// the object and from them the centre of mass, the second shifts the frames by that centre and
// fills the compound.
void PhysicsWorld::rebuildBody(BodyRec& b) {
    btRigidBody& body = *b.body;
    clearBody(b);

    const Transform& t = b.rb->transform();
    const Pose object = objectPose(t);
    const Pose toObject = object.inverse();
    // Centre of mass: the solid shapes' centres weighted by their volumes.
    Vector3 weighted;
    float volume = 0.f;
    b.solids = 0;
    for (ColliderRec* c : b.colliders) {
        c->frame = toObject * frameOf(*c->collider);  // relative to the object for now
        if (c->trigger() || !c->collisionShape()) continue;
        // A mesh weighs as its bounding box. The floor keeps a flat shape, whose volume is 0, in
        // the average.
        const float v = std::max(c->dims.kind == ColliderShape::Mesh
                                     ? c->mesh->localBounds.size().x * c->mesh->localBounds.size().y *
                                           c->mesh->localBounds.size().z
                                     : volumeOf(c->dims),
                                 1e-6f);
        weighted += c->frame.position * v;
        volume += v;
        ++b.solids;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3, and the loop below turns their frames
    // into −3 and 1. Without solids the centre is the object's position.
    b.com = volume > 0.f ? weighted / volume : Vector3::zero();
    for (ColliderRec* c : b.colliders) {
        c->frame.position -= b.com;
        if (!c->trigger() && c->collisionShape()) b.compound->addChildShape(bt(c->frame), c->collisionShape());
    }
    // Bullet puts a body's origin at its centre of mass, so b.pose is the object's pose moved
    // there; writeBack() undoes the shift.
    b.pose = object * Pose{b.com, Quaternion::identity()};
    b.scale = t.lossyScale();
    b.track.capture(t, nullptr);

    body.setCollisionShape(b.solids > 0 ? static_cast<btCollisionShape*>(b.compound.get()) : &b.empty);
    body.setWorldTransform(bt(b.pose));
    body.setInterpolationWorldTransform(bt(b.pose));
    // Needs the filled compound for the inertia, and must precede addRigidBody, which reads the
    // static and kinematic flags.
    applySettings(b);
    world_.addRigidBody(&body);
    updateAabb(&body);
    if (b.kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    else body.activate(true);
    placeTriggers(b);
}

// Copies the component's settings into the record, where syncBody compares them, and on into
// Bullet.
void PhysicsWorld::applySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, kMinMass);
    b.gravity = rb.useGravity;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.freezeRotation = rb.freezeRotation;

    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0.f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet takes a compound's inertia from its bounding box, so the shape's own formula is
        // used where it holds: a single shape, at the centre and not turned. A quaternion's w near
        // 1 or −1 means no rotation.
        const bool centred = b.solids == 1 && b.compound->getNumChildShapes() == 1 &&
                             b.compound->getChildTransform(0).getOrigin().length2() < 1e-10f &&
                             std::fabs(b.compound->getChildTransform(0).getRotation().w()) > 1.f - 1e-6f;
        if (centred)
            b.compound->getChildShape(0)->calculateLocalInertia(b.mass, inertia);  // exact for one shape
        else if (b.solids > 0)
            b.compound->calculateLocalInertia(b.mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (b.mass / 6.f);  // a unit cube's, for a body with no shape
        body.setMassProps(b.mass, inertia);
    }
    body.setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
    body.updateInertiaTensor();
    body.setDamping(bulletDamping(b.drag), bulletDamping(b.angularDrag));
    body.setAngularFactor(b.freezeRotation ? 0.f : 1.f);
    // The zero factor stops new spin; the spin the body already has must be taken away too.
    if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet turns this acceleration into a force using the body's mass, so it comes after
    // setMassProps.
    body.setGravity(b.gravity ? bt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::placeTriggers(BodyRec& b) {
    for (ColliderRec* c : b.colliders)
        if (c->trigger()) putStandalone(*c, b.pose * c->frame);
}

// ---- keeping up with the scene --------------------------------------------

void PhysicsWorld::sync() {
    // A sleeping body would not respond to the new gravity, so the pushed bodies are woken.
    if (!same(Physics::gravity, gravity_)) {
        gravity_ = Physics::gravity;
        for (auto& b : bodies_) {
            b->body->setGravity(b->gravity ? bt(gravity_) : btVector3(0, 0, 0));
            if (!b->kinematic) b->body->activate(true);
        }
    }
    // Bodies go first because syncCollider works out frames from their poses. Neither call adds or
    // removes records, so the indexes hold.
    for (size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i]);
    // The scan touches two scattered objects per collider; asking for them a
    // few colliders ahead keeps the memory system busy instead of waiting.
    constexpr size_t ahead = 8;
    const size_t n = watches_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            __builtin_prefetch(watches_[i + ahead].collider);
            __builtin_prefetch(watches_[i + ahead].transform);
        }
        if (mayHaveChanged(watches_[i], *colliders_[i])) syncCollider(*colliders_[i]);
    }
}

void PhysicsWorld::syncForQuery() {
    // A sync walks every collider; a thousand rays a frame can't each pay for
    // that. Moves must reach the next query at once (a transform counter says
    // whether anything moved); collider fields are re-read once a frame.
    const int64_t frame = Time::frameCount();
    if (Transform::changeCount() == lastQueryMoves_ && frame == lastQueryFrame_) return;
    sync();
    lastQueryMoves_ = Transform::changeCount();
    lastQueryFrame_ = frame;
}

void PhysicsWorld::syncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
        // Set before buildShape, which chooses hull or triangles by it. clearBody then makes the
        // compound let go of the mesh shapes that buildShape destroys.
        b.kinematic = rb.isKinematic;
        clearBody(b);
        // A mesh collides as its hull only on a pushed body.
        for (ColliderRec* c : b.colliders)
            if (c->dims.kind == ColliderShape::Mesh) buildShape(*c);
        rebuildBody(b);
    } else if (std::max(rb.mass, kMinMass) != b.mass || rb.useGravity != b.gravity || rb.drag != b.drag ||
               rb.angularDrag != b.angularDrag || rb.freezeRotation != b.freezeRotation) {
        applySettings(b);
        if (!b.kinematic) body.activate(true);
    }
    if (!b.kinematic) {
        // Without a change by game code Bullet's own velocity stays and a sleeping body is left
        // asleep. NaN and infinite values are not passed to Bullet.
        if (!same(rb.velocity, rb.writtenVelocity_) && finite(rb.velocity)) {
            body.setLinearVelocity(bt(rb.velocity));
            body.activate(true);
        }
        if (!same(rb.angularVelocity, rb.writtenAngularVelocity_) && finite(rb.angularVelocity)) {
            body.setAngularVelocity(bt(rb.angularVelocity));
            body.activate(true);
        }
        rb.writtenVelocity_ = rb.velocity;
        rb.writtenAngularVelocity_ = rb.angularVelocity;
    }
    const Transform& t = rb.transform();
    if (b.track.unchanged(t)) return;
    // The shapes have the scale built in, so a new scale needs new shapes. Capturing and watching
    // the colliders here spares sync() from rebuilding them again one by one.
    if (!same(t.lossyScale(), b.scale)) {
        // Every attached shape grew or shrank with the body.
        clearBody(b);
        for (ColliderRec* c : b.colliders) {
            c->track.capture(c->collider->transform(), &t);
            buildShape(*c);
            watch(*c);
        }
        rebuildBody(b);
        return;
    }
    // Moved by game code: the body goes where its transform now is.
    b.pose = objectPose(t) * Pose{b.com, Quaternion::identity()};
    b.track.capture(t, nullptr);
    body.setWorldTransform(bt(b.pose));
    // Tells applyPushes that the world inertia still belongs to the old orientation.
    b.turnedByHand = true;
    // A kinematic body's interpolation transform stays at the old pose, because Bullet works out
    // the body's velocity from the difference between the two when it steps.
    if (!b.kinematic) {
        body.setInterpolationWorldTransform(bt(b.pose));
        body.activate(true);
    }
    updateAabb(&body);
    placeTriggers(b);
}

void PhysicsWorld::syncCollider(ColliderRec& rec) {
    const Collider& c = *rec.collider;
    const bool edited = !ColliderParams::of(c).same(rec.params);
    const bool moved = !rec.track.unchanged(c.transform());
    if (!edited && !moved) return;
    // A changed field, another nearest body or a new scale calls for a new shape or owner, so the
    // collider is placed from scratch. Otherwise the shape stays and its frame alone is updated
    // below.
    if (edited || findBody(c) != rec.body || !same(c.transform().lossyScale(), rec.scale)) {
        rebuild(rec);
        return;
    }
    // Only the pose changed.
    if (BodyRec* b = rec.body) {
        rec.track.capture(c.transform(), &b->rb->transform());
        watch(rec);
        // Relative to the centre of mass, as rebuildBody leaves it: an unrotated body at x = 10
        // and a collider at x = 12 give 2.
        rec.frame = b->pose.inverse() * frameOf(c);
        if (rec.trigger()) {
            putStandalone(rec, b->pose * rec.frame);
            return;
        }
        btCompoundShape& compound = *b->compound;
        // Each collider owns its shape, so the pointer is enough to find its child.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i) == rec.collisionShape()) compound.updateChildTransform(i, bt(rec.frame));
        updateAabb(b->body.get());
        if (!b->kinematic) b->body->activate(true);
    } else {
        rec.track.capture(c.transform(), nullptr);
        watch(rec);
        putStandalone(rec, frameOf(c));
    }
}

namespace {

// Packs the size fields into one vector for the watch; mayHaveChanged must read them back in the
// same places. A mesh does not fit and gets zeros, and its parameters are compared in full
// instead.
Vector3 dimsWatched(const Collider& c) {
    switch (c.shape()) {
        case ColliderShape::Box: return static_cast<const BoxCollider&>(c).size;
        case ColliderShape::Sphere: return {static_cast<const SphereCollider&>(c).radius, 0.f, 0.f};
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return {cap.radius, cap.height, static_cast<float>(cap.direction)};
        }
        case ColliderShape::Mesh: break;
    }
    return {};
}

}  // namespace

// Copies what mayHaveChanged tests into the collider's slot. Run it after each new capture or
// shape, or sync() would go on sending the collider to syncCollider.
void PhysicsWorld::watch(const ColliderRec& rec) {
    const Collider& c = *rec.collider;
    const Transform& t = c.transform();
    Watch& w = watches_[rec.slot];
    w.transform = &t;
    w.collider = &c;
    w.parent = t.parent();
    w.stamp = t.stamp();
    w.position = t.localPosition();
    w.rotation = t.localRotation();
    w.scale = t.localScale();
    w.center = c.center;
    w.kind = rec.params.kind;
    w.trigger = c.isTrigger;
    w.dims = dimsWatched(c);
    // mayHaveChanged needs to tell apart 0, 1 and more links. Without the cap, 256 links would
    // wrap to 0 in eight bits and read as none.
    w.links = static_cast<uint8_t>(std::min<size_t>(rec.track.size(), 255));
}

// May report a change where there is none, since syncCollider checks again, but must not miss one:
// after false the collider is left as it is.
bool PhysicsWorld::mayHaveChanged(const Watch& w, const ColliderRec& rec) const {
    const Collider& c = *w.collider;
    if (c.isTrigger != w.trigger || !same(c.center, w.center)) return true;
    switch (w.kind) {
        case ColliderShape::Box:
            if (!same(static_cast<const BoxCollider&>(c).size, w.dims)) return true;
            break;
        case ColliderShape::Sphere:
            if (static_cast<const SphereCollider&>(c).radius != w.dims.x) return true;
            break;
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            if (cap.radius != w.dims.x || cap.height != w.dims.y || static_cast<float>(cap.direction) != w.dims.z)
                return true;
            break;
        }
        case ColliderShape::Mesh:
            if (!ColliderParams::of(c).same(rec.params)) return true;
            break;
    }
    // The collider sits on its body's own object, whose moves syncBody handles.
    if (w.links == 0) return false;
    const Transform& t = *w.transform;
    if (t.parent() != w.parent) return true;
    if (t.stamp() != w.stamp && (!same(t.localPosition(), w.position) || !same(t.localRotation(), w.rotation) ||
                                 !same(t.localScale(), w.scale)))
        return true;
    // The first link is the collider's own transform, tested above; the track is walked when there
    // are more above it.
    return w.links > 1 && !rec.track.unchanged(t);
}

// ---- stepping -------------------------------------------------------------

void PhysicsWorld::applyPushes(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // An impulse is divided by the mass, a velocity change is not: an impulse of 10 on mass 2 plus
    // a change of 1 gives 6.
    const Vector3 dv = rb.linearImpulse_ / b.mass + rb.linearDeltaV_;
    // Bullet keeps the world inertia in step with the orientation it steps
    // to; only a pose set by hand leaves it behind.
    if (b.turnedByHand) {
        body.updateInertiaTensor();
        b.turnedByHand = false;
    }
    const btVector3 dw = body.getInvInertiaTensorWorld() * bt(rb.angularImpulse_) + bt(rb.angularDeltaV_);
    // Cleared before the kinematic test, so pushes on a kinematic body are dropped and do not pile
    // up until it turns dynamic.
    rb.linearImpulse_ = rb.linearDeltaV_ = rb.angularImpulse_ = rb.angularDeltaV_ = Vector3::zero();
    if (b.kinematic) return;
    // A push of zero must not wake a sleeping body.
    if (dv.sqrMagnitude() > 0.f) {
        body.setLinearVelocity(body.getLinearVelocity() + bt(dv));
        body.activate(true);
    }
    if (dw.length2() > 0.f && !b.freezeRotation) {
        body.setAngularVelocity(body.getAngularVelocity() + dw);
        body.activate(true);
    }
    // Taken after the pushes but before the solver alters the velocity in collisions.
    b.velocityBeforeStep = vt(body.getLinearVelocity());
}

void PhysicsWorld::writeBack(BodyRec& b) {
    if (b.kinematic) return;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Both copies are set, so the next sync does not take Bullet's result for a change by game
    // code.
    rb.velocity = rb.writtenVelocity_ = vt(body.getLinearVelocity());
    rb.angularVelocity = rb.writtenAngularVelocity_ = vt(body.getAngularVelocity());
    const Pose now = vt(body.getWorldTransform());
    if (same(now, b.pose)) return;
    b.pose = now;
    // Undoes the shift to the centre of mass: with com (0, 1, 0), no rotation and the body at y =
    // 5, the object goes to y = 4.
    const Pose object = now * Pose{-b.com, Quaternion::identity()};
    Transform& t = rb.transform();
    t.setPosition(object.position);
    t.setRotation(object.rotation);
    // Captured after the write, or the next sync would take this move for one made by game code.
    b.track.capture(t, nullptr);
    updateAabb(&body);  // Bullet refreshes boxes before it moves bodies, not after
    placeTriggers(b);
}

// The order matters: game code's changes come in first, pushes go in before the simulation, and
// the results reach the components before deliver() runs.
void PhysicsWorld::step(float dt) {
    sync();
    for (auto& b : bodies_) applyPushes(*b);
    // With 0 substeps Bullet takes one step of exactly dt, without saving up time or
    // interpolating.
    world_.stepSimulation(dt, 0, dt);
    // Dispatcher::resting depends on these flags during the simulation, so they are cleared after
    // it.
    for (ColliderRec* c : placed_) c->placed = false;
    placed_.clear();
    for (auto& b : bodies_) writeBack(*b);
    deliver(collectContacts());
}

// ---- bodies, as components see them -----------------------------------------

std::vector<Collider*> PhysicsWorld::attachedColliders(const Rigidbody& rb) const {
    std::vector<Collider*> out;
    if (rb.rec_)
        for (const ColliderRec* c : rb.rec_->colliders) out.push_back(c->collider);
    return out;
}

Rigidbody* PhysicsWorld::bodyOf(const Collider& c) const {
    return c.rec_ && c.rec_->body ? c.rec_->body->rb : nullptr;
}

// Measured from the object's position along its own axes, with the scale already included; zero
// for a body that has not joined.
Vector3 PhysicsWorld::centerOfMass(const Rigidbody& rb) const { return rb.rec_ ? rb.rec_->com : Vector3::zero(); }

bool PhysicsWorld::sleeping(const Rigidbody& rb) const {
    return rb.rec_ && !rb.rec_->kinematic && rb.rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setSleeping(Rigidbody& rb, bool asleep) {
    BodyRec* b = rb.rec_;
    if (!b || b->kinematic) return;
    if (asleep) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        // Zeroed together with Bullet's velocities; a difference would make the next sync set the
        // old velocity again and wake the body.
        rb.velocity = rb.writtenVelocity_ = Vector3::zero();
        rb.angularVelocity = rb.writtenAngularVelocity_ = Vector3::zero();
        b->body->forceActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
}

}  // namespace vt::physics_detail
