// The menu's exit pop-up and the web view's exit page, with the exit link
// from a served document: the pop-up hands the back press to the web view,
// which hides the page that is up or shows its exit page.

#include "game/shell/ExitPopHandler.h"
#include "game/shell/QuitPage.h"
#include "platform/services/NativeWebView.h"
#include "promo/AdManager.h"
#include "promo/MenuAdPageHandler.h"
#include "promo/WebViewController.h"
#include "promo/XMLLoadHandler.h"
#include "support/RemoteServerTest.h"

namespace vt::test {
namespace {

class ExitPageTest : public RemoteServerTest {
protected:
    // Goes through the input system, so whichever page listens for the key gets it. The key is
    // down for one frame, and two more after the release let the page change before anything is
    // checked.
    void pressBackKey() {
        Input::injectKey("back", true);
        frames(1);
        Input::injectKey("back", false);
        frames(2);
    }
};

TEST_F(ExitPageTest, TheExitPopUpHandsTheBackPressToTheWebViewWhichCyclesThroughItsExitPage) {
    serveSamples();
    Settings::set("remote_config_url", base());
    ASSERT_TRUE(engine_->loadSceneNow("Start"));
    ASSERT_TRUE(pumpUntil([] { return XMLLoadHandler::Instance->IsXmlDataLoaded; }));
    ASSERT_TRUE(pumpUntil([] { return SceneManager::activeSceneName() == "Menu"; }));
    frames(90);  // the house ad's delay; it is closed if it came
    // A house ad that is still up would take the first back press for itself and put every later
    // step one press behind.
    if (AdManager::instance->IsMenuadloaded) MenuAdPageHandler::instance->Close();
    frames(2);

    const std::string exitLink = "https://vantorra.example/exit";
    ASSERT_EQ(AdManager::instance->ExitLink, exitLink) << "from the document";
    // Set by hand, so the address expected by the MoreGames steps does not hang on what the
    // document says.
    AdManager::instance->MgLink = "https://vantorra.example/moregames";
    ExitPopHandler& exitPopUp = *ExitPopHandler::instance;
    WebViewController& web = *WebViewController::instance;
    QuitPage& quit = *findObjectOfType<QuitPage>();

    // Back calls the pop-up's handler directly, while BackKey sends a real key press through the
    // input system, where the menu's quit page can answer too.
    enum Action { Back, BackKey, MoreGames };
    struct Step {
        const char* name;
        bool online;
        Action action;
        const char* page;  // the address the web view shows; empty: none
        bool popUp;
        bool quitPage = false;  // the menu's own quit page
    };
    // The rows form one sequence: each starts from what the row before left on screen, so a row
    // cannot be moved or removed alone. For example, going offline with the more-games page up
    // takes three Backs: the first hides the page, the second opens the pop-up, the third closes
    // it. The last row leaves the exit page up for the tap after the loop.
    const std::vector<Step> steps = {
        {"back shows the exit page", true, Back, "https://vantorra.example/exit", false},
        {"back again hides it", true, Back, "", false},
        {"the more-games page", true, MoreGames, "https://vantorra.example/moregames", false},
        {"back hides the more-games page", true, Back, "", false},
        {"back shows the exit page again", true, Back, "https://vantorra.example/exit", false},
        {"the back key leaves the page as its close control does", true, BackKey, "", false},
        {"the more-games page, then the network goes", true, MoreGames, "https://vantorra.example/moregames", false},
        {"offline, back still hides the page that is up", false, Back, "", false},
        {"offline with nothing up, the pop-up opens", false, Back, "", true},
        {"and closes", false, Back, "", false},
        {"online once more: the exit page", true, Back, "https://vantorra.example/exit", false},
        {"the back key hides it", true, BackKey, "", false},
        {"online, the menu's back key shows the exit page, not the quit page", true, BackKey,
         "https://vantorra.example/exit", false},
        {"and hides it", true, BackKey, "", false},
        {"offline, the menu's back key opens the quit page", false, BackKey, "", false, true},
        {"and closes it", false, BackKey, "", false, false},
        {"online, the exit page to leave by", true, BackKey, "https://vantorra.example/exit", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Set before the action, since the same press leads to the exit page when online and to
        // the pop-up or the quit page when offline.
        Settings::set("network_available", s.online);
        switch (s.action) {
            case Back: exitPopUp.BackKeyPressed(); break;
            case BackKey: pressBackKey(); break;
            case MoreGames: web.ShowMoreGames(); break;
        }
        frames(1);
        EXPECT_EQ(NativeWebView::shownAddress(), s.page);
        EXPECT_EQ(web.showExitView, std::string(s.page) == exitLink);
        // No row keeps the more-games page up past its own step, because a back press always
        // follows, so the action alone tells whether this flag should be set.
        EXPECT_EQ(web.showWebView, s.action == MoreGames);
        EXPECT_EQ(exitPopUp.isNativeExtiOpened, s.popUp);
        // The flag and the object on screen are checked apart, so one changing without the other
        // is noticed.
        EXPECT_EQ(exitPopUp.ExitInNoNet->activeSelf(), s.popUp);
        EXPECT_EQ(quit.quitIsShowing, s.quitPage);
    }
    // The exit page's own control: the player leaves the app.
    tapButton("WebView Exit/Leave");
    // Only a request to quit is recorded here; the engine goes on running, which lets the test
    // read it.
    EXPECT_TRUE(engine_->quitRequested());
}

}  // namespace
}  // namespace vt::test
