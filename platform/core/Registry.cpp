/*
 * Holds the one table of component types and finds entries by name or by C++ type. Registry::add
 * gets its entry from insert() and then fills in the factory and the member lists; later lookups
 * return pointers to that same entry. No entry is removed here, so those pointers stay good as
 * long as the table exists. Inserting, finding and listing take the mutex.
 */
#include "platform/core/Registry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include <cxxabi.h>

namespace vt {
namespace {

// The asynchronous scene loader looks types up from its worker thread.
struct RegistryState {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::vector<std::function<void()>> resetHooks;
};

// Test programs fill it from static initialisers, so it must exist before any of them runs.
RegistryState& state() {
    static RegistryState s;
    return s;
}

// The result points into the vector, so it holds only until the list next grows.
template <class V> const V* byName(const std::vector<V>& list, std::string_view n) {
    for (const auto& v : list)
        if (v.name == n) return &v;
    return nullptr;
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return byName(fields, n); }
const OperationInfo* TypeInfo::operation(std::string_view n) const { return byName(operations, n); }
const RoutineInfo* TypeInfo::routine(std::string_view n) const { return byName(routines, n); }
const StaticInfo* TypeInfo::staticField(std::string_view n) const { return byName(statics, n); }

nlohmann::json callOperation(Component& c, std::string_view operation, const nlohmann::json& args) {
    const OperationInfo* op = c.type().operation(operation);
    if (!op) throw std::invalid_argument(c.typeName() + " has no operation '" + std::string(operation) + "'");
    // For an operation with parameters, the call itself checks the argument count and throws
    // std::invalid_argument when it is wrong.
    return op->call(c, args);
}

TypeInfo& Registry::insert(std::string name, std::type_index type) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A type registered again gets its first entry back, and the new name is ignored.
    if (auto it = s.byType.find(type); it != s.byType.end()) return *it->second;
    // Two classes under one name would leave components pointing at a dead entry.
    if (s.byName.contains(name)) throw std::logic_error("two component classes registered as '" + name + "'");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // Read before the type goes into byType, so the first type gets 0, the second 1 and so on.
    info->index = s.byType.size();
    // Taken before info is moved away; the TypeInfo itself stays where it is on the heap.
    TypeInfo* raw = info.get();
    s.byName[std::move(name)] = std::move(info);
    s.byType[type] = raw;
    return *raw;
}

const TypeInfo* Registry::find(std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() {
    std::lock_guard lock(state().mutex);
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the list comes out sorted by name.
    for (const auto& [name, info] : state().byName) out.push_back(info.get());
    return out;
}

void Registry::resetStatics() {
    for (const auto& [name, info] : state().byName)
        for (const auto& s : info->statics) s.reset();
    // Hooks run last and so see the statics already reset.
    for (const auto& hook : state().resetHooks) hook();
}

void Registry::addResetHook(std::function<void()> hook) { state().resetHooks.push_back(std::move(hook)); }

std::string detail::typeNameOf(const std::type_info& t) {
    if (const TypeInfo* info = Registry::find(std::type_index(t))) return info->name;
    int status = 0;
    // The demangled name is a malloc'd buffer that must be freed here; on failure the raw type
    // name is used instead.
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    return out;
}

// The engine's own component: registered here so scenes can name it.

}  // namespace vt
