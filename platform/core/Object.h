#pragma once
// Object: base of everything in a scene (game objects and components), and
// Ref<T>: the handle game code holds instead of a pointer. A Ref carries the
// slot and generation of its target, so once the target is destroyed every
// Ref to it reads null instead of dangling.

#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace vt {

struct ObjectId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Thrown when code reaches through a null or destroyed Ref; the frame loop
// catches it, logs it with the component that threw, and carries on.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    static Object* resolve(ObjectId id);

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = Object::resolve(id_);
        if constexpr (std::is_base_of_v<T, Object> || std::is_same_v<T, Object>) return o;
        else return static_cast<T*>(o);
    }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U> bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw NullReferenceError("null reference");
        return *p;
    }
    ObjectId id_;
};

// Cast a Ref to a more derived type; null when the target is not one.
template <class U, class T> Ref<U> refCast(const Ref<T>& r) { return Ref<U>(dynamic_cast<U*>(r.get())); }

}  // namespace vt

template <class T> struct std::hash<vt::Ref<T>> {
    size_t operator()(const vt::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.id().index) << 32) | r.id().generation);
    }
};
