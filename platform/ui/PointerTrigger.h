#pragma once
// PointerTrigger: pointer-down and pointer-up operations for a graphic that
// is held rather than clicked, like the fire button. Down runs when a finger
// goes down on it (or on a graphic below it in the hierarchy); up runs when
// that same finger lifts or is cancelled, wherever it is by then, even if
// the trigger was hidden meanwhile. Presses are ignored while a canvas
// group above says not interactable or the trigger is disabled.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/UiAction.h"

namespace vt {

struct UiSystemImpl;

class PointerTrigger final : public Behaviour {
public:
    std::vector<UiAction> onPointerDown;
    std::vector<UiAction> onPointerUp;
    std::vector<std::string> pointerDownOps;  // operation names on this object
    std::vector<std::string> pointerUpOps;

    // Fingers holding it now.
    int pressCount() const { return presses_; }
    bool isPressed() const { return presses_ > 0; }

    static void reflect(Reflector<PointerTrigger>& r);

private:
    friend struct UiSystemImpl;
    void fireDown();
    void fireUp();
    int presses_ = 0;
};

}  // namespace vt
