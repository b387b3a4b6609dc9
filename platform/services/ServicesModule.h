#pragma once

namespace vt {

// Clears the phone-service stand-ins whenever an engine starts; app/Modules.cpp
// calls it once, before the first engine starts.
void registerServicesModule();

}  // namespace vt
