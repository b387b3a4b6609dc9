#pragma once
// WebViewController: the bridge to the native web view that shows the
// more-games and exit pages over the game.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class WebViewController : public Behaviour {
public:
    static inline Ref<WebViewController> instance;

    // Pre-loads the exit page and the more-games page, so they show at once when asked for.
    void LoadDummyUrls();

    // A static call on the native layer, recorded with its arguments (the desktop has no such layer).
    static void callNative(const std::string& method, const std::vector<std::string>& args = {});

    static void reflect(Reflector<WebViewController>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
