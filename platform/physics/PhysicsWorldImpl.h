#pragma once
// The Bullet side of the physics module: one record per collider and body in
// the world, the tracking that notices moved transforms and changed fields,
// the step, and the contact bookkeeping behind the trigger and collision
// callbacks. Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeQueriesImpl.h"

namespace vt {
class Collider;
class Rigidbody;
class Transform;
}  // namespace vt

namespace vt::physics_detail {

// The local values along a transform chain, to tell cheaply whether anything
// on it moved since they were taken.
class PoseTrack {
public:
    // From `from` up its parents, stopping below `stop` (or at the root).
    void capture(const Transform& from, const Transform* stop);
    bool unchanged(const Transform& from) const;
    size_t size() const { return links_.size(); }

private:
    struct Link {
        const Transform* parent;
        uint64_t stamp;  // equal stamps spare comparing the values
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> links_;
    bool captured_ = false;
};

// What a collider's Bullet shape was built from, to notice edits.
struct ColliderParams {
    ColliderShape kind = ColliderShape::Box;
    bool trigger = false;
    Vector3 center;
    Vector3 size;
    float radius = 0.f;
    float height = 0.f;
    int direction = 0;
    uint64_t meshVersion = 0;
    const void* vertexData = nullptr;
    const void* indexData = nullptr;
    size_t vertexCount = 0;
    size_t indexCount = 0;

    static ColliderParams of(const Collider& c);
    bool same(const ColliderParams& o) const;
};

// What every query compares for one collider, side by side with the other
// colliders' so that the scan stays in cache: its own transform's local
// values (when that transform is part of its tracked chain) and its fields.
struct Watch {
    const Transform* transform = nullptr;
    const Collider* collider = nullptr;
    const Transform* parent = nullptr;
    uint64_t stamp = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 center;
    Vector3 dims;  // box size; sphere (radius); capsule (radius, height, direction)
    ColliderShape kind = ColliderShape::Box;
    bool trigger = false;
    uint8_t links = 0;  // transforms in the tracked chain: 0 on a body's own object
};

// Triangles of a mesh collider, scaled, in its shape frame.
struct MeshData {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    btCollisionObject probe;  // stands in for the owner in single-shape ray tests
    Bounds localBounds;
};

// What a Bullet object's user pointer leads to.
struct Owner {
    bool isBody = false;
};

struct BodyRec;

struct ColliderRec : Owner {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    size_t slot = 0;            // index in PhysicsWorld::colliders_
    BodyRec* body = nullptr;    // attached to, or null when static
    PoseTrack track;            // the collider's transform up to the body's (or the root)
    ColliderParams params;
    Vector3 scale;              // lossy scale the shape was built for
    ShapeDims dims;
    // Standalone: the world pose of the shape frame. Attached: its pose in
    // the body's centre-of-mass frame.
    Pose frame;
    std::unique_ptr<btCollisionShape> shape;    // primitive, or a mesh's hull
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionObject> object;  // static colliders and a body's triggers
    bool placed = false;  // a static collider put in place since the last step

    bool trigger() const { return params.trigger; }
    // The shape Bullet collides with; null for an empty mesh.
    btCollisionShape* collisionShape() const;
};

struct BodyRec : Owner {
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    size_t slot = 0;
    PoseTrack track;                       // the body's transform up to the root
    Vector3 scale;                         // lossy scale when last built
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;                    // the shape while no solid collider is attached
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> colliders;   // attached; the solid ones sit in the compound
    int solids = 0;
    Vector3 com;                           // centre of mass, in the object's frame without scale
    Pose pose;                             // centre-of-mass frame in the world, as Bullet has it
    // Settings as last given to Bullet.
    float mass = 0.f;
    float drag = -1.f;
    float angularDrag = -1.f;
    bool kinematic = false;
    bool gravity = false;
    bool freezeRotation = false;
    bool turnedByHand = false;  // placed by game code since Bullet last turned its inertia
    Vector3 velocityBeforeStep;
};

struct PairKey {
    uint64_t a = 0, b = 0;  // serials, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairIds {
    ObjectId a, b;          // the colliders
    ObjectId bodyA, bodyB;  // their bodies when the pair began
};

struct ContactEvent {
    enum class Kind { Enter, Stay, Exit };
    Kind kind = Kind::Enter;
    bool trigger = false;
    PairIds ids;
    std::vector<ContactPoint> contacts;  // seen from a: normals point from b towards a
    Vector3 velocityA, velocityB;
};

// Lets pairs through to the narrow phase only when they can matter.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Pairs are filtered above, so here every surviving pair is tested, asleep
// or not (a trigger switched on around a sleeping body must still see it),
// except two solids that both rest: a sleeping body against a static
// collider that has not been placed since the last step. Neither moved, so
// their contacts stay as they were.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->checkCollideWith(b) && b->checkCollideWith(a) && !(resting(a) && resting(b));
    }

private:
    static bool resting(const btCollisionObject* o);
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    // A component about to go away: drops it if it is still in the world.
    void forget(Component& c);

