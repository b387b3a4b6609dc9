// Driver commands that feed the input module: "touch" and "key". Like every
// injected event they take effect at the next frame's input step; the
// driver runs no frame for them.

#include <cmath>
#include <limits>

#include "app/Driver.h"
#include "platform/input/Input.h"

namespace vt {

namespace {

using nlohmann::json;

// The value is read as a double and checked against the float range before it is narrowed: 1e39 is
// finite as a double but has no float, so it is refused here instead of reaching the input module.
float coordinate(const json& request, const char* key) {
    const json& v = requireKey(request, key);
    if (!v.is_number()) throw DriverError(std::string("\"") + key + "\" must be a number of pixels");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw DriverError(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(d);
}

json cmdTouch(Driver&, const json& r) {
    const json& finger = requireKey(r, "finger");
    // The type test comes first, so get runs on integers only; the range is tested in 64 bits
    // because 2147483648 no longer fits the int passed on below.
    if (!finger.is_number_integer() || finger.get<int64_t>() < 0 || finger.get<int64_t>() > std::numeric_limits<int>::max())
        throw DriverError("\"finger\" must be a whole number of at least 0");
    const json& phaseText = requireKey(r, "phase");
    TouchPhase phase{};
    if (!phaseText.is_string() || !parseTouchPhase(phaseText.get<std::string>(), phase))
        throw DriverError("\"phase\" must be one of began, moved, stationary, ended, cancelled");
    // Both coordinates are read before the touch is injected, so a request with a bad field throws
    // and leaves the input untouched.
    const Vector2 at(coordinate(r, "x"), coordinate(r, "y"));
    Input::injectTouch(finger.get<int>(), phase, at);
    return json::object();
}

json cmdKey(Driver&, const json& r) {
    const json& key = requireKey(r, "key");
    // An empty name and one of spaces alone both give npos here. Other names go on as written,
    // outer spaces included.
    if (!key.is_string() || key.get<std::string>().find_first_not_of(' ') == std::string::npos)
        throw DriverError("\"key\" must name a key: back, fire, zoom, weapon or a key name such as \"space\"");
    const json& down = requireKey(r, "down");
    if (!down.is_boolean()) throw DriverError("\"down\" must be true or false");
    Input::injectKey(key.get<std::string>(), down.get<bool>());
    return json::object();
}

}  // namespace

void addInputCommands() {
    Driver::addCommand("touch", cmdTouch);
    Driver::addCommand("key", cmdKey);
}

}  // namespace vt
