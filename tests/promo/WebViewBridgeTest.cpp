// The web-view bridge over the native stand-in, the more-games page and the
// event link, in the real first scene.

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/NativeWebView.h"
#include "platform/ui/Image.h"
#include "promo/AdManager.h"
#include "promo/Internaladvertisement.h"
#include "promo/MoreGamesHandler.h"
#include "promo/PhpEventHandler.h"
#include "promo/WebViewController.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The constructor opens the first scene and then calls mark(), which remembers the log position in
// seq_. The helpers since(), opened() and nativeCalls() report just what was logged after that
// position, so a test calls mark() again right before the action it wants to judge alone. Pages
// are opened and closed through the bridge, and the checks compare its flags with the state of the
// native layer.
class WebViewBridgeTest : public AppFixture {
protected:
    WebViewBridgeTest() : AppFixture({.seed = 47}) {
        Prefs::setString("IsGotWelcomeGift", "true");
        EXPECT_TRUE(app().openFirstScene());
        ok({{"cmd", "advance"}, {"seconds", 0.5}});
        mark();
    }
    void mark() { seq_ = EventLog::lastSeq(); }
    std::vector<json> since(const std::string& kind) { return eventData(seq_, kind); }
    std::vector<std::string> opened() { return urlsOpened(seq_); }
    std::vector<std::string> nativeCalls() {
        std::vector<std::string> out;
        for (const json& e : since("webview.native")) out.push_back(e["method"]);
        return out;
    }
    WebViewController& bridge() { return *WebViewController::instance; }
    AdManager& ads() { return *AdManager::instance; }
    uint64_t seq_ = 0;
};

TEST_F(WebViewBridgeTest, BackHidesTheMoreGamesPageThenShowsTheExitPageThenHidesIt) {
    ads().MgLink = "https://vantorra.example/more";
    ads().ExitLink = "https://vantorra.example/exit";
    bridge().ShowMoreGames();
    EXPECT_TRUE(NativeWebView::isShowing());
    EXPECT_EQ(NativeWebView::shownAddress(), "https://vantorra.example/more");
    EXPECT_EQ(since("webview.native").back()["args"], json::array({"https://vantorra.example/more", "com.vantorra.gunner3d"}));
    struct Step { bool page, exit, showing; const char* address; };
    // Each row is the state after one back press. The first press hides the more-games page and
    // opens nothing else, the second finds no page up and shows the exit page, and the third hides
    // that one.
    for (const Step& s : {Step{false, false, false, ""}, Step{false, true, true, "https://vantorra.example/exit"},
                          Step{false, false, false, ""}}) {
        bridge().BackPressedAction();
        EXPECT_EQ(bridge().showWebView, s.page);
        EXPECT_EQ(bridge().showExitView, s.exit);
        EXPECT_EQ(NativeWebView::isShowing(), s.showing);
        EXPECT_EQ(NativeWebView::shownAddress(), s.address);
    }
    // There has been no mark() since the constructor, so this is the full list of native calls:
    // one for the opening and one for each of the three presses.
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"showMoreGamesView", "hideWebView", "showExitView", "hideWebView"}));

    // The player closes the page on the layer's own control: the layer tells the bridge.
    bridge().ShowMoreGames();
    ASSERT_TRUE(NativeWebView::closeShowing());
    // No back press took place here, so the flag can only have been cleared by the layer's
    // message.
    EXPECT_FALSE(bridge().showWebView);
    EXPECT_FALSE(NativeWebView::isShowing());
}

TEST_F(WebViewBridgeTest, OpenLinkFromThePageAcceptsOnlyAPackageIdentifier) {
    struct Case { const char* id; bool opens; };
    // An identifier needs at least two parts joined by dots, none of them empty: "com" has one
    // part, and "a..b", ".a.b" and "a.b." each have an empty one. Underscores and digits pass, as
    // in "com.a_b.c1", while characters such as &, :, / and parentheses are refused, which keeps
    // extra parameters out of the market link.
    for (const Case& c : {Case{"com.vantorra.tanks", true}, Case{"com.a_b.c1", true}, Case{"com", false}, Case{"a..b", false},
                          Case{".a.b", false}, Case{"a.b.", false}, Case{"a.b&referrer=x", false}, Case{"javascript:alert(1)", false},
                          Case{"a.b/../c", false}, Case{"", false}}) {
        SCOPED_TRACE(c.id);
        mark();
        // logCount is a running total over the earlier cases, so the count before the call is kept
        // and a refusal must add exactly one.
        const int refusals = logCount("not a package identifier");
        bridge().OpenLink(c.id);
        EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{std::string("market://details?id=") + c.id} : std::vector<std::string>{});
        EXPECT_EQ(logCount("not a package identifier"), refusals + (c.opens ? 0 : 1));
    }
}