    // Brings Bullet up to date with transforms and fields.
    void sync();
    // sync() before a query when a transform has changed since the previous
    // one or a new frame has begun.
    void syncForQuery();
    void step(float dt);

    // Hits sorted nearest first; with nearestOnly, at most the nearest.
    std::vector<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                    bool nearestOnly);
    std::vector<Collider*> overlapSphere(Vector3 centre, float radius, int32_t layerMask);
    std::optional<RaycastHit> raycastCollider(const Collider& c, Vector3 origin, Vector3 direction, float maxDistance);

    std::vector<Collider*> attachedColliders(const Rigidbody& rb) const;
    Rigidbody* bodyOf(const Collider& c) const;
    Vector3 centerOfMass(const Rigidbody& rb) const;  // in the object's frame without scale
    bool sleeping(const Rigidbody& rb) const;
    void setSleeping(Rigidbody& rb, bool asleep);

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    struct Hit;

private:
    // Placing colliders.
    BodyRec* findBody(const Collider& c) const;
    void buildShape(ColliderRec& rec);
    void attach(ColliderRec& rec, BodyRec* body);
    void place(ColliderRec& rec, BodyRec* body);
    void unplace(ColliderRec& rec);
    void rebuild(ColliderRec& rec);
    void putStandalone(ColliderRec& rec, const Pose& worldFrame);
    void removeObject(btCollisionObject* obj);
    void updateAabb(btCollisionObject* obj);

    // Bodies.
    void clearBody(BodyRec& b);
    void rebuildBody(BodyRec& b);
    void applySettings(BodyRec& b);
    void placeTriggers(BodyRec& b);
    void syncBody(BodyRec& b);
    void syncCollider(ColliderRec& rec);
    void watch(const ColliderRec& rec);
    bool mayHaveChanged(const Watch& w, const ColliderRec& rec) const;
    void applyPushes(BodyRec& b);
    void writeBack(BodyRec& b);

    // Queries.
    Pose worldFrame(const ColliderRec& rec) const;
    void testRay(const ColliderRec& rec, Vector3 origin, Vector3 dir, float length, std::vector<Hit>& out) const;
    bool touchesSphere(const ColliderRec& rec, Vector3 centre, float radius) const;
    float reach(Vector3 origin) const;

    // Contacts.
    ColliderRec* colliderAt(const btCollisionObject* obj, int childIndex) const;
    Vector3 velocityOf(const ColliderRec& rec) const;
    std::vector<ContactEvent> collectContacts();
    void deliver(const std::vector<ContactEvent>& events);

    btDefaultCollisionConfiguration config_;
    Dispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PairFilter filter_;
    btDiscreteDynamicsWorld world_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<Watch> watches_;  // one per collider, in the same order
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<ColliderRec*> placed_;  // the colliders marked placed
    uint64_t nextSerial_ = 1;
    Vector3 gravity_;                      // as last given to the bodies
    // Pairs in contact after the last step, sorted by key.
    std::vector<std::pair<PairKey, PairIds>> touching_;
    struct Current {
        PairKey key;
        PairIds ids;
        const ColliderRec* a = nullptr;
        const ColliderRec* b = nullptr;
        bool wanted = false;  // its contact points are reported
        std::vector<ContactPoint> contacts;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const noexcept {
            return std::hash<uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ (k.b << 1) ^ (k.trigger ? 1u : 0u));
        }
    };
    // Scratch of collectContacts, kept so that its storage is reused.
    std::vector<Current> now_;
    std::unordered_map<PairKey, size_t, PairKeyHash> nowIndex_;
    uint64_t lastQueryMoves_ = UINT64_MAX;
    int64_t lastQueryFrame_ = -1;
};

}  // namespace vt::physics_detail
