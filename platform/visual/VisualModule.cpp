/*
 * Registers the visual components by name, so the registry knows them, and adds a reset hook that
 * clears the movie state, which is static and would otherwise outlive an engine.
 */
#include "platform/visual/VisualModule.h"

#include "platform/core/Registry.h"
#include "platform/visual/MoviePlayer.h"
#include "platform/visual/Light.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/RenderSettings.h"

namespace vt {

void registerVisualModule() {
    Registry::add<Light>("Light");
    Registry::add<MeshRenderer>("MeshRenderer");
    Registry::add<ParticleSystem>("ParticleSystem");
    Registry::add<RenderSettings>("RenderSettings");
    Registry::addResetHook([] { MoviePlayer::stop(); });  // no movie left over from an earlier engine
}

}  // namespace vt
