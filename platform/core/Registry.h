#pragma once
// The component registry: the one reflection mechanism. Each component class
// lists its fields, named operations, routines and statics once, in a static
// `reflect(Reflector<T>&)`; scene loading, the driver's get/set/call and the
// dumps all go through that list.
//
//   static void reflect(Reflector<GameManager>& r) {
//       r.field("currentLevel", &GameManager::currentLevel);
//       r.op("CheckTargets", &GameManager::CheckTargets);
//       r.routine("VictorySequence", &GameManager::victorySequence);
//       r.statics("EnemyCount", &EnemyCount);
//   }
//   Registry::add<GameManager>("GameManager");   // in its folder's register…Module()

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/Routine.h"

namespace vt {

class Component;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<nlohmann::json(const Component&)> get;
    std::function<void(Component&, const nlohmann::json&, const ResolveContext&)> set;
};

struct OperationInfo {
    std::string name;
    size_t arity = 0;
    std::function<nlohmann::json(Component&, const nlohmann::json& args)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct StaticInfo {
    std::string name;
    std::string typeName;
    std::function<nlohmann::json()> get;
    std::function<void(const nlohmann::json&, const ResolveContext&)> set;
    std::function<void()> reset;  // back to the value it had when registered
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    size_t index = 0;  // dense, in registration order: lets lookups keep per-type answers in a flat table
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract or engine-made types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;
    std::vector<StaticInfo> statics;
    // Set once a component of exactly this class reached the default
    // onSceneLoaded: the class does not override it, so loads skip it.
    mutable std::atomic<bool> noSceneLoadedHook{false};

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
    const StaticInfo* staticField(std::string_view n) const;
};

template <class T> class Reflector;

// Runs a registered operation of `c` by name now; throws std::invalid_argument
// if its type has none. (Not a member of Component: that would put JSON into
// every component header.)
nlohmann::json callOperation(Component& c, std::string_view operation, const nlohmann::json& args);

class Registry {
public:
    // Registers T under `name`; returns true. Registering T again adds nothing new.
    template <class T> static bool add(std::string name);
    // The entry of T, creating a bare one for classes that were never registered.
    template <class T> static const TypeInfo& ensure();

    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();
    // Puts every registered static back to its value at registration, and
    // runs the extra reset hooks; used for a clean process state.
    static void resetStatics();
    static void addResetHook(std::function<void()> hook);

private:
    static TypeInfo& insert(std::string name, std::type_index type);
};

// Collects one class's fields, operations, routines and statics.
template <class T> class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Reflector& field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::typeName();
        f.get = [member](const Component& c) { return FieldCodec<M>::toJson(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const nlohmann::json& j, const ResolveContext& ctx) {
            FieldCodec<M>::fromJson(j, static_cast<T&>(c).*member, ctx);
        };
        replace(info_.fields, std::move(f));
        return *this;
    }

    // A named operation: buttons, delayed calls, animation events and tween
    // completions call it by name. Arguments come from a JSON array.
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    Reflector& op(std::string name, R (C::*fn)(A...)) {
        OperationInfo o;
        o.name = std::move(name);
        o.arity = sizeof...(A);
        o.call = [fn](Component& c, const nlohmann::json& args) -> nlohmann::json {
            return callWithJson(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
        };
        replace(info_.operations, std::move(o));
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    Reflector& routine(std::string name, Routine (C::*fn)()) {
        replace(info_.routines, RoutineInfo{std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class V> Reflector& statics(std::string name, V* variable) {
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = FieldCodec<V>::typeName();
        s.get = [variable] { return FieldCodec<V>::toJson(*variable); };
        s.set = [variable](const nlohmann::json& j, const ResolveContext& ctx) { FieldCodec<V>::fromJson(j, *variable, ctx); };
        s.reset = [variable, initial = *variable] { *variable = initial; };
        replace(info_.statics, std::move(s));
        return *this;
    }

    // Includes everything a base class reflects.
    template <class B>
        requires std::is_base_of_v<B, T>
    Reflector& base() {
        Reflector<B> r(info_);
        B::reflect(r);
        return *this;
    }

private:
    template <class V> static void replace(std::vector<V>& list, V item) {
        for (auto& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }

    template <class R, class C, class... A, size_t... I>
    static nlohmann::json callWithJson(T& self, R (C::*fn)(A...), const nlohmann::json& args, std::index_sequence<I...>) {
        if (sizeof...(A) > 0 && (!args.is_array() || args.size() != sizeof...(A)))
            throw std::invalid_argument("expects " + std::to_string(sizeof...(A)) + " argument(s)");
        const ResolveContext& refs = liveScene();
        std::tuple<std::decay_t<A>...> values;
        (FieldCodec<std::decay_t<A>>::fromJson(args[I], std::get<I>(values), refs), ...);
        if constexpr (std::is_void_v<R>) {
            (self.*fn)(std::get<I>(values)...);
            return nullptr;
        } else {
            return FieldCodec<std::decay_t<R>>::toJson((self.*fn)(std::get<I>(values)...));
        }
    }

    TypeInfo& info_;
};

template <class T> bool Registry::add(std::string name) {
    TypeInfo& info = insert(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (requires(Reflector<T>& r) { T::reflect(r); }) {
        Reflector<T> r(info);
        T::reflect(r);
    }
    return true;
}

template <class T> const TypeInfo& Registry::ensure() {
    if (const TypeInfo* found = find(typeid(T))) return *found;
    add<T>(detail::typeNameOf(typeid(T)));
    return *find(typeid(T));
}

}  // namespace vt

// For components that a test or benchmark program defines for itself: their
// objects are always linked, so a static initialiser may register them. The
// game's folders register theirs explicitly (app/Modules.cpp).
#define VT_REGISTER_COMPONENT(T) [[maybe_unused]] static const bool vt_registered_##T = ::vt::Registry::add<T>(#T)
