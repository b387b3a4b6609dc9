#pragma once
// AlphaTarget: anything whose opacity can be faded (UI graphics, canvas
// groups, materials). Fades and cross-fades work through it, so the tween
// module needs to know nothing about the UI or the renderer.

namespace vt {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
};

}  // namespace vt
