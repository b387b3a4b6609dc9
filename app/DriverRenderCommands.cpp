// The driver's "screenshot": the scene as it stands, drawn without running a
// frame and written as a PNG. Driver sessions are headless, so the first
// screenshot opens a hidden window to draw into; it stays open for the
// rest of the session (and draws every frame from then on, as a window does).

#include <string>

#include "app/Driver.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"

namespace vt {

namespace {

using nlohmann::json;

void ensureOffscreen(Renderer& renderer) {
    if (renderer.window()) return;
    std::string why;
    if (!Window::displayAvailable(&why))
        throw DriverError("no display for an offscreen renderer: run under xvfb-run (" + why + ")");
    WindowOptions o;
    o.hidden = true;
    try {
        renderer.openWindow(o);
    } catch (const WindowError& e) {
        throw DriverError(std::string("no offscreen renderer: ") + e.what());
    }
}

json cmdScreenshot(Driver&, const json& r) {
    const json& file = requireKey(r, "file");
    if (!file.is_string() || file.get<std::string>().empty()) throw DriverError("\"file\" must be a file name");
    Renderer& renderer = Renderer::current();
    ensureOffscreen(renderer);
    renderer.renderNow();
    const ScreenshotResult shot = renderer.screenshot(file.get<std::string>());
    if (!shot) throw DriverError(shot.error);
    return {{"width", shot.width}, {"height", shot.height}};
}

}  // namespace

void addRenderCommands() {
    Driver::addCommand("screenshot", cmdScreenshot);
}

}  // namespace vt
