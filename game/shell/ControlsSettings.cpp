/*
 * Draws the controls panel from the stored settings and writes the player's changes back to them.
 * The page keeps no copy of the values: each change is persisted first, and refresh then reads the
 * settings again to redraw the texts. A rebind spans frames: Rebind sets `listeningFor`, update
 * waits for a press, stores the new bindings and clears it. OnBackKey and update share the Escape
 * press, and `listeningFor` decides which of them acts on it.
 */
#include "game/shell/ControlsSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "game/shell/Visibility.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/LookSettings.h"
#include "platform/ui/Text.h"

namespace vt::shell {

void ControlsSettings::reflect(Reflector<ControlsSettings>& r) {
    r.field("panel", &ControlsSettings::panel);
    r.field("aimTxt", &ControlsSettings::aimTxt);
    r.field("zoomedTxt", &ControlsSettings::zoomedTxt);
    r.field("invertTxt", &ControlsSettings::invertTxt);
    r.field("hintTxt", &ControlsSettings::hintTxt);
    r.field("actions", &ControlsSettings::actions);
    r.field("bindingTxts", &ControlsSettings::bindingTxts);
    r.field("listeningFor", &ControlsSettings::listeningFor);
    r.op("OpenControls", &ControlsSettings::OpenControls);
    r.op("CloseControls", &ControlsSettings::CloseControls);
    r.op("SwitchAim", &ControlsSettings::SwitchAim);
    r.op("ZoomedPlus", &ControlsSettings::ZoomedPlus);
    r.op("ZoomedMinus", &ControlsSettings::ZoomedMinus);
    r.op("SwitchInvertY", &ControlsSettings::SwitchInvertY);
    r.op("Rebind", &ControlsSettings::Rebind);
}

namespace {

// The key a binding is stored under, with spaces turned to underscores: "next gun" gives
// "input.bind.next_gun".
std::string settingKey(const std::string& action) {
    std::string key = "input.bind." + action;
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

enum class Kind { Keyboard, Mouse, Pad };

// Told by prefix alone, so any source without "mouse " or "pad " in front counts as a keyboard
// key.
Kind kindOf(const std::string& source) {
    if (source.starts_with("mouse ")) return Kind::Mouse;
    if (source.starts_with("pad ")) return Kind::Pad;
    return Kind::Keyboard;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The stored value may lie outside the page's range or not be a number at all: 3.0 reads as 1.5,
// and NaN or infinity as 0.5.
float storedZoomed() {
    const float v = look::kZoomedSensitivity.get();
    return std::isfinite(v) ? std::clamp(v, ControlsSettings::kZoomedMin, ControlsSettings::kZoomedMax) : 0.5f;
}

}  // namespace

// The pressed source goes first, then the old ones of other kinds in their order. With {"space",
// "mouse left"} and "f" pressed, the result is {"f", "mouse left"}.
std::vector<std::string> ControlsSettings::rebound(const std::vector<std::string>& sources, const std::string& pressed) {
    std::vector<std::string> out{pressed};
    for (const std::string& s : sources)
        if (kindOf(s) != kindOf(pressed) && s != pressed) out.push_back(s);
    return out;
}

std::string ControlsSettings::shown(const std::vector<std::string>& sources) {
    std::string out;
    for (const std::string& s : sources) out += (out.empty() ? "" : ", ") + upper(s);
    return out.empty() ? "-" : out;
}

void ControlsSettings::start() {
    setShown(panel, false);
    // A mismatch is only logged; refresh stops at the shorter of the two lists.
    if (bindingTxts.size() != actions.size())
        Log::warn("controls panel on '{}': {} binding texts for {} actions", gameObject().path(), bindingTxts.size(), actions.size());
    refresh();
}

void ControlsSettings::refresh() {
    if (aimTxt) aimTxt->text = look::mouseLook() ? "MOUSE-LOOK" : "TOUCH DRAG";
    if (zoomedTxt) zoomedTxt->text = fmt::format("{:.1f}", storedZoomed());
    if (invertTxt) invertTxt->text = look::kInvertY.get() ? "ON" : "OFF";
    for (size_t i = 0; i < actions.size() && i < bindingTxts.size(); ++i)
        if (Text* t = bindingTxts[i].get()) t->text = actions[i] == listeningFor ? "PRESS A KEY OR BUTTON..." : shown(Input::binding(actions[i]));
    if (hintTxt)
        hintTxt->text = listeningFor.empty() ? "Mouse-look: the mouse turns the view in a level; Escape frees the pointer."
                                             : "Press the new key, mouse button or pad button; Escape keeps the old one.";
}

void ControlsSettings::OpenControls() {
    // A panel opened again starts with no rebind pending.
    listeningFor.clear();
    setShown(panel, true);
    refresh();
}

void ControlsSettings::CloseControls() {
    // Ends a pending rebind too; otherwise update would go on to bind the next key pressed with
    // the panel hidden.
    listeningFor.clear();
    setShown(panel, false);
}

void ControlsSettings::SwitchAim() {
    Settings::persist(look::kAimScheme.key(), look::mouseLook() ? "touch" : "mouse");
    refresh();
}

void ControlsSettings::setZoomed(float value) {
    // Stored rounded to its step, so the page and the file agree on the value.
    const float v = std::round(std::clamp(value, kZoomedMin, kZoomedMax) / kZoomedStep) * kZoomedStep;
    Settings::persist(look::kZoomedSensitivity.key(), std::round(v * 100) / 100);
    refresh();
}

// Both steps start from the clamped value and setZoomed clamps again, so the ends hold: plus at
// 1.5 asks for 1.6 and stores 1.5.
void ControlsSettings::ZoomedPlus() { setZoomed(storedZoomed() + kZoomedStep); }
void ControlsSettings::ZoomedMinus() { setZoomed(storedZoomed() - kZoomedStep); }

void ControlsSettings::SwitchInvertY() {
    Settings::persist(look::kInvertY.key(), !look::kInvertY.get());
    refresh();
}

void ControlsSettings::Rebind(std::string action) {
    // An unknown name is refused before any state changes, so a rebind already waiting for another
    // action carries on.
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
        Log::warn("controls panel: '{}' is not one of its bindings", action);
        return;
    }
    listeningFor = std::move(action);
    // The press that chose this action may still be reported in the current frame, so listening
    // begins with the next one.
    listenFrom_ = Time::frameCount() + 1;
    refresh();
}

bool ControlsSettings::OnBackKey() {
    // A hidden panel leaves the press to other handlers.
    if (!panel || !panel->activeInHierarchy()) return false;
    if (listeningFor.empty()) CloseControls();
    return true;  // while listening, Escape only gives up the change (in update)
}

void ControlsSettings::update() {
    if (listeningFor.empty() || Time::frameCount() < listenFrom_) return;
    const std::vector<std::string> pressed = Input::keysDown();
    if (pressed.empty()) return;
    // When several keys go down in the same frame, the first one listed is taken and the rest are
    // ignored.
    const std::string key = pressed.front();
    // Checked before anything is persisted, so giving up leaves every binding as it was.
    if (key == "escape" || key == "ac back") {
        listeningFor.clear();
        refresh();
        return;
    }
    // Taken off whatever had it, so one press never means two things.
    for (const std::string& other : actions) {
        // The action's own old sources are left to rebound, which drops those of the pressed kind.
        if (other == listeningFor) continue;
        std::vector<std::string> sources = Input::binding(other);
        // Written only when the key was really there. An action that loses its last source stores
        // an empty list, which shown draws as "-".
        if (std::erase(sources, key) > 0) Settings::persist(settingKey(other), sources);
    }
    Settings::persist(settingKey(listeningFor), rebound(Input::binding(listeningFor), key));
    Log::info("controls: '{}' is now bound to '{}'", listeningFor, key);
    listeningFor.clear();
    refresh();
}

}  // namespace vt::shell
