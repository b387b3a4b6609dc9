#pragma once
// FieldCodec<T>: how a field type reads from and writes to JSON. Scene files,
// the driver and dumps use the same codecs. Add a specialisation next to a
// new field type (a module's own resource handle, say) to make it reflectable;
// FieldCodecFwd.h says how when the type's header must stay free of JSON.

#include <array>
#include <climits>
#include <limits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldCodecFwd.h"
#include "platform/math/Math.h"

namespace vt {

class GameObject;

// A value that does not fit its field; the loader adds file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns reference paths into objects while a value is being read.
class ResolveContext {
public:
    virtual ~ResolveContext() = default;
    // The object at `path`, or nullptr when there is none.
    virtual GameObject* object(std::string_view path) const = 0;
};

// Resolves paths against every object of the running scenes, inactive ones included.
const ResolveContext& liveScene();

namespace detail {
std::string describe(const nlohmann::json& j);
[[noreturn]] void wrongType(const char* expected, const nlohmann::json& j);
double number(const nlohmann::json& j);
// A number that fits a 32-bit float (a FieldError naming it otherwise:
// converting a larger double is undefined, and would store infinity).
float floatNumber(const nlohmann::json& j);
// Path of a live object ("A/B/C"), or of a component ("A/B/C#Type").
nlohmann::json refToJson(const Object* target);
GameObject& resolveObject(const nlohmann::json& j, const ResolveContext& ctx, std::string* componentType);
// The first component of `g` that `accept` takes, optionally of the named registered type.
Component* findComponent(GameObject& g, std::string_view typeName, bool (*accept)(Component*));
std::string typeNameOf(const std::type_info& t);
}  // namespace detail

namespace detail {
template <class E> concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };
}  // namespace detail

// The codecs of the common field types are defined once, in FieldCodec.cpp:
// inlined into every reflected field, JSON's constructors and destructors
// were most of each component source file's compile time.
namespace detail {
nlohmann::json integerToJson(long long v);
// The value of an integer field of a type from `low` to `high` (`highExact`
// for unsigned JSON numbers); a FieldError otherwise.
long long readInteger(const nlohmann::json& j, double low, double high, unsigned long long highExact);
nlohmann::json floatToJson(double v);
}  // namespace detail

template <> struct FieldCodec<bool> {
    static const char* typeName() { return "bool"; }
    static nlohmann::json toJson(bool v);
    static void fromJson(const nlohmann::json& j, bool& v, const ResolveContext&);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* typeName() { return "int"; }
    static nlohmann::json toJson(T v) { return detail::integerToJson(static_cast<long long>(v)); }
    static void fromJson(const nlohmann::json& j, T& v, const ResolveContext&) {
        v = static_cast<T>(detail::readInteger(j, static_cast<double>(std::numeric_limits<T>::min()),
                                               static_cast<double>(std::numeric_limits<T>::max()),
                                               static_cast<unsigned long long>(std::numeric_limits<T>::max())));
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* typeName() { return "float"; }
    static nlohmann::json toJson(T v) { return detail::floatToJson(static_cast<double>(v)); }
    static void fromJson(const nlohmann::json& j, T& v, const ResolveContext&) {
        if constexpr (sizeof(T) < sizeof(double)) v = detail::floatNumber(j);
        else v = static_cast<T>(detail::number(j));
    }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T> && !detail::NamedEnum<T>>> {
    static const char* typeName() { return "enum"; }
    static nlohmann::json toJson(T v) { return static_cast<long long>(v); }
    static void fromJson(const nlohmann::json& j, T& v, const ResolveContext& ctx) {
        std::underlying_type_t<T> raw{};
        FieldCodec<std::underlying_type_t<T>>::fromJson(j, raw, ctx);
        v = static_cast<T>(raw);
    }
};

// Enums with EnumNames: written as the name, read as the name or the number.
template <class T> struct FieldCodec<T, std::enable_if_t<detail::NamedEnum<T>>> {
    static const char* typeName() { return EnumNames<T>::typeName; }
    static nlohmann::json toJson(T v) {
        for (const auto& [value, name] : EnumNames<T>::names)
            if (value == v) return std::string(name);
        return static_cast<long long>(v);
    }
    static void fromJson(const nlohmann::json& j, T& v, const ResolveContext&) {
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (const auto& [value, name] : EnumNames<T>::names)
                if (name == text) {
                    v = value;
                    return;
                }
        } else if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            for (const auto& [value, name] : EnumNames<T>::names)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
        }
        std::string expected = std::string(EnumNames<T>::what) + " (";
        bool first = true;
        for (const auto& [value, name] : EnumNames<T>::names) {
            expected += (first ? "" : ", ") + std::string(name);
            first = false;
        }
        detail::wrongType((expected + ")").c_str(), j);
    }
};

