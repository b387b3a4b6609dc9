/*
 * Fetches two documents in separate routines, parses each into a tree kept in docs_, and copies
 * the values into AdManager and the ad dispatcher. Neither fetch waits for the other, so either
 * reader may run first. The need... helpers throw StopReading at the first bad item, and the two
 * readers catch it. A category document read to its end starts the pictures: house ads fetch slot
 * 0 first and then the rest together, more-games entries go one after another. Lists may change
 * during a wait, so a download is stored only where its address still stands.
 */
#include "promo/XMLLoadHandler.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/Core.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/MoreGamesHandler.h"
#include "promo/RemoteValues.h"
#include "promo/SchedulerPopUps.h"
#include "promo/WebViewController.h"

namespace vt {

namespace {

// Also names the element of the category document that holds this app's own entry, so a changed
// value selects another element as well as another link to filter out.
const Setting<std::string> packageId("package_id", "com.vantorra.gunner3d",
                                     "the store package identifier of this app (house ads never advertise it)");

// These two are both the final length of a slot list and the most items its attribute may carry;
// needList and overwriteSlots must be given the same one.
constexpr size_t kPageSlots = 6;
constexpr size_t kMenuAdSlots = 5;
// Attribute numbers start at 1, so this covers mimg1 to mimg9 with linkto1 to linkto9.
constexpr int kHouseAdsPerOrientation = 9;
constexpr int kMoreGamesEntries = 10;

// Why reading a document stopped; the message names elements and
// attributes of ours, never a value from the document.
struct StopReading {
    std::string why;
};

// pugixml answers a missing child with a null node, and reading on from that gives empty text
// without complaint. The throw turns it into a stop, so call this only under a try that catches
// StopReading.
pugi::xml_node need(pugi::xml_node parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) throw StopReading{fmt::format("no element \"{}\"", name)};
    return node;
}

// Only a missing attribute stops the reading; one that is present but empty passes, and the number
// helpers then judge its text themselves.
pugi::xml_attribute needAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) throw StopReading{fmt::format("\"{}\" has no \"{}\"", element.name(), name)};
    return attribute;
}

// Turns a failed parse into a stop. The message is built from names alone, for example: "Coins"
// "RateCoins" is not a whole 32-bit number.
template <class T> T valueOrStop(std::optional<T> value, pugi::xml_node element, const char* name, const char* what) {
    if (!value) throw StopReading{fmt::format("\"{}\" \"{}\" is not {}", element.name(), name, what)};
    return *value;
}

int needInt(pugi::xml_node element, const char* name) {
    return valueOrStop(remote::parseInt(needAttribute(element, name).value()), element, name, "a whole 32-bit number");
}

float needNumber(pugi::xml_node element, const char* name) {
    return valueOrStop(remote::parseNumber(needAttribute(element, name).value()), element, name, "a finite number");
}

// With the default maxItems the length is not limited. Callers that copy into fixed slots must
// pass the slot count, because overwriteSlots does not check it.
std::vector<int> needList(pugi::xml_node element, const char* name, size_t maxItems = SIZE_MAX) {
    auto list = valueOrStop(remote::parseList(needAttribute(element, name).value()), element, name, "a list of numbers");
    if (list.size() > maxItems)
        throw StopReading{fmt::format("\"{}\" \"{}\" has {} items, more than {}", element.name(), name, list.size(), maxItems)};
    return list;
}

// Optional means that the attribute may be absent. If it is there but malformed, needInt still
// throws and the rest of the document goes unread.
std::optional<int> optionalInt(pugi::xml_node element, const char* name) {
    if (!element.attribute(name)) return std::nullopt;
    return needInt(element, name);
}

std::string needText(pugi::xml_node element, const char* name) { return needAttribute(element, name).value(); }

// Slots from 0 up take the list; slots past it keep their values.
void overwriteSlots(std::vector<int>& slots, size_t size, const std::vector<int>& list) {
    // The list must not be longer than size, or the copy would run past the end. With six slots of
    // 1 and the list {0, 2} the result is {0, 2, 1, 1, 1, 1}; slots added by the resize start at
    // 0.
    slots.resize(size, 0);
    std::copy(list.begin(), list.end(), slots.begin());
}

