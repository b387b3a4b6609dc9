#pragma once
// Credits and debits of the stored counts (coins, energy). The store holds
// 32-bit integers: a credit saturates at the largest one instead of wrapping
// round to a negative balance, and a negative amount is refused with a log
// line, so a bad price or reward can never take what the player earned.
//
//   wallet::credit(keys::totalMoney, rewardForLevel + levelReward);
//   if (!wallet::spend(keys::totalMoney, allCosts[id])) return;  // too few coins

#include "game/progress/PrefKeys.h"

namespace vt::wallet {

// a + b for b >= 0, held at the largest int.
int saturatingAdd(int a, int b);
// Adds `amount` to the key. False (nothing changes) for a negative amount.
bool credit(const keys::IntKey& key, int amount);
// Takes `amount` when the key holds at least that much. False (nothing
// changes) when it does not, or for a negative amount.
bool spend(const keys::IntKey& key, int amount);

}  // namespace vt::wallet
