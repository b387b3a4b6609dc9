#pragma once
// WebViewController: the bridge to the native web view that shows the
// more-games and exit pages over the game.

#include "platform/core/Behaviour.h"

namespace vt {

class WebViewController : public Behaviour {
public:
    static inline Ref<WebViewController> instance;

    // Pre-loads the exit page and the more-games page, so they show at once when asked for.
    void LoadDummyUrls();

    static void reflect(Reflector<WebViewController>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