// Drops code 4 wherever it stands, but only for an fbOn of exactly 0: {1, 4, 2, 4} becomes {1, 2}.
// A list of nothing but 4 comes back empty.
std::vector<int> withoutAudienceNetwork(std::vector<int> codes, int fbOn) {
    if (fbOn == 0) codes.erase(std::remove(codes.begin(), codes.end(), 4), codes.end());
    return codes;
}

// The menu may open straight from the configuration only for a returning
// player who is not looking at the welcome page.
bool mayOpenMenuEarly(AdManager& ads) {
    // No pop-up object counts as not showing. The gift mark is stored as text, and a player
    // without one reads as "false", so the early opening is refused.
    const WelcomePopUp* welcome = ads.welcomePopUp();
    return !(welcome && welcome->IsShowing()) && Prefs::getString("IsGotWelcomeGift", "false") == "true";
}

std::string numbered(const char* name, int i) { return name + std::to_string(i); }

// The condition a routine waits on for a request (made here, outside the
// routine: a lambda type in a routine's frame has no linkage).
Predicate finished(const HttpHandle& request) {
    // The lambda holds a reference to the caller's handle, so that handle must outlive the wait.
    // Each caller keeps it as a local of its routine, which stays in the routine's frame while it
    // is suspended.
    return [&request] { return request->done(); };
}

}  // namespace

// The nodes are light handles that own nothing; they point into the two trees and go stale when
// their document is loaded again or reset. Keeping the type here spares the header the pugixml
// include.
struct XMLLoadHandler::Documents {
    pugi::xml_document common;
    pugi::xml_document category;
    pugi::xml_node MainNode;        // "GameData"
    pugi::xml_node MainMenuAdNode;  // "games"
    pugi::xml_node MoreGamesNode;   // "games/moregames"
};

XMLLoadHandler::XMLLoadHandler() : docs_(std::make_unique<Documents>()) {}
// Defined here and not in the header, because unique_ptr can delete Documents only where the type
// is complete.
XMLLoadHandler::~XMLLoadHandler() = default;

void XMLLoadHandler::reflect(Reflector<XMLLoadHandler>& r) {
    r.field("IsXmlDataLoaded", &XMLLoadHandler::IsXmlDataLoaded);
    r.field("NextMGIndex", &XMLLoadHandler::NextMGIndex);
    r.field("fetchPictures", &XMLLoadHandler::fetchPictures);
    r.field("connectTimeout", &XMLLoadHandler::connectTimeout);
    r.field("totalTimeout", &XMLLoadHandler::totalTimeout);
    r.statics("Instance", &Instance);
}

// The first object to wake keeps Instance. A later copy leaves it alone, and start and onDestroy
// use the same comparison to tell the two apart.
void XMLLoadHandler::awake() {
    if (Instance && Instance.get() != this) return;  // a copy in a first scene opened again goes with its object
    Instance = this;
}

void XMLLoadHandler::start() {
    // A copy must not fetch the documents a second time.
    if (Instance.get() != this) return;
    IsXmlDataLoaded = false;
    startRoutine(LoadAllCommonXML(), "LoadAllCommonXML");
    startRoutine(LoadMenuAdXML(), "LoadMenuAdXML");
}

void XMLLoadHandler::onDestroy() {
    // Only the holder clears the reference; a copy being destroyed leaves the live one in place.
    if (Instance.get() == this) Instance.reset();
}

// ---- fetching -------------------------------------------------------------------------

HttpOptions XMLLoadHandler::httpOptions(const std::string& url, size_t maxBytes) const {
    // The clamp keeps a timeout between 1 ms and 600000 ms: 10 seconds gives 10000, while 0 or a
    // negative setting gives 1 and not zero.
    const auto ms = [](float seconds) { return std::chrono::milliseconds(static_cast<int64_t>(std::clamp(seconds, 0.001f, 600.f) * 1000)); };
    return {.url = url, .maxBytes = maxBytes, .connectTimeout = ms(connectTimeout), .totalTimeout = ms(totalTimeout)};
}

