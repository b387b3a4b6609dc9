#pragma once
// Watchvideoupgradescript: the watch-a-video-to-unlock-a-gun offer, one of
// the scheduler's pop-ups (a child of its object, so it lives for the run).
// It offers the first gun of `_iLCItems` not yet owned, in one of its layout
// variants taken in turn across runs; its buttons appear 3 s after it opens.
// A completed video owns and equips the gun, even when the offer is gone by
// then; a skipped one changes nothing.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/BackKeyHandler.h"
#include "promo/SchedulerPopUps.h"

namespace vt {

class Watchvideoupgradescript : public Behaviour, public UpgradeOfferPopUp, public BackKeyHandler {
public:
    using Watchvideopopuptype = UpgradeOfferPopUp::Watchvideopopuptype;

    static inline Ref<Watchvideoupgradescript> Obj;

    std::vector<int> _iLCItems{1, 2, 3};             // the guns the offer may unlock, in order
    std::vector<Ref<GameObject>> Allweaponsimgs;       // one picture per entry of _iLCItems
    std::vector<Ref<GameObject>> Allgunimagesinpopup;  // the picture slots; the first shows the offered gun
    std::vector<Ref<GameObject>> Rewardpopuptypes;     // the layout variants
    int Popuptype = 0;                                 // the variant to show next
    std::vector<Ref<GameObject>> Allclaimsbuttons;     // appear 3 s after the offer opens
    int _val = -1;                                     // the offered gun, -1 when none
    std::string _tempchar;                             // the owned-guns flags when the offer opened
    bool Popupopened = false;
    float timervalue = 0;

    bool Open(int type) override;
    void EnableWatchvideoupgradepopup();
    void WatchvideoUpgradebuttonfunction();
    void Closebuttonfunction();

    bool OnBackKey() override;  // closes the offer while it shows
    int backKeyPriority() const override { return kSchedulerPopUp; }

    static void reflect(Reflector<Watchvideoupgradescript>& r);

private:
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;
    void showClaimButtons();
    int variantCount() const { return static_cast<int>(Rewardpopuptypes.size()); }
};

}  // namespace vt
