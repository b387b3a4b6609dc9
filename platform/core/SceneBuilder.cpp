/*
 * Turns object descriptions into live GameObjects in slices, so that a large build can be spread
 * over several calls. The constructors list the objects with parents first; step() then creates
 * them all with their components, and only afterwards sets field values, since a field may refer
 * to any object being built. BuildContext resolves those references by scene path, by path below
 * the prefab's root, or through a map from originals to copies. The builder owns the objects until
 * take() moves them out.
 */
#include <unordered_map>

#include "platform/core/EngineImpl.h"

namespace vt {

// The state of one build, kept between calls of step(). Items hold plain pointers to descriptions
// and objects; objects owns the GameObjects.
struct SceneBuilder::Pending {
    struct Item {
        const ObjectDesc* desc = nullptr;
        // Index into items, or -1 for a root.
        int parent = -1;
        GameObject* object = nullptr;
        std::vector<Component*> components;  // in the order of desc->components
    };
    std::shared_ptr<const SceneDesc> scene;  // keeps the descriptions alive
    std::vector<Item> items;                  // parents before children
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    bool prefab = false;
    const GameObject* cloneSource = nullptr;
    std::unordered_map<const GameObject*, GameObject*> cloneMap;
    // How many items each of the two passes has done; also the index of the next item to handle.
    size_t created = 0;
    size_t applied = 0;
    std::vector<signed char> behaviourTypes;  // by TypeInfo::index: -1 not known yet
    // The new roots by name, made at the first reference resolved (all objects exist by then).
    std::unordered_map<std::string_view, std::vector<GameObject*>> rootIndex;
    bool rootIndexMade = false;
    const std::unordered_map<std::string_view, std::vector<GameObject*>>& rootsByName() {
        if (!rootIndexMade) {
            // The keys view the names held by the objects, so a root must keep its name while the
            // index is in use.
            for (GameObject* r : roots) rootIndex[r->name].push_back(r);
            rootIndexMade = true;
        }
        return rootIndex;
    }

