#pragma once
// Prefabs: object trees stored as JSON under assets/prefabs, copied into the
// running scene by instantiate(). A PrefabRef is the field type scenes use
// to name one ("Bullet" for assets/prefabs/Bullet.json); its codec is in
// FieldCodec.h, so this header stays free of JSON.

#include <memory>
#include <string>

namespace vt {

struct ObjectDesc;

class Prefab {
public:
    Prefab(std::string name, std::shared_ptr<const ObjectDesc> root) : name_(std::move(name)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const ObjectDesc& root() const { return *root_; }

private:
    std::string name_;
    std::shared_ptr<const ObjectDesc> root_;
};

class PrefabRef {
public:
    PrefabRef() = default;
    explicit PrefabRef(std::shared_ptr<const Prefab> p) : prefab_(std::move(p)) {}
    // Loads (once per engine) assets/prefabs/<name>.json; throws SceneError when it cannot.
    static PrefabRef load(const std::string& name);

    explicit operator bool() const { return bool(prefab_); }
    const Prefab& operator*() const { return *prefab_; }
    const Prefab* operator->() const { return prefab_.get(); }
    std::string name() const { return prefab_ ? prefab_->name() : std::string(); }

private:
    std::shared_ptr<const Prefab> prefab_;
};

}  // namespace vt
