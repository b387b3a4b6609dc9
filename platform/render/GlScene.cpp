/*
 * Draws one camera's view of meshes, sky and particles with OpenGL, with an optional sun shadow
 * map. draw() runs the frame: gather() culls the renderers, sorts them into solid_ and clear_ and
 * uploads their instance data, then come the shadow map, solid meshes, sky, see-through meshes and
 * particles. The mesh passes find their instances by position in that one upload, so gather() has
 * to come first and the lists must not change after it. frame_, shadowsDrawn_ and boundVariant_
 * carry the frame's state to useMeshProgram(), which picks and compiles the shader variants.
 */
#include "platform/render/GlScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Glm.h"
#include "platform/math/Trs.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"

namespace vt {

namespace {

// ---- shaders ----------------------------------------------------------------

// Few varyings on purpose: a software rasteriser sets each one up per
// triangle on the submitting thread.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iColor2;
layout(location = 12) in vec4 iEmission;
layout(location = 13) in vec4 iParams;
uniform mat4 uViewProj;
out vec4 vWorldU;   // world position, u
out vec4 vNormalV;  // normal, v
flat out vec4 vColor;
flat out vec4 vColor2;    // pattern colour, pattern scale
flat out vec4 vEmission;  // emission, pattern kind + 4 when shadows fall on it
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorldU = vec4(world.xyz, aUv.x);
    vNormalV = vec4(iNormal * aNormal, aUv.y);
    vColor = iColor;
    vColor2 = vec4(iColor2.rgb, iParams.x);
    vEmission = vec4(iEmission.rgb, iEmission.w + (iParams.y > 0.5 ? 4.0 : 0.0));
    gl_Position = uViewProj * world;
}
)";

// Compiled per pattern, shadowing and fog mode (PATTERN, SHADOWED and
// FOG_MODE defined ahead of it): a software rasteriser runs every branch
// for every pixel, so one shader for all would pay for the noise pattern
// and the shadow lookup on every surface.
const char* const kMeshFragment = R"(
in vec4 vWorldU;
in vec4 vNormalV;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vEmission;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFog;         // density, start, end
uniform vec3 uFogColor;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

// Arithmetic only: a software GL spends a long polynomial on each sin(), and the noise takes eight hashes a pixel.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
vec3 pattern() {
#if PATTERN == 0
    return vColor.rgb;
#else
    vec2 uv = vec2(vWorldU.w, vNormalV.w) * vColor2.w;
#if PATTERN == 3
    float m = step(0.5, fract(uv.y));
#elif PATTERN == 2
    float m = 0.65 * noise(uv) + 0.35 * noise(uv * 4.0);
#else
    float m = mod(floor(uv.x) + floor(uv.y), 2.0);
#endif
    return mix(vColor.rgb, vColor2.rgb, m);
#endif
}
float sunVisible(float facing) {
    vec4 light = uLightViewProj * vec4(vWorldU.xyz, 1.0);
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.004, 0.0008, facing);
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    return 1.0 - uShadowStrength * (1.0 - lit);
}
void main() {
    vec3 n = normalize(vNormalV.xyz);
    if (!gl_FrontFacing) n = -n;
    float facing = max(dot(n, -uSunDirection), 0.0);
#if SHADOWED
    float sun = facing > 0.0 ? facing * sunVisible(facing) : 0.0;
#else
    float sun = facing;
#endif
    vec3 color = pattern() * (uAmbient + uSunColor * sun) + vEmission.rgb;
#if FOG_MODE != 0
    float d = length(vWorldU.xyz - uCameraPosition);
#if FOG_MODE == 1
    float f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFog.x * d);
#else
    float f = exp(-(uFog.x * d) * (uFog.x * d));
#endif
    color = mix(uFogColor, color, f);
#endif
    fragColor = vec4(color, vColor.a);
}
)";

// Uses locations 0 and 3 as the mesh shader does, so the shadow pass can draw with the same vertex
// arrays.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

// Writes no colour: the shadow framebuffer has just a depth attachment, which GL fills by itself.
const char* const kShadowFragment = R"(
void main() {}
)";

