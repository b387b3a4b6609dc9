#pragma once

namespace vt {

// Registers the level completion page, which reads the finished level's counters.
void registerCompletionModule();

}  // namespace vt
