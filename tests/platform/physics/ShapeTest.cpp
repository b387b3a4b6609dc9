// Shapes and bodies: mesh builders face outward, mesh colliders on bodies,
// colliders joining and leaving bodies, bounds and nearest points.

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

using ShapeTest = PhysicsTest;

// Checks the order of the corners in the triangles, which decides the side that rays can hit: the
// normal from the cross product has to point away from the shape.
TEST_F(ShapeTest, BuiltMeshesFaceOutward) {
    struct Case {
        const char* what;
        TriangleMesh mesh;
        size_t triangles;
        std::function<Vector3(Vector3 centroid)> outward;
    };
    // A box has 6 · 2 = 12 triangles, and the grids have two per cell: 5 · 3 · 2 = 30 and 4 · 4 ·
    // 2 = 32. The box is centred on the origin, so the middle of a triangle is itself an outward
    // direction. For the sloping terrain it is enough that normals lean to the upper side.
    const Case cases[] = {
        {"box", TriangleMesh::box({2, 4, 6}), 12, [](Vector3 c) { return c; }},
        {"plane", TriangleMesh::plane(10, 6, 5, 3), 30, [](Vector3) { return Vector3::up(); }},
        {"terrain", TriangleMesh::terrainPatch(8, 8, 4, 4, [](float x, float z) { return 0.2f * x - 0.1f * z; }), 32,
         [](Vector3) { return Vector3::up(); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.mesh.triangleCount(), c.triangles) << c.what;
        for (size_t t = 0; t < c.mesh.triangleCount(); ++t) {
            const Vector3 a = c.mesh.vertices[static_cast<size_t>(c.mesh.indices[3 * t])];
            const Vector3 b = c.mesh.vertices[static_cast<size_t>(c.mesh.indices[3 * t + 1])];
            const Vector3 d = c.mesh.vertices[static_cast<size_t>(c.mesh.indices[3 * t + 2])];
            const Vector3 n = Vector3::cross(b - a, d - a);
            EXPECT_GT(Vector3::dot(n, c.outward((a + b + d) / 3.f)), 0.f) << c.what << " triangle " << t;
        }
    }
    // One cell needs 2 · 2 = 4 heights. The patch is 2 m wide and centred on the origin, so its
    // last corner is at x = 1, z = 1 with the last height, 3.
    const TriangleMesh hills = TriangleMesh::terrainPatch(2, 2, 1, 1, std::vector<float>{0, 1, 2, 3});
    EXPECT_EQ(hills.vertices[3], Vector3(1, 3, 1));  // the +X, +Z corner
}

TEST_F(ShapeTest, TerrainMeshAnswersRaysAtItsHeight) {
    auto& ground = object("Terrain", {0, 0, 0}).addComponent<MeshCollider>();
    ground.isTerrain = true;
    // The height is linear in x, so the flat triangles match it exactly between the grid points
    // too: at x = 3.3 the ground is at 1.65. The patch reaches from −10 to 10, and the rays stay
    // inside that.
    ground.setMesh(TriangleMesh::terrainPatch(20, 20, 10, 10, [](float x, float) { return 0.5f * x; }));
    for (float x : {-8.f, -2.5f, 0.f, 3.3f, 9.f}) {
        const auto hit = Physics::raycast({x, 50, 1.7f}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_TRUE(hit->collider->isTerrain);
        EXPECT_NEAR(hit->point.y, 0.5f * x, 1e-3f) << x;
        // The ground y = 0.5·x has its normal along (−0.5, 1, 0); a dot product of 1 between unit
        // vectors means the same direction.
        EXPECT_NEAR(Vector3::dot(hit->normal, Vector3(-0.5f, 1, 0).normalized()), 1.f, 1e-4f);
        EXPECT_GE(hit->triangleIndex, 0);
    }
    ground.vertices.clear();  // replaced data is noticed without meshChanged()
    ground.indices.clear();
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 50, 1.7f}, {0, -1, 0}).has_value());
}