// The view ray is found at the corners: points of the far plane are an
// affine function of the screen position, so the ray interpolates exactly
// and each pixel only normalises it.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The blend follows the square root of the ray's upward part: at or below the horizon it is 0
// (uBottom), at 0.25 it is 0.5, and straight up it is 1 (uTop).
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float t = sqrt(clamp(vRay.y * inversesqrt(dot(vRay, vRay)), 0.0, 1.0));
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1) of a triangle strip. The
// corners span 2 units, hence the factor 0.5: a particle of size 3 reaches 1.5 to either side of
// its centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = iPositionSize.xyz + (uRight * corner.x + uUp * corner.y) * (0.5 * iPositionSize.w);
    vCorner = corner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Turns the square into a soft disc: full strength out to 0.35 of the half-width, fading to
// nothing at 1, with the corners beyond that discarded.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float fade = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
    if (fade <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

// ---- helpers ----------------------------------------------------------------

struct Plane {
    // Unit length and pointing into the volume, so dot(n, x) + d is the signed distance of x,
    // negative outside.
    glm::vec3 n;
    float d;
};

// A point is inside the clip volume while -w <= x, y, z <= w. Row 3 plus row 0 yields w + x, which
// is zero on the left plane and positive inside; the other five follow the same way. glm stores
// columns, so a row takes element i from each of them.
std::array<Plane, 6> frustumPlanes(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out{};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns the result into a real distance, which
        // sphereVisible() compares with a radius.
        const float len = glm::length(glm::vec3(raw[i]));
        out[static_cast<size_t>(i)] = {glm::vec3(raw[i]) / len, raw[i].w / len};
    }
    return out;
}

// A sphere is dropped once it lies wholly behind one plane: at distance -3 a radius of 2 is
// dropped and a radius of 4 kept. A sphere near a corner of the volume can pass while being
// outside, which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Plane, 6>& planes, const glm::vec3& c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

void put(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Points attributes 3 to 13 at the instance that starts at byte `base`. The target vertex array
// and the instance buffer must be bound first, because GL records both. It is called again for
// each batch, since OpenGL 3.3 draw calls have no base instance to start from.
void instanceAttributes(size_t base) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(GlScene::Instance));
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // A mat4 input takes four locations, one per 16-byte column: column 2 goes to location 5 at
    // offset 32.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, model) + i * 16));
    // The mat3 fills locations 7 to 9 with tightly packed columns of 12 bytes.
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, normal) + i * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, color2)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, emission)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlScene::Instance, params)));
}

}  // namespace

size_t ShapeHash::operator()(const MeshShape& s) const noexcept {
    size_t h = std::hash<int>()(static_cast<int>(s.kind));
    // Shifting h makes the order of the values count; with a plain xor, sizes (1, 2, 3) and (3, 2,
    // 1) would collide.
    auto mix = [&](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>()(s.size.x));
    mix(std::hash<float>()(s.size.y));
    mix(std::hash<float>()(s.size.z));
    mix(std::hash<int>()(s.segments));
    mix(std::hash<uint32_t>()(s.seed));
    return h;
}

// Needs a current GL context, and throws if one of the three fixed programs does not build. The
// mesh programs are left to useMeshProgram(). skyVao_ stays without attributes: the sky's corners
// come from gl_VertexID, but a core profile still wants a vertex array bound to draw.
GlScene::GlScene()
    : shadowProgram_("shadow", kShadowVertex, kShadowFragment),
      skyProgram_("sky", kSkyVertex, kSkyFragment),
      particleProgram_("particle", kParticleVertex, kParticleFragment),
      instances_(gl::makeBuffer()),
      skyVao_(gl::makeVertexArray()),
      particleVao_(gl::makeVertexArray()),
      particleBuffer_(gl::makeBuffer()) {
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
        // Eight floats per particle: position and size at byte 0, colour at byte 16.
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(i * 4 * sizeof(float)));
    }
    glBindVertexArray(0);

    // Just names so far; shadowMapOfSize() gives them storage once a size is asked for.
    shadowMap_ = gl::makeTexture();
    shadowFbo_ = gl::makeFramebuffer();
}

