#pragma once

namespace vt {

// Registers the progression pages: level selection, gun shop, coin store,
// energy, failure page and the level clock.
void registerPagesModule();

}  // namespace vt
