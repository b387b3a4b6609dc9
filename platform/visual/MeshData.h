#pragma once
// MeshData: the procedural meshes the game is built from, as plain vertex
// and index arrays (no GL here, so physics and tests can use the very
// triangles the renderer draws).
//
// Every shape fills the box `size` (metres): boxes, spheres (ellipsoids when
// the size is uneven), cylinders, cones and capsules are centred on the
// origin with their axis along Y; a plane lies in XZ at y = 0 facing +Y; a
// terrain patch is a height field over XZ rising from y = 0 to at most
// size.y, its hills fixed by `seed`. Triangles are clockwise seen from
// outside (the left-handed convention), uv runs 0..1 across each face.

#include <cstdint>
#include <vector>

#include "platform/core/FieldCodecFwd.h"
#include "platform/math/Math.h"

namespace vt {

enum class MeshKind : uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane, Terrain };

struct MeshShape {
    MeshKind kind = MeshKind::Box;
    Vector3 size = Vector3::one();
    int segments = 0;   // tessellation (around, or cells per side); 0: the kind's default
    uint32_t seed = 0;  // terrain only

    bool operator==(const MeshShape& o) const {
        return kind == o.kind && size.x == o.size.x && size.y == o.size.y && size.z == o.size.z &&
               segments == o.segments && seed == o.seed;
    }
    // The segments actually used, after defaults and limits.
    int effectiveSegments() const;
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vector3 boundsMin, boundsMax;

    size_t triangleCount() const { return indices.size() / 3; }
};

MeshData buildMesh(const MeshShape& shape);

// Height of a terrain patch above its base at local (x, z), on the same
// triangles buildMesh makes; 0 outside the patch.
float terrainHeightAt(const MeshShape& shape, float x, float z);

template <> struct EnumNames<MeshKind> {
    static constexpr const char* typeName = "meshKind";
    static constexpr const char* what = "a mesh kind";
    static constexpr EnumName<MeshKind> names[] = {{MeshKind::Box, "box"},
                                                   {MeshKind::Sphere, "sphere"},
                                                   {MeshKind::Cylinder, "cylinder"},
                                                   {MeshKind::Capsule, "capsule"},
                                                   {MeshKind::Cone, "cone"},
                                                   {MeshKind::Plane, "plane"},
                                                   {MeshKind::Terrain, "terrain"}};
};

}  // namespace vt
