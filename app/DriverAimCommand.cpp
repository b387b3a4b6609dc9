// Driver command "aim": turns the turret until the main camera looks at a
// world point through the aim area, as a player's finger would (AimStroker).

#include <cmath>

#include "app/AimStroker.h"
#include "app/Driver.h"

namespace vt {

namespace {

using nlohmann::json;

constexpr int64_t kMaxFrames = 600;  // ten seconds of play

float worldCoordinate(const json& request, const char* key) {
    const json& v = requireKey(request, key);
    if (!v.is_number()) throw DriverError(std::string("\"") + key + "\" must be a number (metres)");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) throw DriverError(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(d);
}

json cmdAim(Driver& driver, const json& r) {
    const Vector3 target(worldCoordinate(r, "x"), worldCoordinate(r, "y"), worldCoordinate(r, "z"));
    try {
        AimSettings s;
        s.frame = [&driver] { driver.app().engine().runFrame(); };
        s.target = [target] { return target; };
        s.maxFrames = kMaxFrames;
        const AimResult a = aimAt(aimingInput(), s);
        return {{"reached", a.reached}, {"error_deg", a.errorDegrees}, {"frames", a.frames}, {"limited", a.limited}};
    } catch (const AimError& e) {
        throw DriverError(e.what());
    }
}

}  // namespace

void addAimCommand() {
    Driver::addCommand("aim", cmdAim);
}

}  // namespace vt
