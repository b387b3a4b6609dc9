// The remote configuration loader against a real HTTP server on loopback
// (tools/serve_remote.py, the one that serves assets/remote for local runs).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/net/NetSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "promo/MoreGamesHandler.h"
#include "promo/RemoteValues.h"
#include "promo/XMLLoadHandler.h"
#include "support/RemoteServerTest.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Tests read the samples from here and pass changed text on to serve() or straight to a reader, so
// the sample files themselves stay as they are.
const fs::path kSamples = remoteSamples();

// A PNG that is only a signature and a header claiming `w`×`h`.
std::string pngHeaderOnly(uint32_t w, uint32_t h) {
    // PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D. Each cast keeps
    // only the low eight bits of the shifted value.
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The chunk type and its 13 data bytes: two sizes of four bytes and five bytes of format. The
    // length 5 is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    const std::string body = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    // The chunk's CRC-32 covers the type and the data but not the length before them. It starts
    // from all ones and is inverted when written out.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : body) {
        crc ^= static_cast<uint8_t>(ch);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The length field says 13 although the body has 17 bytes, since PNG does not count the chunk
    // type. With a correct length and checksum the header is well formed, which leaves the claimed
    // size as the thing to refuse.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + body + be32(~crc);
}

// The smallest common document with every required value, for cases to change.
const std::string kCommonDocument = R"xml(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="3_7" ShareInLvls="5" Unlockupgradevideo="2_4"/>
  <Coins RateCoins="200" ShareCoins="150"/>
  <AdType RotationType="2_4_3" RotationRewardType="3_2"/>
  <Desc RateDesc="Rate us" ShareDesc="Share us"/>
  <Addelay lcaddelay="1.5" lfaddelay="2" prelfdelay="0.5" upldelay="1" Addelay="45" AdStartdelay="30"/>
  <shareLink urlFB="https://vantorra.example/share"/>
  <AdIn pages="1_2_3_4_5_6" startFrom="2"/>
  <Dialyreward startFrom="3"/>
</GameData>
)xml";

// Changes the first match only. Text that is not found throws, so a case whose search text no
// longer fits the document fails loudly instead of quietly testing the unchanged document.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument("no \"" + from + "\" in the document");
    return text.replace(at, from.size(), to);
}

// Two ways in: startLoader() runs the loader against the test's server, and startReader() sets up
// the same objects but leaves the test to call the read functions with its own text. After a
// restart() one of them has to be called again before loader(), ads() or dispatcher() is used.
class RemoteConfigTest : public RemoteServerTest {
public:  // the case tables' checks reach in
    using EngineFixture::logCount;

    // The scheduler's object as the first scene has it, pointed at this test's folder.
    void startLoader(const std::string& url = "use base") {
        // An empty address is a case of its own, meaning no server, so the default has to be some
        // other text. It stands for base(), which a default argument cannot call because it
        // belongs to the object.
        Settings::set("remote_config_url", url == "use base" ? base() : url);
        GameObject& g = make("AdManager");
        g.addComponent<AllAdsHandler>();
        g.addComponent<AdManager>();
        loader_ = &g.addComponent<XMLLoadHandler>();
        loader_->totalTimeout = 5;
    }
    // A loader that only reads what a test hands it.
    void startReader() {
        // The empty address leaves no document to fetch, and with the pictures off the links read
        // from a category document start no requests either.
        startLoader("");
        loader_->fetchPictures = false;
    }
    AdManager& ads() { return *AdManager::instance; }
    AllAdsHandler& dispatcher() { return *AllAdsHandler::instance; }
    XMLLoadHandler& loader() { return *loader_; }

    // True once all four loader routines have ended, and false if the wait gives up first. The
    // frame at the start is needed: before it no routine runs, and the wait would end at once with
    // nothing fetched.
    bool fetchesDone() {
        frame();  // the loader starts its routines in its first frame
        return pumpUntil([this] {
            return !loader().isRoutineRunning("LoadAllCommonXML") && !loader().isRoutineRunning("LoadMenuAdXML") &&
                   !loader().isRoutineRunning("LoadMenuAd") && !loader().isRoutineRunning("DownloadImg");
        });
    }

    // Points into the game object made by startLoader(), which owns the component. It is null
    // until then, and loader() does not check.
    XMLLoadHandler* loader_ = nullptr;
};

// ---- values and links -------------------------------------------------------------------