TEST_F(ShapeTest, BrokenMeshIsLeftOutWithAnError) {
    auto& m = object("Broken", {0, 0, 0}).addComponent<MeshCollider>();
    // Remembered before the mesh is broken, so that earlier log entries cannot satisfy the search
    // below.
    const uint64_t logFrom = Log::lastSeq();
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 is past the three vertices. The sync must report it and leave the collider out of
    // the world.
    m.indices = {0, 2, 7};
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0.2f, 5, 0.2f}, {0, -1, 0}).has_value());
    bool logged = false;
    for (const auto& l : Log::since(logFrom)) logged |= l.text.find("out of range") != std::string::npos;
    EXPECT_TRUE(logged);
    // In this order the triangle faces up, (0, 0, 1) × (1, 0, 0) = (0, 1, 0), so the ray from
    // above meets its front.
    m.indices = {0, 2, 1};  // same size, same storage: an edit in place
    // With the size and storage unchanged the edit has to be announced, or the collider would go
    // on being left out.
    m.meshChanged();
    Physics::syncTransforms();
    EXPECT_TRUE(Physics::raycast({0.2f, 5, 0.2f}, {0, -1, 0}).has_value());
}

TEST_F(ShapeTest, MeshOnADynamicBodyFallsAsItsHull) {
    // Its top is at y = −0.5 + 0.5 = 0, so a 1 m crate at rest has its centre at 0.5.
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = object("MeshCrate", {0, 2, 0});
    crate.addComponent<MeshCollider>().setMesh(TriangleMesh::box({1, 1, 1}));
    body(crate);
    // Two seconds; the fall of 1.5 m takes about 0.55 s and the rest is time to settle.
    frames(120);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.06f);
}

