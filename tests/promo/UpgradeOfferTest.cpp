// The scheduler's watch-a-video-to-unlock offer in the real first scene: the
// gun it offers, its layout variants across launches, the video's outcome,
// and the completion page's Next waiting for it.

#include "game/progress/pages/Watchvideoupgradescript.h"
#include "platform/prefs/Prefs.h"
#include "promo/AdManager.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;

// The constructor launches the app, so a test body begins with the first scene open and half a
// second of game time run. The tests then work through two shared places: they store the owned
// guns under "UnlockedGuns" before calling Open, and read the result back from the same
// preferences and from the offer's own fields. Game time moves with advance(), but a video has to
// be waited out with realtime().
class UpgradeOfferTest : public AppFixture {
protected:
    UpgradeOfferTest() : AppFixture({.seed = 41}) { launch(); }
    // video() writes to Settings, which is reached statically rather than through the app, so the
    // entry would otherwise still be there for the next test.
    ~UpgradeOfferTest() override { Settings::clear(); }

    void launch() {
        Prefs::setString("IsGotWelcomeGift", "true");  // a returning player
        EXPECT_TRUE(app().openFirstScene());
        // Videos from the video network alone, whatever turn the built-in rotation is at.
        AdManager::instance->RotationVideoAdsList = {3};
        AdManager::instance->SetInitialAdIndex(false);
        advance(0.5);
    }
    // The driver is built on *app_, so it goes first, and the old app is gone before the next one
    // is made. The new app gets the same data directory, which lets stored preferences carry over
    // as they would between two launches.
    void relaunch() {
        driver_.reset();
        app_.reset();
        app_ = makeApp(gameAppOptions({.seed = 41}, dataDir()));
        driver_ = std::make_unique<Driver>(*app_);
        launch();
    }
    void advance(double seconds) { ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    // Real time, which runs on while the game is paused under a video.
    void realtime(double seconds) { ok({{"cmd", "frames"}, {"n", static_cast<int>(seconds * 60)}}); }
    std::string scene() { return ok({{"cmd", "scene"}})["scene"]; }
    // Dereferences Obj unchecked, so it must not be called once the offer has been destroyed; a
    // test that destroys it looks at Obj itself.
    Watchvideoupgradescript& offer() { return *Watchvideoupgradescript::Obj; }
    bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    // Gives the index of the first visible layout, or -1 when none is visible.
    int shownVariant() {
        for (size_t i = 0; i < offer().Rewardpopuptypes.size(); ++i)
            if (shown(offer().Rewardpopuptypes[i])) return static_cast<int>(i);
        return -1;
    }
    // The latency and length add up to 1.1 s, so the realtime(2) that follows a watch, 120 frames,
    // outlasts the video.
    void video(const char* outcome) {
        Settings::set("ads.videonetwork", json{{"fill", true}, {"latency_s", 0.1}, {"outcome", outcome}, {"length_s", 1}});
    }
};

TEST_F(UpgradeOfferTest, UpgradeOfferOffersTheFirstGunNotOwned) {
    struct Case { const char* flags; int gun; };
    // The character at index g tells whether gun g is owned. "11000000" has its first 0 at index
    // 2, so gun 2 is offered; "1" is too short to hold a flag for gun 1, which counts as not
    // owned; "11110000" leaves none of guns 1 to 3, so _val is -1.
    for (const Case& c : {Case{"10000000", 1}, Case{"11000000", 2}, Case{"11100000", 3}, Case{"1", 1}, Case{"11110000", -1}}) {
        SCOPED_TRACE(c.flags);
        Prefs::setString("UnlockedGuns", c.flags);
        ASSERT_TRUE(Watchvideoupgradescript::Obj);
        const bool opened = offer().Open(UpgradeOfferPopUp::Levelcompeltebased);
        EXPECT_EQ(opened, c.gun >= 0);
        EXPECT_EQ(offer()._val, c.gun);
        EXPECT_EQ(shown(Ref<GameObject>(offer().gameObject())), c.gun >= 0);
        // The pictures start at gun 1, hence the g - 1. With no gun on offer the loop does not run
        // at all.
        for (int g = 1; g <= 3 && c.gun >= 0; ++g)
            EXPECT_EQ(shown(offer().Allweaponsimgs[static_cast<size_t>(g - 1)]), g == c.gun) << "picture of gun " << g;
        if (opened) offer().Closebuttonfunction();
    }
}

TEST_F(UpgradeOfferTest, UpgradeOfferVariantsTakeTurnsAcrossLaunchesAndAStrayStoredOneStartsOver) {
    Prefs::setString("UnlockedGuns", "10000000");
    std::vector<int> seen;
    for (int launchNo = 0; launchNo < 3; ++launchNo) {
        if (launchNo > 0) relaunch();
        // Two opens in the first launch show layouts 0 and 1, and one open in each of the next two
        // shows 2 and then 0. The turn therefore moves on per open and survives a relaunch instead
        // of restarting with it.
        const int opens = launchNo == 0 ? 2 : 1;
        for (int i = 0; i < opens; ++i) {
            // Cleared first so that the check after Open proves that Open itself sets it.
            AdManager::instance->Sessionpopupopened = false;
            ASSERT_TRUE(offer().Open(UpgradeOfferPopUp::Sessionbased));
            EXPECT_TRUE(AdManager::instance->Sessionpopupopened);
            seen.push_back(shownVariant());
            offer().Closebuttonfunction();
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

    // There are three layouts, so 7 is out of range. The expected 0 tells a fresh start from a
    // plain remainder, which would give 7 % 3 = 1.
    Prefs::setInt("Watchvideoupgradepopup", 7);
    relaunch();
    ASSERT_TRUE(offer().Open(UpgradeOfferPopUp::Sessionbased));
    EXPECT_EQ(shownVariant(), 0);
    offer().Closebuttonfunction();

    offer().Rewardpopuptypes.clear();
    EXPECT_FALSE(offer().Open(UpgradeOfferPopUp::Sessionbased)) << "no layout to show";
    EXPECT_FALSE(offer().gameObject().activeSelf());
}

TEST_F(UpgradeOfferTest, UpgradeOfferButtonsAppearAfterThreeSecondsAndACompletedVideoOwnsAndEquipsTheGun) {
    Prefs::setString("UnlockedGuns", "11000000");
    ASSERT_TRUE(offer().Open(UpgradeOfferPopUp::Levelcompeltebased));
    // The two advances stop at 2.5 s and 3.5 s, on either side of the three-second delay.
    advance(2.5);
    for (const auto& b : offer().Allclaimsbuttons) EXPECT_FALSE(shown(b));
    advance(1);
    for (const auto& b : offer().Allclaimsbuttons) EXPECT_TRUE(shown(b));

    video("skipped");
    offer().WatchvideoUpgradebuttonfunction();
    realtime(2);
    EXPECT_EQ(Prefs::getString("UnlockedGuns", ""), "11000000");
    EXPECT_TRUE(offer().Popupopened) << "a skipped video leaves the offer open";

    // The offer is still open after the skipped video, so the second attempt runs on it without
    // another Open. The outcome is replaced before the click that requests the video.
    video("completed");
    ok({{"cmd", "click"}, {"path", "AdManager/UpgradeOffer/Buttons/Watch/Button"}});
    realtime(2);
    // Gun 2 was on offer, so the flag at index 2 turns from 0 to 1 and the others keep their
    // values.
    EXPECT_EQ(Prefs::getString("UnlockedGuns", ""), "11100000");
    EXPECT_EQ(Prefs::getInt("currentGunSelected", 0), 2);
    EXPECT_FALSE(offer().Popupopened);
    EXPECT_FALSE(offer().gameObject().activeSelf());
}

TEST_F(UpgradeOfferTest, UpgradeOfferALateVideoWhoseOfferIsGoneStillOwnsTheGun) {
    Prefs::setString("UnlockedGuns", "1");  // short: padded, gun 1 offered
    ASSERT_TRUE(offer().Open(UpgradeOfferPopUp::Levelcompeltebased));
    video("completed");
    offer().WatchvideoUpgradebuttonfunction();
    // Destroyed after the video was requested and before it can end, so the reward has to be
    // stored without help from the offer object.
    destroy(offer().gameObject());
    realtime(2);
    EXPECT_FALSE(Watchvideoupgradescript::Obj);
    EXPECT_EQ(Prefs::getString("UnlockedGuns", ""), "11000000");
    EXPECT_EQ(Prefs::getInt("currentGunSelected", 0), 1);
}

TEST_F(UpgradeOfferTest, UpgradeOfferTheFirstSceneOpenedAgainKeepsTheOfferOfTheRun) {
    const Ref<Watchvideoupgradescript> first = Watchvideoupgradescript::Obj;
    ok({{"cmd", "load"}, {"scene", "Start"}});
    advance(0.5);
    // The offer and its AdManager outlive the scene load, and the reopened scene must not leave a
    // second AdManager or replace the registered offer.
    EXPECT_TRUE(Watchvideoupgradescript::Obj == first);
    EXPECT_EQ(findObjectsOfType<AdManager>().size(), 1u);
    // The manager hands out the interface pointer, so the offer is cast to that base before the
    // addresses are compared.
    EXPECT_EQ(AdManager::instance->upgradeOfferPopUp(), static_cast<UpgradeOfferPopUp*>(first.get()));
    Prefs::setString("UnlockedGuns", "10000000");
    EXPECT_TRUE(first->Open(UpgradeOfferPopUp::Levelcompeltebased));
}

TEST_F(UpgradeOfferTest, UpgradeOfferTheCompletionPagesNextWaitsForTheOfferOnlyWhenAGunIsLeft) {
    // Matches the selectedLevel of 3 that openPage sets, so in both halves of the test the level
    // calls for the offer and the owned guns alone decide.
    AdManager::instance->Watchvideoupgradelevelcomplete = {3};
    auto openPage = [&] {
        ok({{"cmd", "prefs.set"}, {"key", "playedTutorial"}, {"type", "int"}, {"value", 1}});
        ok({{"cmd", "statics.set"}, {"class", "LevelSelection"}, {"field", "selectedLevel"}, {"value", 3}});
        ok({{"cmd", "load"}, {"scene", "LevelCompleted"}});
        advance(1.5);
        ok({{"cmd", "click"}, {"path", "PageCanvas/Buttons/NextBtn/Face"}});
        advance(0.5);
    };
    Prefs::setString("UnlockedGuns", "11110000");
    openPage();
    EXPECT_EQ(scene(), "LevelSelection") << "nothing to unlock: Next goes on at once";

    Prefs::setString("UnlockedGuns", "11100000");
    openPage();
    EXPECT_EQ(scene(), "LevelCompleted");
    EXPECT_TRUE(offer().Popupopened);
    EXPECT_EQ(offer()._val, 3);
    // The back key closes the offer first, and Next goes on.
    ok({{"cmd", "key"}, {"key", "back"}, {"down", true}});
    // A frame has to run between key down and key up, or no frame would see the key held.
    ok({{"cmd", "frames"}, {"n", 1}});
    ok({{"cmd", "key"}, {"key", "back"}, {"down", false}});
    advance(0.5);
    EXPECT_FALSE(offer().Popupopened);
    EXPECT_EQ(scene(), "LevelSelection");
}

}  // namespace
}  // namespace vt::test
