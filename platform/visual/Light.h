#pragma once
// Light: the scene's sun, a directional light shining along its object's
// forward axis. The first enabled one lights the scene (later ones are
// ignored) and casts the shadows RenderSettings asks for. Without a light
// only ambient light and emission show.

#include "platform/core/Behaviour.h"

namespace vt {

class Light final : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.f;
    bool shadows = true;

    Vector3 direction() const;  // where the light travels, world space
    // The light in use: the first enabled one, or null.
    static Light* main();

    static void reflect(Reflector<Light>& r);
};

}  // namespace vt
