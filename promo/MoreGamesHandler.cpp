#include "promo/MoreGamesHandler.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"

namespace vt {

void MoreGamesHandler::reflect(Reflector<MoreGamesHandler>& r) {
    r.field("MGList", &MoreGamesHandler::MGList);
    r.field("IsCreatedMGList", &MoreGamesHandler::IsCreatedMGList);
    r.field("MgListCount", &MoreGamesHandler::MgListCount);
    r.op("CreateMGList", &MoreGamesHandler::CreateMGList);
    r.statics("instance", &instance);
}

void MoreGamesHandler::awake() {
    instance = this;
    IsCreatedMGList = false;
}

void MoreGamesHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void MoreGamesHandler::CreateMGList(int count) {
    const int slots = static_cast<int>(MGList.size());
    if (count > slots) Log::info("more games: {} entries for {} places on the page; the rest stay off it", count, slots);
    MgListCount = std::clamp(count, 0, slots);
    IsCreatedMGList = true;
    const AdManager* ads = AdManager::instance.get();
    for (int i = 0; i < MgListCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (MGList[at] && ads && at < ads->MgImgList.size() && !ads->MgImgList[at].empty())
            MGList[at]->sprite = ads->MgImgList[at];
    }
}

}  // namespace vt
