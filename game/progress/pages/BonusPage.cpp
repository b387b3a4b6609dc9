#include "game/progress/pages/BonusPage.h"

#include "game/progress/pages/BonusAlertManager.h"
#include "game/progress/pages/SubTimer.h"
#include "platform/core/Core.h"

namespace vt {

void BonusPage::reflect(Reflector<BonusPage>& r) {
    r.field("bonus5Minute", &BonusPage::bonus5Minute);
    r.field("bonus24Hour", &BonusPage::bonus24Hour);
    r.op("Claim5MinuteBonus", &BonusPage::Claim5MinuteBonus);
    r.op("Claim24HourBonus", &BonusPage::Claim24HourBonus);
}

// The labels show their time from the page's first frame rather than a
// refresh later.
void BonusPage::start() {
    for (const Ref<SubTimer>& countdown : {bonus5Minute, bonus24Hour})
        if (countdown) countdown->RefreshLabel();
}

void BonusPage::Claim5MinuteBonus() { claim(bonus5Minute, "five-minute"); }
void BonusPage::Claim24HourBonus() { claim(bonus24Hour, "24-hour"); }

void BonusPage::claim(const Ref<SubTimer>& countdown, const char* which) {
    if (!countdown) {
        Log::warn("bonus page '{}': no {} bonus countdown is set", gameObject().path(), which);
        return;
    }
    const BonusAlertManager* alert = countdown->gameObject().getComponent<BonusAlertManager>();
    if (!alert) {
        Log::warn("bonus page '{}': the {} bonus countdown '{}' has no alert", gameObject().path(), which,
                  countdown->gameObject().path());
        return;
    }
    if (!const_cast<BonusAlertManager*>(alert)->IsGain()) return;
    countdown->StartNextTime();
    // The button shows the new period at once, not "CLAIM!" for another second.
    countdown->RefreshLabel();
}

}  // namespace vt
