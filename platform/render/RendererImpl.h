#pragma once
// Internal to the renderer: its per-engine state. The GL objects belong to
// the window's context, so they are released before the window goes.

#include <map>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace vt {

class GlScene;
class GlUi;
class GlTarget;

struct RendererImpl {
    RendererImpl();
    ~RendererImpl();


    std::unique_ptr<Window> window;
    std::unique_ptr<GlTarget> target;
    std::unique_ptr<GlScene> scene;
    std::unique_ptr<GlUi> ui;

    int glErrors = 0;
    RenderStats stats;
    bool frameDrawn = false;

    void releaseGl();
    void countErrors(const char* where);
};

}  // namespace vt