// Tells whether a map of this size can be used. The answer is kept with the size, so a size that
// failed is not tried or logged again until another one is asked for.
bool GlScene::shadowMapOfSize(int size) {
    if (size == shadowMapSize_) return shadowsReady_;
    shadowMapSize_ = size;
    // The new storage has no depths in it yet, so the next frame must draw the map.
    shadowReusable_ = false;
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs the compare mode: a lookup then returns the result of testing the
    // given depth against the stored one, not the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // The draw framebuffer bound by the caller is put back below, so the scene goes on into its
    // own target.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    // There is no colour attachment, so colour drawing and reading are turned off before the
    // completeness check.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowsReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!shadowsReady_) Log::warn("no {}-texel shadow map on this GL: shadows are off", size);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return shadowsReady_;
}

GlScene::~GlScene() = default;

// Builds a shape's GL mesh on the first request and returns the stored one afterwards. gather()
// keeps pointers to the returned entries while later calls add more, so meshes_ must be a
// container that does not move its entries.
GlScene::GpuMesh& GlScene::meshFor(const MeshShape& shape) {
    if (auto it = meshes_.find(shape); it != meshes_.end()) return it->second;
    const MeshData data = buildMesh(shape);
    GpuMesh m;
    m.vao = gl::makeVertexArray();
    m.vertices = gl::makeBuffer();
    m.indices = gl::makeBuffer();
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.centre = (data.boundsMin + data.boundsMax) * 0.5f;
    // Half the diagonal of the bounding box: a box of 2 x 2 x 1 gives 3 / 2 = 1.5. gather() sorts
    // the solid batches by it.
    m.radius = (data.boundsMax - data.boundsMin).magnitude() * 0.5f;
    glBindVertexArray(m.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer, so this binding has to happen while m.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // glVertexAttribPointer captures the buffer bound at that moment, so the switch from vertices
    // to instances must come before instanceAttributes().
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    for (GLuint i = 3; i <= 13; ++i) {
        glEnableVertexAttribArray(i);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(i, 1);
    }
    instanceAttributes(0);
    glBindVertexArray(0);
    return meshes_.emplace(shape, std::move(m)).first->second;
}

// Draws into the framebuffer and viewport that are bound on entry. On return blending, culling and
// depth testing are off and no vertex array is bound.
void GlScene::draw(const SceneView& view, const std::vector<MeshRenderer*>& meshes,
                   const std::vector<ParticleSystem*>& particles, RenderStats& stats) {
    const glm::mat4 viewProj = view.projection * view.view;
    const Color bg = view.look.sky ? view.look.skyBottom : view.background;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const bool shadows = view.sun && view.sunShadows && view.look.shadows && view.shadowMapSize > 0;
    // Computed even without shadows, because gather() takes it for its caster test; the lower
    // limit of 1 avoids a division by zero there.
    glm::mat4 lightViewProj = shadowMatrix(view, std::max(view.shadowMapSize, 1));
    gather(view, meshes, viewProj, lightViewProj, stats);
    // Set again by a drawn or reused map below; useMeshProgram() reads it to decide whether
    // surfaces look the map up.
    shadowsDrawn_ = false;
    if (shadows && shadowMapOfSize(view.shadowMapSize)) {
        // A map serves at most two frames in a row: frame 1 draws it, frame 2 reuses it and clears
        // shadowDrawnLast_, so frame 3 draws again.
        const bool reuse = view.shadowEveryOtherFrame && shadowReusable_ && shadowDrawnLast_;
        if (reuse) {
            // An old map has to be read with the matrix it was drawn with, or its shadows would
            // shift with the camera.
            lightViewProj = shadowMatrix_;
            shadowsDrawn_ = true;
        } else {
            drawShadowMap(lightViewProj, stats);
            shadowMatrix_ = lightViewProj;
        }
        shadowDrawnLast_ = !reuse;
        shadowReusable_ = true;
        stats.shadowMapSize = shadowMapSize_;
    } else {
        // After a frame without shadows the stored map is out of date.
        shadowReusable_ = false;
    }

    frame_.viewProj = viewProj;
    frame_.lightViewProj = lightViewProj;
    // Points at the caller's view, so it is valid only during this call.
    frame_.view = &view;
    // Matches FOG_MODE in the shader: 0 is no fog, and the look's own modes start at 1.
    frame_.fogMode = view.look.fog ? 1 + static_cast<int>(view.look.fogMode) : 0;
    // The uniforms differ from frame to frame, so the first batch must set its program up again
    // even if the variant is the same as before.
    boundVariant_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the meshes are clockwise seen from outside
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawItems(solid_, 0, stats);
    // The sky only where nothing solid is: it sits on the far plane.
    if (view.look.sky) {
        drawSky(view, viewProj);
        // drawSky() left its own program in use, so the next batch has to bind its program anew.
        boundVariant_ = -1;
    }

    // See-through surfaces: far to near over what is solid, without hiding each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // See-through instances follow the solid ones in the upload, hence the base.
    drawItems(clear_, solid_.size(), stats);

    drawParticles(view, viewProj, particles, stats);

    // glClear obeys the depth mask, so writing must be on again before the next frame clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

namespace {

// A shape's bounding sphere in its own space, known without building it.
void shapeBounds(const MeshShape& shape, glm::vec3& centre, float& radius) {
    glm::vec3 size = glm::abs(toGlm(shape.size));
    // A plane is flat, so its y size must not swell the sphere.
    if (shape.kind == MeshKind::Plane) size.y = 0;
    // Terrain rises from y = 0, so its middle is at half its height; the other shapes are centred
    // on the origin.
    centre = shape.kind == MeshKind::Terrain ? glm::vec3(0, size.y * 0.5f, 0) : glm::vec3(0);
    radius = glm::length(size) * 0.5f;
}

// Round shapes that cover few pixels are drawn with fewer segments.
MeshShape levelOfDetail(MeshShape shape, float pixels) {
    switch (shape.kind) {
        case MeshKind::Sphere:
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
        case MeshKind::Cone: break;
        default: return shape;
    }
    const int full = shape.effectiveSegments();
    // `pixels` is the radius on screen. A radius of 0.5 at 800 pixels per metre and depth 20
    // covers 0.5 * 800 / 20 = 20 pixels, which gives 12 segments.
    const int wanted = pixels < 6 ? 6 : pixels < 20 ? 8 : pixels < 60 ? 12 : pixels < 150 ? 18 : full;
    // Detail is only ever lowered: a shape with 10 segments keeps 10 where 12 are wanted.
    shape.segments = std::min(full, wanted);
    return shape;
}

}  // namespace

// Turns the visible renderers into items with ready instance data, splits and sorts them, and
// uploads the instances in the order in which the passes draw them.
void GlScene::gather(const SceneView& view, const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProj,
                     const glm::mat4& lightViewProj, RenderStats& stats) {
    items_.clear();
    items_.reserve(meshes.size());
    const auto planes = frustumPlanes(viewProj);
    const auto lightPlanes = frustumPlanes(lightViewProj);
    const glm::vec3 camera = toGlm(view.cameraPosition), forward = toGlm(view.cameraForward);
    for (MeshRenderer* r : meshes) {
        const Material& mat = r->material();
        if (mat.color.a <= 0.f) continue;  // faded out entirely
        const MeshShape shape = r->shape();
        glm::vec3 localCentre;
        float localRadius = 0;
        shapeBounds(shape, localCentre, localRadius);
        const Transform& t = r->transform();
        const Vector3 s = t.lossyScale();
        const Quaternion q = t.rotation();
        const glm::mat4 model = trs(t.position(), q, s);
        const glm::vec3 centre = glm::vec3(model * glm::vec4(localCentre, 1.f));
        // The largest scale covers the shape when the axes differ: a radius of 0.5 under scale (1,
        // -3, 2) becomes 1.5.
        const float radius = localRadius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        if (!sphereVisible(planes, centre, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        // Distance along the view direction, not to the camera point; it can be negative for a
        // large shape whose centre is behind the camera. The limit of 0.1 below keeps the division
        // valid for those.
        const float depth = glm::dot(centre - camera, forward);
        GpuMesh& mesh = meshFor(levelOfDetail(shape, radius * view.pixelsPerMetre / std::max(depth, 0.1f)));
        if (mesh.indexCount == 0) continue;
        const bool casts = r->castShadows && sphereVisible(lightPlanes, centre, radius);
        // The shader has patterns 0 to 3, and the value must fit the two low bits of the variant.
        const int pattern = std::clamp(static_cast<int>(mat.texture), 0, 3);
        // The variant packs the pattern with a 4 for shadow reception: pattern 2 on a receiving
        // surface is 6. useMeshProgram() takes it apart again.
        Item item{&mesh, {}, depth, casts, pattern + (r->receiveShadows ? 4 : 0)};
        std::copy_n(glm::value_ptr(model), 16, item.instance.model);
        for (int c = 0; c < 3; ++c) {
            // Normals need the rotation axes divided by the scale. Under scale (2, 1, 1) the
            // normal (1, 1, 0) becomes (0.5, 1, 0), which is still at right angles to the
            // stretched surface direction (2, -1, 0). The shader normalises the length.
            const Vector3 axis = q * Vector3(c == 0, c == 1, c == 2);
            // An axis scaled to zero keeps its plain direction instead of becoming infinite.
            const float inv = s[c] != 0.f ? 1.f / s[c] : 1.f;
            item.instance.normal[c * 3 + 0] = axis.x * inv;
            item.instance.normal[c * 3 + 1] = axis.y * inv;
            item.instance.normal[c * 3 + 2] = axis.z * inv;
        }
        put(item.instance.color, mat.color);
        put(item.instance.color2, mat.textureColor);
        put(item.instance.emission, mat.emission);
        // Replaces the alpha that put() just wrote: the shader reads the pattern number from this
        // slot.
        item.instance.emission[3] = static_cast<float>(mat.texture);
        item.instance.params[0] = mat.textureScale;
        item.instance.params[1] = r->receiveShadows ? 1.f : 0.f;
        item.instance.params[2] = item.instance.params[3] = 0.f;
        items_.push_back(item);
        stats.triangles += mesh.indexCount / 3;
    }
    stats.meshesDrawn = static_cast<int>(items_.size());
    solid_.clear();
    clear_.clear();
    // Pointers into items_ are taken only now that the vector is complete; adding an item later
    // could move them all.
    for (Item& i : items_) (i.instance.color[3] < 0.999f ? clear_ : solid_).push_back(&i);
    // Batches of small shapes first and each batch near to far, so the big
    // ground drawn last loses what props cover before it is shaded.
    std::sort(solid_.begin(), solid_.end(), [](const Item* a, const Item* b) {
        if (a->mesh != b->mesh)
            return a->mesh->radius != b->mesh->radius ? a->mesh->radius < b->mesh->radius : std::less<>()(a->mesh, b->mesh);
        // Casters come first within a mesh, so drawShadowMap() finds them as one run.
        if (a->castShadows != b->castShadows) return a->castShadows;
        // Equal variants side by side let drawItems() put them in one call.
        if (a->variant != b->variant) return a->variant < b->variant;
        return a->depth < b->depth;
    });
    std::sort(clear_.begin(), clear_.end(), [](const Item* a, const Item* b) { return a->depth > b->depth; });

    // One upload for the frame: solid batches first, then the see-through ones in order.
    staging_.clear();
    // An item's index in solid_ is also its index in the buffer; items of clear_ start at
    // solid_.size().
    for (Item* i : solid_) staging_.push_back(i->instance);
    for (Item* i : clear_) staging_.push_back(i->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    // Passing null first gives the buffer new storage, so the driver need not wait for draws that
    // still read the last frame's instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data());
}

// Binds the program for a variant and sets its uniforms for this frame, compiling it on first use.
// The index adds the pattern, 4 for shadows and 8 per fog mode: pattern 2, shadowed, with fog mode
// 1 is 2 + 4 + 8 = 14.
void GlScene::useMeshProgram(int variant) {
    const int pattern = variant & 3;
    // A receiving surface uses the plain shader in a frame that has no shadow map.
    const bool shadowed = (variant & 4) != 0 && shadowsDrawn_;
    const int index = pattern + (shadowed ? 4 : 0) + 8 * std::clamp(frame_.fogMode, 0, 3);
    // The uniforms hold for the whole frame, so a bound program needs nothing more.
    if (index == boundVariant_) return;
    boundVariant_ = index;
    auto& slot = meshPrograms_[static_cast<size_t>(index)];
    if (!slot) {
        const std::string defines = "#define PATTERN " + std::to_string(pattern) + "\n#define SHADOWED " +
                                    std::to_string(shadowed ? 1 : 0) + "\n#define FOG_MODE " +
                                    std::to_string(frame_.fogMode) + "\n";
        slot = std::make_unique<gl::Program>("mesh", kMeshVertex, defines + kMeshFragment);
    }
    const gl::Program& p = *slot;
    const SceneView& view = *frame_.view;
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.lightViewProj));
    glUniform3f(p.uniform("uCameraPosition"), view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    const Vector3 dir = view.sunDirection.normalized();
    glUniform3f(p.uniform("uSunDirection"), dir.x, dir.y, dir.z);
    // Without a sun its light is black and the surfaces keep ambient light and emission.
    const Color sun = view.sun ? view.sunColor : Color::black();
    glUniform3f(p.uniform("uSunColor"), sun.r, sun.g, sun.b);
    glUniform3f(p.uniform("uAmbient"), view.look.ambient.r, view.look.ambient.g, view.look.ambient.b);
    glUniform3f(p.uniform("uFog"), view.look.fogDensity, view.look.fogStart, view.look.fogEnd);
    glUniform3f(p.uniform("uFogColor"), view.look.fogColor.r, view.look.fogColor.g, view.look.fogColor.b);
    glUniform1f(p.uniform("uShadowStrength"), std::clamp(view.look.shadowStrength, 0.f, 1.f));
    // Texture unit 0 is where draw() bound the shadow map.
    glUniform1i(p.uniform("uShadowMap"), 0);
}

// Draws neighbouring items that share mesh and variant in one instanced call: items of meshes A,
// A, B with one variant take two calls, of 2 and 1 instances. `base` is where the list starts in
// the instance buffer, counted in instances.
void GlScene::drawItems(const std::vector<Item*>& items, size_t base, RenderStats& stats) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    size_t first = 0;
    while (first < items.size()) {
        size_t end = first + 1;
        while (end < items.size() && items[end]->mesh == items[first]->mesh && items[end]->variant == items[first]->variant) ++end;
        useMeshProgram(items[first]->variant);
        GpuMesh& mesh = *items[first]->mesh;
        glBindVertexArray(mesh.vao.get());
        instanceAttributes((base + first) * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
        ++stats.drawCalls;
        first = end;
    }
}

// Fits a box-shaped light view around the area ahead of the camera. A shadowDistance of 40 gives a
// radius of 20 and a centre 20 units in front of the camera.
glm::mat4 GlScene::shadowMatrix(const SceneView& view, int mapSize) const {
    const float radius = std::max(1.f, view.look.shadowDistance * 0.5f);
    // A zero sun direction cannot be normalised, so light from straight above stands in.
    const Vector3 dir = view.sunDirection.normalized().sqrMagnitude() > 0 ? view.sunDirection.normalized() : Vector3::down();
    // lookAt needs an up vector that is not parallel to the view, which world up would be for a
    // nearly vertical sun.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    glm::vec3 centre = toGlm(view.cameraPosition + view.cameraForward * radius);
    const float reach = radius + 200.f;  // casters well above the shadowed area still count
    const glm::mat4 lightView = glm::lookAtLH(centre - toGlm(dir) * reach, centre, toGlm(up));
    // Snap the centre to whole shadow-map texels so shadows do not shimmer as the camera moves.
    const float texel = 2.f * radius / static_cast<float>(mapSize);
    glm::vec4 lc = lightView * glm::vec4(centre, 1.f);
    const glm::vec2 snapped = glm::floor(glm::vec2(lc) / texel) * texel;
    const glm::mat4 snap = glm::translate(glm::mat4(1.f), glm::vec3(snapped - glm::vec2(lc), 0.f));
    // The light's eye sits `reach` before the centre and the far plane 2 * radius behind it: with
    // a radius of 20 the depth runs from 0 to 220 + 40 = 260.
    const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, reach + radius * 2.f);
    return projection * snap * lightView;
}

// Renders the depth of the casters in solid_ as the sun sees them; see-through items cast nothing.
// Viewport and draw framebuffer are saved and restored. Culling stays off afterwards and draw()
// turns it on again.
void GlScene::drawShadowMap(const glm::mat4& lightViewProj, RenderStats& stats) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // open shapes (planes, terrain) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(1.5f, 2.f);
    shadowProgram_.use();
    glUniformMatrix4fv(shadowProgram_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    size_t first = 0;
    while (first < solid_.size()) {
        size_t end = first + 1;
        while (end < solid_.size() && solid_[end]->mesh == solid_[first]->mesh && solid_[end]->castShadows == solid_[first]->castShadows) ++end;
        // Runs ignore the variant, since the shadow program is the same for each pattern; runs of
        // non-casters are stepped over.
        if (solid_[first]->castShadows) {
            GpuMesh& mesh = *solid_[first]->mesh;
            glBindVertexArray(mesh.vao.get());
            instanceAttributes(first * sizeof(Instance));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
            ++stats.drawCalls;
        }
        first = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    shadowsDrawn_ = true;
}

void GlScene::drawSky(const SceneView& view, const glm::mat4& viewProj) {
    // The triangle runs counter-clockwise while draw() made clockwise the front, so culling would
    // remove it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram_.use();
    const glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(skyProgram_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(skyProgram_.uniform("uCameraPosition"), view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    glUniform3f(skyProgram_.uniform("uTop"), view.look.skyTop.r, view.look.skyTop.g, view.look.skyTop.b);
    glUniform3f(skyProgram_.uniform("uBottom"), view.look.skyBottom.r, view.look.skyBottom.g, view.look.skyBottom.b);
    glBindVertexArray(skyVao_.get());
    // One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen without a seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The see-through passes that follow expect the usual test and culling.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Collects the particles into an alpha-blended and an additive list, uploads both in one buffer
// and draws each list with one instanced call.
void GlScene::drawParticles(const SceneView& view, const glm::mat4& viewProj, const std::vector<ParticleSystem*>& systems,
                            RenderStats& stats) {
    struct Billboard {
        float data[8];  // position, size, colour
        float depth;
    };
    std::vector<Billboard> blended, added;
    for (const ParticleSystem* ps : systems) {
        auto& out = ps->blend == ParticleBlend::Alpha ? blended : added;
        for (const Particle& p : ps->particles()) {
            const Color c = ps->colorOf(p);
            if (c.a <= 0.f) continue;
            Billboard b{{p.position.x, p.position.y, p.position.z, ps->sizeOf(p), c.r, c.g, c.b, c.a},
                        Vector3::dot(p.position - view.cameraPosition, view.cameraForward)};
            out.push_back(b);
        }
    }
    stats.particles = static_cast<int>(blended.size() + added.size());
    if (blended.empty() && added.empty()) return;
    // Alpha blending depends on the order, so these go far to near. Additive particles sum to the
    // same colour in either order and are left unsorted.
    std::sort(blended.begin(), blended.end(), [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });

    std::vector<float> data;
    data.reserve((blended.size() + added.size()) * 8);
    // The blended particles come first, so the additive ones start at index blended.size(), as the
    // draw calls below rely on.
    for (const auto* list : {&blended, &added})
        for (const Billboard& b : *list) data.insert(data.end(), b.data, b.data + 8);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);

    particleProgram_.use();
    glUniformMatrix4fv(particleProgram_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(particleProgram_.uniform("uRight"), view.cameraRight.x, view.cameraRight.y, view.cameraRight.z);
    glUniform3f(particleProgram_.uniform("uUp"), view.cameraUp.x, view.cameraUp.y, view.cameraUp.z);
    glBindVertexArray(particleVao_.get());
    // The strips run counter-clockwise on screen and would be culled as back faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Moves the attribute pointers to the first particle of the range: for first = 3 the position
    // starts at byte 96 and the colour at byte 112. An empty range makes no call.
    auto drawRange = [&](size_t first, size_t count) {
        if (count == 0) return;
        for (GLuint i = 0; i < 2; ++i)
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>((first * 8 + i * 4) * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        ++stats.drawCalls;
    };
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawRange(0, blended.size());
    // Keeping the destination in full adds the particle's light, scaled by its alpha, to what is
    // already there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawRange(blended.size(), added.size());
}

}  // namespace vt
