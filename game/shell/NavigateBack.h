#pragma once
// NavigateBack: the back key on the menu pages. One lives for the whole run
// on an object of the first scene and serves every page by the active
// scene's name; level scenes handle the back key themselves, so there it
// does nothing.
//
// One press acts on one thing: an open pop-up (any BackKeyHandler, highest
// priority first) takes it before the page goes back.

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class NavigateBack : public Behaviour {
public:
    static inline Ref<NavigateBack> instance;

    // What one press of the back key does on the current page.
    void OnBackPressed();

    static void reflect(Reflector<NavigateBack>& r);

private:
    void awake() override;
    void update() override;
    void onDestroy() override;
    static bool closeOpenPopUp();
    // The page the store and the settings go back to.
    static std::string returnPage(const std::string& scene);
};

}  // namespace vt
