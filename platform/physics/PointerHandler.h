#pragma once
// PointerHandler: components that want to hear when the pointer (finger 0)
// goes down on their object's collider and when it comes up again, as sprite
// buttons in the menus do. Implement it alongside Component or Behaviour:
//
//   class ClaimButton : public Behaviour, public PointerHandler { ... };
//
// Each press casts a ray from the main camera through the pointer; the
// active and enabled handlers on the object of the collider it hits first get
// onPointerDown, and the same handlers get onPointerUp on release, wherever
// the pointer is then.

namespace vt {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
};

}  // namespace vt
