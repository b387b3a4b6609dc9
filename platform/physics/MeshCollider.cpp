/*
 * Replaces a mesh collider's triangles and describes its stored arrays to a Reflector.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/TriangleMesh.h"

namespace vt {

void MeshCollider::setMesh(TriangleMesh mesh) {
    vertices = std::move(mesh.vertices);
    indices = std::move(mesh.indices);
    // Raises the version once both arrays are in place.
    meshChanged();
}

void MeshCollider::reflect(Reflector<MeshCollider>& r) {
    r.base<Collider>();
    r.field("vertices", &MeshCollider::vertices);
    r.field("indices", &MeshCollider::indices);
}

}  // namespace vt
