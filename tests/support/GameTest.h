#pragma once
// The fixture of the game's component tests: the shared engine fixture over
// the shipped assets, as it comes (seed 1234, a fresh in-memory preference
// store, helpers to build small object trees, run time forward and read the log).

#include <cmath>

#include "support/EngineFixture.h"

namespace vt::test {

using GameTest = EngineFixture;

}  // namespace vt::test
