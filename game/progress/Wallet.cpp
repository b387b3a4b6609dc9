/*
 * Changes a stored count by reading it, checking the amount and writing the result back; a refused
 * call writes nothing.
 */
#include "game/progress/Wallet.h"

#include <limits>

#include "platform/core/Log.h"

namespace vt::wallet {

int saturatingAdd(int a, int b) {
    // Compared by subtraction because a + b could itself overflow: with b = 100, an a above max -
    // 100 gives max.
    if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
    return a + b;
}

bool credit(const keys::IntKey& key, int amount) {
    if (amount < 0) {
        Log::warn("refused a credit of {} to '{}': credits are never negative", amount, key.name);
        return false;
    }
    key.set(saturatingAdd(key.get(), amount));
    return true;
}

bool spend(const keys::IntKey& key, int amount) {
    if (amount < 0) {
        Log::warn("refused a price of {} from '{}': prices are never negative", amount, key.name);
        return false;
    }
    const int held = key.get();
    if (held < amount) return false;
    key.set(held - amount);
    return true;
}

}  // namespace vt::wallet
