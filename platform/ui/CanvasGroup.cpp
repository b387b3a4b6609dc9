#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace vt {

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace vt