template <> struct FieldCodec<std::string> {
    static const char* typeName() { return "text"; }
    static nlohmann::json toJson(const std::string& v);
    static void fromJson(const nlohmann::json& j, std::string& v, const ResolveContext&);
};

namespace detail {
template <size_t N> std::array<float, N> floats(const nlohmann::json& j, const char* what, size_t minimum = N) {
    if (!j.is_array() || j.size() < minimum || j.size() > N) wrongType(what, j);
    std::array<float, N> out{};
    for (size_t i = 0; i < j.size(); ++i) out[i] = floatNumber(j[i]);
    return out;
}
}  // namespace detail

template <> struct FieldCodec<Vector2> {
    static const char* typeName() { return "vector2"; }
    static nlohmann::json toJson(Vector2 v);
    static void fromJson(const nlohmann::json& j, Vector2& v, const ResolveContext&);
};

template <> struct FieldCodec<Vector3> {
    static const char* typeName() { return "vector3"; }
    static nlohmann::json toJson(Vector3 v);
    static void fromJson(const nlohmann::json& j, Vector3& v, const ResolveContext&);
};

// Rotations read as Euler angles [x, y, z] in degrees (or a quaternion [x, y, z, w]).
template <> struct FieldCodec<Quaternion> {
    static const char* typeName() { return "rotation"; }
    static nlohmann::json toJson(Quaternion q);
    static void fromJson(const nlohmann::json& j, Quaternion& q, const ResolveContext&);
};

template <> struct FieldCodec<Color> {
    static const char* typeName() { return "color"; }
    static nlohmann::json toJson(Color v);
    static void fromJson(const nlohmann::json& j, Color& v, const ResolveContext&);
};

template <class V> struct FieldCodec<std::vector<V>> {
    static std::string typeNameString() { return std::string("list of ") + FieldCodec<V>::typeName(); }
    static const char* typeName() {
        static const std::string n = typeNameString();
        return n.c_str();
    }
    static nlohmann::json toJson(const std::vector<V>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<V>::toJson(e));
        return out;
    }
    static void fromJson(const nlohmann::json& j, std::vector<V>& v, const ResolveContext& ctx) {
        if (!j.is_array()) detail::wrongType("a list", j);
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (std::is_same_v<V, bool>) {
                    bool b = false;
                    FieldCodec<bool>::fromJson(j[i], b, ctx);
                    out[i] = b;
                } else {
                    FieldCodec<V>::fromJson(j[i], out[i], ctx);
                }
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
};

class PrefabRef;

// By prefab name ("Bullet" for assets/prefabs/Bullet.json); null is none.
template <> struct FieldCodec<PrefabRef> {
    static const char* typeName() { return "prefab"; }
    static nlohmann::json toJson(const PrefabRef& p);
    static void fromJson(const nlohmann::json& j, PrefabRef& p, const ResolveContext&);
};

template <class T> class Ref;

template <> struct FieldCodec<Ref<GameObject>> {
    static const char* typeName() { return "object"; }
    static nlohmann::json toJson(const Ref<GameObject>& r);
    static void fromJson(const nlohmann::json& j, Ref<GameObject>& r, const ResolveContext& ctx);
};

// Component references: "path#Type", or "path" for the first component that fits.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* typeName() { return "component"; }
    static nlohmann::json toJson(const Ref<T>& r) { return detail::refToJson(r.get()); }
    static void fromJson(const nlohmann::json& j, Ref<T>& r, const ResolveContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        std::string wanted;
        GameObject& g = detail::resolveObject(j, ctx, &wanted);
        Component* c = detail::findComponent(g, wanted, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
        if (!c)
            throw FieldError("object " + detail::describe(j) + " has no component " +
                             (wanted.empty() ? detail::typeNameOf(typeid(T)) : wanted));
        r = Ref<T>(dynamic_cast<T*>(c));
    }
};

}  // namespace vt
