#pragma once
// XMLLoadHandler: fetches the two remote configuration documents once per
// launch and copies their values into the scheduler (AdManager) and the ad
// dispatcher (AllAdsHandler), then fetches the house-ad and more-games
// pictures they list. It sits on the scheduler's object, so it lives for the
// whole run and its downloads go on after the menu has opened.
//
// Everything from the server is outside input: documents are capped in size
// and parsed without a DTD; a value counts only when it is whole and fits
// (RemoteValues.h); links are checked when read; pictures are PNG or JPEG
// of a bounded size. Where a document is wrong, reading stops there and the
// values read before stay. Nothing of a document's content reaches the log.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace vt {

struct HttpOptions;

class XMLLoadHandler : public Behaviour {
public:
    static inline Ref<XMLLoadHandler> Instance;

    static constexpr size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;

    bool IsXmlDataLoaded = false;  // the common document was read to its end
    int NextMGIndex = 0;           // the next more-games picture to fetch

    XMLLoadHandler();
    ~XMLLoadHandler() override;

    // Parse a document's text and read it (what the fetch routines do with a
    // body); false when the text does not parse or reading stopped early.
    bool readCommonDocument(std::string_view text);
    bool readCategoryDocument(std::string_view text);

    // Read the last parsed document into its targets.
    bool ReadAllCommonXmlData();
    bool ReadMenuAdXmlData();

    // Whether a house-ad link is to be skipped: one to this app, or a repeat.
    bool IsFoundInList(const std::string& Url) const;
    Routine LoadMenuAd(int Index);
    Routine DownloadImg(std::string url, int Index);
    // An earlier more-games entry with the same picture URL whose picture has arrived, or −1.
    int IsFoundMGLink(int Index) const;

    // Off: the readers start no picture downloads (tests that only read documents).
    bool fetchPictures = true;
    float connectTimeout = 10;  // seconds, per request
    float totalTimeout = 30;    // seconds, per request, redirects included

    // The store package identifier of this app (a setting).
    static std::string PackageId();

    static void reflect(Reflector<XMLLoadHandler>& r);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    Routine LoadAllCommonXML();
    Routine LoadMenuAdXML();
    bool parse(std::string_view text, bool common);
    HttpOptions httpOptions(const std::string& url, size_t maxBytes) const;

    struct Documents;
    std::unique_ptr<Documents> docs_;
};

}  // namespace vt