// The page's store button calls back into the game with the app the page
// names (here: in its address, as the remote document gives it).
TEST_F(WebViewBridgeTest, TheMoreGamesWebPagesStoreButtonOpensOnlyAPackageIdentifier) {
    struct Case { const char* address; const char* opens; };
    // The identifier is checked after percent-decoding: %3A becomes a colon, and %26referrer%3Dx
    // becomes "&referrer=x". The last two rows decode to a line break and to bytes that are not
    // valid UTF-8. An address without an id falls back to the page's own default app.
    for (const Case& c : {Case{"https://vantorra.example/more?id=com.vantorra.tanks", "market://details?id=com.vantorra.tanks"},
                          Case{"https://vantorra.example/more", "market://details?id=com.vantorra.tankstorm"},
                          Case{"https://vantorra.example/more?id=javascript%3Aalert(1)", nullptr},
                          Case{"https://vantorra.example/more?from=menu&id=a.b%26referrer%3Dx#top", nullptr},
                          Case{"https://vantorra.example/more?id=com.v%0a.b", nullptr},
                          Case{"https://vantorra.example/more?id=%ff%fe.b", nullptr}}) {
        SCOPED_TRACE(c.address);
        ads().MgLink = c.address;
        bridge().ShowMoreGames();
        ok({{"cmd", "frames"}, {"n", 1}});
        // Placed after the page is up, so that the callbacks and links counted below come from the
        // click.
        mark();
        const int refusals = logCount("not a package identifier");
        ok({{"cmd", "click"}, {"path", "WebView MoreGames/Get"}});
        // An assertion rather than an expectation, because the next line indexes the first
        // callback.
        ASSERT_EQ(since("webview.callback").size(), 1u);
        EXPECT_EQ(since("webview.callback")[0]["method"], "OpenLink");
        EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
        EXPECT_EQ(logCount("not a package identifier"), refusals + (c.opens ? 0 : 1));
        EXPECT_TRUE(bridge().showWebView) << "the page stays up";
        // Hides the page again, so the next address starts with nothing showing.
        bridge().BackPressedAction();
    }
}

TEST_F(WebViewBridgeTest, TheMoreGamesPageShowsTheNextEntryAcrossOpeningsAndOpensItsLink) {
    MoreGamesHandler& page = *MoreGamesHandler::instance;
    page.Open();
    EXPECT_FALSE(page.gameObject().activeSelf()) << "no picture yet: the page does not open";

    ads().MgImgList = {"Colors", "Colors", "Colors"};
    // The middle link is a script on purpose: it takes up a place in the list like the others but
    // must not open.
    ads().MgLinkToList = {"market://details?id=com.vantorra.a", "javascript:alert(1)", "https://vantorra.example/c"};
    page.CreateMGList(3);
    struct Case { int stored; int shows; };
    // The entry shown is the stored index plus one, wrapping after the last: 0 gives 1, and 2
    // gives 0. A stored -1 leads to entry 0, and values outside the list, such as 99 and -7, start
    // over at 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{99, 0}, Case{-7, 0}}) {
        SCOPED_TRACE(c.stored);
        Prefs::setInt("LastShownMGIndex", c.stored);
        ads().ShowLCMoreGames();
        ASSERT_TRUE(page.gameObject().activeSelf());
        for (int i = 0; i < static_cast<int>(page.MGList.size()); ++i)
            EXPECT_EQ(page.MGList[static_cast<size_t>(i)]->gameObject().activeSelf(), i == c.shows) << "entry " << i;
        // The default of -5 matches no expected index, so a value that was not stored fails the
        // check.
        EXPECT_EQ(Prefs::getInt("LastShownMGIndex", -5), c.shows);
        EXPECT_EQ(page.MGList[static_cast<size_t>(c.shows)]->sprite, "Colors");
        ads().HideLCMoreGames();
        EXPECT_FALSE(page.gameObject().activeSelf());
    }
    mark();
    // Index 1 holds the script link, and 3 and -1 lie outside the three entries, which leaves 0
    // and 2 to open.
    for (int i : {0, 1, 2, 3, -1}) page.MGBtnClick(i);
    EXPECT_EQ(opened(), (std::vector<std::string>{"market://details?id=com.vantorra.a", "https://vantorra.example/c"}))
        << "the hostile link from the document never opens";
}

