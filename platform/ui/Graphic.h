#pragma once
// Graphic: the base of what a canvas draws (Image, Text). It has a colour,
// takes hits when it is a raycast target, and carries a render alpha that
// multiplies the colour's alpha and that crossFadeAlpha animates.
//
// As an AlphaTarget (what fade tweens drive) its alpha is the colour's alpha.

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"

namespace vt {

class RectTransform;
struct UiSystemImpl;

class Graphic : public Behaviour, public AlphaTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Animates the render alpha from its current value to `alpha` over
    // `seconds` of scaled time (or unscaled with ignoreTimeScale). The frame
    // of the call already counts as the first step, so a fade of less than a
    // frame ("alpha 0 over 0.01 s") lands at once. A new call replaces a
    // running one; on an inactive object, or with seconds <= 0, the alpha
    // jumps to the target. The fade stops where it is if the object is
    // deactivated, as routines do; disabling the component does not stop it.
    void crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);
    float renderAlpha() const { return renderAlpha_; }
    void setRenderAlpha(float a) { renderAlpha_ = a; }
    bool isFading() const { return fade_.running; }

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    // Its RectTransform (added when the object had none).
    RectTransform& rectTransform() const;

    static void reflect(Reflector<Graphic>& r);

protected:
    Graphic() = default;
    void awake() override;
    void onDisable() override;

private:
    friend struct UiSystemImpl;
    struct Fade {
        float from = 1, to = 1;
        double duration = 0, elapsed = 0;
        bool ignoreTimeScale = false;
        bool running = false;
        int64_t startFrame = 0;
    };
    // Advances a running fade by one frame; false once it has ended.
    bool stepFade(float scaledDt, float unscaledDt);

    float renderAlpha_ = 1;
    Fade fade_;
};

}  // namespace vt
