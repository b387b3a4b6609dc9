#pragma once
// RenderSettings: a scene's look, set by a component in the scene (the first
// enabled one counts): a sky gradient behind everything, ambient light, fog
// and sun shadows. Without one, the camera's background colour fills the
// screen, ambient is a neutral grey and there is no fog.
//
// Shadows are a shadow map of the sun over the `shadowDistance` metres in
// front of the camera; surfaces beyond get none. `shadowStrength` is how
// much of the sun a shadow takes away (0 none, 1 all).

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodecFwd.h"

namespace vt {

enum class FogMode : uint8_t { Linear, Exponential, ExponentialSquared };

template <> struct EnumNames<FogMode> {
    static constexpr const char* typeName = "fogMode";
    static constexpr const char* what = "a fog mode";
    static constexpr EnumName<FogMode> names[] = {{FogMode::Linear, "linear"},
                                                  {FogMode::Exponential, "exponential"},
                                                  {FogMode::ExponentialSquared, "exponentialSquared"}};
};

// The values the renderer uses; also what applies with no component in the scene.
struct RenderLook {
    bool sky = false;  // false: the camera's background colour
    Color skyTop = Color(0.25f, 0.45f, 0.85f);
    Color skyBottom = Color(0.7f, 0.8f, 0.95f);  // at the horizon and below
    Color ambient = Color(0.35f, 0.35f, 0.38f);
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color(0.7f, 0.75f, 0.8f);
    float fogDensity = 0.01f;  // exponential modes
    float fogStart = 50.f;     // linear
    float fogEnd = 400.f;
    bool shadows = true;
    float shadowDistance = 80.f;
    float shadowStrength = 0.6f;
};

class RenderSettings final : public Behaviour {
public:
    Color skyTop = RenderLook{}.skyTop;
    Color skyBottom = RenderLook{}.skyBottom;
    Color ambientLight = RenderLook{}.ambient;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = RenderLook{}.fogColor;
    float fogDensity = RenderLook{}.fogDensity;
    float fogStartDistance = RenderLook{}.fogStart;
    float fogEndDistance = RenderLook{}.fogEnd;
    bool shadows = true;
    float shadowDistance = RenderLook{}.shadowDistance;
    float shadowStrength = RenderLook{}.shadowStrength;

    // The first enabled RenderSettings, or null.
    static RenderSettings* active();
    // What the renderer draws with: the active component's values, else the defaults.
    static RenderLook current();

    static void reflect(Reflector<RenderSettings>& r);
};

}  // namespace vt