TEST_F(WebViewBridgeTest, AnEventReferenceIsEscapedIntoTheLink) {
    ASSERT_TRUE(PhpEventHandler::Instance);
    PhpEventHandler::Instance->EventURL = "https://vantorra.example/event.php?ref=";
    // The space becomes %20, & becomes %26, = becomes %3D and # becomes %23. Unescaped, "&admin=1"
    // would arrive as a parameter of its own and "#x" would be cut off as a fragment.
    PhpEventHandler::Instance->PassEvent("spring sale&admin=1#x");
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://vantorra.example/event.php?ref=spring%20sale%26admin%3D1%23x"}));
}

TEST_F(WebViewBridgeTest, TheMenusPromotionTileShowsItsEntryOrTheFirstAndHidesWithoutAPicture) {
    using G = Internaladvertisement::Games;
    // The index and opens fields are compared just for a tile that is shown, as the loop moves on
    // after checking a hidden one.
    struct Case {
        const char* name;
        int moreGamesOn;
        std::vector<std::string> links, pictures;
        G tile;
        bool shown;
        int index;
        bool opens;
    };
    const std::vector<std::string> three{"market://details?id=com.vantorra.a", "market://details?id=com.vantorra.b",
                                         "https://vantorra.example/c"};
    const std::vector<std::string> seven{"market://details?id=com.v.l1", "market://details?id=com.v.l2", "market://details?id=com.v.l3",
                                         "market://details?id=com.v.l4", "market://details?id=com.v.l5", "market://details?id=com.v.l6",
                                         "market://details?id=com.v.l7"};
    // A tile's own entry is its game number less one, so Game2 takes index 1 and Game5 index 4.
    // Three links have no index 4, so Game5 falls back to index 0; with seven links it gets its
    // own entry.
    const std::vector<Case> cases = {
        {"switched off", 0, three, {"P", "P", "P"}, G::Game2, false, 0, false},
        {"no list", 1, {}, {}, G::Game1, false, 0, false},
        {"its own entry", 1, three, {"P", "Q", "R"}, G::Game2, true, 1, true},
        {"Game5 with three links shows the first", 1, three, {"P", "Q", "R"}, G::Game5, true, 0, true},
        {"more than five links", 1, seven, {"P", "Q", "R", "S", "T", "U", "V"}, G::Game5, true, 4, true},
        {"its picture has not arrived", 1, three, {"P", "", "R"}, G::Game2, false, 1, false},
        {"a script link from the document never opens", 1, {"javascript:alert(1)"}, {"P"}, G::Game1, true, 0, false},
    };
    ok({{"cmd", "load"}, {"scene", "Menu"}});
    Transform* at = GameObject::find("PageCanvas")->transform().find("PromoTile");  // hidden: lookups skip it
    ASSERT_NE(at, nullptr);
    GameObject& object = at->gameObject();
    Internaladvertisement& tile = *object.getComponent<Internaladvertisement>();
    EXPECT_FALSE(object.activeSelf()) << "no document: the tile hides";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads().IsMoreGamesOn = c.moreGamesOn;
        ads().MgLinkToList = c.links;
        ads().MgImgList = c.pictures;
        tile.Advertisementgames = c.tile;
        // Switching the object off and on makes the tile choose again from the lists just set. It
        // may hide itself while being enabled, which is why activeSelf() is checked right after
        // setActive(true).
        object.setActive(false);
        object.setActive(true);  // the page shown again
        EXPECT_EQ(object.activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(tile.Gameindexvalue, c.index);
        EXPECT_EQ(tile.Gameimage->sprite, c.pictures[static_cast<size_t>(c.index)]);
        ok({{"cmd", "frames"}, {"n", 1}});
        mark();
        ok({{"cmd", "click"}, {"path", "PageCanvas/PromoTile/Face"}});
        EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{c.links[static_cast<size_t>(c.index)]} : std::vector<std::string>{})
            << "once per tap";
        // A link that does not open must leave one refusal in the log, which shows that the tap
        // did reach the tile.
        EXPECT_EQ(since("url.refused").size(), c.opens ? 0u : 1u);
    }
}

}  // namespace
}  // namespace vt::test
