/*
 * Gives the typed key objects their access to the preference store and builds the names of keys
 * that depend on a level, gun, page or countdown. A key object holds just a name and perhaps a
 * fallback, so copies with the same name reach the same stored value. The built names are the
 * storage format: altering a prefix or suffix orphans what players have already saved.
 */
#include "game/progress/PrefKeys.h"

#include "platform/prefs/Prefs.h"

namespace vt::keys {

namespace {
// Composite keys write their number in decimal without leading zeros.
std::string number(int n) { return std::to_string(n); }
}  // namespace

int IntKey::get() const { return Prefs::getInt(name, fallback); }
void IntKey::set(int value) const { Prefs::setInt(name, value); }
// Tells a key that was never written from one that holds its fallback value.
bool IntKey::exists() const { return Prefs::hasKey(name); }

float FloatKey::get() const { return Prefs::getFloat(name, fallback); }
void FloatKey::set(float value) const { Prefs::setFloat(name, value); }
bool FloatKey::exists() const { return Prefs::hasKey(name); }

std::string TextKey::get() const { return Prefs::getString(name, fallback); }
void TextKey::set(std::string_view value) const { Prefs::setString(name, value); }
bool TextKey::exists() const { return Prefs::hasKey(name); }

// The value is never read back, so any value will do.
void PresenceKey::mark() const { Prefs::setInt(name, 1); }
bool PresenceKey::exists() const { return Prefs::hasKey(name); }

// The match is exact, so "True" or "1" reads as false.
bool TextFlag::get() const { return Prefs::getString(name, "false") == "true"; }
void TextFlag::set(bool on) const { Prefs::setString(name, on ? "true" : "false"); }
// Stays true after set(false), since that stores a text too.
bool TextFlag::exists() const { return Prefs::hasKey(name); }

// Level 7 gives "level7stars".
IntKey levelStars(int level) { return {"level" + number(level) + "stars", 0}; }
TextKey gunUnlocked(int gun) { return {"gunUnlocked" + number(gun), ""}; }

TextKey countdown(std::string name) { return {std::move(name), ""}; }
// "Bonus1NextTime" gives "Bonus1NextTimeGranted", a separate key beside the countdown's own.
TextKey countdownGranted(const std::string& countdown) { return {countdown + "Granted", ""}; }
IntKey bonusAlert(std::string name) { return {std::move(name), 0}; }

PresenceKey levelStartEvent(int level) { return {number(level) + "_Start"}; }
PresenceKey levelCompleteEvent(int level) { return {number(level) + "_Complete"}; }
PresenceKey levelFailEvent(int level) { return {number(level) + "_Fail"}; }

PresenceKey admobNormal(std::string_view page) { return {"Admob_Normal_" + std::string(page)}; }
PresenceKey fbNormal(std::string_view page) { return {"FB_Normal_" + std::string(page)}; }

// Separate from levelStartEvent: level 7 is "Level7" here and "7_Start" there, so marking one
// leaves the other unmarked.
PresenceKey analyticsLevelStart(int level) { return {"Level" + number(level)}; }
PresenceKey analyticsLevelComplete(int level) { return {"LC" + number(level)}; }

}  // namespace vt::keys
