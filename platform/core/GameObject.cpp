/*
 * Builds objects with their components, keeps tags indexed and finds objects by path, name or tag.
 * Each object is born with a Transform, and the parent links between Transforms form the tree that
 * paths and searches walk. Changes to a live object are passed on to the engine, which refreshes
 * activity, wakes components and maintains the tag index. The scene searches return null or an
 * empty list when there is no current engine.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/EngineImpl.h"
#include "platform/core/Log.h"

namespace vt {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    t->type_ = &Registry::ensure<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// An indexed object must leave the tag index before its memory goes, or the index would keep a
// dangling pointer. SIZE_MAX marks an object that is not indexed.
GameObject::~GameObject() {
    if (tag.slot_ != SIZE_MAX)
        if (Engine* e = Engine::tryCurrent()) e->impl().unindexTag(*this);
}

Tag& Tag::operator=(std::string value) {
    if (value == value_) return *this;
    Engine* e = slot_ != SIZE_MAX ? Engine::tryCurrent() : nullptr;
    // The index is keyed by tag text, so the object has to leave it while value_ still holds the
    // old tag and return once the new one is set.
    if (e) e->impl().unindexTag(owner_);
    value_ = std::move(value);
    if (e) e->impl().indexTag(owner_);
    return *this;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (attached_) Engine::current().impl().refreshHierarchy(*this);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->gameObject_ = this;
    c->type_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Added to a live object: it wakes at once and starts before its first update.
    if (attached_ && activeInHierarchy_) Engine::current().impl().wakeComponent(ref);
    return ref;
}

Component& GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::find(typeName);
    if (!type || !type->factory) throw std::invalid_argument("unknown component type '" + std::string(typeName) + "'");
    return attachComponent(type->factory(), *type);
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroying_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::removeComponent(Component& c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == &c) {
            // Erasing the owning pointer destroys the component, so c dangles from here on.
            components_.erase(it);
            return;
        }
}

namespace {

// Walks a path "A/B/C" down from the roots; `activeOnly` skips inactive objects.
GameObject* findPath(const std::vector<GameObject*>& roots, std::string_view path, bool activeOnly) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Several roots may share a name, so a failed descent moves on to the next: for "A/B", a first
    // A without a B does not hide a second A that has one.
    for (GameObject* r : roots) {
        if (r->name != first || !r->inScene() || (activeOnly && !r->activeInHierarchy())) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = &r->transform();
        std::string_view rest = path.substr(slash + 1);
        while (t && !rest.empty()) {
            const size_t s = rest.find('/');
            const std::string_view part = rest.substr(0, s);
            // The first child with the right name is final; a later sibling of the same name is
            // not tried if the rest of the path fails.
            Transform* next = nullptr;
            for (Transform* c : t->children())
                if (c->gameObject().name == part && (!activeOnly || c->gameObject().activeInHierarchy())) {
                    next = c;
                    break;
                }
            t = next;
            rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
        }
        if (t) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

GameObject* detail::findLive(std::string_view path, bool activeOnly) {
    Engine* e = Engine::tryCurrent();
    return e ? findPath(e->rootObjects(), path, activeOnly) : nullptr;
}

namespace {
// Depth first, stopping at the first match; `match` must not change the tree.
template <class P> GameObject* firstActive(GameObject& g, const P& match) {
    if (!g.activeInHierarchy()) return nullptr;
    if (match(g)) return &g;
    for (Transform* c : g.transform().children())
        if (GameObject* found = firstActive(c->gameObject(), match)) return found;
    return nullptr;
}
}  // namespace

GameObject* detail::findFirstActive(const std::function<bool(GameObject&)>& match) {
    Engine* e = Engine::tryCurrent();
    if (!e) return nullptr;
    for (GameObject* r : e->rootObjects())
        if (GameObject* found = firstActive(*r, match)) return found;
    return nullptr;
}

// A slash makes the text a path from a root; a plain name matches at any depth.
GameObject* GameObject::find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return detail::findLive(nameOrPath, true);
    return detail::findFirstActive([&](GameObject& g) { return g.name == nameOrPath; });
}

namespace {

// Where an object comes in the walk over the scene (roots in order, each
// parent before its children, children in order): its root's place, then
// each child's place under its parent. False when it hangs off no root.
bool walkKey(const GameObject& g, const std::vector<GameObject*>& roots, std::vector<size_t>& key) {
    // Climbing yields places from leaf to root, so the key is reversed at the end. For child 1 of
    // child 0 of the third root, it collects 1, 0, 2 and becomes 2, 0, 1.
    key.clear();
    const Transform* t = &g.transform();
    while (const Transform* p = t->parent()) {
        const auto& kids = p->children();
        key.push_back(static_cast<size_t>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
        t = p;
    }
    const auto root = std::find(roots.begin(), roots.end(), &t->gameObject());
    if (root == roots.end()) return false;
    key.push_back(static_cast<size_t>(root - roots.begin()));
    std::reverse(key.begin(), key.end());
    return true;
}

}  // namespace

std::vector<GameObject*> detail::activeWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    Engine* e = Engine::tryCurrent();
    if (!e) return out;
    const auto& tagged = e->impl().tagged;
    const auto it = tagged.find(t);
    if (it == tagged.end()) return out;
    for (GameObject* g : it->second)
        if (g->activeInHierarchy()) out.push_back(g);
    // A single hit needs no sorting but must still hang off a root, as the keyed pass below also
    // demands.
    if (out.size() < 2) {
        std::vector<size_t> key;
        if (out.size() == 1 && !walkKey(*out[0], e->rootObjects(), key)) out.clear();
        return out;
    }
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    keyed.reserve(out.size());
    for (GameObject* g : out) {
        std::vector<size_t> key;
        if (walkKey(*g, e->rootObjects(), key)) keyed.emplace_back(std::move(key), g);
    }
    // Vectors compare element by element and a prefix sorts first, so [2] comes before [2, 0], and
    // that before [3]: parents precede their children.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& [key, g] : keyed) out.push_back(g);
    return out;
}

GameObject* GameObject::findWithTag(std::string_view t) {
    const std::vector<GameObject*> found = detail::activeWithTag(t);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::findAllWithTag(std::string_view t) { return detail::activeWithTag(t); }

void detail::forEachActiveObject(const std::function<void(GameObject&)>& f) {
    Engine* e = Engine::tryCurrent();
    if (!e) return;
    // Iterates over a copy, so f may change the engine's root list. The copy holds plain pointers,
    // so f must not delete a root still to be visited.
    const std::vector<GameObject*> roots = e->rootObjects();
    for (GameObject* r : roots) r->forEachInTree(f, false);
}

}  // namespace vt
