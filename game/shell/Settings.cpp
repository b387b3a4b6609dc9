/*
 * Keeps three things in step with the marker index `indx`: the stored sensitivity, the number
 * shown for it and the marker on the track. start() restores the index from the preferences and
 * applies it through SwitchSensitivity(); plus and minus change the index, then move the marker
 * and store the new value. The two legal links are passed on to the running AdManager, and only
 * log a warning when there is none.
 */
#include "game/shell/Settings.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "game/progress/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"

namespace vt::shell {

namespace {

// The index is the marker position and the entry its sensitivity: 1 gives 0.1, 4 gives 3 and 7
// gives 6. Index 0 repeats the value of index 4.
constexpr std::array<float, 8> kSensitivities = {3.f, 0.1f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f};
constexpr int kFirstStep = 1;    // index 0 is never stepped to: minus stops at 1
constexpr int kStartIndex = 4;   // sensitivity 3, the aiming's own default
constexpr int kLastStoredIndex = 7;

bool inTable(int index) { return index >= 0 && index < static_cast<int>(kSensitivities.size()); }

}  // namespace

void Settings::reflect(Reflector<Settings>& r) {
    r.field("totalMoneyTxt", &Settings::totalMoneyTxt);
    r.field("dot", &Settings::dot);
    r.field("dotPos", &Settings::dotPos);
    r.field("indx", &Settings::indx);
    r.field("sensitivityTxt", &Settings::sensitivityTxt);
    r.op("SensisitivityPlus", &Settings::SensisitivityPlus);
    r.op("SensisitivityMinus", &Settings::SensisitivityMinus);
    r.op("SwitchSensitivity", &Settings::SwitchSensitivity);
    r.op("Show_Terms", &Settings::Show_Terms);
    r.op("Show_Privacy", &Settings::Show_Privacy);
}

float Settings::sensitivityOf(int index) { return inTable(index) ? kSensitivities[static_cast<size_t>(index)] : 0.f; }

void Settings::start() {
    if (totalMoneyTxt) totalMoneyTxt->text = std::to_string(keys::totalMoney.get());
    indx = kStartIndex;
    // A stored sensitivity of 0 counts as no choice made, so the stored marker index is then not
    // even read.
    if (keys::sensitivity.get() != 0.f) {
        const int stored = keys::playerIndx.get();
        // Only 1 to 7 are ever stored; anything else would leave the marker
        // where no step reaches it (or read past the track's positions).
        if (stored >= kFirstStep && stored <= kLastStoredIndex) indx = stored;
        else Log::warn("settings: the stored marker position {} is not one of 1 to 7; starting at {}", stored, kStartIndex);
    }
    // This writes as well as shows: on a first visit it stores sensitivity 3 and marker index 4.
    SwitchSensitivity();
}

void Settings::SwitchSensitivity() {
    if (storeSensitivity()) moveDot();
}

bool Settings::storeSensitivity() {
    if (!inTable(indx)) return false;
    const float value = kSensitivities[static_cast<size_t>(indx)];
    keys::sensitivity.set(value);
    // Index 0 stores its sensitivity but no position, since start() accepts only 1 to 7.
    if (indx >= kFirstStep) keys::playerIndx.set(indx);
    if (sensitivityTxt) sensitivityTxt->text = fmt::format("{:g}", value);
    return true;
}

void Settings::SensisitivityPlus() {
    // The size is cast before the subtraction, so an empty track gives -1 and the index stays put.
    // With eight positions, 7 gives max(7, min(8, 7)) = 7; with three, an index of 4 gives max(4,
    // min(5, 2)) = 4.
    const int last = static_cast<int>(dotPos.size()) - 1;
    // Not past the track's last position, and never back down to it from an
    // index a short track does not reach.
    indx = std::max(indx, std::min(indx + 1, last));
    moveDot();
    storeSensitivity();
}

void Settings::SensisitivityMinus() {
    indx = std::max(indx - 1, kFirstStep);
    moveDot();
    storeSensitivity();
}

void Settings::moveDot() {
    if (!dot) return;
    if (indx < 0 || indx >= static_cast<int>(dotPos.size())) {
        Log::warn("settings: no marker position for index {} (the track lists {}); the marker stays", indx, dotPos.size());
        return;
    }
    Transform& marker = dot->transform();
    // Only x comes from the track; y is kept and z is set to 0.
    marker.setLocalPosition({dotPos[static_cast<size_t>(indx)], marker.localPosition().y, 0.f});
}

void Settings::Show_Terms() {
    if (AdManager* ads = AdManager::instance.get()) ads->Termsofserviceuttonfunction();
    else Log::warn("settings: no ad scheduler is running; the terms of service cannot be opened");
}

void Settings::Show_Privacy() {
    if (AdManager* ads = AdManager::instance.get()) ads->Privacypolicybuttonfunction();
    else Log::warn("settings: no ad scheduler is running; the privacy policy cannot be opened");
}

}  // namespace vt::shell
