#pragma once

namespace vt {

// Registers every module's component types, reset hooks and driver commands,
// lowest folder first. Called once per process (later calls do nothing) by
// main(), the test fixture and the benchmarks, before the first engine starts.
void registerAllModules();

}  // namespace vt
