#pragma once
// Internal to the renderer: the 3D pass. Meshes are built once per shape
// and cached; each frame the visible MeshRenderers are gathered into
// per-shape instance batches (one draw call per shape for everything
// solid), see-through ones are drawn back to front, then particles as
// camera-facing billboards. Round shapes far away are drawn with fewer
// segments. The sun's shadow map is drawn first from the same batches,
// with only what lies inside its reach.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/GlObjects.h"
#include "platform/visual/MeshData.h"
#include "platform/visual/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace vt {

class MeshRenderer;
class ParticleSystem;

struct SceneView {
    glm::mat4 view{1.f}, projection{1.f};
    Vector3 cameraPosition, cameraForward = Vector3::forward(), cameraRight = Vector3::right(), cameraUp = Vector3::up();
    float pixelsPerMetre = 500.f;  // on screen, for something one metre in front of the camera
    Color background;
    RenderLook look;
    bool sun = false;
    Vector3 sunDirection = Vector3::down();  // where the light travels
    Color sunColor;                          // colour × intensity
    bool sunShadows = false;
    int shadowMapSize = 2048;  // per side; 0 draws no shadows
    bool shadowEveryOtherFrame = false;  // reuse the last map (and its matrix) every second frame
};

struct ShapeHash {
    size_t operator()(const MeshShape& s) const noexcept;
};

class GlScene {
public:
    GlScene();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // Draws into the bound framebuffer, whose viewport is already set.
    void draw(const SceneView& view, const std::vector<MeshRenderer*>& meshes,
              const std::vector<ParticleSystem*>& particles, RenderStats& stats);

    size_t cachedMeshes() const { return meshes_.size(); }

    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei indexCount = 0;
        Vector3 centre;
        float radius = 0;  // bounding sphere around centre
    };

    // What one visible mesh contributes to a batch; laid out as the shader's instance attributes.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float color2[4];
        float emission[4];  // rgb, texture kind
        float params[4];    // texture scale, receives shadows, unused, unused
    };

private:
    struct Item {
        GpuMesh* mesh;
        Instance instance;
        float depth;       // along the camera's forward axis
        bool castShadows;  // and within the sun's shadow map
        int variant;       // pattern kind, + 4 when shadows fall on it
    };
    // What every mesh shader of this frame is given.
    struct FrameUniforms {
        glm::mat4 viewProj{1.f}, lightViewProj{1.f};
        const SceneView* view = nullptr;
        int fogMode = 0;
    };
    // Binds the mesh shader for `variant` (compiled on first use) with the frame's uniforms.
    void useMeshProgram(int variant);

    GpuMesh& meshFor(const MeshShape& shape);
    void gather(const SceneView& view, const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProj,
                const glm::mat4& lightViewProj, RenderStats& stats);
    void drawSky(const SceneView& view, const glm::mat4& viewProj);
    glm::mat4 shadowMatrix(const SceneView& view, int mapSize) const;
    // Makes the shadow map `size` texels a side (reallocating on a change); false when this GL cannot.
    bool shadowMapOfSize(int size);
    void drawShadowMap(const glm::mat4& lightViewProj, RenderStats& stats);
    // Draws runs of the same mesh; `base` is where `items` start in the frame's instance upload.
    void drawItems(const std::vector<Item*>& items, size_t base, RenderStats& stats);
    void drawParticles(const SceneView& view, const glm::mat4& viewProj, const std::vector<ParticleSystem*>& systems,
                       RenderStats& stats);

    std::unordered_map<MeshShape, GpuMesh, ShapeHash> meshes_;
    std::vector<Item> items_;
    std::vector<Item*> solid_, clear_;
    std::vector<Instance> staging_;

    std::array<std::unique_ptr<gl::Program>, 32> meshPrograms_;  // pattern, shadowed, fog mode
    FrameUniforms frame_;
    int boundVariant_ = -1;
    gl::Program shadowProgram_, skyProgram_, particleProgram_;
    gl::Buffer instances_;
    gl::VertexArray skyVao_;
    gl::VertexArray particleVao_;
    gl::Buffer particleBuffer_;
    gl::Framebuffer shadowFbo_;
    gl::Texture shadowMap_;
    int shadowMapSize_ = 0;
    glm::mat4 shadowMatrix_{1.f};  // what the map in shadowMap_ was drawn with
    bool shadowReusable_ = false;  // the map holds last frame's shadows
    bool shadowDrawnLast_ = false;
    bool shadowsReady_ = false;
    bool shadowsDrawn_ = false;
};

}  // namespace vt
