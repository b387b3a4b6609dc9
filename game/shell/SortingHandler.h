#pragma once
// SortingHandler: puts its object's drawing in front of or behind the rest
// at start. The engine draws no text in the 3D world; what carries a draw
// order is a Canvas (canvases draw in ascending sortingOrder), so a label
// kept in front of the scene sets the sortingOrder of the Canvas on its
// object.

#include "platform/core/Behaviour.h"

namespace vt {

class SortingHandler : public Behaviour {
public:
    int sortingOrder = 0;

    static void reflect(Reflector<SortingHandler>& r);

private:
    void start() override;
};

}  // namespace vt
