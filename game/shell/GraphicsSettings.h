#pragma once
// GraphicsSettings: the settings page's graphics panel. It steps the 3D
// picture's size (AUTO, 100%, 85%, 70%, 50%) and the sun's shadows (AUTO,
// HIGH, LOW, OFF); each choice is written to the settings file at once
// (Settings::persist), so it holds from the next frame and in later runs.
// AUTO lets the renderer lower the quality while frames miss 60 fps.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"

namespace vt {
class Text;
}

namespace vt::shell {

class GraphicsSettings : public Behaviour, public BackKeyHandler {
public:
    Ref<GameObject> panel;  // shown by OpenGraphics
    Ref<Text> resolutionTxt, shadowsTxt;

    void OpenGraphics();
    void CloseGraphics();
    void SwitchResolution();
    void SwitchShadows();

    // How the stored values read on the page.
    static std::string shownScale(float scale);
    static std::string shownShadows(const std::string& shadows);

    bool OnBackKey() override;
    int backKeyPriority() const override { return kPagePopUp; }

    static void reflect(Reflector<GraphicsSettings>& r);

private:
    void start() override;
    void refresh();
};

}  // namespace vt::shell
