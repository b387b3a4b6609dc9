/*
 * Builds a mesh in steps: a builder for the kind adds vertices and indices through the grid and
 * disc helpers, scaleBy stretches unit shapes to size, orientTriangles settles the winding from
 * the normals, and the bounds come from the final positions. Capsule and terrain work in real size
 * and skip the stretch. The terrain height lookup builds no mesh: it repeats the noise, the
 * segment count and the cell diagonal used here, so a change to any of them must be made on both
 * sides.
 */
#include "platform/visual/MeshData.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vt {

namespace {

constexpr float kTwoPi = 2.f * Mathf::PI;
constexpr int kMaxSegments = 256;

int defaultSegments(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return 1;
        case MeshKind::Plane: return 1;
        case MeshKind::Terrain: return 32;
        default: return 24;
    }
}

// Adds a (rows+1) x (cols+1) vertex grid over u, v in 0..1 and its quads.
void addGrid(MeshData& m, int cols, int rows, const std::function<MeshVertex(float u, float v)>& at) {
    // Indices start after the vertices already there, so several grids and discs can share one
    // mesh.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            m.vertices.push_back(at(static_cast<float>(c) / static_cast<float>(cols), static_cast<float>(r) / static_cast<float>(rows)));
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r)
        for (uint32_t c = 0; c < static_cast<uint32_t>(cols); ++c) {
            // The diagonal runs from a to e, and terrainHeightAt counts on that. With 2 columns
            // the stride is 3, so the first quad is 0, 1, 3, 4 and its triangles are 0 3 4 and 0 4
            // 1.
            const uint32_t a = base + r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
        }
}

