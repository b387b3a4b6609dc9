/*
 * Runs coroutines as numbered slots, each with a stack of nested routines and at most one current
 * wait. start() runs a routine to its first co_await, whose awaiter calls back into the scheduler
 * to queue the slot by time, frame or condition. runDue() and runEndOfFrame() later pick the due
 * entries and resume() them, until the stack is empty or the routine is stopped and finish() frees
 * the slot. Queue entries are not removed when a routine ends; they are recognised as out of date
 * when their turn comes.
 */
#include "platform/core/EngineImpl.h"

namespace vt {

namespace detail {
void suspendCurrent(WaitRequest request) { Engine::current().impl().routines.suspendCurrent(std::move(request)); }
}  // namespace detail

// release() empties the awaited Routine, so its destructor does not destroy the coroutine that the
// scheduler now owns.
void Routine::await_suspend(std::coroutine_handle<>) { Engine::current().impl().routines.pushNested(release()); }

RoutineScheduler::Instance* RoutineScheduler::get(RoutineHandle h) {
    // Index 0 belongs to the default, empty handle and finds nothing.
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    Instance& in = slots_[h.index];
    // finish() raises the generation, so a handle to slot 4, generation 1, finds nothing once that
    // slot has moved on to generation 2.
    return in.used && in.generation == h.generation ? &in : nullptr;
}

const RoutineScheduler::Instance* RoutineScheduler::get(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->get(h);
}

bool RoutineScheduler::running(RoutineHandle h) const {
    const Instance* in = get(h);
    // A routine stopped while it runs keeps its slot until it suspends or ends, but already reads
    // as not running.
    return in && !in->stopped;
}

const std::string* RoutineScheduler::name(RoutineHandle h) const {
    const Instance* in = get(h);
    return in && !in->stopped ? &in->name : nullptr;
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine, std::string name) {
    if (!routine) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Instance& in = slots_[index];
    in.used = true;
    in.stopped = false;
    in.running = false;
    in.owner = owner.id();
    in.name = std::move(name);
    // The started routine is at the bottom and the ones it awaits lie above it; only the top one
    // is resumed.
    in.stack.assign(1, routine.release());
    in.waiting = detail::WaitKind::None;
    ++live_;
    const RoutineHandle h = handleOf(index);
    // Recorded before the first run, because the routine may end inside resume() and finish() must
    // then find the handle to erase it.
    owner.routines_.push_back(h);
    resume(index);  // runs to its first wait at once
    return h;
}

void RoutineScheduler::stop(RoutineHandle h) {
    Instance* in = get(h);
    if (!in || in->stopped) return;
    in->stopped = true;
    // A routine that is running now goes on to its next co_await and is dropped there.
    if (!in->running) finish(h.index);
}

void RoutineScheduler::suspendCurrent(detail::WaitRequest request) {
    if (runningStack_.empty()) throw std::logic_error("co_await outside a running routine");
    // A running routine can start another, so the innermost one, at the back, is the one that is
    // waiting.
    const uint32_t index = runningStack_.back();
    Instance& in = slots_[index];
    const EngineImpl& e = Engine::current().impl();
    in.waiting = request.kind;
    // Each wait gets a fresh number, kept here and in the queue entry. When the two differ,
    // current() rejects the entry.
    in.waitSeq = nextSeq_++;
    in.frameTag = e.frame;
    switch (request.kind) {
        // At time 10, wait(2.5) falls due at 12.5.
        case detail::WaitKind::Seconds: scaled_.push({e.time + request.seconds, in.waitSeq, index, in.waitSeq}); break;
        case detail::WaitKind::Realtime:
            realtime_.push({e.unscaledTime + request.seconds, in.waitSeq, index, in.waitSeq});
            break;
        case detail::WaitKind::NextFrame: nextFrame_.push_back({index, in.waitSeq}); break;
        case detail::WaitKind::EndOfFrame: endOfFrame_.push_back({index, in.waitSeq}); break;
        case detail::WaitKind::Until:
            in.predicate = std::move(request.predicate);
            until_.push_back({index, in.waitSeq});
            break;
        default: break;
    }
}

void RoutineScheduler::pushNested(Routine::Handle child) {
    if (runningStack_.empty()) throw std::logic_error("co_await outside a running routine");
    Instance& in = slots_[runningStack_.back()];
    in.stack.push_back(child);
    in.waiting = detail::WaitKind::Nested;
    in.waitSeq = nextSeq_++;
}

void RoutineScheduler::resume(uint32_t index) {
    runningStack_.push_back(index);
    slots_[index].running = true;
    for (;;) {
        if (slots_[index].stopped) break;
        Routine::Handle h = slots_[index].stack.back();
        slots_[index].waiting = detail::WaitKind::None;
        h.resume();  // may start other routines and grow slots_
        // Looked up only now, since a reference taken before the call could dangle after slots_
        // grew.
        Instance& in = slots_[index];
        if (h.done()) {
            // Copied out first, because the promise dies with the coroutine.
            const std::exception_ptr error = h.promise().error;
            in.stack.pop_back();
            h.destroy();
            if (error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& ex) {
                    const auto* owner = static_cast<Component*>(Object::resolve(in.owner));
                    Log::error("routine '{}' on '{}' failed: {}", in.name, owner ? owner->gameObject().path() : "?",
                               ex.what());
                }
                // A failure ends the whole instance; it is logged and not passed on to the
                // routines awaiting the failed one.
                in.stopped = true;
                break;
            }
            if (in.stack.empty()) break;
            continue;  // back into the routine that awaited this one
        }
        if (in.waiting == detail::WaitKind::Nested) continue;
        break;
    }
    runningStack_.pop_back();
    Instance& in = slots_[index];
    in.running = false;
    // stop() only sets a flag while the routine runs, so its slot is freed here.
    if (in.stopped || in.stack.empty()) finish(index);
}

