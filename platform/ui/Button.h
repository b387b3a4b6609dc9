#pragma once
// Button: runs its on-click list when clicked: pressed and released by the
// same finger over it while it is interactable (its own flag, enabled, active,
// and no canvas group above saying otherwise). It needs a raycast-target
// graphic on its object or below it to be hit. First the `onClick` actions
// run, then the plain operation names of `onClickOps` on its own object.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/UiAction.h"

namespace vt {

struct UiSystemImpl;

class Button final : public Behaviour {
public:
    bool interactable = true;
    std::vector<UiAction> onClick;
    std::vector<std::string> onClickOps;

    bool isInteractable() const;

    static void reflect(Reflector<Button>& r);

private:
    friend struct UiSystemImpl;
    void fireClick();
};

}  // namespace vt
