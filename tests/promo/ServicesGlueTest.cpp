// Analytics through the stand-in, the games service's local table and pages,
// and the social network, in the real first scene.

#include <algorithm>
#include <fstream>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/GamesService.h"
#include "platform/ui/Text.h"
#include "promo/AdManager.h"
#include "promo/ServicesGlue.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;
using Page = AdManager::PageType;

// Drives ad, leaderboard and social calls through the singletons of a launched app, then checks
// what they leave behind: preferences, analytics lines, service state, page text and log entries.
// The constructor launches the app, so each test starts with the first scene already open.
// Relaunching builds a second app on the same data directory, which is how the tests tell what is
// kept between runs from what is done anew. Settings are cleared on teardown because one test
// turns sign-in off.
class ServicesGlueTest : public AppFixture {
protected:
    ServicesGlueTest() : AppFixture({.seed = 53}) { launch(); }
    ~ServicesGlueTest() override { Settings::clear(); }
    void launch() {
        // Stored before the scene opens, so the scene already finds it set when it starts.
        Prefs::setString("IsGotWelcomeGift", "true");
        EXPECT_TRUE(app().openFirstScene());
        ok({{"cmd", "advance"}, {"seconds", 0.2}});
    }
    void relaunch() {
        // The driver holds a reference to the app, so it goes first. The old app is gone before
        // the new one is built on the same data directory.
        driver_.reset();
        app_.reset();
        app_ = makeApp(gameAppOptions({.seed = 53}, dataDir()));
        driver_ = std::make_unique<Driver>(*app_);
        launch();
    }
    std::vector<json> lines() {
        std::vector<json> out;
        std::ifstream in(dataDir() / Analytics::kFileName);
        // Each line is one JSON object, and a malformed line throws and fails the test. A file
        // that cannot be opened gives an empty list.
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    // Counts matching lines over the whole file, earlier launches included. A null type accepts
    // every content type; otherwise content_type is looked up only on lines whose service and
    // event already match.
    int sent(const std::string& service, const std::string& event, const char* type = nullptr) {
        int n = 0;
        for (const json& l : lines())
            n += l["service"] == service && l["event"] == event && (!type || l["params"]["content_type"] == type) ? 1 : 0;
        return n;
    }
    // Reads the instance on each call, so after a relaunch it reaches the new object; don't hold
    // the reference across one.
    AdManager& ads() { return *AdManager::instance; }
    PlayServicesHandler& games() { return *PlayServicesHandler::instance; }
};

TEST_F(ServicesGlueTest, FirstStartAndCompletionOfALevelAreSentOnceAcrossRestartsTheRestEveryTime) {
    for (int launchNo = 0; launchNo < 2; ++launchNo) {
        if (launchNo > 0) relaunch();
        for (int i = 0; i < 2; ++i)
            for (const Page page : {Page::InGame, Page::LC, Page::LF, Page::Menu}) ads().RunActions(page, 3, 0);
    }
    struct Case { const char* service; const char* event; const char* type; int count; };
    // Two launches with two rounds each visit every page four times, so events sent every time
    // count 4. Those sent once per launch count 2, and those remembered across restarts count 1.
    for (const Case& c : {Case{"flurry", "3-Start", nullptr, 1}, Case{"flurry", "3-Complete", nullptr, 1},
                          Case{"flurry", "3-Fail", nullptr, 4}, Case{"firebase", "level_start", "Level Start", 4},
                          Case{"firebase", "level_start", "Level Complete", 4}, Case{"firebase", "level_start", "Level Fail", 4},
                          Case{"flurry", "VideoNet Event", nullptr, 2}, Case{"crashlytics", "start", nullptr, 2}}) {
        SCOPED_TRACE(std::string(c.service) + " " + c.event + " " + (c.type ? c.type : ""));
        EXPECT_EQ(sent(c.service, c.event, c.type), c.count);
    }
    EXPECT_EQ(Prefs::getInt("Level3", 0), 3);
    EXPECT_EQ(Prefs::getInt("LC3", 0), 3);
}

TEST_F(ServicesGlueTest, SignInAchievementsAndScoresAreStoredLocallyAndShownOnTheServicesPages) {
    ads().RunActions(Page::Menu, 0, 0);  // the menu signs in once per run
    EXPECT_TRUE(GamesService::signedIn());
    EXPECT_EQ(Prefs::getString("IsGoogleAuthenticate", ""), "true");

    // Level 11 stands where there is no eleventh achievement: it unlocks nothing.
    games().UnlockAchievementsInLvls = {3, 5, 3, 0, 0, 0, 0, 0, 0, 0, 11};
    const auto ids = games().AchievementIds;
    ASSERT_EQ(ids.size(), 10u);
    struct Case { int level; std::vector<std::string> unlocked; };
    // The cases run in order and build on each other. Level 3 sits at positions 0 and 2, but only
    // the first match counts, so it unlocks ids[0] and never ids[2]; repeating it adds no
    // duplicate. Level 5 at position 1 adds ids[1]. Level 11 is at position 10, past the last of
    // the ten ids.
    for (const Case& c : {Case{4, {}}, Case{3, {ids[0]}}, Case{5, {ids[0], ids[1]}}, Case{3, {ids[0], ids[1]}},
                          Case{11, {ids[0], ids[1]}}}) {
        SCOPED_TRACE(c.level);
        ads().RunActions(Page::LCPage, c.level, 0);
        EXPECT_EQ(GamesService::unlockedAchievements(), c.unlocked);
    }
    EXPECT_EQ(logCount("no achievement id at position 10"), 1);
    games().SubmitScoreToLB(120);
    games().SubmitScoreToLB(340);
    // 340 was submitted second but is listed first.
    EXPECT_EQ(GamesService::scores(PlayServicesHandler::LeaderboardId()), (std::vector<int64_t>{340, 120}));

    // What each page lists, as the player reads it.
    const auto pageLines = [] {
        // Stays empty when no page is open. Text on objects named X is left out.
        std::vector<std::string> out;
        if (GameObject* page = GameObject::find("GamesServicePage"))
            for (const Text* t : page->getComponentsInChildren<Text>())
                if (t->gameObject().name != "X") out.push_back(t->text);
        return out;
    };
    ads().ShowLeaderBoards();
    ASSERT_TRUE(GamesService::isShowing());
    EXPECT_EQ(pageLines(), (std::vector<std::string>{"Leaderboard", "1.  You  340", "2.  You  120"}));
    EXPECT_TRUE(GamesService::closeShowing());
    ok({{"cmd", "frames"}, {"n", 1}});  // the closed page goes at the frame's end
    ads().ShowAchievements();
    const std::vector<std::string> shown = pageLines();
    // Asserted rather than expected, because the checks below index into the list and would run
    // past the end of a shorter one.
    ASSERT_EQ(shown.size(), 2u + 2 * 10) << "the title, the summary, and each achievement's name and state";
    EXPECT_EQ(shown[1], "2 of 10 unlocked");
    // The names don't follow the levels set above: the first two entries were unlocked by levels 3
    // and 5.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 6),
              (std::vector<std::string>{"Clear level 1", "UNLOCKED", "Clear level 3", "UNLOCKED"}));
    // Ten achievements less two unlocked. The count compares whole strings, so UNLOCKED is not
    // included.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "LOCKED"), 8);
    EXPECT_TRUE(GamesService::closeShowing());

