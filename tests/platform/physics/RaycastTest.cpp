// Ray casts: which colliders a ray finds, in what order, at what distance,
// through layer masks, triggers, disabled and inactive colliders and moves
// made earlier in the same frame.

#include <cmath>
#include <optional>

#include "PhysicsTestSupport.h"

namespace vt::test {
namespace {

// Bits 2, 4, 26, 27 and 29 add up to 738197524, and inverting them gives −738197524 − 1. The value
// is negative because bit 31, for layer 31, is set.
constexpr int32_t kBulletMask = -738197525;  // every layer but 2, 4, 26, 27, 29

// Builds one scene that the query tests share, with a separate target on each lane so that a
// single ray checks a single rule. Expected distances follow from the positions here: a unit box
// at z = 5 has its front face at 4.5. Tests that need other objects put them high above, at y = 30
// and up, where lanes cast at y = 0 do not meet them. Moving or resizing an object here changes
// the figures in several tests.
class RaycastTest : public PhysicsTest {
protected:
    // Lanes along +Z, a few metres apart on X, each ending at the back wall.
    RaycastTest() {
        box("Ignored", {0, 0, 5}, Vector3::one(), 2);
        box("Layer4", {0, 0, 7}, Vector3::one(), 4);
        box("Wall", {0, 0, 10}, {4, 4, 1});
        // Spans x from −40 to 40 with its front at z = 19.5, so a ray along +Z that passes its
        // lane's target still ends on something known.
        box("BackWall", {0, 0, 20}, {80, 4, 1});
        sphere("Trigger", {5, 0, 5}, 1.f).isTrigger = true;
        box("Disabled", {-5, 0, 5}).setEnabled(false);
        box("Inactive", {-5, 0, 8}).gameObject().setActive(false);
        // Scale on the parent: the child's unit box is 2 m wide in the world.
        GameObject& parent = object("Scaled", {10, 0, 5});
        // The child sits at the parent's position with a half depth of 0.5 · 2 = 1, which puts its
        // front face at z = 4.
        parent.transform().setLocalScale({2, 2, 2});
        engine().createObject("ScaledBox", &parent.transform()).addComponent<BoxCollider>();
        auto& cap = object("Capsule", {15, 0, 5}).addComponent<CapsuleCollider>();
        // Direction 2 lays the capsule along Z, and the height includes the round ends: it reaches
        // from z = 3 to z = 7.
        cap.direction = 2;
        cap.height = 4.f;
        auto& ground = object("MeshGround", {20, 0, 5}).addComponent<MeshCollider>();
        ground.setMesh(TriangleMesh::plane(4, 4, 2, 2));
        object("MeshBox", {30, 0, 5}).addComponent<MeshCollider>().setMesh(TriangleMesh::box({2, 2, 2}));
        // Two boxes in exactly the same place; Tie1 has to be made first, because the tests expect
        // ties to go by that order.
        box("Tie1", {25, 0, 5});
        box("Tie2", {25, 0, 5});
        auto& spun = box("Turned", {35, 0, 5});
        spun.transform().setEulerAngles({0, 45, 0});
    }
};

TEST_F(RaycastTest, NearestHitPerRay) {
    // Each component of a unit vector along the diagonal, about 0.707.
    const float r2 = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        int32_t mask;
        const char* hit;  // nullptr: nothing
        float distance;
        Vector3 normal;
    };
    const Vector3 back(0, 0, -1);
    // Distances run from the origin to the face that is met, in metres even when the direction has
    // length 3, and a limit equal to the distance still hits. A shape that contains the origin is
    // passed over: from z = 10, inside Wall, the next hit is BackWall at 19.5 − 10 = 9.5. Mesh
    // triangles are met from their front side, so rays from below the plane or from inside the
    // closed box find nothing. The turned box is approached from 3 m away along its face normal,
    // and its half depth of 0.5 leaves 2.5.
    const Case cases[] = {
        {"default mask skips layer 2", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::DefaultRaycastLayers, "Layer4", 6.5f, back},
        {"bullet mask skips 2 and 4", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "Wall", 9.5f, back},
        {"all layers", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers, "Ignored", 4.5f, back},
        {"only layer 4", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, 1 << 4, "Layer4", 6.5f, back},
        {"empty mask", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, 0, nullptr, 0, {}},
        {"too short", {0, 0, 0}, {0, 0, 1}, 9.4f, kBulletMask, nullptr, 0, {}},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 9.5f, kBulletMask, "Wall", 9.5f, back},
        {"direction need not be unit", {0, 0, 0}, {0, 0, 3}, Mathf::Infinity, kBulletMask, "Wall", 9.5f, back},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, Mathf::Infinity, Physics::AllLayers, nullptr, 0, {}},
        {"starts inside the wall", {0, 0, 10}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "BackWall", 9.5f, back},
        {"triggers are hit", {5, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "Trigger", 4.f, back},
        {"starts inside the trigger", {5, 0, 5}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "BackWall", 14.5f, back},
        {"disabled and inactive pass", {-5, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers, "BackWall", 19.5f, back},
        {"parent scale applies", {10, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "ScaledBox", 4.f, back},
        {"capsule end", {15, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "Capsule", 3.f, back},
        {"capsule side", {15, 5, 5}, {0, -1, 0}, Mathf::Infinity, kBulletMask, "Capsule", 4.5f, {0, 1, 0}},
        {"mesh from its front", {20, 3, 5.5f}, {0, -1, 0}, Mathf::Infinity, kBulletMask, "MeshGround", 3.f, {0, 1, 0}},
        {"mesh from behind", {20, -3, 5.5f}, {0, 1, 0}, 10.f, kBulletMask, nullptr, 0, {}},
        {"inside a closed mesh", {30, 0, 5}, {0, 1, 0}, 10.f, kBulletMask, nullptr, 0, {}},
        {"closed mesh from outside", {30, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "MeshBox", 4.f, back},
        {"tie goes to the first", {25, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask, "Tie1", 4.5f, back},
        {"turned box, along a face normal", {35 - 3 * r2, 0, 5 - 3 * r2}, {r2, 0, r2}, Mathf::Infinity, kBulletMask,
         "Turned", 2.5f, {-r2, 0, -r2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<RaycastHit> hit = Physics::raycast(c.origin, c.direction, c.maxDistance, c.mask);
        // A case without a name expects a miss; the message looks into the hit when there is one
        // and prints an empty name otherwise.
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value()) << "hit " << (hit ? hit->collider->gameObject().name : "");
            continue;
        }
        // An assert and not an expect, since the lines below read through the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name, c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The direction is normalised first, because one case passes a vector of length 3 and the
        // distance is in metres.
        EXPECT_LT(Vector3::distance(hit->point, c.origin + c.direction.normalized() * c.distance), 1e-3f);
        EXPECT_LT(Vector3::distance(hit->normal, c.normal), 1e-3f) << hit->normal;
    }
}

TEST_F(RaycastTest, RayOverloadFillsTheHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100.f, kBulletMask));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform());  // static: the collider's own transform
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Behind the origin the scene is empty, so the overload reports the miss through its return
    // value.
    EXPECT_FALSE(Physics::raycast(Ray({0, 0, 0}, {0, 0, -1}), hit, 100.f, kBulletMask));
}

TEST_F(RaycastTest, RaycastAllIsNearestFirstWithTiesInJoiningOrder) {
    struct Case {
        Vector3 origin;
        int32_t mask;
        std::vector<std::string> names;
        std::vector<float> distances;
    };
    // The third case starts at z = 5, inside Ignored, which therefore drops out, and the rest are
    // 5 m nearer: 6.5 − 5 = 1.5 for Layer4. In the last case both tied boxes are reported, at the
    // same distance.
    const Case cases[] = {
        {{0, 0, 0}, Physics::AllLayers, {"Ignored", "Layer4", "Wall", "BackWall"}, {4.5f, 6.5f, 9.5f, 19.5f}},
        {{0, 0, 0}, kBulletMask, {"Wall", "BackWall"}, {9.5f, 19.5f}},
        {{0, 0, 5}, Physics::AllLayers, {"Layer4", "Wall", "BackWall"}, {1.5f, 4.5f, 14.5f}},  // from inside Ignored
        {{25, 0, 0}, kBulletMask, {"Tie1", "Tie2", "BackWall"}, {4.5f, 4.5f, 19.5f}},
    };
    for (const Case& c : cases) {
        const auto hits = Physics::raycastAll(c.origin, {0, 0, 1}, Mathf::Infinity, c.mask);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.collider->gameObject().name);
        EXPECT_EQ(names, c.names) << "from " << c.origin;
        // The name check above does not stop the test on a mismatch, so the loop is held to the
        // shorter list to stay within both.
        for (size_t i = 0; i < hits.size() && i < c.distances.size(); ++i) EXPECT_NEAR(hits[i].distance, c.distances[i], 1e-4f);
    }
}

TEST_F(RaycastTest, ChangesReachTheNextQueryInTheSameFrame) {
    // The world has been through a frame with the old values before the changes start, and no
    // further frame runs between them.
    frames(1);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* hit;
        float distance;
    };
    GameObject& wall = *GameObject::find("Wall");
    // The cases build on one another and depend on their order. Wall's centre goes to z = 12, so
    // its face is at 12 − 0.5 = 11.5; with a depth of 3 it is at 12 − 1.5 = 10.5, and with that
    // depth doubled by the scale at 12 − 3 = 9. Layer 27 is outside the mask, so there the ray
    // goes on to BackWall. Switching the collider or the object off and on again must bring back
    // the same 9.
    const Case cases[] = {
        {"moved", [&] { wall.transform().setPosition({0, 0, 12}); }, "Wall", 11.5f},
        {"grown", [&] {
             wall.getComponent<BoxCollider>()->size = {4, 4, 3};
             Physics::syncTransforms();  // field edits are otherwise read at the next frame
         }, "Wall", 10.5f},
        {"moved layer", [&] { wall.layer = 27; }, "BackWall", 19.5f},
        {"back on layer 0, scaled", [&] {
             wall.layer = 0;
             wall.transform().setLocalScale({1, 1, 2});
         }, "Wall", 9.f},
        {"switched off", [&] { wall.getComponent<BoxCollider>()->setEnabled(false); }, "BackWall", 19.5f},
        {"switched on", [&] { wall.getComponent<BoxCollider>()->setEnabled(true); }, "Wall", 9.f},
        {"deactivated", [&] { wall.setActive(false); }, "BackWall", 19.5f},
        {"reactivated", [&] { wall.setActive(true); }, "Wall", 9.f},
    };
    for (const Case& c : cases) {
        c.change();
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, kBulletMask);
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->collider->gameObject().name, c.hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    }
}