// A flat disc at height y facing `up` (+1) or down (-1); radius 0.5.
void addDisc(MeshData& m, int segments, float y, float up) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
    // The rim's first point is repeated at the end so the last triangle needs no wrap-around: 6
    // segments give 7 rim vertices, and the last triangle uses the sixth and seventh.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
        m.vertices.push_back({{x, y, z}, {0, up, 0}, {x + 0.5f, z + 0.5f}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

void buildBox(MeshData& m) {
    struct Face {
        Vector3 normal, uAxis, vAxis;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
    // could hold only one normal and the edges would look rounded.
    for (const Face& f : faces)
        addGrid(m, 1, 1, [&](float u, float v) {
            const Vector3 p = f.normal * 0.5f + f.uAxis * (u - 0.5f) + f.vAxis * (v - 0.5f);
            return MeshVertex{p, f.normal, {u, v}};
        });
}

void buildSphere(MeshData& m, int segments) {
    // 24 segments give 16 rings from pole to pole.
    const int rings = std::max(4, segments * 2 / 3);
    addGrid(m, segments, rings, [](float u, float v) {
        // v = 0 is the bottom pole and v = 1 the top. A pole row is one point repeated per column,
        // so that each copy keeps its own u.
        const float lat = (v - 0.5f) * Mathf::PI, lon = u * kTwoPi;
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        return MeshVertex{n * 0.5f, n, {u, v}};
    });
}

void buildCylinder(MeshData& m, int segments) {
    addGrid(m, segments, 1, [](float u, float v) {
        const float a = u * kTwoPi;
        const Vector3 n(std::sin(a), 0, std::cos(a));
        return MeshVertex{{n.x * 0.5f, v - 0.5f, n.z * 0.5f}, n, {u, v}};
    });
    addDisc(m, segments, 0.5f, 1);
    addDisc(m, segments, -0.5f, -1);
}

void buildCone(MeshData& m, int segments) {
    // The slant of a cone of radius 0.5 and height 1 tilts its normals up by atan(0.5).
    const float ny = 0.5f / std::sqrt(1.25f), nr = 1.f / std::sqrt(1.25f);
    addGrid(m, segments, 1, [&](float u, float v) {
        // The radius shrinks to 0 at the tip, yet each tip vertex keeps the normal of its own
        // column, so the shading follows the slant right up.
        const float a = u * kTwoPi, r = 0.5f * (1.f - v);
        return MeshVertex{{r * std::sin(a), v - 0.5f, r * std::cos(a)}, {nr * std::sin(a), ny, nr * std::cos(a)}, {u, v}};
    });
    addDisc(m, segments, -0.5f, -1);
}

// Built at its real size: stretching would flatten the round ends.
void buildCapsule(MeshData& m, int segments, Vector3 size) {
    // The smaller of x and z sets the radius, so the cross-section stays a circle. Size (1, 2, 1)
    // gives radius 0.5 and a straight half of 0.5; a size.y below the diameter leaves a plain
    // sphere.
    const float r = 0.5f * std::min(size.x, size.z);
    const float half = std::max(0.f, 0.5f * size.y - r);  // half the straight part
    const int capRings = std::max(2, segments / 4);
    const int rows = capRings * 2 + 1;
    addGrid(m, segments, rows, [&](float u, float v) {
        // Gets the row number back from v. Rounding matters, as v * rows can land just under the
        // whole number and a plain cast would drop a row.
        const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        // Rows 0..capRings: bottom cap; the next row steps over the straight part.
        const bool top = row > capRings;
        // Both rows beside the straight part sit at latitude 0. With 24 segments there are 6 cap
        // rings: rows 6 and 7 both map to cap row 6, one lowered by half, the other raised by it.
        const int capRow = top ? row - 1 : row;
        const float lat = (static_cast<float>(capRow) / static_cast<float>(capRings * 2) - 0.5f) * Mathf::PI;
        const float lon = u * kTwoPi;
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        Vector3 p = n * r;
        p.y += top ? half : -half;
        // A capsule too short for its radius is really 2r tall, so uv is measured over that height
        // to stay within 0..1.
        const float height = std::max(size.y, 2.f * r);
        return MeshVertex{p, n, {u, height > 0 ? p.y / height + 0.5f : v}};
    });
}

void buildPlane(MeshData& m, int segments) {
    addGrid(m, segments, segments, [](float u, float v) { return MeshVertex{{u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v}}; });
}

// ---- terrain ------------------------------------------------------------

uint32_t hash3(uint32_t seed, int x, int y) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same terrain everywhere; in
    // signed ints the overflow would be undefined.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A float holds 24 bits exactly, so the result covers 0..1 with both ends included.
float lattice(uint32_t seed, int x, int y) { return static_cast<float>(hash3(seed, x, y) & 0xFFFFFF) / float(0xFFFFFF); }

// The slope is 0 at both ends, so neighbouring noise cells meet without a crease; 0.25 becomes
// 0.15625.
float smooth(float t) { return t * t * (3.f - 2.f * t); }

float valueNoise(uint32_t seed, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    // Takes the values at the cell's four corners, blends them along x, then blends the two
    // results along y.
    const float a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
    const float c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
    return Mathf::lerpUnclamped(Mathf::lerpUnclamped(a, b, tx), Mathf::lerpUnclamped(c, d, tx), ty);
}

// Rolling hills in 0..1 over u, v in 0..1: four octaves of value noise.
float hills(uint32_t seed, float u, float v) {
    float sum = 0, amplitude = 0.5f, frequency = 3.f, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        // Each octave has its own seed; with a shared one, all four would read the same lattice
        // value at the (0, 0) corner.
        sum += amplitude * valueNoise(seed + static_cast<uint32_t>(octave) * 7919u, u * frequency, v * frequency);
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.f;
    }
    // The amplitudes 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing by the total brings
    // the sum back to 0..1.
    return sum / total;
}

// Heights of the (n+1)^2 grid points, row by row along z.
std::vector<float> terrainGrid(const MeshShape& s, int n) {
    std::vector<float> h(static_cast<size_t>((n + 1) * (n + 1)));
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c)
            h[static_cast<size_t>(r * (n + 1) + c)] =
                s.size.y * hills(s.seed, static_cast<float>(c) / static_cast<float>(n), static_cast<float>(r) / static_cast<float>(n));
    return h;
}

void buildTerrain(MeshData& m, const MeshShape& s, int n) {
    const std::vector<float> h = terrainGrid(s, n);
    // Border points ask for neighbours at -1 and n + 1; clamping keeps those reads inside the
    // array.
    auto at = [&](int c, int r) {
        c = std::clamp(c, 0, n);
        r = std::clamp(r, 0, n);
        return h[static_cast<size_t>(r * (n + 1) + c)];
    };
    const float dx = s.size.x / static_cast<float>(n), dz = s.size.z / static_cast<float>(n);
    addGrid(m, n, n, [&](float u, float v) {
        const int c = static_cast<int>(std::lround(u * static_cast<float>(n)));
        const int r = static_cast<int>(std::lround(v * static_cast<float>(n)));
        // The normal of a height field is (-slope in x, 1, -slope in z), with the slopes taken
        // between the neighbours on either side, two cells apart.
        const Vector3 normal = Vector3((at(c - 1, r) - at(c + 1, r)) / (2.f * dx), 1.f,
                                       (at(c, r - 1) - at(c, r + 1)) / (2.f * dz)).normalized();
        return MeshVertex{{(u - 0.5f) * s.size.x, at(c, r), (v - 0.5f) * s.size.z}, normal, {u, v}};
    });
}

// Puts every triangle clockwise seen from the side its normals face, so
// each builder need only get the shape right.
void orientTriangles(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        // In the left-handed convention this cross product points to the side the triangle looks
        // clockwise from. A one-cell plane's first triangle has edges (0, 0, 1) and (1, 0, 1),
        // whose cross is (0, 1, 0), along the normals, so it stays as it is.
        const Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
        if (Vector3::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void scaleBy(MeshData& m, Vector3 size) {
    auto inv = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
    const Vector3 n(inv(size.x), inv(size.y), inv(size.z));
    for (MeshVertex& v : m.vertices) {
        v.position = Vector3::scale(v.position, size);
        // Normals scale by the inverse to stay perpendicular to the stretched surface: at size (2,
        // 1, 1) a 45 degree normal becomes about (0.45, 0.89, 0). One left with no length, on an
        // axis of size 0, keeps its old value.
        const Vector3 scaled = Vector3::scale(v.normal, n).normalized();
        if (scaled.sqrMagnitude() > 0) v.normal = scaled;
    }
}

}  // namespace

int MeshShape::effectiveSegments() const {
    const int s = segments > 0 ? segments : defaultSegments(kind);
    // Round shapes get at least 6 segments: asking for 3 gives 6, and 1000 gives 256.
    const int floor = kind == MeshKind::Box || kind == MeshKind::Plane || kind == MeshKind::Terrain ? 1 : 6;
    return std::clamp(s, floor, kMaxSegments);
}

MeshData buildMesh(const MeshShape& shape) {
    MeshData m;
    const int n = shape.effectiveSegments();
    switch (shape.kind) {
        case MeshKind::Box: buildBox(m); scaleBy(m, shape.size); break;
        case MeshKind::Sphere: buildSphere(m, n); scaleBy(m, shape.size); break;
        case MeshKind::Cylinder: buildCylinder(m, n); scaleBy(m, shape.size); break;
        case MeshKind::Cone: buildCone(m, n); scaleBy(m, shape.size); break;
        case MeshKind::Capsule: buildCapsule(m, n, shape.size); break;
        // A plane has no thickness, so size.y is ignored.
        case MeshKind::Plane: buildPlane(m, n); scaleBy(m, {shape.size.x, 1, shape.size.z}); break;
        case MeshKind::Terrain: buildTerrain(m, shape, n); break;
    }
    // Runs after scaling, so the winding is judged on the final positions and normals.
    orientTriangles(m);
    if (!m.vertices.empty()) {
        // Starts from a real vertex, not from zero, so a terrain whose lowest point is above 0
        // does not get bounds reaching down to 0.
        m.boundsMin = m.boundsMax = m.vertices.front().position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = Vector3::min(m.boundsMin, v.position);
            m.boundsMax = Vector3::max(m.boundsMax, v.position);
        }
    }
    return m;
}

float terrainHeightAt(const MeshShape& shape, float x, float z) {
    // Also keeps the divisions below from meeting a zero size.
    if (shape.kind != MeshKind::Terrain || shape.size.x <= 0 || shape.size.z <= 0) return 0;
    const float u = x / shape.size.x + 0.5f, v = z / shape.size.z + 0.5f;
    if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
    const int n = shape.effectiveSegments();
    const float gx = u * static_cast<float>(n), gz = v * static_cast<float>(n);
    // On the far edge u = 1 gives gx = n, which is past the last cell; the limit picks cell n - 1
    // with tx = 1 instead.
    const int c = std::min(static_cast<int>(gx), n - 1), r = std::min(static_cast<int>(gz), n - 1);
    const float tx = gx - static_cast<float>(c), tz = gz - static_cast<float>(r);
    // Must stay the same expression as in terrainGrid, or heights would drift from the drawn mesh.
    // Only the cell's corners are worked out, not the whole grid.
    auto h = [&](int cc, int rr) {
        return shape.size.y * hills(shape.seed, static_cast<float>(cc) / static_cast<float>(n), static_cast<float>(rr) / static_cast<float>(n));
    };
    // The grid splits each cell along its (c, r)-(c+1, r+1) diagonal.
    const float h00 = h(c, r), h11 = h(c + 1, r + 1);
    // Picks the triangle the point is in and follows its flat surface. At tx = 0.25, tz = 0.75 the
    // result is 0.25 of h00, 0.5 of the (c, r + 1) corner and 0.25 of h11.
    if (tz >= tx) return h00 + (h(c, r + 1) - h00) * tz + (h11 - h(c, r + 1)) * tx;
    return h00 + (h(c + 1, r) - h00) * tx + (h11 - h(c + 1, r)) * tz;
}

}  // namespace vt
