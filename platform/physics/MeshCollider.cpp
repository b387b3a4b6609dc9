#include "platform/physics/MeshCollider.h"

namespace vt {

VT_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::setMesh(TriangleMesh mesh) {
    vertices = std::move(mesh.vertices);
    indices = std::move(mesh.indices);
    meshChanged();
}

}  // namespace vt