TEST(RemoteValues, ANumberCountsOnlyWhenTheWholeTextIsOneAndItFits) {
    // An empty optional means the text is refused. 2147483648 is one too many for an int but still
    // a number; 1e39 fails for its form, just as 1e3 does, while the long row of nines has a valid
    // form and is too large for a float.
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<float> number;
    } cases[] = {
        {"12", 12, 12.f},          {"-7", -7, -7.f},        {"2147483647", 2147483647, 2147483647.f},
        {"2147483648", {}, 2147483648.f}, {"-2147483648", -2147483648, -2147483648.f},
        {"12abc", {}, {}},         {"", {}, {}},            {"nan", {}, {}},
        {"inf", {}, {}},           {"1e3", {}, {}},         {" 5", {}, {}},
        {"5 ", {}, {}},            {"+5", {}, {}},          {"-", {}, {}},
        {"2.5", {}, 2.5f},         {".5", {}, 0.5f},        {"1.2.3", {}, {}},
        {"0x10", {}, {}},          {"1e39", {}, {}},
        {"999999999999999999999999999999999999999999", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(remote::parseInt(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(remote::parseNumber(c.text), c.number) << '"' << c.text << '"';
    }
    // The list comes back as an optional, equal to a vector only when the whole text could be
    // read. One bad item refuses everything: in 3_2147483648 the good 3 is not returned either.
    EXPECT_EQ(remote::parseList("3_7_12"), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(remote::parseList("4"), std::vector<int>{4});
    for (const char* bad : {"", "3__7", "3_", "_3", "3_x", "3_2147483648", "3-7"})
        EXPECT_FALSE(remote::parseList(bad)) << '"' << bad << '"';
}

TEST(RemoteValues, LinksAreCheckedByScheme) {
    const struct {
        const char* link;
        bool promo, web;
    } cases[] = {
        {"https://vantorra.example/exit", true, true},
        {"http://vantorra.example/x", true, false},
        {"market://details?id=com.x.y", true, false},
        {"HTTPS://vantorra.example/", true, true},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"intent://x#Intent;end", false, false},
        {"https://", false, false},
        {"https:///path", false, false},
        {"https://a b.example/", false, false},
        {"market:", false, false},
        {"", false, false},
        {"vantorra.example/exit", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(remote::isPromoLink(c.link), c.promo) << c.link;
        EXPECT_EQ(remote::isWebPageLink(c.link), c.web) << c.link;
    }
    // The id must match the whole value of the link's id parameter, wherever that stands in the
    // query. A longer id does not match, and neither does the same text in the path.
    EXPECT_TRUE(remote::linksToApp("market://details?id=com.vantorra.gunner3d", "com.vantorra.gunner3d"));
    EXPECT_TRUE(remote::linksToApp("https://play.example/store/apps/details?hl=en&id=com.vantorra.gunner3d", "com.vantorra.gunner3d"));
    EXPECT_FALSE(remote::linksToApp("market://details?id=com.vantorra.gunner3d2", "com.vantorra.gunner3d"))
        << "another app whose id starts with ours";
    EXPECT_FALSE(remote::linksToApp("https://vantorra.example/com.vantorra.gunner3d", "com.vantorra.gunner3d"));
}

TEST(RemotePictures, OnlyPngOrJpegOfABoundedSizeIsDecoded) {
    const std::string sample = readWholeFile(kSamples / "pictures" / "moregames_tanks.png");
    const auto good = decodePicture(sample);
    // The message is built only when the check fails, and then the result does hold the text, so
    // taking it out cannot throw.
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(good)) << std::get<std::string>(good);
    EXPECT_EQ(std::get<RgbaImage>(good).width, 256);
    // Four bytes for each pixel whatever the file stores: 256 x 256 x 4 = 262144.
    EXPECT_EQ(std::get<RgbaImage>(good).pixels.size(), 256u * 256u * 4u);

    // The limit holds for each side, not for the area: 2049x16 has few pixels and is still
    // refused. The first half of a real PNG keeps its signature, so it gets past the type check
    // and fails only in the decoder.
    const struct {
        std::string bytes;
        const char* why;
    } refused[] = {
        {pngHeaderOnly(30000, 30000), "30000x30000 is over the 2048x2048 limit"},
        {pngHeaderOnly(2049, 16), "over the"},
        {"<html>not a picture</html>", "not a PNG or JPEG"},
        {"GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
        {sample.substr(0, sample.size() / 2), "undecodable PNG"},
        {"", "not a PNG or JPEG"},
    };
    for (const auto& r : refused) {
        const auto result = decodePicture(r.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << r.why;
        // Looks for part of the message, so the wording around the reason may change. The reason
        // itself is compared to make sure a picture is not refused for some other cause.
        EXPECT_NE(std::get<std::string>(result).find(r.why), std::string::npos) << std::get<std::string>(result);
    }
}

TEST(RemoteDocumentUrls, EachCategoryHasItsDocumentBesideTheCommonOne) {
    using C = AdManager::GameCategory;
    // The file is named after the category except for Other, which reads Innovative.xml.
    const std::pair<C, const char*> cases[] = {
        {C::Driving, "Driving.xml"}, {C::Simulation, "Simulation.xml"}, {C::Action, "Action.xml"},
        {C::Racing, "Racing.xml"},   {C::Casual, "Casual.xml"},         {C::Tapping, "Tapping.xml"},
        {C::Match3, "Match3.xml"},   {C::Other, "Innovative.xml"},
    };
    for (const auto& [category, name] : cases)
        EXPECT_EQ(AdManager::menuAdUrlFor("https://cdn.example/promo", category), std::string("https://cdn.example/promo/") + name);
    // The base address ends in a slash here and has none in the loop above; both must give exactly
    // one slash before the file name.
    EXPECT_EQ(AdManager::allCommonUrlFor("https://cdn.example/promo/"), "https://cdn.example/promo/allcomman.xml");
    EXPECT_EQ(AdManager::allCommonUrlFor(""), "") << "no server set: nothing to fetch";
}

// ---- the whole thing over HTTP --------------------------------------------------------------

TEST_F(RemoteConfigTest, TheSampleDocumentsApplyEveryValueAndFetchEachPictureOnce) {
    serveSamples();
    GameObject& page = make("MoreGames");
    auto& list = page.addComponent<MoreGamesHandler>();
    // Two places for the four entries that the document leaves, so the checks at the end can show
    // where filling stops.
    for (int i = 0; i < 2; ++i) list.MGList.emplace_back(make("Entry" + std::to_string(i), &page).addComponent<Image>());
    startLoader();
    // The last house-ad slot gets its name only when its picture has arrived, so it marks the end
    // of that chain. back() is reached only after the list is known not to be empty.
    ASSERT_TRUE(pumpUntil([&] { return list.IsCreatedMGList && !ads().MenuAdTextures.empty() && !ads().MenuAdTextures.back().empty(); }));
    ASSERT_TRUE(fetchesDone());

    // The common document, every value.
    EXPECT_TRUE(loader().IsXmlDataLoaded);
    EXPECT_EQ(ads().RatingPopInLevels, (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(ads().SharingPopInLevels, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(ads().Watchvideoupgradelevelcomplete, (std::vector<int>{2, 4, 8}));
    EXPECT_EQ(ads().RateCoins, 200);
    EXPECT_EQ(ads().ShareCoins, 150);
    EXPECT_EQ(dispatcher().IsFBAdsOn, 1);
    EXPECT_EQ(dispatcher().FBInterstitialID, "2810457736201934_2810459012868473");
    EXPECT_EQ(dispatcher().FBRewardedID, "2810457736201934_2810459246201783");
    EXPECT_EQ(ads().RotationAdsList, (std::vector<int>{2, 4, 3}));
    // Code 4 stays in both rotations because the document turns the Audience Network on; with it
    // off the loader takes that code out.
    EXPECT_EQ(ads().RotationVideoAdsList, (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(ads().RateDesc, "Enjoying Vantorra 3D? Rate it and get 200 coins!");
    EXPECT_EQ(ads().ShareDesc, "Share Vantorra 3D with your friends and get 150 coins!");
    EXPECT_FLOAT_EQ(ads().LcAdDelay, 1.5f);
    EXPECT_FLOAT_EQ(ads().LfAdDelay, 1.5f);
    EXPECT_FLOAT_EQ(ads().PreLfAdDelay, 0.5f);
    EXPECT_FLOAT_EQ(ads().LsAdDelay, 1.f);
    EXPECT_FLOAT_EQ(ads().UpgradeAdDelay, 1.f);
    EXPECT_EQ(ads().AdDelay, 90);
    EXPECT_EQ(ads().AdStartdelay, 60);
    // The delay negated: with the last ad placed at -90, a gap of 90 seconds is already over at
    // time 0.
    EXPECT_EQ(ads().LastAdShownTime, -90.0);
    EXPECT_EQ(ads().ShareUrl, "https://vantorra.example/share");
    EXPECT_EQ(ads().AdInPages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ads().MenuAdInPages, (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_EQ(ads().AdsStartFromSession, 2);
    EXPECT_EQ(ads().IsMoreGamesOn, 1);
    EXPECT_EQ(ads().IsMenuAdOnlyOnce, 1);
    EXPECT_EQ(ads().DailyRewardStartFromSessionCount, 2);
    EXPECT_EQ(ads().PlayServicesStartFrom, 3);
    EXPECT_EQ(ads().AdIndexAtRAdsList, 0) << "the rotations start again on the new lists";
    EXPECT_EQ(ads().AdIndexAtVideoRAdsList, 0);
    EXPECT_TRUE(dispatcher().IsEnableVideoNetInterstital);
    // Reading the document must start the ad types exactly once. The count is asserted so that the
    // next line has an event to index.
    ASSERT_EQ(events("ads.initAdTypes").size(), 1u);
    EXPECT_EQ(events("ads.initAdTypes")[0].data["audienceNetwork"], true);

    // The category document: this app's own entry first; a repeated link and a link to this app are skipped.
    EXPECT_EQ(ads().MenuAdImgLink, (std::vector<std::string>{base() + "pictures/houseads_skyracer.png", base() + "pictures/houseads_deepdive.png"}));
    EXPECT_EQ(ads().MenuAdLinkTo,
              (std::vector<std::string>{"market://details?id=com.vantorra.skyracer", "market://details?id=com.vantorra.deepdive"}));
    EXPECT_EQ(ads().MgLink, "https://vantorra.example/moregames");
    EXPECT_EQ(ads().ExitLink, "https://vantorra.example/exit");
    EXPECT_EQ(ads().MgLinkToList, (std::vector<std::string>{"market://details?id=com.vantorra.tankstorm", "market://details?id=com.vantorra.starcatcher",
                                                            "https://vantorra.example/apps/starcatcher", "market://details?id=com.vantorra.targetrange"}));
    ASSERT_EQ(ads().MgImgLinkList.size(), 4u) << "the entry for this app is gone, with its picture";
    // The sizes are asserted because the next lines index up to 2, and an index past the end would
    // break the run instead of failing the test.
    ASSERT_EQ(ads().MgImgList.size(), 4u);
    // The two entries have different links, one to the store and one to a web page, but name the
    // same picture. They share one stored picture, which is why the server sees a single request
    // for it below.
    EXPECT_EQ(ads().MgImgList[2], ads().MgImgList[1]) << "the same picture shown twice";
    for (const std::string& name : ads().MgImgList) EXPECT_TRUE(Pictures::has(name)) << name;
    for (const std::string& name : ads().MenuAdTextures) EXPECT_TRUE(Pictures::has(name)) << name;
    EXPECT_EQ(Pictures::find(ads().MenuAdTextures[0])->width, 800);
    EXPECT_EQ(ads().CurrentMenuAdIndex, 0);

    const std::vector<std::string> asked = requested();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "pictures/moregames_stars.png"), 1) << "fetched once";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Action.xml"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "allcomman.xml"), 1);

    // The page gets no more entries than it has places for.
    EXPECT_EQ(list.MgListCount, 2);
    EXPECT_EQ(list.MGList[0]->sprite, ads().MgImgList[0]);
    EXPECT_EQ(list.MGList[1]->sprite, ads().MgImgList[1]);

    // Neither the log nor the event log holds a placement id or a text of the documents.
    std::string everything;
    // Reads both logs from the marks taken for this test, so lines from earlier tests cannot
    // decide the result.
    for (const auto& line : Log::since(logStart_)) everything += line.text + "\n";
    for (const Event& e : EventLog::since(eventStart_)) everything += e.data.dump() + "\n";
    // Short pieces are enough, since any longer text with one inside is found too. The first is
    // the shared front part of both placement ids.
    for (const char* secret : {"2810457736201934", "Rate it", "with your friends", "vantorra.example/share"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

TEST_F(RemoteConfigTest, TheCategoryOtherFetchesInnovative) {
    Settings::set("game_category", 7);
    // The content is that of the Action sample, so only the requested name tells the categories
    // apart, and the two house ads at the end show that the document was really read.
    serve("Innovative.xml", readWholeFile(kSamples / "Action.xml"));
    startLoader();
    // Still in time, because the loader starts its routines in its first frame, which
    // fetchesDone() runs.
    loader().fetchPictures = false;
    ASSERT_TRUE(fetchesDone());
    EXPECT_EQ(ads().MenuAdUrl, base() + "Innovative.xml");
    const std::vector<std::string> asked = requested();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Innovative.xml"), asked.end());
    EXPECT_EQ(ads().MenuAdLinkTo.size(), 2u);
}

TEST_F(RemoteConfigTest, OfflineNoRequestIsMadeAndTheMenuOpensByTheFallback) {
    Settings::set("network_available", false);
    Settings::set("remote_config_url", base());
    serveSamples();
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    // 7.9 and then 0.3 seconds step across the 8 second mark, where the fallback opens the menu
    // without any document.
    advance(7.9);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
    advance(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(requested().empty()) << "nothing reached the server";
    EXPECT_EQ(logCount("No Internet Connection to get XML data"), 2);
    EXPECT_FALSE(XMLLoadHandler::Instance->IsXmlDataLoaded);
    EXPECT_EQ(AllAdsHandler::instance->IsFBAdsOn, 0);
    // The built-in rotation has no code 4, in line with the Audience Network being off until a
    // document turns it on.
    EXPECT_EQ(AdManager::instance->RotationAdsList, (std::vector<int>{1, 2, 3}));
}

TEST_F(RemoteConfigTest, TheMenuOpensAsSoonAsTheFirstHouseAdPictureArrives) {
    serveSamples();
    Settings::set("remote_config_url", base());
    ASSERT_EQ(command("hold " + path("pictures/houseads_skyracer.png")), "held");
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    // The flag covers only the common document; the filled link list shows that the category
    // document has been read too. Only then is the held picture the one thing still missing.
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded && !AdManager::instance->MenuAdImgLink.empty(); }));
    advance(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Start") << "waiting for the picture";
    const double released = Time::time();
    ASSERT_EQ(command("release " + path("pictures/houseads_skyracer.png")), "released");
    ASSERT_TRUE(pumpUntil([] { return SceneManager::activeSceneName() == "Menu"; }));
    EXPECT_LT(Time::time(), 8.0) << "early, not by the fallback";
    // Being under 8 seconds alone would not tie the menu to the picture; opening within a second
    // of the release does.
    EXPECT_LT(Time::time() - released, 1.0);
    EXPECT_FALSE(AdManager::instance->MenuAdTextures.front().empty());
    EXPECT_EQ(AdManager::instance->CurrentMenuAdIndex, 0);
    frames(9 * 60);  // frames, not game time: the house ad now shows over the menu, paused under it
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << "the fallback opens nothing a second time";
}

TEST_F(RemoteConfigTest, ADocumentSayingNoHouseAdOnTheMenuOpensItAtOnce) {
    serveSamples();
    // Only the first of the five slots changes, the one for the menu. With a 0 there the scene has
    // no house-ad picture to wait for.
    serve("allcomman.xml", replaced(readWholeFile(kSamples / "allcomman.xml"), "MenuAdInPages=\"1_1_0_1_0\"", "MenuAdInPages=\"0_1_0_1_0\""));
    Settings::set("remote_config_url", base());
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    ASSERT_TRUE(pumpUntil([] { return SceneManager::activeSceneName() == "Menu"; }));
    // Far from the 8 second fallback, so it was the document that opened the menu.
    EXPECT_LT(Time::time(), 2.0);
}

// Transport faults: the document is skipped, every value keeps its default.
TEST_F(RemoteConfigTest, ADocumentThatCannotBeFetchedLeavesTheDefaults) {
    // Each row prepares the server through a function, because the folder it writes to is chosen
    // only inside the loop. Files named after the document with .status, .redirect or .stall added
    // make the server answer for it in that way, and the first row serves nothing at all.
    const struct {
        const char* name;
        std::function<void(RemoteConfigTest&)> serve;
        const char* logged;
    } cases[] = {
        {"missing", [](RemoteConfigTest&) {}, "404"},
        {"server error", [](RemoteConfigTest& t) { t.serve("allcomman.xml.status", "500"); }, "500"},
        {"one MiB", [](RemoteConfigTest& t) { t.serve("allcomman.xml", std::string(1 << 20, ' ')); }, "larger than"},
        {"redirect to plain http elsewhere",
         [](RemoteConfigTest& t) { t.serve("allcomman.xml.redirect", "http://203.0.113.9/allcomman.xml"); }, "refused"},
        {"stalls", [](RemoteConfigTest& t) { t.serve("allcomman.xml.stall", ""); }, "imed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Settings::set("network_available", true);
        Prefs::setString("IsGotWelcomeGift", "true");
        // The row's index names its folder (fetch_0, fetch_1 and so on), so a file from one row
        // cannot answer in the next. The subtraction works only while c is a reference into the
        // table, not a copy.
        folder_ = std::string("fetch_") + std::to_string(&c - cases);
        c.serve(*this);
        startLoader();
        // Replaces the 5 seconds from startLoader() before the first frame starts a fetch, so the
        // stalled row ends quickly.
        loader().totalTimeout = 0.3f;
        ASSERT_TRUE(fetchesDone());
        EXPECT_FALSE(loader().IsXmlDataLoaded);
        EXPECT_TRUE(ads().RatingPopInLevels.empty());
        EXPECT_EQ(ads().AdInPages, (std::vector<int>{1, 0, 0, 4, 0, 6}));
        EXPECT_EQ(dispatcher().IsFBAdsOn, 0);
        const auto lines = logWith("the common document did not load");
        // One line per failure, and the line must carry its cause. The searched text "imed out"
        // fits the message with a capital or a small first letter.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

// ---- reading the common document ----------------------------------------------------------------

TEST_F(RemoteConfigTest, CommonDocumentCases) {
    // Values are applied one by one in a fixed order, and a bad or missing required value ends the
    // reading without undoing what came before. The checks therefore look on both sides of the
    // stop: values read earlier have changed, later ones keep their defaults.
    const struct {
        const char* name;
        std::string document;
        bool readToTheEnd;
        std::function<void(RemoteConfigTest&)> check;
    } cases[] = {
        {"no FBAds: the Audience Network on with the built-in placements", kCommonDocument, true,
         [](RemoteConfigTest& t) {
             // A document without the element counts as one that turns the network on, unlike
             // having no document at all, where this stays 0.
             EXPECT_EQ(t.dispatcher().IsFBAdsOn, 1);
             EXPECT_EQ(t.dispatcher().FBInterstitialID, "1620945938211341_1620946584877943");
             EXPECT_EQ(t.ads().RotationAdsList, (std::vector<int>{2, 4, 3}));
             // Optional values keep their defaults.
             EXPECT_EQ(t.ads().MenuAdInPages, (std::vector<int>{1, 0, 0, 0, 0}));
             EXPECT_EQ(t.ads().IsMoreGamesOn, 0);
             EXPECT_EQ(t.ads().IsMenuAdOnlyOnce, 1);
             EXPECT_EQ(t.ads().PlayServicesStartFrom, 0);
             // From Addelay 45. The row with Addelay -2147483648 expects +2147483648.0, one more
             // than an int can hold, so the negation has to happen in the wider type.
             EXPECT_EQ(t.ads().LastAdShownTime, -45.0);
         }},
        {"FBAds off drops code 4", replaced(kCommonDocument, "<AdType", "<FBAds On=\"0\"/><AdType"), true,
         [](RemoteConfigTest& t) {
             EXPECT_EQ(t.dispatcher().IsFBAdsOn, 0);
             // 2_4_3 loses its 4 and keeps the order of the rest. The video rotation 3_2 has no 4
             // and comes through unchanged.
             EXPECT_EQ(t.ads().RotationAdsList, (std::vector<int>{2, 3}));
             EXPECT_EQ(t.ads().RotationVideoAdsList, (std::vector<int>{3, 2}));
         }},
        {"FBAds on keeps code 4 and takes the placements",
         replaced(kCommonDocument, "<AdType", "<FBAds On=\"1\" Normal=\"11_22\" Rewarded=\"33_44\"/><AdType"), true,
         [](RemoteConfigTest& t) {
             EXPECT_EQ(t.ads().RotationAdsList, (std::vector<int>{2, 4, 3}));
             EXPECT_EQ(t.dispatcher().FBInterstitialID, "11_22");
             EXPECT_EQ(t.dispatcher().FBRewardedID, "33_44");
         }},
        {"FBAds on without placements stops", replaced(kCommonDocument, "<AdType", "<FBAds On=\"1\" Normal=\"11_22\"/><AdType"), false,
         [](RemoteConfigTest& t) {
             // The first placement was taken before the missing second one ended the reading, and
             // the rotations, which come after it, are still the built-in ones.
             EXPECT_EQ(t.dispatcher().FBInterstitialID, "11_22");
             EXPECT_EQ(t.ads().RotationAdsList, (std::vector<int>{1, 2, 3}));
         }},
        {"pages 0_2 changes two slots", replaced(kCommonDocument, "pages=\"1_2_3_4_5_6\"", "pages=\"0_2\""), true,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().AdInPages, (std::vector<int>{0, 2, 0, 4, 0, 6})); }},
        {"seven pages stop", replaced(kCommonDocument, "pages=\"1_2_3_4_5_6\"", "pages=\"1_2_3_4_5_6_7\""), false,
         [](RemoteConfigTest& t) {
             // Too many values refuse the list as a whole, so not even the first six are written.
             // A shorter list is fine and changes only its own slots: 0_2 turns 1_0_0_4_0_6 into
             // 0_2_0_4_0_6.
             EXPECT_EQ(t.ads().AdInPages, (std::vector<int>{1, 0, 0, 4, 0, 6}));
             EXPECT_EQ(t.ads().ShareUrl, "https://vantorra.example/share") << "read before";
             EXPECT_EQ(t.ads().DailyRewardStartFromSessionCount, 0) << "after: not read";
         }},
        {"six house-ad pages stop", replaced(kCommonDocument, "<AdIn ", "<AdIn MenuAdInPages=\"1_1_1_1_1_1\" "), false,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().MenuAdInPages, (std::vector<int>{1, 0, 0, 0, 0})); }},
        {"the smallest delay negates without overflow",
         replaced(kCommonDocument, "Addelay=\"45\"", "Addelay=\"-2147483648\""), true,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().LastAdShownTime, 2147483648.0); }},
        {"a missing required element stops", replaced(kCommonDocument, "<Coins RateCoins=\"200\" ShareCoins=\"150\"/>", ""), false,
         [](RemoteConfigTest& t) {
             // The element before the missing one has been applied and stays so.
             EXPECT_EQ(t.ads().RatingPopInLevels, (std::vector<int>{3, 7}));
             EXPECT_EQ(t.ads().RateCoins, 0);
         }},
        {"not XML", "this is { not xml", false,
         [](RemoteConfigTest& t) {
             // Text that cannot be parsed, or has another root element, changes nothing, because
             // no value is read until both are in order.
             EXPECT_TRUE(t.ads().RatingPopInLevels.empty());
             EXPECT_EQ(t.logCount("----------------Error loading :"), 1);
         }},
        {"the wrong root", replaced(replaced(kCommonDocument, "<GameData>", "<games>"), "</GameData>", "</games>"), false,
         [](RemoteConfigTest& t) { EXPECT_TRUE(t.ads().RatingPopInLevels.empty()); }},
        {"entities declared in a DTD stay unexpanded",
         replaced(replaced(kCommonDocument, "<GameData>", "<!DOCTYPE GameData [<!ENTITY big \"BOOM\">]><GameData>"), "Rate us", "&big;"),
         true, [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().RateDesc, "&big;"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs the defaults back, since values that a document does not reach would
        // otherwise still be those of the row before.
        restart();
        startReader();
        EXPECT_EQ(loader().readCommonDocument(c.document), c.readToTheEnd);
        // The flag must agree with the returned value: a document read only in part does not count
        // as loaded, even though some of its values are in use.
        EXPECT_EQ(loader().IsXmlDataLoaded, c.readToTheEnd);
        c.check(*this);
    }
}

TEST_F(RemoteConfigTest, EachBadNumberFormStopsReadingWhereItStands) {
    // The bad text goes into ShareCoins, the second value of its element. RateCoins just before it
    // and the rotation after it show on which side of it the reading ended.
    for (const char* bad : {"12abc", "2147483648", "nan", "", "1e3", " 5"}) {
        SCOPED_TRACE(std::string("\"") + bad + "\"");
        restart();
        startReader();
        EXPECT_FALSE(loader().readCommonDocument(replaced(kCommonDocument, "ShareCoins=\"150\"", std::string("ShareCoins=\"") + bad + "\"")));
        EXPECT_EQ(ads().RateCoins, 200) << "read before the bad value";
        EXPECT_EQ(ads().ShareCoins, 0);
        EXPECT_EQ(ads().RotationAdsList, (std::vector<int>{1, 2, 3})) << "after it: not read";
        EXPECT_FALSE(loader().IsXmlDataLoaded);
    }
    // The same for a list. One bad item leaves the target empty instead of holding the items
    // before it, so 3_ does not give a list with 3.
    for (const char* bad : {"3__7", "3_", "", "nan"}) {
        SCOPED_TRACE(std::string("list \"") + bad + "\"");
        restart();
        startReader();
        EXPECT_FALSE(loader().readCommonDocument(replaced(kCommonDocument, "ShareInLvls=\"5\"", std::string("ShareInLvls=\"") + bad + "\"")));
        EXPECT_EQ(ads().RatingPopInLevels, (std::vector<int>{3, 7}));
        EXPECT_TRUE(ads().SharingPopInLevels.empty()) << "a bad list leaves its target as it was";
    }
    restart();
    startReader();
    // Delays are read as decimal numbers, by another parser than the counts and lists above, and
    // nan must end the reading there as well.
    EXPECT_FALSE(loader().readCommonDocument(replaced(kCommonDocument, "lcaddelay=\"1.5\"", "lcaddelay=\"nan\"")));
    EXPECT_FLOAT_EQ(ads().LcAdDelay, 0.f);
}

TEST_F(RemoteConfigTest, AReplacedRotationStartsAgainInsideTheNewList) {
    startReader();
    ads().RotationAdsList = {1, 2, 3, 2};
    // The last place of the four-item list. The new lists have two items each, so both old
    // positions would point past their ends if they were kept.
    ads().AdIndexAtRAdsList = 3;
    ads().RotationVideoAdsList = {1, 2, 3};
    ads().AdIndexAtVideoRAdsList = 2;
    // Reading stops before the rotations would be restarted by the page switches.
    EXPECT_FALSE(loader().readCommonDocument(replaced(replaced(kCommonDocument, "RotationType=\"2_4_3\"", "RotationType=\"0_3\""),
                                                      "<AdIn pages=\"1_2_3_4_5_6\"", "<AdIn pages=\"x\"")));
    EXPECT_EQ(ads().RotationAdsList, (std::vector<int>{0, 3}));
    // The search for the next ad starts before the list and moves to 0, where code 0 is passed
    // over, and then to 1, which holds 3. The video list is 3_2, so its search already ends at 0.
    EXPECT_EQ(ads().AdIndexAtRAdsList, 1) << "from −1 the 0 is skipped";
    EXPECT_EQ(ads().AdIndexAtVideoRAdsList, 0);
}

// ---- reading the category document ----------------------------------------------------------------

const std::string kCategoryDocument = R"xml(<games>
  <com.vantorra.gunner3d mimg="https://cdn.example/own.png" linkto="market://details?id=com.vantorra.skyracer"
      MgLink="https://vantorra.example/moregames" exitLink="https://vantorra.example/exit"/>
  <common MgLink="https://vantorra.example/common-more" exitLink="https://vantorra.example/common-exit"/>
  <LandScape mimg1="https://cdn.example/a.png" linkto1="market://details?id=com.vantorra.skyracer2"
      mimg2="https://cdn.example/b.png" linkto2="market://details?id=com.vantorra.skyracer"
      mimg3="https://cdn.example/c.png" linkto3="https://play.example/apps?id=com.vantorra.gunner3d"
      mimg4="https://cdn.example/d.png" linkto4="javascript:alert(1)"
      mimg5="ftp://cdn.example/e.png" linkto5="market://details?id=com.vantorra.e"
      mimg6="https://cdn.example/f.png"/>
  <moregames mgImgLink1="https://cdn.example/m1.png" mgLinkto1="market://details?id=com.vantorra.one"
      mgImgLink2="https://cdn.example/m2.png"
      mgLinkto3="market://details?id=com.vantorra.three"
      mgImgLink4="https://cdn.example/m4.png" mgLinkto4="market://details?id=com.vantorra.gunner3d"
      mgImgLink5="https://cdn.example/m5.png" mgLinkto5="https://vantorra.example/five"/>
</games>)xml";

TEST_F(RemoteConfigTest, CategoryDocumentCases) {
    // The result is false only when a needed part is missing. A single bad link or half an entry
    // is left out and the reading goes on.
    const struct {
        const char* name;
        std::string document;
        bool read;
        std::function<void(RemoteConfigTest&)> check;
    } cases[] = {
        {"house ads: this app, repeats and bad links are left out, a longer id is not", kCategoryDocument, true,
         [](RemoteConfigTest& t) {
             // This app's own entry comes first, then mimg1. Of the others, the second repeats a
             // link, the third leads to this app, the fourth has a script link, the fifth an ftp
             // picture and the sixth no link.
             EXPECT_EQ(t.ads().MenuAdLinkTo, (std::vector<std::string>{"market://details?id=com.vantorra.skyracer",
                                                                       "market://details?id=com.vantorra.skyracer2"}));
             EXPECT_EQ(t.ads().MenuAdImgLink, (std::vector<std::string>{"https://cdn.example/own.png", "https://cdn.example/a.png"}));
             // One empty name for each house ad, held for a picture that has not arrived; here
             // none is fetched. The three lists share their indexes, so they must keep the same
             // length.
             EXPECT_EQ(t.ads().MenuAdTextures, (std::vector<std::string>{"", ""}));
             EXPECT_EQ(t.ads().MgLink, "https://vantorra.example/moregames");
             EXPECT_EQ(t.ads().ExitLink, "https://vantorra.example/exit");
         }},
        {"more games are read in pairs, without this app", kCategoryDocument, true,
         [](RemoteConfigTest& t) {
             // Entries 2 and 3 each have only half of the pair, and 4 leads to this app. The gap
             // in the numbering does not end the list, so 5 is still found.
             EXPECT_EQ(t.ads().MgImgLinkList, (std::vector<std::string>{"https://cdn.example/m1.png", "https://cdn.example/m5.png"}));
             EXPECT_EQ(t.ads().MgLinkToList,
                       (std::vector<std::string>{"market://details?id=com.vantorra.one", "https://vantorra.example/five"}));
             EXPECT_EQ(t.ads().MgImgList.size(), 2u);
         }},
        {"a script exit link is dropped, so the game's own exit pop-up shows",
         replaced(kCategoryDocument, "exitLink=\"https://vantorra.example/exit\"", "exitLink=\"javascript:alert(1)\""), true,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().ExitLink, ""); }},
        {"web-view pages must be https",
         replaced(kCategoryDocument, "MgLink=\"https://vantorra.example/moregames\"", "MgLink=\"http://vantorra.example/moregames\""), true,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().MgLink, ""); }},
        {"no element for this app: the common links",
         replaced(kCategoryDocument, "<com.vantorra.gunner3d ", "<com.vantorra.other "), true,
         [](RemoteConfigTest& t) {
             // The missing element is logged but is no failure. The links then come from the
             // common element, and without an own entry the orientation element supplies the first
             // house ad.
             EXPECT_EQ(t.logCount("bundle identifier node not found"), 1);
             EXPECT_EQ(t.ads().MgLink, "https://vantorra.example/common-more");
             EXPECT_EQ(t.ads().MenuAdImgLink.front(), "https://cdn.example/a.png");
         }},
        {"an empty orientation element: only this app's own house ad",
         replaced(replaced(kCategoryDocument, "<LandScape ", "<Sideways "), "</games>", "<LandScape/></games>"), true,
         [](RemoteConfigTest& t) { EXPECT_EQ(t.ads().MenuAdImgLink.size(), 1u); }},
        {"a missing orientation element stops", replaced(kCategoryDocument, "<LandScape ", "<Sideways "), false,
         [](RemoteConfigTest& t) {
             // The orientation element is read before the links and the more-games list, so its
             // absence leaves both untouched.
             EXPECT_EQ(t.ads().MgLink, "") << "not read";
             EXPECT_TRUE(t.ads().MgImgLinkList.empty());
         }},
        {"no more-games element: no list",
         kCategoryDocument.substr(0, kCategoryDocument.find("<moregames")) + "</games>", true,
         [](RemoteConfigTest& t) {
             // Unlike a missing orientation element, this one may be absent: the document still
             // counts as read, with both lists empty.
             EXPECT_TRUE(t.ads().MgImgLinkList.empty());
             EXPECT_TRUE(t.ads().MgImgList.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        startReader();
        EXPECT_EQ(loader().readCategoryDocument(c.document), c.read);
        c.check(*this);
    }
}

TEST_F(RemoteConfigTest, PicturesThatAreNotSafePicturesLeaveTheirSlotsEmptyAndTheListIsStillBuilt) {
    serve("allcomman.xml", kCommonDocument);
    serve("huge.png", pngHeaderOnly(30000, 30000));
    serve("text.png", "<html>I am not a picture</html>");
    serve("good.png", readWholeFile(kSamples / "pictures" / "moregames_stars.png"));
    // The document is put together here because its picture links need the address of this test's
    // server. It has no element for this app, so both house ads come from LandScape, with the
    // oversized picture first and the good one second.
    serve("Action.xml", "<games><common/><LandScape mimg1=\"" + base() + "huge.png\" linkto1=\"market://details?id=a.b\" mimg2=\"" +
                            base() + "good.png\" linkto2=\"market://details?id=c.d\"/><moregames mgImgLink1=\"" + base() +
                            "text.png\" mgLinkto1=\"market://details?id=e.f\" mgImgLink2=\"" + base() +
                            "huge.png\" mgLinkto2=\"market://details?id=g.h\" mgImgLink3=\"" + base() +
                            "good.png\" mgLinkto3=\"market://details?id=i.j\"/></games>");
    GameObject& page = make("MoreGames");
    auto& list = page.addComponent<MoreGamesHandler>();
    for (int i = 0; i < 3; ++i) list.MGList.emplace_back(make("Entry" + std::to_string(i), &page).addComponent<Image>());
    startLoader();
    ASSERT_TRUE(pumpUntil([&] { return list.IsCreatedMGList; }));
    ASSERT_TRUE(fetchesDone());
    // A failed picture keeps its slot with an empty name. Removing it would shift the later names
    // away from their links and places.
    EXPECT_EQ(ads().MgImgList[0], "");
    EXPECT_EQ(ads().MgImgList[1], "");
    EXPECT_FALSE(ads().MgImgList[2].empty()) << "the chain went on past the failures";
    EXPECT_EQ(list.MGList[2]->sprite, ads().MgImgList[2]);
    EXPECT_EQ(ads().MenuAdTextures, (std::vector<std::string>{"", ""})) << "the first house ad failed, so no other is fetched";
    const std::vector<std::string> asked = requested();
    // The refused picture is asked for again on its second use, whereas in the sample test a good
    // one with two uses is fetched once.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "huge.png"), 2) << "once as a house ad, once as a more-games tile";
    EXPECT_EQ(logCount("menuAd not loaded="), 1);
    // Two requests for the oversized picture, two refusals. The HTML text also fails, but for not
    // being a picture, so it does not count here.
    EXPECT_EQ(logCount("over the 2048x2048 limit"), 2);
}

// ---- a seeded mutation loop over both readers ------------------------------------------------------

// Turns a sample document into a hostile one: flipped bytes, cut and
// repeated pieces, and words of the format put where they do not belong.
class DocumentMutator {
public:
    explicit DocumentMutator(uint64_t seed) : state_(seed) {}
    // Works on its own copy and applies one to four random changes in turn, each to the result of
    // the one before. The result may be empty.
    std::string mutate(std::string doc) {
        static const char* const kWords[] = {"_",      "__",         "-",    "2147483648", "-2147483648", "nan",  "1e39",
                                             "<",      ">",          "\"",   "&amp;",      "&#0;",        "<!--", "<![CDATA[",
                                             "</",     "/>",         "=",    "0",          "4",           "9999", "market:",
                                             "javascript:", "<!DOCTYPE x [<!ENTITY e \"ee\">]>", "&e;", "\xff\xfe", "mimg7",
                                             "linkto7", "mgImgLink11", "\n"};
        const int steps = 1 + static_cast<int>(next() % 4);
        // Stops once nothing is left, because the position below is a remainder by the size, which
        // must not be zero.
        for (int s = 0; s < steps && !doc.empty(); ++s) {
            const size_t at = next() % doc.size();
            switch (next() % 5) {
            // Keeps the low eight bits of the draw, so any byte can appear, zero and invalid UTF-8
            // included.
            case 0: doc[at] = static_cast<char>(next()); break;
            // Removes up to 16 bytes; near the end erase simply stops at the last one.
            case 1: doc.erase(at, 1 + next() % 16); break;
            case 2: doc.insert(at, kWords[next() % std::size(kWords)]); break;
            // substr makes a copy before anything is inserted, so the piece may overlap the place
            // it goes to.
            case 3: doc.insert(at, doc.substr(next() % doc.size(), 1 + next() % 64)); break;
            // Cuts everything from the position on. At position 0 the document becomes empty and
            // the loop ends.
            default: doc.resize(at); break;
            }
        }
        return doc;
    }

private:
    uint64_t next() {  // splitmix64: the same seed, the same run
        // The state moves on by a fixed step and the lines below mix a copy of it. Unsigned
        // overflow wraps by definition, so the numbers do not depend on the platform.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

TEST_F(RemoteConfigTest, SeededMutationsOfTheSampleDocumentsKeepEveryListSound) {
    const char* runsFromEnv = std::getenv("VANTORRA_FUZZ_RUNS");
    // Text that is no number reads as 0 and is raised to 1, so the loop runs at least once.
    const int runs = runsFromEnv ? std::max(1, std::atoi(runsFromEnv)) : 20000;
    // The order matters: common documents stand at the even places and category documents at the
    // odd ones, and the loop picks the reader by that.
    const std::string samples[] = {readWholeFile(kSamples / "allcomman.xml"), readWholeFile(kSamples / "Action.xml"), kCommonDocument,
                                   kCategoryDocument};
    // Called once for all runs, so each document is applied on top of what the earlier ones left.
    // The lists must stay sound across such a sequence, not just from the defaults.
    startReader();
    Log::setStderrLevel(LogLevel::Error);  // thousands of refusals, each rightly logged
    DocumentMutator mutator(20261226);
    int findings = 0;
    for (int i = 0; i < runs; ++i) {
        const size_t which = static_cast<size_t>(i) % std::size(samples);
        const std::string doc = mutator.mutate(samples[which]);
        if (which % 2 == 0) loader().readCommonDocument(doc);
        else loader().readCategoryDocument(doc);
        const AdManager& a = ads();
        // What the rest of the code relies on: page lists of 6 and 5 slots, lists with shared
        // indexes of equal length, and links that pass their checks. A rotation position may be
        // -1, and with an empty rotation it has to be negative, since 0 is not below a size of 0.
        const bool sound =
            a.AdInPages.size() == 6 && a.MenuAdInPages.size() == 5 &&
            a.AdIndexAtRAdsList < static_cast<int>(a.RotationAdsList.size()) &&
            a.AdIndexAtVideoRAdsList < static_cast<int>(a.RotationVideoAdsList.size()) &&
            a.MenuAdImgLink.size() == a.MenuAdLinkTo.size() && a.MenuAdTextures.size() == a.MenuAdImgLink.size() &&
            a.MgImgLinkList.size() == a.MgLinkToList.size() && a.MgImgList.size() == a.MgImgLinkList.size() &&
            std::all_of(a.MenuAdLinkTo.begin(), a.MenuAdLinkTo.end(), [](const std::string& l) { return remote::isPromoLink(l); }) &&
            std::all_of(a.MgLinkToList.begin(), a.MgLinkToList.end(), [](const std::string& l) { return remote::isPromoLink(l); }) &&
            (a.ExitLink.empty() || remote::isWebPageLink(a.ExitLink)) && (a.MgLink.empty() || remote::isWebPageLink(a.MgLink));
        if (!sound) {
            // Counts and goes on, so one run can show several findings. The document is printed
            // because it came from one running sequence of draws and cannot be made again from its
            // run number alone.
            ++findings;
            ADD_FAILURE() << "run " << i << " left the lists unsound; its document:\n" << doc;
        }
    }
    // The level is shared by the whole test program, so it is set back here for the tests that
    // follow.
    Log::setStderrLevel(setup().logLevel);
    std::printf("remote readers: %d mutated documents read, %d findings\n", runs, findings);
}

}  // namespace
}  // namespace vt::test