// Every early exit leaves the present values in force and IsXmlDataLoaded false; nothing here
// tries again.
Routine XMLLoadHandler::LoadAllCommonXML() {
    AdManager* ads = AdManager::instance.get();
    if (!ads) co_return;
    if (!ads->isWifi_OR_Data_Availble()) {
        Log::info("No Internet Connection to get XML data");
        co_return;
    }
    if (ads->AllCommonUrl.empty()) {
        Log::info("remote configuration: no server set (remote_config_url); the built-in values apply");
        co_return;
    }
    const HttpHandle doc = Http::get(httpOptions(ads->AllCommonUrl, kMaxDocumentBytes));
    co_await until(finished(doc));
    if (!doc->ok()) {
        Log::warn("remote configuration: the common document did not load: {}", doc->error());
        co_return;
    }
    // The reader looks AdManager up afresh, as the pointer taken at the top may no longer hold
    // after the wait.
    readCommonDocument(doc->body());
}

Routine XMLLoadHandler::LoadMenuAdXML() {
    AdManager* ads = AdManager::instance.get();
    if (!ads) co_return;
    if (!ads->isWifi_OR_Data_Availble()) {
        Log::info("No Internet Connection to get XML data");
        co_return;
    }
    if (ads->MenuAdUrl.empty()) co_return;  // said once, by the common document's routine
    const HttpHandle doc = Http::get(httpOptions(ads->MenuAdUrl, kMaxDocumentBytes));
    co_await until(finished(doc));
    if (!doc->ok()) {
        Log::warn("remote configuration: the category document did not load: {}", doc->error());
        co_return;
    }
    readCategoryDocument(doc->body());
}

// Success shows in two ways: the return value, and a root node that is set only on the last step.
// The readers go by the node.
bool XMLLoadHandler::parse(std::string_view text, bool common) {
    pugi::xml_document& doc = common ? docs_->common : docs_->category;
    pugi::xml_node& root = common ? docs_->MainNode : docs_->MainMenuAdNode;
    const char* rootName = common ? "GameData" : "games";
    // Cleared before anything can fail, so that no handle into the old tree survives the load and
    // a refused text leaves a null root.
    root = pugi::xml_node();
    if (!common) docs_->MoreGamesNode = pugi::xml_node();
    // A text of exactly 262144 bytes still passes; one byte more is refused before pugixml sees
    // it, and the old tree is released.
    if (text.size() > kMaxDocumentBytes) {
        doc.reset();
        Log::warn("----------------Error loading :document of {} bytes is over the {} byte limit", text.size(), kMaxDocumentBytes);
        return false;
    }
    // Without parse_doctype a DTD is skipped whole: no entity it declares is ever expanded.
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        Log::warn("----------------Error loading :{} at byte {}", result.description(), result.offset);
        return false;
    }
    const pugi::xml_node element = doc.document_element();
    if (std::string_view(element.name()) != rootName) {
        Log::warn("remote configuration: the document's root is not \"{}\"", rootName);
        return false;
    }
    root = element;
    return true;
}

bool XMLLoadHandler::readCommonDocument(std::string_view text) {
    // The result can be ignored: after a failed parse the root is null and the reader returns
    // false by itself.
    parse(text, true);
    return ReadAllCommonXmlData();
}

bool XMLLoadHandler::readCategoryDocument(std::string_view text) {
    // If the text does not parse, the reader returns before it clears any list, so the house ads
    // of an earlier document remain.
    parse(text, false);
    return ReadMenuAdXmlData();
}

// ---- the common document ----------------------------------------------------------------