// Queries look again only after moves of transforms the world tracks: a
// collider's own, its parents' and its body's, however far up.
TEST_F(RaycastTest, AMoveOfAParentReachesTheNextQueryAfterOtherMoves) {
    GameObject& carrier = object("Carrier", {0, 100, 0});  // clear of the fixture's scene
    GameObject& holder = engine().createObject("Holder", &carrier.transform());
    GameObject& crate = engine().createObject("Crate", &holder.transform());
    // Two levels below the carrier, the crate ends up at (0, 100, 5), so a ray from x = −5 along
    // +X meets it after 4.5 m.
    crate.transform().setLocalPosition({0, 0, 5});
    crate.addComponent<BoxCollider>();
    GameObject& bystander = object("Bystander", {0, 50, 0});
    frames(1);
    const Vector3 from(-5, 100, 5), right(1, 0, 0);
    ASSERT_TRUE(Physics::raycast(from, right, 20.f, kBulletMask).has_value());
    // This move comes between two queries and must not hide the carrier's move that follows it.
    bystander.transform().setPosition({0, 60, 0});  // tracked by nothing
    EXPECT_TRUE(Physics::raycast(from, right, 20.f, kBulletMask).has_value());
    carrier.transform().setPosition({0, 100, 30});  // the crate goes with it
    EXPECT_FALSE(Physics::raycast(from, right, 20.f, kBulletMask).has_value());
    // The carrier moved 30 m along Z and the crate went from z = 5 to z = 35, so the ray is cast
    // again there. The miss just before shows that nothing was left at the old place.
    const auto hit = Physics::raycast({-5, 100, 35}, right, 20.f, kBulletMask);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Crate");
}

