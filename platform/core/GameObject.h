#pragma once
// GameObject: a named node of the scene tree carrying a Transform and
// components. Active in the hierarchy when it and all its parents are active.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace vt {

class GameObject;
void dontDestroyOnLoad(GameObject& object);

// An object's tag: reads as the std::string it holds; assigning one keeps
// the engine's index of tagged objects current, so lookups by tag (the main
// camera among them) need no walk over the scene.
class Tag {
public:
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = other.value_; }
    Tag& operator=(std::string value);
    Tag& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    bool operator==(std::string_view other) const { return value_ == other; }
    bool empty() const { return value_.empty(); }
    const char* c_str() const { return value_.c_str(); }

    template <class J> friend void to_json(J& j, const Tag& t) { j = t.value_; }
    template <class OS>
        requires requires(OS& o, const std::string& s) { o << s; }
    friend OS& operator<<(OS& o, const Tag& t) {
        o << t.value_;
        return o;
    }

private:
    friend class GameObject;
    friend struct EngineImpl;
    explicit Tag(GameObject& owner) : owner_(owner) {}

    GameObject& owner_;
    std::string value_ = "Untagged";
    size_t slot_ = SIZE_MAX;  // place in the engine's list for this tag; SIZE_MAX: not listed
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    Tag tag{*this};
    int layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    // "Root/Child/GrandChild" from the scene root.
    std::string path() const;
    bool inScene() const { return attached_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... Args> T& addComponent(Args&&... args);
    // Adds a registered component type by name; throws std::invalid_argument if unknown.
    Component& addComponent(std::string_view typeName);

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the objects active in the hierarchy of the running scenes.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findAllWithTag(std::string_view tag);

    // Runs f on this object and every descendant, parents first.
    template <class F> void forEachInTree(F&& f, bool includeInactive = true);

private:
    friend class Engine;
    friend struct EngineImpl;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    friend class Tag;
    friend void dontDestroyOnLoad(GameObject&);

    Component& attachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    void removeComponent(Component& c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool attached_ = false;        // part of a running scene (not a staging copy)
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    size_t ownedIndex_ = SIZE_MAX;  // slot in the engine's list of objects
};

// ---- template implementations --------------------------------------------

namespace detail {
template <class T> T* componentAs(Component* c);  // below, once TypeInfo is known
}  // namespace detail

template <class T> T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroying_)
            if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroying_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class F> void GameObject::forEachInTree(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    // Copy: f may reparent or add children.
    const std::vector<Transform*> kids = transform_->children();
    for (Transform* t : kids) t->gameObject().forEachInTree(f, includeInactive);
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->forEachInTree(
        [&](GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

}  // namespace vt

template <> struct fmt::formatter<vt::Tag> : fmt::formatter<std::string_view> {
    template <class Ctx> auto format(const vt::Tag& t, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(t.str()), ctx);
    }
};

#include "platform/core/Registry.h"

namespace vt {
template <class T, class... Args> T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(attachComponent(std::move(c), Registry::ensure<T>()));
}
}  // namespace vt

namespace vt {
namespace detail {
// `c` as a T, or null. Whether a registered type is a T never changes, so
// the answer is kept per type (and thread): lookups run per component per
// call, and a failing dynamic_cast compares type names on the way.
template <class T> T* componentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo* type = c->typeInfoOrNull();
        if (!type) return dynamic_cast<T*>(c);
        thread_local std::vector<int8_t> known;  // by TypeInfo::index: 0 not asked yet, 1 a T, -1 not
        if (type->index < known.size() && known[type->index] != 0)
            return known[type->index] > 0 ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (type->index >= known.size()) known.resize(type->index + 1, 0);
        known[type->index] = t ? 1 : -1;
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail
}  // namespace vt