void RoutineScheduler::finish(uint32_t index) {
    Instance& in = slots_[index];
    // Built before the generation goes up, so that it equals the handle the owner holds.
    const RoutineHandle h = handleOf(index);
    std::vector<Routine::Handle> stack = std::move(in.stack);
    in.stack.clear();
    in.used = false;
    in.stopped = true;
    in.predicate = nullptr;
    ++in.generation;
    --live_;
    free_.push_back(index);
    if (auto* owner = static_cast<Behaviour*>(Object::resolve(in.owner))) std::erase(owner->routines_, h);
    // Innermost first, since an awaited routine may refer to locals of the one awaiting it. The
    // slot is released before this, so destructors that call the scheduler find its records
    // settled.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

bool RoutineScheduler::current(uint32_t index, uint64_t waitSeq) const {
    const Instance& in = slots_[index];
    return in.used && !in.stopped && in.waitSeq == waitSeq;
}

void RoutineScheduler::runTimed(TimedHeap& heap, double now, uint64_t seqLimit) {
    while (!heap.empty()) {
        const TimedEntry top = heap.top();
        // The limit keeps a routine that loops on wait(0) from being resumed again and again
        // within one pass.
        if (top.due > now || top.seq >= seqLimit) break;
        heap.pop();
        if (current(top.index, top.waitSeq)) resume(top.index);
    }
}

void RoutineScheduler::runList(std::vector<ListEntry>& list, int64_t frame, bool checkPredicate) {
    // Taken out whole, so waits added by resumed routines go into list and not into the vector
    // being walked.
    std::vector<ListEntry> due = std::move(list);
    list.clear();
    for (const ListEntry& entry : due) {
        if (!current(entry.index, entry.waitSeq)) continue;
        // A wait begun in frame 7 is put back while frame is 7 and runs in frame 8. A frame of 0
        // turns the check off, so endOfFrame() can resume in the frame it was awaited.
        if (frame > 0 && slots_[entry.index].frameTag >= frame) {  // awaited during this frame: next one
            list.push_back(entry);
            continue;
        }
        if (checkPredicate) {
            // A copy, because the condition may stop its own routine, which clears the stored
            // predicate, or start others, which can move the slots.
            const Predicate predicate = slots_[entry.index].predicate;
            bool ready = false;
            try {
                ready = predicate();
            } catch (const std::exception& ex) {
                Log::error("routine '{}' wait condition failed: {}", slots_[entry.index].name, ex.what());
                stop(handleOf(entry.index));
                continue;
            }
            // The condition may have ended this wait, so the entry is checked again before it is
            // resumed or put back.
            if (!current(entry.index, entry.waitSeq)) continue;
            if (!ready) {
                list.push_back(entry);
                continue;
            }
        }
        resume(entry.index);
    }
}

void RoutineScheduler::runDue(double scaledNow, double realNow, int64_t frame) {
    const uint64_t limit = nextSeq_;  // waits begun from here on are for later frames
    runTimed(scaled_, scaledNow, limit);
    runTimed(realtime_, realNow, limit);
    runList(nextFrame_, frame, false);
    runList(until_, frame, true);
}

void RoutineScheduler::runEndOfFrame(int64_t) { runList(endOfFrame_, 0, false); }

void RoutineScheduler::destroyAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].used) finish(i);
}

}  // namespace vt
