/*
 * Fills a tile with one entry of AdManager's more-games list and opens that entry's link when
 * clicked. Enabling the tile checks the more-games switch, then show() picks the index, copies the
 * links and sets the image; Click() uses the index and links left by that pass. A tile without a
 * usable entry deactivates itself.
 */
#include "promo/Internaladvertisement.h"

#include <exception>

#include "platform/core/Core.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"

namespace vt {

namespace {

const Setting<std::string> promoTileLink("promo_tile_link", "market://details?id=com.vantorra.tankstorm",
                                         "the store link a promotion tile opens before the remote list arrives");
constexpr size_t kTileLinks = 5;

}  // namespace

void Internaladvertisement::reflect(Reflector<Internaladvertisement>& r) {
    r.field("Gameimage", &Internaladvertisement::Gameimage);
    r.field("Advertisementgames", &Internaladvertisement::Advertisementgames);
    r.field("Gamenavigationlinks", &Internaladvertisement::Gamenavigationlinks);
    r.field("Gameindexvalue", &Internaladvertisement::Gameindexvalue);
    r.op("Click", &Internaladvertisement::Click);
}

void Internaladvertisement::awake() {
    if (Gamenavigationlinks.empty()) Gamenavigationlinks.assign(kTileLinks, promoTileLink.get());
}

void Internaladvertisement::onEnable() {
    const AdManager* ads = AdManager::instance.get();
    if (!ads || ads->IsMoreGamesOn == 0) {
        gameObject().setActive(false);
        return;
    }
    try {
        show();
    } catch (const std::exception& e) {
        Log::error("promotion tile: {}", e.what());
    }
}

void Internaladvertisement::show() {
    // onEnable() has already checked that the instance exists; this dereference relies on it.
    const AdManager& ads = *AdManager::instance;
    if (ads.MgLinkToList.empty() || ads.MgImgList.empty()) {
        gameObject().setActive(false);
        return;
    }
    Gameindexvalue = static_cast<int>(Advertisementgames);
    // An entry past the end falls back to the first: Game5 is 4, so with three links the index
    // becomes 0.
    if (Gameindexvalue < 0 || static_cast<size_t>(Gameindexvalue) >= ads.MgLinkToList.size()) Gameindexvalue = 0;
    Gamenavigationlinks.resize(kTileLinks);
    // With three remote links, slots 0 to 2 are replaced while 3 and 4 keep what they held.
    for (size_t i = 0; i < kTileLinks && i < ads.MgLinkToList.size(); ++i) Gamenavigationlinks[i] = ads.MgLinkToList[i];
    const auto at = static_cast<size_t>(Gameindexvalue);
    // The image list may be shorter than the link list, so the index is tested again.
    if (at >= ads.MgImgList.size() || ads.MgImgList[at].empty()) {
        gameObject().setActive(false);
        return;
    }
    if (Gameimage) Gameimage->sprite = ads.MgImgList[at];
}

// The link goes through the opener's scheme check like every other.
void Internaladvertisement::Click() {
    if (Gameindexvalue < 0 || static_cast<size_t>(Gameindexvalue) >= Gamenavigationlinks.size()) return;
    UrlOpener::open(Gamenavigationlinks[static_cast<size_t>(Gameindexvalue)]);
}

}  // namespace vt
