/*
 * Each switch reads the stored setting, finds its place in the quality step table, persists the
 * step after it and then refreshes, so the texts are read back from the settings rather than
 * tracked here. The panel starts hidden, and opening it refreshes the texts again.
 */
#include "game/shell/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"
#include "platform/visual/QualitySettings.h"

namespace vt::shell {

void GraphicsSettings::reflect(Reflector<GraphicsSettings>& r) {
    r.field("panel", &GraphicsSettings::panel);
    r.field("resolutionTxt", &GraphicsSettings::resolutionTxt);
    r.field("shadowsTxt", &GraphicsSettings::shadowsTxt);
    r.op("OpenGraphics", &GraphicsSettings::OpenGraphics);
    r.op("CloseGraphics", &GraphicsSettings::CloseGraphics);
    r.op("SwitchResolution", &GraphicsSettings::SwitchResolution);
    r.op("SwitchShadows", &GraphicsSettings::SwitchShadows);
}

std::string GraphicsSettings::shownScale(float scale) {
    // Written as a negated test so that NaN reads AUTO as well; `scale <= 0.f` would let it
    // through to the rounding.
    if (!(scale > 0.f)) return "AUTO";
    // Clamped before rounding: 0.3 reads 50%, 2 reads 100%, and 0.846 reads 85%.
    return fmt::format("{}%", static_cast<int>(std::lround(std::clamp(scale, 0.5f, 1.f) * 100.f)));
}

std::string GraphicsSettings::shownShadows(const std::string& shadows) {
    for (const char* s : quality::kShadowSteps)
        if (shadows == s) {
            std::string upper = s;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
    return "AUTO";  // what the renderer makes of anything else
}

void GraphicsSettings::start() {
    setShown(panel, false);
    refresh();
}

void GraphicsSettings::refresh() {
    if (resolutionTxt) resolutionTxt->text = shownScale(quality::kResolutionScale.get());
    if (shadowsTxt) shadowsTxt->text = shownShadows(quality::kShadows.get());
}

void GraphicsSettings::OpenGraphics() {
    setShown(panel, true);
    refresh();
}

void GraphicsSettings::CloseGraphics() { setShown(panel, false); }

void GraphicsSettings::SwitchResolution() {
    // The next step after the stored one; a value no step has (edited by hand) counts as AUTO, the first.
    const float stored = quality::kResolutionScale.get();
    const auto n = std::size(quality::kScaleSteps);
    size_t at = 0;
    // Steps match within 0.001, so a stored value that is off only by float rounding still finds
    // its step.
    for (size_t i = 0; i < n; ++i)
        if (std::abs(quality::kScaleSteps[i] - stored) < 0.001f) at = i;
    // The remainder wraps the last step round to the first: with five steps, index 4 gives (4 + 1)
    // % 5 = 0.
    Settings::persist(quality::kResolutionScale.key(), quality::kScaleSteps[(at + 1) % n]);
    refresh();
}

void GraphicsSettings::SwitchShadows() {
    const std::string stored = quality::kShadows.get();
    const auto n = std::size(quality::kShadowSteps);
    // Text that matches no step exactly, case included, leaves this at 0, so the press stores the
    // step at index 1.
    size_t at = 0;
    for (size_t i = 0; i < n; ++i)
        if (stored == quality::kShadowSteps[i]) at = i;
    Settings::persist(quality::kShadows.key(), std::string(quality::kShadowSteps[(at + 1) % n]));
    refresh();
}

bool GraphicsSettings::OnBackKey() {
    // Returning false while the panel is hidden lets NavigateBack offer the press to the next
    // handler.
    if (!panel || !panel->activeInHierarchy()) return false;
    CloseGraphics();
    return true;
}

}  // namespace vt::shell