    // Kept for the next launch, which signs in silently.
    relaunch();
    EXPECT_EQ(GamesService::unlockedAchievements().size(), 2u);
    ads().RunActions(Page::Menu, 0, 0);
    json last;
    // Keeps the latest sign-in event, the one from the menu after the relaunch. With no such event
    // the value stays null and both checks fail.
    for (const auto& e : EventLog::since(0))
        if (e.kind == "games.signIn") last = e.data;
    EXPECT_EQ(last["interactive"], false);
    EXPECT_EQ(last["ok"], true);
}

TEST_F(ServicesGlueTest, AFailedSignInIsLoggedAndLeavesTheServiceSignedOut) {
    Settings::set("games.sign_in", false);
    // Launching has already signed in, so the test must sign out before the failing attempt can
    // show anything.
    GamesService::signOut();
    Prefs::setString("IsGoogleAuthenticate", "false");  // the menu's sign-in at launch succeeded
    ads().ShowLeaderBoards();
    EXPECT_FALSE(GamesService::signedIn());
    EXPECT_FALSE(GamesService::isShowing());
    EXPECT_EQ(Prefs::getString("IsGoogleAuthenticate", "false"), "false");
    // While signed out, the unlock call must store nothing.
    games().Check_UnlockAchievement(1);
    EXPECT_TRUE(GamesService::unlockedAchievements().empty());
}

TEST_F(ServicesGlueTest, NoServiceIdReachesTheLogTheEventsOrAnalytics) {
    ads().RunActions(Page::Menu, 0, 0);
    // Puts level 1 at position 0, so completing it below unlocks an achievement and its id is
    // really used.
    games().UnlockAchievementsInLvls = {1};
    ads().RunActions(Page::LCPage, 1, 0);
    games().SubmitScoreToLB(10);
    ads().ShowLeaderBoards();
    GamesService::closeShowing();
    FacebookHandler::instance->FBLogIn();
    FacebookHandler::instance->FBShare();
    std::vector<std::string> secrets{PlayServicesHandler::LeaderboardId()};
    for (const std::string& id : games().AchievementIds) secrets.push_back(id);
    // Joins events, analytics lines and log text into one string, so a single search per id covers
    // all three.
    std::string everything;
    for (const auto& e : EventLog::since(0)) everything += e.toJson().dump();
    for (const json& l : lines()) everything += l.dump();
    for (const auto& line : Log::since(0)) everything += line.text;
    for (const std::string& s : secrets) EXPECT_EQ(everything.find(s), std::string::npos) << s;
    // Shows that the login went through, so the search covered a run in which it took place.
    EXPECT_TRUE(FacebookHandler::instance->loggedIn);
}

}  // namespace
}  // namespace vt::test