TEST_F(RaycastTest, MaskBitsFollowTheLayerNumber) {
    BoxCollider& probe = box("Probe", {0, 50, 5});
    // Runs through all 32 bits, the sign bit included. The layer changes between queries without a
    // frame, and the very next ray has to see it.
    for (int layer = 0; layer < 32; ++layer) {
        probe.gameObject().layer = layer;
        const bool excluded = layer == 2 || layer == 4 || layer == 26 || layer == 27 || layer == 29;
        const auto hit = Physics::raycast({0, 50, 0}, {0, 0, 1}, 10.f, kBulletMask);
        EXPECT_EQ(hit.has_value(), !excluded) << "layer " << layer;
        EXPECT_EQ(Physics::raycast({0, 50, 0}, {0, 0, 1}, 10.f, Physics::DefaultRaycastLayers).has_value(), layer != 2)
            << "layer " << layer;
    }
}

TEST_F(RaycastTest, HitsOnABodyNameItAndItsTransform) {
    GameObject& car = object("Car", {0, 30, 5});
    // The car has a body and no collider of its own; the shape that is hit belongs to its child.
    body(car, true);
    GameObject& door = engine().createObject("Door", &car.transform());
    door.transform().setLocalPosition({0, 0, -1});
    door.addComponent<BoxCollider>();
    const auto hit = Physics::raycast({0, 30, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Door");
    EXPECT_EQ(hit->rigidbody.get(), car.getComponent<Rigidbody>());
    // With a body, the hit's transform is the body's, here the car's and not the door's. The door
    // is at z = 5 − 1 = 4, so its face is 3.5 m away.
    EXPECT_EQ(hit->transform.get(), &car.transform());
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
}

TEST_F(RaycastTest, OverlapSphereFindsTouchingShapes) {
    struct Case {
        Vector3 centre;
        float radius;
        int32_t mask;
        std::vector<std::string> names;
    };
    // From z = 8.5 both Layer4, which ends at 7.5, and Wall, which starts at 9.5, are 1 m away, so
    // a radius of 1.01 touches both and 0.99 neither. The mesh plane lies 0.5 m below its sphere's
    // centre, within the radius of 0.6.
    const Case cases[] = {
        {{0, 0, 8.5f}, 1.01f, Physics::AllLayers, {"Layer4", "Wall"}},
        {{0, 0, 8.5f}, 1.01f, kBulletMask, {"Wall"}},
        {{0, 0, 8.5f}, 0.99f, Physics::AllLayers, {}},
        {{5, 0, 7}, 0.9f, Physics::AllLayers, {}},           // the trigger ends 1 m away
        {{5, 0, 7}, 1.1f, Physics::AllLayers, {"Trigger"}},
        {{20, 0.5f, 5}, 0.6f, Physics::AllLayers, {"MeshGround"}},
        {{-5, 0, 5}, 3.f, Physics::AllLayers, {}},           // disabled and inactive
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* col : Physics::overlapSphere(c.centre, c.radius, c.mask)) names.push_back(col->gameObject().name);
        // Compares the order of the results as well as their names.
        EXPECT_EQ(names, c.names) << "at " << c.centre << " r " << c.radius;
    }
}

}  // namespace
}  // namespace vt::test
