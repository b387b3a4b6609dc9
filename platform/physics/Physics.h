#pragma once
// Physics: queries against the colliders of the running scene, and the
// world's settings. Layer masks are plain 32-bit masks, bit n for layer n,
// written as game code gives them (−738197525 is every layer but 2, 4, 26,
// 27 and 29). Rays hit triggers too; a ray does not hit a collider it starts
// inside; disabled colliders and inactive objects are never hit. A moved
// transform reaches the very next query; changed collider fields (sizes,
// trigger flags, mesh data) are read at the first query of each frame and
// at every physics step, or at once through syncTransforms().

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace vt {

class Collider;

class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = -1;

    static constexpr Vector3 DefaultGravity{0.f, -9.81f, 0.f};
    // Acceleration of every body that uses gravity; back to the default with each engine.
    static inline Vector3 gravity = DefaultGravity;

    // The nearest hit within maxDistance (ties go to the collider that joined
    // the world first); none for a zero direction.
    static std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                             int32_t layerMask = DefaultRaycastLayers);
    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);

    // One hit per collider, nearest first, ties in the order colliders joined.
    static std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers);

    // Colliders whose shape touches the ball, in the order they joined.
    static std::vector<Collider*> overlapSphere(Vector3 centre, float radius, int32_t layerMask = AllLayers);

    // Whether every query first brings the physics world up to date (the
    // default). Code casting many rays in a row with nothing moving between
    // them may switch it off and call syncTransforms() once; physics steps
    // always sync. Back to true with each engine.
    static inline bool autoSyncTransforms = true;

    // Brings the physics world up to date with moved transforms and changed
    // collider fields now (after editing a collider's size, say, and casting
    // rays at it in the same frame).
    static void syncTransforms();
};

}  // namespace vt