    void flatten(const ObjectDesc& d, int parent) {
        // Depth first: a root A with children B and D, where B has a child C, gives A 0, B 1, C 2,
        // D 3, with parents -1, 0, 1, 0.
        const int me = static_cast<int>(items.size());
        // Keeps the address of d, so the description tree must stay in place until the build is
        // done.
        items.push_back({&d, parent, nullptr, {}});
        for (const auto& c : d.children) flatten(c, me);
    }
    void create(Item& item);
    void apply(Item& item);
    void mapClone();
};

namespace {

// Reference paths in a scene run from the scene root; in a prefab, from the
// instance's root; in a copy of a live object, they name the original's
// objects and land on their copies.
class BuildContext final : public ResolveContext {
public:
    BuildContext(SceneBuilder::Pending& p, bool relative) : p_(p), relative_(relative) {}
    GameObject* object(std::string_view path) const override;

private:
    SceneBuilder::Pending& p_;
    bool relative_;
};

}  // namespace

GameObject* BuildContext::object(std::string_view path) const {
    if (p_.cloneSource) {
        GameObject* live = detail::findLive(path, false);
        if (!live) return nullptr;
        auto it = p_.cloneMap.find(live);
        // An object outside the copied tree has no copy, so the reference stays on the original.
        return it == p_.cloneMap.end() ? live : it->second;
    }
    if (relative_) {
        // The first item flattened is the prefab's root; an empty path or "." means that root
        // itself.
        GameObject* root = p_.items.front().object;
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // "Canvas/Panel/Button" splits into the root name "Canvas" and the path "Panel/Button" below
    // it. Without a slash the whole path is the root name.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const auto found = p_.rootsByName().find(first);
    if (found != p_.rootsByName().end())
        for (GameObject* r : found->second) {  // in scene order, as a walk over the roots finds them
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
    return detail::findLive(path, false);  // objects kept from the previous scene
}

void SceneBuilder::Pending::create(Item& item) {
    const ObjectDesc& d = *item.desc;
    auto obj = std::make_unique<GameObject>(d.name);
    GameObject& g = *obj;
    g.tag = d.tag;
    g.layer = d.layer;
    g.activeSelf_ = d.active;
    g.dontDestroyOnLoad_ = d.dontDestroyOnLoad;
    Transform& t = g.transform();
    t.localPosition_ = d.position;
    t.localRotation_ = Quaternion::euler(d.rotation);
    t.localScale_ = d.scale;
    if (item.parent >= 0) {
        // The parent's object already exists, because parents come before their children in items.
        // Siblings are therefore also linked in the order of the description.
        Transform& parent = items[static_cast<size_t>(item.parent)].object->transform();
        t.parent_ = &parent;
        parent.children_.push_back(&t);
    } else {
        roots.push_back(&g);
    }
    item.components.reserve(d.components.size());
    g.components_.reserve(1 + d.components.size());
    for (const ComponentDesc& cd : d.components) {
        // The object already has its Transform, so none is made. It still takes a place in
        // item.components, which keeps that list in step with d.components for apply().
        if (cd.type->type == typeid(Transform)) {
            item.components.push_back(&t);
            continue;
        }
        std::unique_ptr<Component> c = cd.type->factory();
        c->gameObject_ = &g;
        c->type_ = cd.type;
        // Whether a type is a behaviour is asked once per type, not per component.
        if (cd.type->index >= behaviourTypes.size()) behaviourTypes.resize(cd.type->index + 1, -1);
        signed char& known = behaviourTypes[cd.type->index];
        // Stores 0 or 1 in place of -1, so the dynamic_cast is done for the first component of a
        // type only.
        if (known < 0) known = dynamic_cast<Behaviour*>(c.get()) != nullptr;
        if (known) static_cast<Behaviour*>(c.get())->enabled_ = cd.enabled;
        item.components.push_back(c.get());
        g.components_.push_back(std::move(c));
    }
    item.object = &g;
    objects.push_back(std::move(obj));
}

void SceneBuilder::Pending::apply(Item& item) {
    const ObjectDesc& d = *item.desc;
    for (size_t k = 0; k < d.components.size(); ++k) {
        Component& c = *item.components[k];
        for (const FieldDesc& f : d.components[k].fields) {
            // Built only when needed: most loads have no error to report.
            auto where = [&] {
                return (f.origin.empty() ? d.where : f.origin) + ", component '" + c.typeName() + "', field '" + f.name + "'";
            };
            const FieldInfo* info = c.type().field(f.name);
            if (!info) throw SceneError(where() + ": unknown field");
            try {
                // Paths start at the prefab's root for fields marked relative and for fields of a
                // prefab that is not a copy of a live object.
                info->set(c, f.value, BuildContext(*this, f.relative || (prefab && !cloneSource)));
            } catch (const std::exception& e) {
                // Wraps the codec's message with the object, component and field, so the error
                // tells where the bad value is.
                throw SceneError(where() + ": " + e.what());
            }
        }
    }
}

void SceneBuilder::Pending::mapClone() {
    // The copy has the original's shape, so walking both in order pairs them up.
    std::vector<const GameObject*> originals;
    const_cast<GameObject*>(cloneSource)->forEachInTree([&](GameObject& g) { originals.push_back(&g); });
    // Stops at the shorter of the two lists, so a difference in size cannot run past the end of
    // items.
    for (size_t i = 0; i < originals.size() && i < items.size(); ++i) cloneMap[originals[i]] = items[i].object;
}

SceneBuilder::SceneBuilder(std::shared_ptr<const SceneDesc> scene) : p_(std::make_unique<Pending>()) {
    p_->scene = std::move(scene);
    p_->items.reserve(p_->scene->objectCount);
    p_->objects.reserve(p_->scene->objectCount);
    for (const auto& r : p_->scene->roots) p_->flatten(r, -1);
}

// No shared owner is stored here, unlike for a scene, so the caller must keep root alive until the
// last step().
SceneBuilder::SceneBuilder(const ObjectDesc& root, const GameObject* cloneSource) : p_(std::make_unique<Pending>()) {
    p_->prefab = true;
    p_->cloneSource = cloneSource;
    p_->flatten(root, -1);
}

SceneBuilder::~SceneBuilder() = default;

// One unit of budget creates one object or sets the fields of one object. With 3 objects and a
// budget of 4, the first call creates 3, fills 1 and returns false; the second fills the other 2
// and returns true.
bool SceneBuilder::step(size_t budget) {
    Pending& p = *p_;
    while (budget > 0 && p.created < p.items.size()) {
        p.create(p.items[p.created++]);
        --budget;
    }
    // No field is set before every object exists, or a reference to a later object would not
    // resolve.
    if (p.created < p.items.size()) return false;
    // Needs all the copies, and must come before the first field is set.
    if (p.cloneSource && p.cloneMap.empty()) p.mapClone();
    while (budget > 0 && p.applied < p.items.size()) {
        p.apply(p.items[p.applied++]);
        --budget;
    }
    return p.applied == p.items.size();
}

float SceneBuilder::progress() const {
    if (p_->items.empty()) return 1.f;
    // Each object counts twice, once per pass: 3 created and 1 filled out of 3 gives 4 / 6, about
    // 0.67.
    return static_cast<float>(p_->created + p_->applied) / static_cast<float>(2 * p_->items.size());
}

// Meant for after step() has returned true; the objects pass to the caller and the builder keeps
// none.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::take() { return std::move(p_->objects); }

}  // namespace vt
