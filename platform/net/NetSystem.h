#pragma once
// NetSystem: the engine's HTTP client, polled at the start of every frame
// (before anything reads input or waits in a routine), so a request that
// finished on the wire is seen done by this frame's updates and routines.

#include "platform/core/Engine.h"
#include "platform/net/Http.h"

namespace vt {

class NetSystem final : public System {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Net;

    // The running engine's system; throws std::logic_error without an engine.
    static NetSystem& get();

    HttpClient& client() { return client_; }
    void sampleInput() override { client_.poll(); }

private:
    HttpClient client_;
};

}  // namespace vt
