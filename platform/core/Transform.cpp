/*
 * Derives world poses from local ones on demand: no world value is stored, so a read climbs the
 * parent chain and a world setter converts into the parent's space before storing locally.
 * setParent() relinks the hierarchy, keeps the engine's root list in step for attached objects,
 * and marks the transform as changed.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/EngineImpl.h"
#include "platform/core/Log.h"

namespace vt {

Vector3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies the scales per axis and ignores the rotation between levels, so under a rotated,
// unevenly scaled parent it only approximates the real shape.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion q = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    setRotation(space == Space::Self ? rotation() * q : q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    const Quaternion q = Quaternion::angleAxis(degrees, axis);
    setRotation(space == Space::Self ? rotation() * q : q * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::angleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount: (2,0,0) taken
    // 180 degrees about z around the origin lands at (-2,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

Vector3 Transform::transformVector(Vector3 local) const { return rotation() * Vector3::scale(lossyScale(), local); }

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    const Vector3 s = lossyScale();
    const Vector3 v = Quaternion::inverse(rotation()) * (world - position());
    // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? -1 : static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = Engine::current().rootObjects();
    for (size_t i = 0; i < roots.size(); ++i)
        if (&roots[i]->transform() == this) return static_cast<int>(i);
    return -1;
}

// Takes one path part per round: "A/B" looks for a child A, then for B among A's children. The
// first child of that name wins, "." stays put, an empty path returns this transform, and a part
// without a match gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (t && !path.empty()) {
        const size_t s = path.find('/');
        const std::string_view part = path.substr(0, s);
        const Transform* next = nullptr;
        if (part == ".") next = t;
        else
            for (Transform* c : t->children_)
                if (c->gameObject().name == part) {
                    next = c;
                    break;
                }
        t = next;
        path = s == std::string_view::npos ? std::string_view() : path.substr(s + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // isChildOf() also counts the transform itself, so this refuses self-parenting as well as
    // loops, which would make the climbs to the root endless.
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("cannot parent '{}' under its own descendant '{}'", gameObject().name, newParent->gameObject().name);
        return;
    }
    // The world pose has to be read through the old parent, before the links change.
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();

    GameObject& self = gameObject();
    EngineImpl* e = self.attached_ ? &Engine::current().impl() : nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (e) {
        std::erase(e->roots, &self);
    }
    parent_ = newParent;
    stamp_ = ++changes_;
    if (e) ++e->sceneChanges;
    if (parent_) parent_->children_.push_back(this);
    else if (e) e->roots.push_back(&self);

    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // With a parent scale of 0 no local scale can restore the world one, so the world value is
        // stored as it is; otherwise world 6 under parent 2 gives local 3.
        auto div = [](float a, float b) { return b == 0.f ? a : a / b; };
        setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (e) e->refreshHierarchy(self);
}

}  // namespace vt
