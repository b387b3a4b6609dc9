#include "platform/ui/Button.h"

#include "platform/core/Core.h"
#include "platform/ui/CanvasGroup.h"

namespace vt {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Button::fireClick() {
    EventLog::record("click", {{"path", gameObject().path()}});
    runUiActions(onClick, onClickOps, gameObject(), "button");
}

}  // namespace vt
