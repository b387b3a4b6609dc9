#pragma once

namespace vt {

// Adds input sampling to every engine; app/Modules.cpp calls it once,
// before the first engine starts.
void registerInputModule();

}  // namespace vt
