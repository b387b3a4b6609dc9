/*
 * Copies `sortingOrder` to the Canvas on the same object once, at start; changing the field later
 * does not reach the canvas.
 */
#include "game/shell/SortingHandler.h"

#include "platform/core/Core.h"
#include "platform/ui/Canvas.h"

namespace vt {

void SortingHandler::reflect(Reflector<SortingHandler>& r) { r.field("sortingOrder", &SortingHandler::sortingOrder); }

void SortingHandler::start() {
    auto* canvas = getComponent<Canvas>();
    if (!canvas) {
        Log::warn("SortingHandler on '{}': no Canvas on the object to order", gameObject().path());
        return;
    }
    canvas->sortingOrder = sortingOrder;
}

}  // namespace vt
