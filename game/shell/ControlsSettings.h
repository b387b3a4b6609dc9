#pragma once
// ControlsSettings: the settings page's controls panel, for the desktop.
// It shows and changes how the game is aimed (mouse-look or touch drag), the
// zoomed sensitivity of the mouse and stick, "invert Y", and what key,
// mouse button or pad button drives each of the game's buttons. Changes are
// written to the settings file at once (Settings::persist), so they hold
// from the next frame and in later runs.
//
// Changing a binding: its CHANGE button waits for the next key, mouse button
// or pad button pressed after it (Escape gives up); that press replaces the
// binding's entries of the same kind (keyboard, mouse or pad) and is taken
// off any other binding that had it. The back key always keeps Escape.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {
class Text;
}

namespace vt::shell {

class ControlsSettings : public Behaviour, public BackKeyHandler {
public:
    Ref<GameObject> panel;              // shown by OpenControls
    Ref<Text> aimTxt, zoomedTxt, invertTxt, hintTxt;
    std::vector<std::string> actions;   // the bound buttons listed, in order ("fire", "zoom", ...)
    std::vector<Ref<Text>> bindingTxts; // one per action: its sources
    std::string listeningFor;           // the action waiting for a press; empty when none

    void OpenControls();
    void CloseControls();
    void SwitchAim();
    void ZoomedPlus();
    void ZoomedMinus();
    void SwitchInvertY();
    void Rebind(std::string action);

    // The zoomed sensitivity steps the page offers.
    static constexpr float kZoomedMin = 0.1f, kZoomedMax = 1.5f, kZoomedStep = 0.1f;
    // The binding after `pressed` replaced its entries of the same kind.
    static std::vector<std::string> rebound(const std::vector<std::string>& sources, const std::string& pressed);
    // How a source reads on the page ("SPACE", "MOUSE LEFT", "PAD RIGHTTRIGGER").
    static std::string shown(const std::vector<std::string>& sources);

    bool OnBackKey() override;
    int backKeyPriority() const override { return kPagePopUp; }

    static void reflect(Reflector<ControlsSettings>& r);

private:
    void start() override;
    void update() override;
    void refresh();
    void setZoomed(float value);
    int64_t listenFrom_ = 0;  // presses before this frame do not count (the one that opened it)
};

}  // namespace vt::shell
