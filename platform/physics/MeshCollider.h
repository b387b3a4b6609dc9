#pragma once
// MeshCollider: a triangle mesh in the object's local space (before scale).
// Rays and overlaps test its triangles, front faces only (TriangleMesh
// explains the winding), so a ray from inside a closed mesh hits nothing. On
// a dynamic rigid body the mesh collides as the convex hull of its vertices.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace vt {

struct TriangleMesh;

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    ColliderShape shape() const override { return ColliderShape::Mesh; }

    void setMesh(TriangleMesh mesh);
    // Call after editing vertices or indices in place; replacing them is noticed anyway.
    void meshChanged() { ++version_; }
    uint64_t meshVersion() const { return version_; }

    static void reflect(Reflector<MeshCollider>& r);

private:
    uint64_t version_ = 0;
};

}  // namespace vt
