#pragma once
// Transform: position, rotation and scale of a GameObject relative to its
// parent, and the parent/child links of the hierarchy.

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace vt {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        stamp_ = ++changes_;
    }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        stamp_ = ++changes_;
    }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        stamp_ = ++changes_;
    }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    // Rises whenever any transform anywhere moves, turns, scales or changes
    // parent, so caches of world poses (physics) can tell nothing moved.
    static uint64_t changeCount() { return changes_; }
    // The change count when this transform last moved, turned, scaled or
    // changed parent: equal stamps mean its local values are as they were.
    uint64_t stamp() const { return stamp_; }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return Quaternion::inverse(rotation()) * world; }
    Vector3 transformVector(Vector3 local) const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const { return *children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // A direct or nested child by path "A/B"; inactive children count too.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineImpl;
    friend class SceneBuilder;

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline uint64_t changes_ = 0;
    uint64_t stamp_ = changes_;  // a new transform counts as unchanged until it changes
};

}  // namespace vt