bool XMLLoadHandler::ReadAllCommonXmlData() {
    // Each value is assigned as soon as it is read, so the order of the sections decides what a
    // later error leaves behind. Without "Desc", for instance, the new rotations are in force but
    // the delays and page slots are still the old ones.
    AdManager* ads = AdManager::instance.get();
    const pugi::xml_node root = docs_->MainNode;
    if (!ads || !root) return false;
    AllAdsHandler* dispatcher = AllAdsHandler::instance.get();
    try {
        const pugi::xml_node pop = need(root, "PopUpLvls");
        ads->RatingPopInLevels = needList(pop, "RateInLvls");
        ads->SharingPopInLevels = needList(pop, "ShareInLvls");
        ads->Watchvideoupgradelevelcomplete = needList(pop, "Unlockupgradevideo");

        const pugi::xml_node coins = need(root, "Coins");
        ads->RateCoins = needInt(coins, "RateCoins");
        ads->ShareCoins = needInt(coins, "ShareCoins");

        // Without the element the Audience Network is on with the built-in placements.
        int fbOn = 1;
        // The element may be absent, but once present it must have "On". The two placement names
        // are required only when that is 1; otherwise they are not read and keep their values.
        if (const pugi::xml_node fb = root.child("FBAds")) {
            fbOn = needInt(fb, "On");
            if (dispatcher) dispatcher->IsFBAdsOn = fbOn;
            if (fbOn == 1) {
                // Read before the dispatcher is checked, so a missing attribute stops the reading
                // whether or not a dispatcher exists.
                const std::string normal = needText(fb, "Normal");
                if (dispatcher) dispatcher->FBInterstitialID = normal;
                const std::string rewarded = needText(fb, "Rewarded");
                if (dispatcher) dispatcher->FBRewardedID = rewarded;
            }
        } else if (dispatcher) {
            dispatcher->IsFBAdsOn = 1;
        }

        // A replaced rotation starts again, so its slot always lies inside the new list.
        const pugi::xml_node adType = need(root, "AdType");
        // needList throws before the assignment, so a malformed list leaves the old rotation
        // together with its old index and count.
        ads->RotationAdsList = withoutAudienceNetwork(needList(adType, "RotationType"), fbOn);
        ads->AdIndexAtRAdsList = -1;
        ads->RotationAdCheckCount = 0;
        ads->setNextInterstitialAdIndex();
        ads->RotationVideoAdsList = withoutAudienceNetwork(needList(adType, "RotationRewardType"), fbOn);
        ads->AdIndexAtVideoRAdsList = -1;
        ads->RotationVideoAdCheckCount = 0;
        ads->setNextVideoAdIndex();

        const pugi::xml_node desc = need(root, "Desc");
        ads->RateDesc = needText(desc, "RateDesc");
        ads->ShareDesc = needText(desc, "ShareDesc");

        const pugi::xml_node delays = need(root, "Addelay");
        ads->LcAdDelay = needNumber(delays, "lcaddelay");
        ads->LfAdDelay = needNumber(delays, "lfaddelay");
        ads->PreLfAdDelay = needNumber(delays, "prelfdelay");
        // One attribute sets both delays.
        ads->LsAdDelay = ads->UpgradeAdDelay = needNumber(delays, "upldelay");
        ads->AdDelay = needInt(delays, "Addelay");
        ads->AdStartdelay = needInt(delays, "AdStartdelay");
        // In double, so that the smallest int negates without overflow.
        ads->LastAdShownTime = -static_cast<double>(ads->AdDelay);

        ads->ShareUrl = needText(need(root, "shareLink"), "urlFB");

        const pugi::xml_node adIn = need(root, "AdIn");
        overwriteSlots(ads->AdInPages, kPageSlots, needList(adIn, "pages", kPageSlots));
        if (adIn.attribute("MenuAdInPages")) {
            overwriteSlots(ads->MenuAdInPages, kMenuAdSlots, needList(adIn, "MenuAdInPages", kMenuAdSlots));
            // Slot 0 decides when the menu opens early. A 0 opens it here without waiting for a
            // picture; a 1 leaves it to LoadMenuAd, once the first house-ad picture is stored. The
            // slot exists because overwriteSlots has just sized the list.
            if (ads->MenuAdInPages[0] == 0 && mayOpenMenuEarly(*ads)) ads->OpenMenuScene(0, true);
        }
        ads->AdsStartFromSession = needInt(adIn, "startFrom");
        if (const auto on = optionalInt(adIn, "moregames")) ads->IsMoreGamesOn = *on;
        if (const auto once = optionalInt(adIn, "IsMenuAdOnlyOnce")) ads->IsMenuAdOnlyOnce = *once;
        ads->SetInitialAdIndex(true);

        ads->DailyRewardStartFromSessionCount = needInt(need(root, "Dialyreward"), "startFrom");
        if (const pugi::xml_node play = root.child("PlayServices")) ads->PlayServicesStartFrom = needInt(play, "startFrom");
    } catch (const StopReading& stop) {
        Log::warn("remote configuration: reading the common document stopped: {}; the rest keep their values", stop.why);
        return false;
    }
    // Set only here, so a document that stopped early never raises it, nor does it lower a flag
    // raised by an earlier one.
    IsXmlDataLoaded = true;
    Log::info("remote configuration: common document read");
    return true;
}

