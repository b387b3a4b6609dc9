/*
 * Switches objects on or off; components use the header's template.
 */
#include "game/shell/Visibility.h"

namespace vt {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace vt
