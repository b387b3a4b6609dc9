#pragma once
// Reachability: whether the device can reach a network at all (mobile data
// or a local network on a phone; here, any network interface but loopback).
//
// The setting "network_available" (true or false), when present, wins over
// what the interfaces say, so tests and players can force offline mode.

namespace vt {

class Reachability {
public:
    static bool isReachable();
};

}  // namespace vt