// ---- the category document ----------------------------------------------------------------

std::string XMLLoadHandler::PackageId() { return packageId.get(); }

bool XMLLoadHandler::IsFoundInList(const std::string& Url) const {
    // An empty link counts as found, which makes the caller skip it.
    if (Url.empty() || remote::linksToApp(Url, packageId.get())) return true;
    const AdManager* ads = AdManager::instance.get();
    // Compares the whole text, so two links to one place that differ in a single character are
    // both listed. The list grows during the reading, and each ad is checked against those
    // accepted before it.
    return ads && std::find(ads->MenuAdLinkTo.begin(), ads->MenuAdLinkTo.end(), Url) != ads->MenuAdLinkTo.end();
}

bool XMLLoadHandler::ReadMenuAdXmlData() {
    AdManager* ads = AdManager::instance.get();
    const pugi::xml_node root = docs_->MainMenuAdNode;
    if (!ads || !root) return false;
    // Emptied before the new document is read, so old house ads do not survive a stop. The
    // more-games lists are cleared only further down, when their element is found.
    ads->MenuAdImgLink.clear();
    ads->MenuAdLinkTo.clear();
    ads->MenuAdTextures.clear();
    ads->CurrentMenuAdIndex = -1;
    const std::string package = packageId.get();

    // A house ad is listed when its picture address and its link are sound
    // and the link is neither this app nor one already listed.
    const auto addHouseAd = [&](pugi::xml_node element, const std::string& pictureName, const std::string& linkName) {
        const pugi::xml_attribute picture = element.attribute(pictureName.c_str());
        // Numbers may have gaps: a missing picture is passed over without a log line.
        if (!picture) return;
        const std::string link = element.attribute(linkName.c_str()).value();
        if (!remote::isHttpLink(picture.value())) {
            Log::info("remote configuration: house ad {} dropped: its picture is not an http or https address", pictureName);
        } else if (!remote::isPromoLink(link)) {
            Log::info("remote configuration: house ad {} dropped: not an http, https or market link", linkName);
        } else if (!IsFoundInList(link)) {
            // Both lists grow together, and the slot is the position after drops. If ad 2 is a
            // repeat, ads 1 and 3 take slots 0 and 1.
            ads->MenuAdImgLink.emplace_back(picture.value());
            ads->MenuAdLinkTo.push_back(link);
        }
    };
    // The two web-view pages must be https; anything else leaves the link empty.
    const auto webPage = [](pugi::xml_node element, const char* name) -> std::string {
        // A missing attribute reads as empty and is returned without a log line.
        const std::string link = element.attribute(name).value();
        if (link.empty() || remote::isWebPageLink(link)) return link;
        Log::info("remote configuration: {} dropped: not an https page", name);
        return {};
    };

    try {
        // The app's own element comes first; "common" stands in when it is absent or the
        // identifier is empty, and supplies the two page links but no house ad.
        pugi::xml_node linkElement = package.empty() ? pugi::xml_node() : root.child(package.c_str());
        if (!linkElement) {
            Log::info("bundle identifier node not found");
            linkElement = need(root, "common");
        } else {
            // Added ahead of the numbered ads, so when accepted it takes slot 0, the picture that
            // is fetched first.
            addHouseAd(linkElement, "mimg", "linkto");
        }

        const bool portrait = ads->Game_Resolution == AdManager::GameResolution::Portrait;
        const pugi::xml_node orientation = need(root, portrait ? "Portrait" : "LandScape");
        for (int i = 1; i <= kHouseAdsPerOrientation; ++i)
            addHouseAd(orientation, numbered("mimg", i), numbered("linkto", i));

        ads->MgLink = webPage(linkElement, "MgLink");
        ads->ExitLink = webPage(linkElement, "exitLink");
    } catch (const StopReading& stop) {
        // Returning here skips the more-games entries, the page pre-loading and the picture
        // downloads, though the house ads gathered so far stay listed.
        Log::warn("remote configuration: reading the category document stopped: {}", stop.why);
        ads->MenuAdTextures.assign(ads->MenuAdImgLink.size(), std::string());  // the house-ad lists stay parallel
        return false;
    }

    // Without this element the previous more-games lists stay as they are.
    if (const pugi::xml_node moreGames = root.child("moregames")) {
        docs_->MoreGamesNode = moreGames;
        ads->MgImgLinkList.clear();
        ads->MgLinkToList.clear();
        // Read as pairs, so that picture i and link i always belong together.
        for (int i = 1; i <= kMoreGamesEntries; ++i) {
            const pugi::xml_attribute picture = moreGames.attribute(numbered("mgImgLink", i).c_str());
            const pugi::xml_attribute link = moreGames.attribute(numbered("mgLinkto", i).c_str());
            // An unused number is no error; only half a pair is logged.
            if (!picture && !link) continue;
            if (!picture || !link) {
                Log::info("remote configuration: more games entry {} dropped: its picture and link come in pairs", i);
            } else if (!remote::isHttpLink(picture.value()) || !remote::isPromoLink(link.value())) {
                Log::info("remote configuration: more games entry {} dropped: not an http, https or market address", i);
            } else if (!remote::linksToApp(link.value(), package)) {
                ads->MgImgLinkList.emplace_back(picture.value());
                ads->MgLinkToList.emplace_back(link.value());
            }
        }
        // Blank names of equal count: no picture of the old list may show beside a new link, and
        // the download routine checks its index against this size.
        ads->MgImgList.assign(ads->MgImgLinkList.size(), std::string());
        if (fetchPictures && !ads->MgImgLinkList.empty())
            startRoutine(DownloadImg(ads->MgImgLinkList[0], 0), "DownloadImg");
    }

    // Comes after MgLink and ExitLink have been assigned, as the pre-loaded pages belong to them.
    if (WebViewController::instance) WebViewController::instance->LoadDummyUrls();

    // Must be sized before LoadMenuAd starts, which drops a picture whose slot is not there.
    ads->MenuAdTextures.assign(ads->MenuAdImgLink.size(), std::string());
    if (fetchPictures && !ads->MenuAdImgLink.empty() && !ads->MenuAdImgLink[0].empty())
        startRoutine(LoadMenuAd(0), "LoadMenuAd");
    Log::info("remote configuration: category document read ({} house ads, {} more games)", ads->MenuAdImgLink.size(),
              ads->MgImgLinkList.size());
    return true;
}

