#pragma once
// What every window test starts with: the reason it is skipped where there
// is no display, and a hidden window on the engine's renderer.

#include <optional>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace vt::test {

// Why a window test cannot run here, or nothing when there is a display.
inline std::optional<std::string> noDisplay() {
    std::string why;
    if (Window::displayAvailable(&why)) return std::nullopt;
    return "window tests need a display (run under xvfb-run): " + why;
}

// Opens a hidden window on `renderer`; without a display, why not.
inline std::optional<std::string> openHiddenWindow(Renderer& renderer) {
    if (std::optional<std::string> skip = noDisplay()) return skip;
    WindowOptions o;
    o.hidden = true;
    renderer.openWindow(o);
    return std::nullopt;
}

}  // namespace vt::test
