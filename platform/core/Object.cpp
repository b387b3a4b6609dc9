#include "platform/core/Object.h"

namespace vt {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The slot table outlives every engine instance so that Refs kept across a
// test's engines still read null rather than touching freed memory.
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<uint32_t> freeList;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(id_.index);
}

Object* Object::resolve(ObjectId id) {
    const auto& slots = table().slots;
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace vt
