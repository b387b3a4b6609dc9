#pragma once
// Counters kept in the 32-bit preference store (launches, reminder indices)
// are held at the largest int instead of wrapping round to a negative count.

#include <limits>

namespace vt {

constexpr int saturatingIncrement(int n) { return n == std::numeric_limits<int>::max() ? n : n + 1; }

}  // namespace vt
