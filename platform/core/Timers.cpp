/*
 * Runs delayed and repeating calls of behaviours. A call lives in a slot of calls_, its index is
 * listed in the owner's pendingCalls_, and heap_ holds an entry saying when it is due. Cancelling
 * only marks the slot dead and frees it; the stale heap entry is dropped when runDue() reaches it.
 */
#include "platform/core/EngineImpl.h"

namespace vt {

// Only the address of op is kept, so the OperationInfo must outlive the call.
void Timers::add(Behaviour& owner, const OperationInfo& op, double due, double repeat, bool repeating) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    // A fresh number per scheduling lets runDue() tell this heap entry from one left by an earlier
    // use of the slot.
    const uint64_t seq = nextSeq_++;
    calls_[index] = Call{due, seq, owner.id(), &op, repeat, repeating, true};
    owner.pendingCalls_.push_back(index);
    heap_.push({due, seq, index});
}

void Timers::release(Behaviour& owner, uint32_t index) {
    calls_[index].live = false;
    auto& mine = owner.pendingCalls_;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i] == index) {
            mine[i] = mine.back();
            mine.pop_back();
            break;
        }
    free_.push_back(index);
}

void Timers::cancel(Behaviour& owner, std::string_view name) {
    // A copy, because release() reorders and shortens the owner's list. An empty name cancels all
    // of the owner's calls.
    const std::vector<uint32_t> mine = owner.pendingCalls_;
    for (uint32_t index : mine)
        if (name.empty() || calls_[index].op->name == name) release(owner, index);
}

bool Timers::pending(const Behaviour& owner, std::string_view name) const {
    for (uint32_t index : owner.pendingCalls_)
        if (calls_[index].op->name == name) return true;
    return false;
}

void Timers::forget(Behaviour& owner) {
    for (uint32_t index : owner.pendingCalls_) {
        calls_[index].live = false;
        free_.push_back(index);
    }
    owner.pendingCalls_.clear();
}

void Timers::runDue(double now) {
    // Calls added while this runs wait for the next frame, even with no delay.
    const uint64_t limit = nextSeq_;
    while (!heap_.empty()) {
        const Entry top = heap_.top();
        if (top.due > now || top.seq >= limit) break;
        heap_.pop();
        Call& call = calls_[top.call];
        if (!call.live || call.seq != top.seq) continue;  // cancelled, or the slot was reused
        auto* owner = static_cast<Behaviour*>(Object::resolve(call.owner));
        if (!owner) {
            call.live = false;
            free_.push_back(top.call);
            continue;
        }
        // Read before the slot is released: the operation may schedule a new call into it.
        const OperationInfo* op = call.op;
        if (call.repeating) {
            // Counted from the due time, not from now, so lateness does not add up: due 2.0,
            // repeat 0.5, run at 2.1 gives 2.5.
            call.due = call.repeat > 0 ? call.due + call.repeat : now;
            call.seq = nextSeq_++;
            heap_.push({call.due, call.seq, top.call});
        } else {
            release(*owner, top.call);
        }
        guarded(*owner, op->name.c_str(), [&] { op->call(*owner, nlohmann::json::array()); });
    }
}

}  // namespace vt
