#pragma once
// Prefs: the static face of the player's saved values for game code, e.g.
//   Prefs::setInt("coins", Prefs::getInt("coins") + 10);
// The app points it at the file-backed store with use(); until then (and in
// unit tests) it works on an in-memory store, so components need no setup.

#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace vt {

class Prefs {
public:
    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.f);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void commit();

    // Not owned: the caller keeps `store` alive until it calls use() again.
    // use(nullptr) goes back to a fresh, empty in-memory store.
    static void use(PrefStore* store);
    // The store calls go to right now.
    static PrefStore& store();
};

}  // namespace vt
