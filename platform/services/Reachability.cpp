/*
 * Answers from the override setting when it holds a boolean; otherwise the system's interface list
 * is read afresh on each query.
 */
#include "platform/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace vt {
namespace {

// Must stay defined above the declaration below, which reads it during static initialization;
// within one file that runs in order of definition.
const std::string kOverrideKey = "network_available";

// Declared without a value: absent means "ask the interfaces".
[[maybe_unused]] const bool declared = [] {
    Settings::declare({kOverrideKey, nullptr, "force the network to count as reachable (true) or not (false)"});
    return true;
}();

bool interfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::warn("cannot list the network interfaces; treating the network as unreachable");
        return false;
    }
    // getifaddrs allocates the list, so this owner frees it on both returns below.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, &freeifaddrs);
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null pointer here, and reading its family would
        // crash.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        return true;
    }
    return false;
}

// Once per settings load, not on every query.
void reportBadOverride() {
    static uint64_t reportedFor = 0;
    if (reportedFor == Settings::generation()) return;
    reportedFor = Settings::generation();
    Log::error("setting '{}' must be true or false; asking the network interfaces instead", kOverrideKey);
}

}  // namespace

bool Reachability::isReachable() {
    if (const auto forced = Settings::raw(kOverrideKey); forced && !forced->is_null()) {
        // Any other type is reported and then falls through to the interfaces.
        if (forced->is_boolean()) return forced->get<bool>();
        reportBadOverride();
    }
    return interfaceUp();
}

}  // namespace vt
