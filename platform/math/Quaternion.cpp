#include "platform/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/math/Glm.h"
#include "platform/math/Mathf.h"

namespace vt {

namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Below this cosine of the pitch, yaw and roll can no longer be told apart
// from float noise (pitch within ~6e-4 degrees of +-90), so yaw takes all.
constexpr double kGimbalCosine = 1e-5;

// Degrees wrapped into [0, 360) after rounding to float: values a hair
// under 360 would otherwise round up to 360 itself.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    const float f = static_cast<float>(d);
    return (f > 0.0f && f < 360.0f) ? f : 0.0f;
}

Quaternion add(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// b flipped into a's hemisphere so interpolation takes the short way round.
Quaternion nearestTo(const Quaternion& a, const Quaternion& b) {
    return Quaternion::dot(a, b) < 0.0f ? negated(b) : b;
}

}  // namespace

Quaternion Quaternion::euler(float x, float y, float z) {
    // Ry(y) * Rx(x) * Rz(z) multiplied out; double keeps the literal-level
    // accuracy that round trips through eulerAngles rely on.
    const double hx = x * kDeg2RadD * 0.5;
    const double hy = y * kDeg2RadD * 0.5;
    const double hz = z * kDeg2RadD * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion n = normalized();
    const double x = n.x, y = n.y, z = n.z, w = n.w;
    // Rotation matrix entries m<row><column> that the decomposition needs.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    // The third column is the rotated forward: (sin yaw cos pitch, -sin pitch, cos yaw cos pitch).
    const double cosPitch = std::hypot(m02, m22);
    const double pitch = std::atan2(-m12, cosPitch);
    if (cosPitch < kGimbalCosine) {
        // Ry(yaw) * Rx(+-90): the rotated right axis is (cos yaw, 0, -sin yaw).
        const double yaw = std::atan2(-m20, m00);
        return {wrapDegrees(pitch * kRad2DegD), wrapDegrees(yaw * kRad2DegD), 0.0f};
    }
    const double yaw = std::atan2(m02, m22);
    // Roll from the right axis with yaw and pitch undone: Rx(-p) * Ry(-y) * M
    // is a pure roll. Near the poles yaw is noisy, and reading roll this way
    // absorbs that noise instead of adding to it.
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double cyaw = std::cos(yaw), syaw = std::sin(yaw);
    const double rollCos = cyaw * m00 - syaw * m20;
    const double rollSin = cp * m10 + sp * (syaw * m00 + cyaw * m20);
    const double roll = std::atan2(rollSin, rollCos);
    return {wrapDegrees(pitch * kRad2DegD), wrapDegrees(yaw * kRad2DegD), wrapDegrees(roll * kRad2DegD)};
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion n = normalized();
    const Quaternion q = n.w < 0.0f ? negated(n) : n;
    const Vector3 v{q.x, q.y, q.z};
    const float s = v.magnitude();
    if (s < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    axis = v / s;
    degrees = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const Vector3 r = Vector3::cross(up.normalized(), f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        return fromToRotation(Vector3::forward(), f);
    }
    const Vector3 u = Vector3::cross(f, r);
    // Columns are the images of right, up and forward.
    const glm::mat3 basis(toGlm(r), toGlm(u), toGlm(f));
    return toQuaternion(glm::quat_cast(basis)).normalized();
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    // Axis and angle from the cross and dot products in double: atan2 keeps
    // the angle exact close to 0 and 180 degrees, where 1 + dot would cancel.
    const double cx = double(a.y) * b.z - double(a.z) * b.y;
    const double cy = double(a.z) * b.x - double(a.x) * b.z;
    const double cz = double(a.x) * b.y - double(a.y) * b.x;
    const double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    const double crossLength = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (crossLength < 1e-15) {
        if (d > 0.0) {
            return identity();
        }
        const Vector3 axis = Vector3::anyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const double half = 0.5 * std::atan2(crossLength, d);
    const double s = std::sin(half) / crossLength;
    return {static_cast<float>(cx * s), static_cast<float>(cy * s), static_cast<float>(cz * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = nearestTo(a, b);
    const float cosTheta = Mathf::min(dot(a, end), 1.0f);
    if (cosTheta > 0.9995f) {
        // sin(theta) is too small to divide by; the chord is the arc here.
        return add(a, scaled(add(end, negated(a)), t)).normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return add(scaled(a, wa), scaled(end, wb)).normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion end = nearestTo(a, b);
    return add(a, scaled(add(end, negated(a)), t)).normalized();
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float total = angle(from, to);
    if (total == 0.0f || total <= maxDegreesDelta) {
        return to;
    }
    return slerpUnclamped(from, to, maxDegreesDelta / total);
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b; atan2 of its vector and scalar parts
    // is accurate at tiny angles (acos of the dot is not) and ignores scale.
    const Quaternion r = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    const float s = Vector3{r.x, r.y, r.z}.magnitude();
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::inverse(const Quaternion& q) {
    const float sqrLength = dot(q, q);
    if (sqrLength < 1e-12f) {
        return identity();
    }
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(dot(*this, *this));
    if (length < 1e-6f) {
        return identity();
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), the expanded form of q v q*.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace vt
