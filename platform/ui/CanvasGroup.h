#pragma once
// CanvasGroup: settings for everything at and below its object. Alpha
// multiplies the alpha of every graphic below; `interactable` false makes
// the buttons and pointer triggers below ignore presses (they still take the
// hit, so nothing under them is pressed either); `blocksRaycasts` false
// lets hits pass through the graphics below to whatever lies beneath.
// Groups nest; `ignoreParentGroups` starts afresh at this one. A disabled
// group has no effect.

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"

namespace vt {

class CanvasGroup final : public Behaviour, public AlphaTarget {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const override { return alpha_; }
    void setAlpha(float a) override { alpha_ = a; }

    // Whether the groups at and above `object` let its buttons be pressed.
    static bool allowsInteraction(const GameObject& object);

    static void reflect(Reflector<CanvasGroup>& r);

private:
    float alpha_ = 1;
};

}  // namespace vt