// ---- pictures ----------------------------------------------------------------------------

namespace {

// The fetched picture, or why there is none.
std::variant<RgbaImage, std::string> decodeFetched(const HttpRequest& request) {
    // A failed request and an undecodable picture both come out as text, so callers have a single
    // failure branch.
    if (!request.ok()) return request.error();
    return decodePicture(request.body());
}

}  // namespace

Routine XMLLoadHandler::LoadMenuAd(int Index) {
    AdManager* ads = AdManager::instance.get();
    if (!ads || Index < 0 || static_cast<size_t>(Index) >= ads->MenuAdImgLink.size()) co_return;
    // A copy, since the list may be replaced during the wait; it is compared with the slot
    // afterwards.
    const std::string url = ads->MenuAdImgLink[static_cast<size_t>(Index)];
    if (!ads->isWifi_OR_Data_Availble()) {
        Log::warn("menuAd not loaded=no network");
        co_return;
    }
    const HttpHandle request = Http::get(httpOptions(url, kMaxPictureBytes));
    co_await until(finished(request));
    auto decoded = decodeFetched(*request);
    // Looked up again because the manager may have gone while the request ran.
    ads = AdManager::instance.get();
    if (const auto* why = std::get_if<std::string>(&decoded)) {
        Log::warn("menuAd not loaded={}", *why);
        co_return;
    }
    const auto at = static_cast<size_t>(Index);
    // The list may have been read anew meanwhile; a picture goes only where it still belongs.
    if (!ads || at >= ads->MenuAdTextures.size() || at >= ads->MenuAdImgLink.size() || ads->MenuAdImgLink[at] != url)
        co_return;
    const std::string name = "promo/menuad/" + std::to_string(Index);
    Pictures::set(name, std::get<RgbaImage>(std::move(decoded)));
    ads->MenuAdTextures[at] = name;
    // Slot 0 alone goes on to fill the page, open the menu and start the others; without this exit
    // each later picture would start the whole set again.
    if (Index != 0) co_return;

    if (MenuAdPageHandler::instance && MenuAdPageHandler::instance->MenuAdImgNew)
        MenuAdPageHandler::instance->MenuAdImgNew->sprite = name;
    ads->SetCurrentMenuAdIndex();
    // The list is sure to have a slot 0 only after the common document has sized it, hence the
    // check for empty.
    if (!ads->MenuAdInPages.empty() && ads->MenuAdInPages[0] == 1 && mayOpenMenuEarly(*ads)) ads->OpenMenuScene(0, true);
    // The others only now, and all at once.
    for (size_t i = 1; i < ads->MenuAdImgLink.size(); ++i) startRoutine(LoadMenuAd(static_cast<int>(i)), "LoadMenuAd");
}

