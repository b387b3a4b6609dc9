#pragma once
// Internal to the renderer: its per-engine state. The GL objects belong to
// the window's context, so they are released before the window goes.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace vt {

class GlScene;
class GlUi;
class GlTarget;

// The automatic quality: steps down a ladder of (3D scale, shadow map size)
// while the median frame of the last few misses the budget, and back up
// when the next step's predicted cost fits with room to spare. A step up
// that had to be taken back waits twice as long before it is tried again.
class AutoQuality {
public:
    using Step = QualityStep;
    // `fixedScale` / `fixedShadows`: 0 where the player left it automatic.
    void configure(float fixedScale, int fixedShadows);
    // Where reset() starts from now on: the first step of the ladder that costs no more than `s`.
    void startAt(const Step& s);
    // One drawn frame's cost in seconds (from the 3D pass to the frame shown).
    void addFrame(double seconds);
    Step current() const;
    void reset();
    // A step's cost relative to the others (the predictions of a change).
    static double costOf(const Step& s);

private:
    std::array<double, 15> recent_{};
    size_t count_ = 0;
    size_t index_ = 0;  // into the ladder
    int sinceChange_ = 0;
    int upHold_ = 120;
    bool lastWasUp_ = false;
    float fixedScale_ = 0.f;
    int fixedShadows_ = 0;
    std::vector<Step> ladder_;
    std::optional<Step> start_;
};

struct RendererImpl {
    RendererImpl();
    ~RendererImpl();


    std::unique_ptr<Window> window;
    std::unique_ptr<GlTarget> target;
    std::unique_ptr<GlTarget> scene3d;  // the 3D pass when drawn smaller than the screen
    std::unique_ptr<GlScene> scene;
    std::unique_ptr<GlUi> ui;

    int glErrors = 0;
    RenderStats stats;
    bool frameDrawn = false;
    bool toWindow = false;      // this frame is drawn into the window's back buffer
    bool offscreenOnly = false; // drawing a frame again for a screenshot
    RenderQuality quality;
    uint64_t qualityGeneration = ~uint64_t{0};  // the settings' generation it was read at
    AutoQuality autoQuality;
    std::chrono::steady_clock::time_point renderStart;

    void releaseGl();
    void countErrors(const char* where);
};

}  // namespace vt
