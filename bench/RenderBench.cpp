// The renderer under Xvfb and Mesa's llvmpipe (software GL): a frame of a
// battlefield-sized scene, 2,000 meshes of every kind and 200 particles at
// 1280 x 720, with sun shadows, sky and fog; the same without shadows; and
// the headless particle simulation alone. Window benchmarks skip, saying
// so, where there is no display.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/visual/Light.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace vt::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Counts the terrain as one mesh, so the full scene is 1 terrain and 1,999 props.
constexpr int kMeshes = 2000;
constexpr int kParticles = 200;

// The fixed seed and screen size are shared by the benchmarks below, so their figures can be
// compared from run to run.
std::unique_ptr<Engine> makeRenderEngine() { return test::makeEngine({.seed = 3, .screenWidth = 1280, .screenHeight = 720}); }

// A helicopter's view over a 200 m field of props, vehicles and a terrain patch.
void buildScene(Engine& engine, bool shadows, int meshes) {
    GameObject& cam = engine.createObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 30, -60});
    cam.transform().lookAt({0, 0, 40});
    cam.addComponent<Camera>().farClipPlane = 600;

    GameObject& look = engine.createObject("Look");
    auto& settings = look.addComponent<RenderSettings>();
    settings.fog = true;
    // The farthest prop is roughly 240 m from the camera, so distant rows are partly fogged but
    // none reaches full fog at 400, and the 600 far plane cuts none off.
    settings.fogStartDistance = 80;
    settings.fogEndDistance = 400;
    settings.shadows = shadows;
    GameObject& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();

    GameObject& land = engine.createObject("Land");
    land.transform().setPosition({0, -1, 60});
    auto& terrain = land.addComponent<MeshRenderer>();
    terrain.mesh = MeshKind::Terrain;
    terrain.size = {300, 8, 300};
    terrain.seed = 11;
    terrain.setColor(Color(0.3f, 0.45f, 0.2f));

    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule, MeshKind::Cone};
    // Starts at 1 because the terrain is already the first mesh; with meshes = 1 the loop adds
    // nothing and the terrain stands alone.
    for (int i = 1; i < meshes; ++i) {
        GameObject& g = engine.createObject("Prop");
        // Rows of 50 at 4 m spacing: i = 1999 gives col 49, row 39, so x = 96 and z = 156. More
        // meshes make the field deeper, not wider.
        const int col = i % 50, row = i / 50;
        g.transform().setPosition({static_cast<float>(col) * 4.f - 100.f, 1.5f, static_cast<float>(row) * 4.f});
        // A yaw that varies without random numbers: i = 10 gives 370 % 360 = 10 degrees.
        g.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto& m = g.addComponent<MeshRenderer>();
        m.mesh = kinds[i % 5];
        m.size = {1.5f, 2.f + static_cast<float>(i % 3), 1.5f};
        Material mat = Material::ofColor(Color(0.3f + 0.1f * static_cast<float>(i % 5), 0.35f, 0.4f));
        mat.texture = static_cast<TextureKind>(i % 4);
        // A multiple of 20 is also one of 5 and 4, so these are all boxes with texture kind 0; a
        // full scene has 99 of them.
        if (i % 20 == 0) mat.color.a = 0.6f;  // some see-through canopies
        m.setMaterial(mat);
    }

    const int perEffect = kParticles / 4;
    for (int e = 0; e < 4; ++e) {
        GameObject& fx = engine.createObject("Blast");
        fx.transform().setPosition({static_cast<float>(e) * 20.f - 30.f, 3, 30});
        auto& ps = fx.addComponent<ParticleSystem>();
        ps.looping = true;
        ps.burst = 0;
        ps.lifetime = 1;
        // With no burst, emission alone sets the count: 50 a second living 1 second hold about 50
        // alive per effect, 200 over the four.
        ps.rate = static_cast<float>(perEffect);
        ps.spreadAngle = 60;
        ps.startSize = 1.5f;
        ps.blend = e % 2 ? ParticleBlend::Alpha : ParticleBlend::Additive;
    }
}

void renderFrames(benchmark::State& state, bool shadows) {
    const int meshes = static_cast<int>(state.range(0));
    std::string why;
    // Checked before any engine or window exists. SkipWithError does not leave the function, hence
    // the return.
    if (!Window::displayAvailable(&why)) {
        state.SkipWithError(("needs a display (run under xvfb-run): " + why).c_str());
        return;
    }
    auto engine = makeRenderEngine();
    Renderer& renderer = engine->system<Renderer>();
    WindowOptions wo;
    wo.hidden = true;
    renderer.openWindow(wo);
    buildScene(*engine, shadows, meshes);
    engine->runFrames(70);  // meshes built, particles up to their steady count
    // Drains the GL work left from the warm-up, which would otherwise be charged to the first
    // timed frame.
    renderer.finish();
    double submit = 0, total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->runFrame();
        // Both sums run from the same start, so submit is a part of total and the two must not be
        // added.
        submit += std::chrono::duration<double>(Clock::now() - start).count();
        renderer.finish();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Read once after the loop and not divided by the iterations, unlike the times below.
    const RenderStats& s = renderer.stats();
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = total * 1e3 / n;  // wall clock, until the GL has drawn it
    // total is in seconds: 30 frames in 3 s give 10 fps and a frame_ms of 100.
    state.counters["fps"] = n / total;
    state.counters["submit_ms"] = submit * 1e3 / n;  // the frame call alone
    state.counters["drawn"] = s.meshesDrawn;
    state.counters["culled"] = s.meshesCulled;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ktriangles"] = static_cast<double>(s.triangles) / 1e3;
    state.counters["particles"] = s.particles;
    state.counters["gl_errors"] = renderer.glErrorCount();
}

void BM_RenderBattlefield1280x720(benchmark::State& state) { renderFrames(state, true); }
// Real time is used because llvmpipe rasterises on worker threads, whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_RenderBattlefield1280x720)->Arg(kMeshes)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_RenderBattlefieldNoShadows1280x720(benchmark::State& state) { renderFrames(state, false); }
BENCHMARK(BM_RenderBattlefieldNoShadows1280x720)->Arg(kMeshes)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The particle work a headless run does each frame for the same 200 particles.
void BM_RenderParticleSimulationHeadless(benchmark::State& state) {
    // No window is opened here, so this one needs no display check.
    auto engine = makeRenderEngine();
    GameObject& fx = engine->createObject("Blast");
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.looping = true;
    ps.burst = 0;
    ps.rate = kParticles;
    ps.gravity = 0.5f;
    engine->runFrames(70);
    // Calls the simulation directly with a fixed step, leaving the rest of the engine's frame out
    // of the time.
    for (auto _ : state) ps.simulate(1.f / 60.f);
    state.counters["particles"] = ps.particleCount();
}
BENCHMARK(BM_RenderParticleSimulationHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt::bench
