/*
 * Forwards static preference calls to whichever PrefStore is installed, or to an in-memory
 * fallback when none is, so callers work before any store is set.
 */
#include "platform/prefs/Prefs.h"

#include <memory>

namespace vt {
namespace {

struct FacadeState {
    std::unique_ptr<PrefStore> fallback = std::make_unique<PrefStore>();
    // Not owned: the installed store must outlive its use here, until use() replaces it.
    PrefStore* current = nullptr;
};

FacadeState& state() {
    // Built on first call, so use from other static initialisers doesn't depend on link order.
    static FacadeState s;
    return s;
}

}  // namespace

PrefStore& Prefs::store() {
    FacadeState& s = state();
    return s.current ? *s.current : *s.fallback;
}

void Prefs::use(PrefStore* store) {
    FacadeState& s = state();
    s.current = store;
    // Passing null also discards what the old fallback held, which invalidates references store()
    // returned to it.
    if (!store) s.fallback = std::make_unique<PrefStore>();
}

int Prefs::getInt(std::string_view key, int def) { return store().getInt(key, def); }
float Prefs::getFloat(std::string_view key, float def) { return store().getFloat(key, def); }
std::string Prefs::getString(std::string_view key, std::string_view def) { return store().getString(key, def); }
void Prefs::setInt(std::string_view key, int value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }
void Prefs::commit() { store().commit(); }

}  // namespace vt