int XMLLoadHandler::IsFoundMGLink(int Index) const {
    const AdManager* ads = AdManager::instance.get();
    if (!ads || Index < 0) return -1;
    const auto at = static_cast<size_t>(Index);
    // The shorter length bounds both lookups, should the two lists differ in size.
    const size_t count = std::min(ads->MgImgLinkList.size(), ads->MgImgList.size());
    if (at >= count) return -1;
    // Looks through the whole list from slot 0, so the lowest match wins and a later slot counts
    // too if its picture is in. For addresses A, B, A with slot 0 stored, index 2 gives 0.
    for (size_t j = 0; j < count; ++j)
        if (j != at && ads->MgImgLinkList[j] == ads->MgImgLinkList[at] && !ads->MgImgList[j].empty())
            return static_cast<int>(j);
    return -1;
}

// Handles one slot, then starts the next, even when its own picture failed, so one bad address
// does not end the chain. The address is taken by value because the list it came from can be
// cleared during the wait.
Routine XMLLoadHandler::DownloadImg(std::string url, int Index) {
    AdManager* ads = AdManager::instance.get();
    if (!ads || Index < 0 || static_cast<size_t>(Index) >= ads->MgImgList.size()) co_return;
    // The next index is this call's own: a later download moving the shared
    // one on must not make this one build the list before its successor's
    // picture is in.
    const int next = Index + 1;
    NextMGIndex = next;
    const int earlier = IsFoundMGLink(Index);
    if (earlier >= 0) {
        // Copies the picture's name only; no second request is made.
        ads->MgImgList[static_cast<size_t>(Index)] = ads->MgImgList[static_cast<size_t>(earlier)];
    } else if (!ads->isWifi_OR_Data_Availble()) {
        Log::warn("more games picture {} not loaded: no network", Index);
    } else {
        const HttpHandle request = Http::get(httpOptions(url, kMaxPictureBytes));
        co_await until(finished(request));
        auto decoded = decodeFetched(*request);
        ads = AdManager::instance.get();
        if (!ads) co_return;
        const auto at = static_cast<size_t>(Index);
        if (const auto* why = std::get_if<std::string>(&decoded)) {
            Log::warn("more games picture {} not loaded: {}", Index, *why);
        } else if (at < ads->MgImgList.size() && at < ads->MgImgLinkList.size() && ads->MgImgLinkList[at] == url) {
            const std::string name = "promo/moregames/" + std::to_string(Index);
            Pictures::set(name, std::get<RgbaImage>(std::move(decoded)));
            ads->MgImgList[at] = name;
        }
    }
    // Measured after the wait, because the list may have been read anew with another length.
    const size_t slots = ads->MgImgList.size();
    if (static_cast<size_t>(next) < std::min(slots, ads->MgImgLinkList.size()))
        startRoutine(DownloadImg(ads->MgImgLinkList[static_cast<size_t>(next)], next), "DownloadImg");
    // Also after a reused picture, so a list whose last picture repeats an earlier one is still built.
    MoreGamesHandler* page = MoreGamesHandler::instance.get();
    // With three entries the calls have next = 1, 2 and 3, and only the last reaches slots and
    // builds the page. IsCreatedMGList keeps a second chain from building it again.
    if (page && !page->IsCreatedMGList && static_cast<size_t>(next) >= slots) page->CreateMGList(static_cast<int>(slots));
}

}  // namespace vt
