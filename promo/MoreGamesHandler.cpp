/*
 * Fills the page's entries with the pictures AdManager holds and shows them one at a time, moving
 * on at each opening. CreateMGList has to run before Open does anything, because it sets the entry
 * count that Open wraps around. The last index shown lives in the preferences, so the rotation
 * goes on in the next run. Taps are looked up by index in AdManager's link list.
 */
#include "promo/MoreGamesHandler.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"

namespace vt {

void MoreGamesHandler::reflect(Reflector<MoreGamesHandler>& r) {
    r.field("MGList", &MoreGamesHandler::MGList);
    r.field("IsCreatedMGList", &MoreGamesHandler::IsCreatedMGList);
    r.field("MgListCount", &MoreGamesHandler::MgListCount);
    r.op("CreateMGList", &MoreGamesHandler::CreateMGList);
    r.op("Open", &MoreGamesHandler::Open);
    r.op("Close", &MoreGamesHandler::Close);
    r.op("MGBtnClick", &MoreGamesHandler::MGBtnClick);
    r.statics("instance", &instance);
}

void MoreGamesHandler::awake() {
    instance = this;
    IsCreatedMGList = false;
    gameObject().setActive(false);
}

void MoreGamesHandler::onDestroy() {
    // An instance that has already been replaced must not clear its successor's reference.
    if (instance.get() == this) instance.reset();
}

void MoreGamesHandler::CreateMGList(int count) {
    const int slots = static_cast<int>(MGList.size());
    if (count > slots) Log::info("more games: {} entries for {} places on the page; the rest stay off it", count, slots);
    // Keeps every index below the count inside MGList, which Open relies on: 7 pictures for 5
    // places gives 5, and a negative count gives 0.
    MgListCount = std::clamp(count, 0, slots);
    IsCreatedMGList = true;
    const AdManager* ads = AdManager::instance.get();
    for (int i = 0; i < MgListCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (MGList[at] && ads && at < ads->MgImgList.size() && !ads->MgImgList[at].empty())
            MGList[at]->sprite = ads->MgImgList[at];
    }
}

void MoreGamesHandler::Open() {
    const AdManager* ads = AdManager::instance.get();
    const bool anyPicture = ads && std::any_of(ads->MgImgList.begin(), ads->MgImgList.end(), [](const std::string& p) { return !p.empty(); });
    if (!anyPicture || MgListCount <= 0) return;
    gameObject().setActive(true);
    for (const Ref<Image>& entry : MGList)
        if (entry) entry->gameObject().setActive(false);
    // A stored entry out of range (an older, longer list, or a damaged value) starts over at the first.
    int next = Prefs::getInt("LastShownMGIndex", -1) + 1;
    // With 3 entries a stored 2 becomes 3 and wraps to 0; a first run reads -1 and also starts at
    // 0.
    if (next < 0 || next >= MgListCount) next = 0;
    if (const Ref<Image>& entry = MGList[static_cast<size_t>(next)]) entry->gameObject().setActive(true);
    Prefs::setInt("LastShownMGIndex", next);
}

void MoreGamesHandler::Close() { gameObject().setActive(false); }

void MoreGamesHandler::MGBtnClick(int index) {
    const AdManager* ads = AdManager::instance.get();
    if (!ads || index < 0 || static_cast<size_t>(index) >= ads->MgLinkToList.size()) return;
    UrlOpener::open(ads->MgLinkToList[static_cast<size_t>(index)]);
}

}  // namespace vt