TEST_F(ShapeTest, CollidersFollowTheNearestBody) {
    GameObject& cart = object("Cart", {0, 0, 5});
    cart.addComponent<BoxCollider>();
    GameObject& wheel = engine().createObject("Wheel", &cart.transform());
    wheel.addComponent<SphereCollider>();
    // Returns nullptr for a miss as well as for a collider without a body.
    auto bodyHit = [](Vector3 from) -> Rigidbody* {
        const auto hit = Physics::raycast(from, {0, 0, 1});
        return hit ? hit->rigidbody.get() : nullptr;
    };
    EXPECT_EQ(bodyHit({0, 0, 0}), nullptr);

    Rigidbody& rb = body(cart, true);
    EXPECT_EQ(bodyHit({0, 0, 0}), &rb);
    // The wheel has no body of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidbody(), &rb);

    wheel.transform().setParent(nullptr);
    wheel.transform().setPosition({4, 0, 5});
    EXPECT_EQ(bodyHit({4, 0, 0}), nullptr);  // left the cart: static again

    // Removes the body component and leaves the cart and its box in place, which then count as
    // static again.
    destroy(rb);
    frames(1);
    EXPECT_EQ(bodyHit({0, 0, 0}), nullptr);
    EXPECT_EQ(cart.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(ShapeTest, KinematicBodyCarriesItsChildColliders) {
    GameObject& lift = object("Lift", {0, 0, 10});
    body(lift, true);
    GameObject& deck = engine().createObject("Deck", &lift.transform());
    deck.transform().setLocalPosition({0, 1, 0});
    deck.addComponent<BoxCollider>().size = {4, 0.2f, 4};
    for (float y : {0.f, 3.f, -2.f}) {
        lift.transform().setPosition({0, y, 10});
        // Cast before a frame has run, so the deck must follow its parent's move at once. Its top
        // is 1 m plus half of 0.2 above the lift: 4.1 for y = 3.
        const auto hit = Physics::raycast({0, 20, 10}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, y + 1.1f, 1e-4f);
        frames(1);
    }
}

TEST_F(ShapeTest, BodySettingsChangeWhileItIsInTheWorld) {
    GameObject& g = object("Hull", {0, 5, 0});
    g.addComponent<MeshCollider>().setMesh(TriangleMesh::box({1, 1, 1}));
    GameObject& sensor = engine().createObject("Sensor", &g.transform());
    auto& trigger = sensor.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    // Larger than the hull at any of the scales used, so a ray from above meets the sensor first:
    // at y = 7 against 5.5 to begin with, and at 11 against 6.5 once scaled by 3.
    trigger.radius = 2.f;
    Rigidbody& rb = body(g, true);
    struct Case {
        const char* what;
        std::function<void()> change;
        float top;  // where a ray from above meets the hull
    };
    // The changes add up, so the order matters. The hull's top is its height plus half its size: 5
    // + 0.5, then 5 + 1.5 after scaling, then 8 + 1.5. Gravity goes off together with the switch
    // to dynamic, otherwise the body would fall during the frames and miss these figures.
    const Case cases[] = {
        {"kinematic to dynamic", [&] { rb.isKinematic = false; rb.useGravity = false; }, 5.5f},
        {"heavier, no turning", [&] { rb.mass = 10; rb.freezeRotation = true; }, 5.5f},
        {"scaled up", [&] { g.transform().setLocalScale({3, 3, 3}); }, 6.5f},
        {"back to kinematic", [&] { rb.isKinematic = true; }, 6.5f},
        {"moved", [&] { g.transform().setPosition({0, 8, 0}); }, 9.5f},
    };
    for (const Case& c : cases) {
        c.change();
        frames(2);
        const auto hits = Physics::raycastAll({0, 20, 0}, {0, -1, 0}, 30.f);
        ASSERT_EQ(hits.size(), 2u) << c.what;  // the sensor's ball, then the hull
        EXPECT_EQ(hits[0].collider.get(), &trigger) << c.what;
        EXPECT_EQ(hits[1].rigidbody.get(), &rb) << c.what;
        EXPECT_NEAR(hits[1].point.y, c.top, 1e-3f) << c.what;
    }
}

TEST_F(ShapeTest, BoundsAndNearestPoints) {
    GameObject& g = object("Shapes", {1, 2, 3});
    g.transform().setLocalScale({2, 2, 2});
    auto& b = g.addComponent<BoxCollider>();
    b.center = {0, 1, 0};
    auto& s = g.addComponent<SphereCollider>();
    auto& c = g.addComponent<CapsuleCollider>();
    c.direction = 0;
    struct Case {
        const Collider* collider;
        Bounds bounds;
        Vector3 from, nearest;
    };
    // The scale of 2 applies to offsets and sizes alike. The box centre goes from y = 2 to 2 + 1 ·
    // 2 = 4, and its top to 5. The ball's radius becomes 1. The capsule lies along X, 4 m long and
    // 2 m thick, so its end is at x = 1 + 2 = 3. A point already inside a shape is its own nearest
    // point.
    const Case cases[] = {
        {&b, Bounds({1, 4, 3}, {2, 2, 2}), {1, 10, 3}, {1, 5, 3}},
        {&s, Bounds({1, 2, 3}, {2, 2, 2}), {1, 2, 10}, {1, 2, 4}},
        {&c, Bounds({1, 2, 3}, {4, 2, 2}), {10, 2, 3}, {3, 2, 3}},
        {&c, Bounds({1, 2, 3}, {4, 2, 2}), {1.5f, 2, 3}, {1.5f, 2, 3}},  // inside
    };
    for (const Case& k : cases) {
        const Bounds got = k.collider->bounds();
        EXPECT_LT(Vector3::distance(got.center, k.bounds.center), 1e-4f) << k.collider->typeName();
        EXPECT_LT(Vector3::distance(got.size(), k.bounds.size()), 1e-4f) << k.collider->typeName();
        EXPECT_LT(Vector3::distance(k.collider->closestPoint(k.from), k.nearest), 1e-4f) << k.collider->typeName();
    }
}

TEST_F(ShapeTest, FieldsAreReflected) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    // Names such as isTrigger and center are looked up on several collider types, and each type's
    // own info has to answer for them.
    const Case cases[] = {
        {"BoxCollider", {"isTrigger", "center", "isTerrain", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "vertices", "indices"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation", "velocity",
                       "angularVelocity", "interpolation"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* info = Registry::find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(info->field(f), nullptr) << c.type << "." << f;
    }
    // Set through the registry as a scene or the driver would.
    GameObject& g = object("Reflected", {0, 0, 5});
    Component& box = g.addComponent("BoxCollider");
    // The value arrives as a JSON array and has to reach the real field: a box 3 m deep at z = 5
    // has its face at 5 − 1.5 = 3.5. The collider is new and has not been queried yet, so no sync
    // is called before the ray.
    box.type().field("size")->set(box, nlohmann::json::array({3, 3, 3}), liveScene());
    const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
}

}  // namespace
}  // namespace vt::test
