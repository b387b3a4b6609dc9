#pragma once
// Showing and hiding the objects a scene names (levels and pages). Any of them may be
// left unset in a scene; an unset one is passed over.

#include "platform/core/Core.h"

namespace vt {

void setShown(const Ref<GameObject>& object, bool shown);

// The object a component sits on (a text, an image).
template <class C> void setShown(const Ref<C>& part, bool shown) {
    if (part) part->gameObject().setActive(shown);
}

}  // namespace vt
