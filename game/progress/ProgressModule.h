#pragma once

namespace vt {

// Registers this folder's component types (and whatever else it adds to the
// engine); app/Modules.cpp calls it once, before the first engine starts.
void registerProgressModule();

}  // namespace vt
