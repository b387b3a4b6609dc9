/*
 * Decides whether a button may react and runs its click: fireClick does not consult
 * isInteractable, so that check rests with the caller.
 */
#include "platform/ui/Button.h"

#include "platform/core/Core.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiCodecs.h"

namespace vt {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Button::fireClick() {
    // Recorded first, so the click precedes in the log whatever the actions record.
    EventLog::record("click", {{"path", gameObject().path()}});
    runUiActions(onClick, onClickOps, gameObject(), "button");
}

void Button::reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable);
    r.field("onClick", &Button::onClick);
    r.field("onClickOps", &Button::onClickOps);
}

}  // namespace vt
