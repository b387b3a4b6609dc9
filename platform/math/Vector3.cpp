#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/math/Mathf.h"

namespace vt {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

// Angle between two vectors in radians. atan2 of |cross| and dot stays
// accurate for tiny and near-opposite angles where acos(dot) does not.
float angleRadians(const Vector3& a, const Vector3& b) {
    return std::atan2(Vector3::cross(a, b).magnitude(), Vector3::dot(a, b));
}

// Turns unit direction `from` by `radians` in the plane it shares with unit
// direction `to`, going towards `to` for positive angles.
Vector3 turnTowards(const Vector3& from, const Vector3& to, float radians) {
    const Vector3 across = to - from * Vector3::dot(from, to);
    const float acrossLength = across.magnitude();
    Vector3 side;
    if (acrossLength > 1e-7f) {
        side = across / acrossLength;
    } else if (Vector3::dot(from, to) > 0.0f) {
        return from;  // same direction: nothing to turn through
    } else {
        // Opposite: every plane works; pick the one about anyPerpendicular's
        // axis so this agrees with Quaternion::fromToRotation.
        side = Vector3::cross(Vector3::anyPerpendicular(from), from);
    }
    return from * std::cos(radians) + side * std::sin(radians);
}

}  // namespace

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > kNormalizeThreshold ? *this / length : zero();
}

float Vector3::distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

float Vector3::angle(const Vector3& from, const Vector3& to) {
    if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) {
        return 0.0f;
    }
    return angleRadians(from, to) * Mathf::Rad2Deg;
}

float Vector3::signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return angle(from, to) * Mathf::sign(dot(axis, cross(from, to)));
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector3 Vector3::lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::slerp(const Vector3& a, const Vector3& b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector3 Vector3::slerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA < kNormalizeThreshold || lengthB < kNormalizeThreshold) {
        return lerpUnclamped(a, b, t);  // no direction to turn from or to
    }
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float length = Mathf::lerpUnclamped(lengthA, lengthB, t);
    return turnTowards(dirA, dirB, angleRadians(dirA, dirB) * t) * length;
}

Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::rotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    if (currentLength < kNormalizeThreshold || targetLength < kNormalizeThreshold) {
        return moveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 currentDir = current / currentLength;
    const Vector3 targetDir = target / targetLength;
    const float length = Mathf::moveTowards(currentLength, targetLength, maxMagnitudeDelta);
    const float radians = angleRadians(currentDir, targetDir);
    if (radians <= maxRadiansDelta) {
        return length == targetLength ? target : targetDir * length;
    }
    // A negative limit turns away from target, but never past pointing opposite.
    const float step = std::max(maxRadiansDelta, radians - Mathf::PI);
    return turnTowards(currentDir, targetDir, step) * length;
}

Vector3 Vector3::project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kNormalizeThreshold * kNormalizeThreshold) {
        return zero();
    }
    return onNormal * (dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - project(v, planeNormal);
}

Vector3 Vector3::reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * dot(normal, direction));
}

Vector3 Vector3::clampMagnitude(const Vector3& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) {
        return v;
    }
    return v * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::anyPerpendicular(const Vector3& v) {
    // Up made perpendicular to v, so a horizontal direction that has to flip
    // round turns about the vertical; right when v is too close to vertical.
    const Vector3 n = v.normalized();
    const Vector3 helper = std::fabs(n.y) < 0.9f ? up() : right();
    return (helper - n * dot(n, helper)).normalized();
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace vt
