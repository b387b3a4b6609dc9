#include "platform/physics/MeshCollider.h"

namespace vt {

void MeshCollider::setMesh(TriangleMesh mesh) {
    vertices = std::move(mesh.vertices);
    indices = std::move(mesh.indices);
    meshChanged();
}

}  // namespace vt
