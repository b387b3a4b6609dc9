/*
 * Converts the common field types to and from JSON and turns reference paths into objects and
 * components. Readers check the JSON's shape and range first and assign the field last, so a
 * thrown FieldError leaves the old value in place. References go through a ResolveContext, which
 * keeps the parsing of a path apart from where the object is looked up; the one defined here
 * searches the running scenes afresh on each call.
 */
#include "platform/core/FieldCodec.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonRead.h"

namespace vt {

namespace {
class LiveScene final : public ResolveContext {
public:
    GameObject* object(std::string_view path) const override { return detail::findLive(path, false); }
};
}  // namespace

// The context holds no state, so one shared instance serves every caller. With no current engine
// each lookup gives null, which resolveObject reports as a dangling reference.
const ResolveContext& liveScene() {
    static const LiveScene ctx;
    return ctx;
}

std::string detail::describe(const nlohmann::json& j) { return jsonPrefix(j); }

void detail::wrongType(const char* expected, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + expected + ", got " + describe(j));
}

double detail::number(const nlohmann::json& j) {
    if (!j.is_number()) wrongType("a number", j);
    return j.get<double>();
}

float detail::floatNumber(const nlohmann::json& j) {
    const double d = number(j);
    // Below the midpoint between FLT_MAX and 2^128, a double rounds to a finite float.
    static const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The test is negated so that NaN, which compares false with everything, is refused together
    // with values that are too large.
    if (!(std::fabs(d) < overflow)) throw FieldError("number " + jsonPrefix(j) + " is outside the float range");
    return static_cast<float>(d);
}

nlohmann::json detail::refToJson(const Object* target) {
    if (!target) return nullptr;
    if (const auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
    if (const auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path() + "#" + c->typeName();
    return nullptr;
}

// Splits at the first '#': "A/B#Door" gives path "A/B" and type "Door", while "A/B" leaves
// componentType empty. With a null componentType the suffix is dropped.
GameObject& detail::resolveObject(const nlohmann::json& j, const ResolveContext& ctx, std::string* componentType) {
    if (!j.is_string()) wrongType("a reference path", j);
    // Read in place: a scene load resolves thousands of these.
    const std::string_view text = j.get_ref<const std::string&>();
    const size_t hash = text.find('#');
    const std::string_view path = text.substr(0, hash);
    if (componentType) componentType->assign(hash == std::string_view::npos ? std::string_view() : text.substr(hash + 1));
    GameObject* g = ctx.object(path);
    if (!g) throw FieldError("dangling reference: no object at '" + std::string(path) + "'");
    return *g;
}

// Components are tried in stored order. An empty typeName leaves the choice to accept alone, so a
// bare path picks the first component that fits.
Component* detail::findComponent(GameObject& g, std::string_view typeName, bool (*accept)(Component*)) {
    for (const auto& c : g.components())
        if ((typeName.empty() || c->typeName() == typeName) && accept(c.get())) return c.get();
    return nullptr;
}

nlohmann::json FieldCodec<Ref<GameObject>>::toJson(const Ref<GameObject>& r) { return detail::refToJson(r.get()); }

void FieldCodec<Ref<GameObject>>::fromJson(const nlohmann::json& j, Ref<GameObject>& r, const ResolveContext& ctx) {
    if (j.is_null()) {
        r.reset();
        return;
    }
    std::string component;
    GameObject& g = detail::resolveObject(j, ctx, &component);
    if (!component.empty()) throw FieldError("an object reference cannot name a component: " + detail::describe(j));
    r = Ref<GameObject>(&g);
}

// ---- the common field types ---------------------------------------------------

nlohmann::json detail::integerToJson(long long v) { return v; }

long long detail::readInteger(const nlohmann::json& j, double low, double high, unsigned long long highExact) {
    if (!j.is_number()) wrongType("an integer", j);
    const double d = j.get<double>();
    // A whole number written as 3.0 passes as 3; 3.5 is refused here, as is NaN.
    if (std::floor(d) != d) wrongType("an integer", j);
    // `high` is rounded to a double: for 64-bit types it is 2^63 or 2^64,
    // itself out of range, so the top is excluded (d >= high + 1 for the rest).
    const bool tooHigh = high >= 9.2e18 ? d >= high : d >= high + 1.0;
    // For an 8-bit signed field low is -128 and high 127: an unsigned 200 fails against highExact,
    // and -129 fails against low. Unsigned values are compared as integers because a double cannot
    // hold every 64-bit integer.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > highExact : (d < low || tooHigh))
        throw FieldError("integer " + jsonPrefix(j) + " is out of range");
    return j.is_number_integer() ? j.get<long long>() : static_cast<long long>(d);
}

nlohmann::json detail::floatToJson(double v) { return v; }

nlohmann::json FieldCodec<bool>::toJson(bool v) { return v; }

void FieldCodec<bool>::fromJson(const nlohmann::json& j, bool& v, const ResolveContext&) {
    if (!j.is_boolean()) detail::wrongType("a boolean", j);
    v = j.get<bool>();
}

nlohmann::json FieldCodec<std::string>::toJson(const std::string& v) { return v; }

void FieldCodec<std::string>::fromJson(const nlohmann::json& j, std::string& v, const ResolveContext&) {
    if (!j.is_string()) detail::wrongType("a text", j);
    v = j.get<std::string>();
}

nlohmann::json FieldCodec<Vector2>::toJson(Vector2 v) { return {v.x, v.y}; }

void FieldCodec<Vector2>::fromJson(const nlohmann::json& j, Vector2& v, const ResolveContext&) {
    auto a = detail::floats<2>(j, "[x, y]");
    v = {a[0], a[1]};
}

nlohmann::json FieldCodec<Vector3>::toJson(Vector3 v) { return {v.x, v.y, v.z}; }

void FieldCodec<Vector3>::fromJson(const nlohmann::json& j, Vector3& v, const ResolveContext&) {
    auto a = detail::floats<3>(j, "[x, y, z]");
    v = {a[0], a[1], a[2]};
}

// Rotations read as Euler angles [x, y, z] in degrees (or a quaternion [x, y, z, w]).
nlohmann::json FieldCodec<Quaternion>::toJson(Quaternion q) {
    const Vector3 e = q.eulerAngles();
    return {e.x, e.y, e.z};
}

void FieldCodec<Quaternion>::fromJson(const nlohmann::json& j, Quaternion& q, const ResolveContext&) {
    auto a = detail::floats<4>(j, "Euler angles [x, y, z]", 3);
    // The element count picks the form, since floats leaves a missing fourth value at 0. Four
    // numbers are normalised, so [0, 0, 0, 2] becomes [0, 0, 0, 1]. toJson writes three angles
    // whichever form was read.
    q = j.size() == 3 ? Quaternion::euler(a[0], a[1], a[2]) : Quaternion(a[0], a[1], a[2], a[3]).normalized();
}

nlohmann::json FieldCodec<Color>::toJson(Color c) { return {c.r, c.g, c.b, c.a}; }

void FieldCodec<Color>::fromJson(const nlohmann::json& j, Color& c, const ResolveContext&) {
    auto a = detail::floats<4>(j, "a colour [r, g, b] or [r, g, b, a]", 3);
    // Without this choice a three-number colour would take the zero that floats leaves in a[3] as
    // its alpha.
    c = Color(a[0], a[1], a[2], j.size() == 4 ? a[3] : 1.f);
}

}  // namespace vt
