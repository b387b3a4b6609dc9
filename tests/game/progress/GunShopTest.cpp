// The gun shop: what it shows, buying and equipping through the flag
// string and through the per-gun keys, the start of the level through the
// energy check, the strip's remembered position, and damaged or odd data.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/pages/GunSelection.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/pages/RefillEnergyPopUp.h"
#include "game/shell/ButtonCanvasEvents.h"
#include "game/shell/Loading.h"
#include "game/shell/MainMenu.h"
#include "promo/AdManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Drives the gun shop by scene loads, button taps and direct calls, then checks the preference
// keys, the page's texts and the active scene. Pressing a gun goes through ownership, payment and
// equipping to the energy check, which spends 2 energy and loads the level half a second later.
// Ownership has two separate forms, a flag string with one character per gun and a text key per
// gun, and the tests keep them apart. Progress lives in static keys that outlast a scene, so it is
// reset before a test and again between cases that need a clean start.
constexpr int kGunShopLevel = 4;

class GunShopTest : public GameTest {
protected:
    // Runs before the body of a test, so a test only writes the keys in which it differs from
    // fresh progress. It has to do so before openShop(), where the page reads them.
    GunShopTest() { freshProgress(); }

    // A fresh store with a level chosen and 10 energy, whose refill
    // countdown and the menu's bonuses (the menu opens when a level is
    // missing) are not due, so that nothing grants energy meanwhile.
    static void freshProgress() {
        // Must come first, since it would also wipe the values written below.
        Prefs::deleteAll();
        LevelSelection::selectedLevel = kGunShopLevel;
        // Marks the first-time energy grant as made; otherwise the energy display would store 10
        // over the 1, 2 or 6 that the energy tests set.
        keys::energyAssignKey.set(1);
        keys::NoOfEnergies.set(10);
        // Twenty minutes is far beyond the few seconds a test advances, so an energy change seen
        // in a test comes from the shop itself.
        const std::string later = formatDateTime(std::chrono::system_clock::now() + std::chrono::minutes(20));
        for (const keys::TextKey& countdown : {keys::CurrentLive, keys::Bonus5Minute, keys::Bonus1NextTime})
            countdown.set(later);
    }

    GunSelection& openShop() {
        EXPECT_TRUE(engine().loadSceneNow("GunSelection"));
        // The page gets a frame to start before its instance and its texts are read.
        frame();
        GunSelection* page = GunSelection::_instance.get();
        // A function that returns a reference cannot use the ASSERT macros, which return without a
        // value. The exception ends the test instead of letting a null page be used.
        if (!page) throw std::runtime_error("the gun shop scene has no GunSelection");
        return *page;
    }

    // These three read with at(), so a list that is too short fails the test with an exception
    // instead of reading past its end.
    static std::string equipText(const GunSelection& page, int gun) { return page.allEquipTexts.at(gun)->text; }
    static bool priceShown(const GunSelection& page, int gun) { return page._gPriceTags.at(gun)->activeSelf(); }
    static int price(const GunSelection& page, int gun) { return page.allCosts.at(gun); }

    // Nothing started: no load this frame, none on its way, energy as it was.
    void expectNoLevelStart(int energyBefore) {
        // A start could show in three ways: a requested scene, a delayed LoadGameLevel call, or
        // energy already spent. All three are checked before time moves on.
        EXPECT_FALSE(SceneManager::pendingScene().has_value());
        ButtonCanvasEvents* events = findObjectOfType<ButtonCanvasEvents>();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(events, nullptr);
        EXPECT_FALSE(events->isInvoking("LoadGameLevel"));
        EXPECT_EQ(keys::NoOfEnergies.get(), energyBefore);
        // One second outlasts the half-second delay of a level start, so a load that was somehow
        // under way would have changed the scene by now.
        advance(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "GunSelection");
    }

    // The level starts: 2 energy spent at once, the loading scene half a
    // second later with the selected level handed over.
    void expectLevelStart(int energyBefore) {
        // Call this directly after the press: the times below count from it, and the energy must
        // be gone before the load.
        EXPECT_EQ(keys::NoOfEnergies.get(), energyBefore - 2);
        // Brackets the delay: at 0.45 s the shop is still there, at 0.55 s the load is due, and
        // the extra frame lets the scene change take place.
        advance(0.45);
        EXPECT_EQ(SceneManager::activeSceneName(), "GunSelection");
        advance(0.1);
        frame();
        EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
        EXPECT_EQ(Loading::nextlevel, "Level" + std::to_string(kGunShopLevel));
    }

};

TEST_F(GunShopTest, AFreshInstallShowsGunZeroAsPlayAndTheOthersAsBuyWithTheirPrices) {
    // Has to exist before the shop opens, because the page reports itself while opening and the
    // report is checked at the end.
    make("AdManager").addComponent<AdManager>();
    GunSelection& page = openShop();
    ASSERT_EQ(page.allEquipTexts.size(), 8u);
    ASSERT_EQ(page._gPriceTags.size(), 8u);
    ASSERT_EQ(page.allCosts.size(), 8u);
    EXPECT_EQ(equipText(page, 0), "PLAY");
    EXPECT_FALSE(priceShown(page, 0));
    EXPECT_EQ(price(page, 0), 0) << "the starter gun is free";
    // Starts at 1 because the price is compared with that of the gun before. With gun 0 free, the
    // rising order also means that guns 1 to 7 cost something.
    for (int gun = 1; gun < 8; ++gun) {
        SCOPED_TRACE(gun);
        EXPECT_EQ(equipText(page, gun), "BUY");
        EXPECT_TRUE(priceShown(page, gun));
        EXPECT_GT(price(page, gun), price(page, gun - 1)) << "each gun costs more than the one before";
        const Text* figure = page._gPriceTags.at(gun)->getComponentInChildren<Text>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->text, std::to_string(price(page, gun)));
    }
    EXPECT_EQ(page.totalMoneyTxt->text, "0");
    EXPECT_EQ(MainMenu::currentSceneLoaded, "GunSelection");
    // Level 2 pays 1000 and level 10 pays 6000: the second gun is in reach
    // after the first rewards, and not every gun after a handful of levels.
    EXPECT_LE(price(page, 1), 2000);
    EXPECT_GE(price(page, 7), 30000);
    EXPECT_FALSE(keys::UnlockedGuns.exists()) << "showing the shop writes no ownership";
    const auto reports = events("ads.runActions");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].data["page"], 2) << "the shop reports itself as the upgrade page";
    EXPECT_EQ(reports[0].data["level"], 0);
}

TEST_F(GunShopTest, TooFewCoinsChangeNothingAndStartNothing) {
    GunSelection& page = openShop();
    const int cost = price(page, 2);
    // One coin short is the closest miss. The selected gun is set to 0 so that a wrongly equipped
    // gun 2 would show.
    keys::totalMoney.set(cost - 1);
    keys::currentGunSelected.set(0);
    tapButton("PageCanvas/Strip/Content/Card2/EquipButton");
    EXPECT_EQ(keys::totalMoney.get(), cost - 1);
    EXPECT_FALSE(keys::UnlockedGuns.exists());
    EXPECT_EQ(keys::currentGunSelected.get(), 0);
    EXPECT_EQ(equipText(page, 2), "BUY");
    EXPECT_TRUE(priceShown(page, 2));
    expectNoLevelStart(10);
}

TEST_F(GunShopTest, ExactlyEnoughCoinsBuyEquipAndStartTheLevel) {
    GunSelection& page = openShop();
    // Set after the page has opened, so the purchase has to read the stored balance at the press.
    // The exact price is the other side of the limit: it must be enough and leave 0.
    keys::totalMoney.set(price(page, 2));
    tapButton("PageCanvas/Strip/Content/Card2/EquipButton");
    EXPECT_EQ(keys::totalMoney.get(), 0);
    EXPECT_EQ(page.totalMoneyTxt->text, "0");
    // The character at position n stands for gun n: gun 0 was owned from the start, and the
    // purchase adds the 1 at position 2.
    EXPECT_EQ(keys::UnlockedGuns.get(), "10100000");
    EXPECT_EQ(keys::currentGunSelected.get(), 2);
    EXPECT_EQ(page.gunIndex, 2);
    EXPECT_EQ(equipText(page, 2), "PLAY");
    EXPECT_FALSE(priceShown(page, 2));
    expectLevelStart(10);
}

TEST_F(GunShopTest, AnOwnedGunNeverCharges) {
    struct Case {
        const char* form;
        void (GunSelection::*select)(int);
    };
    // The same steps run through both selection methods by member pointer. Gun 3 is marked as
    // owned in both forms below, so each method finds its own.
    for (const Case c : {Case{"flag string", &GunSelection::SelectGun}, Case{"per-gun key", &GunSelection::SelectGunA}}) {
        SCOPED_TRACE(c.form);
        // The round before spent 2 energy and left the loading scene open, so progress is reset
        // before the shop opens again.
        freshProgress();
        keys::UnlockedGuns.set("10010000");
        keys::gunUnlocked(3).set("unlocked");
        keys::totalMoney.set(50000);
        GunSelection& page = openShop();
        (page.*c.select)(3);
        EXPECT_EQ(keys::totalMoney.get(), 50000);
        EXPECT_EQ(keys::currentGunSelected.get(), 3);
        EXPECT_EQ(equipText(page, 3), "PLAY");
        expectLevelStart(10);
    }
}

TEST_F(GunShopTest, TheTwoOwnershipFormsAreKeptByTheirOwnOperations) {
    // Goes up to 8, one past the shop's last gun, because LockAllGuns writes the keys 1 to 8.
    auto anyPerGunKey = [] {
        for (int n = 0; n <= 8; ++n)
            if (keys::gunUnlocked(n).exists()) return true;
        return false;
    };
    {
        SCOPED_TRACE("SelectGun buys through the flag string only");
        keys::totalMoney.set(100000);
        openShop().SelectGun(4);
        EXPECT_EQ(keys::UnlockedGuns.get(), "10001000");
        EXPECT_FALSE(anyPerGunKey());
    }
    {
        SCOPED_TRACE("SelectGunA buys through the per-gun key only");
        // Clears the flag string bought above; the check that SelectGunA leaves it absent would
        // fail otherwise.
        freshProgress();
        keys::totalMoney.set(100000);
        GunSelection& page = openShop();
        page.SelectGunA(4);
        EXPECT_EQ(keys::gunUnlocked(4).get(), "unlocked");
        EXPECT_EQ(keys::totalMoney.get(), 100000 - price(page, 4));
        EXPECT_EQ(keys::currentGunSelected.get(), 4);
        EXPECT_FALSE(keys::UnlockedGuns.exists());
        EXPECT_EQ(equipText(page, 4), "PLAY");
        EXPECT_TRUE(priceShown(page, 4)) << "the shop's display follows the flag string, which says not owned";
        expectLevelStart(10);
    }
    {
        SCOPED_TRACE("Gun0Selection and LockAllGuns write only the per-gun keys");
        freshProgress();
        GunSelection& page = openShop();
        // Gun 0 is left out of the locking, so its key stays absent until Gun0Selection writes it.
        page.LockAllGuns();
        EXPECT_FALSE(keys::gunUnlocked(0).exists());
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(keys::gunUnlocked(n).get(), "locked") << n;
        page.Gun0Selection();
        EXPECT_EQ(keys::gunUnlocked(0).get(), "unlocked");
        EXPECT_EQ(keys::currentGunSelected.get(), 0);
        EXPECT_FALSE(keys::UnlockedGuns.exists());
        // Gun0Selection does more than write keys: it also goes through the energy check and
        // starts the level, from 10 energy to 8.
        expectLevelStart(10);
    }
}

TEST_F(GunShopTest, TheStripPositionIsKeptAcrossAReload) {
    keys::totalMoney.set(1000000);  // enough to buy the gun the drag starts on, were it pressed
    GunSelection& page = openShop();
    const float layout = page.content->localPosition().x;
    EXPECT_FLOAT_EQ(layout, 0.f);
    // A drag from right to left, starting on a card's button, shows the guns further on.
    GameObject* strip = GameObject::find("PageCanvas/Strip");
    GameObject* button = GameObject::find("PageCanvas/Strip/Content/Card3/EquipButton");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(button, nullptr);
    const Vector2 from = button->getComponent<RectTransform>()->screenRectBottomLeft().center();
    Input::injectTouch(0, TouchPhase::Began, from);
    frame();
    // Ten moves of 50 pixels, one per frame, make a gradual drag of 500 in total, and the release
    // is at the last point.
    for (int step = 1; step <= 10; ++step) {
        Input::injectTouch(0, TouchPhase::Moved, from - Vector2(50.f * step, 0));
        frame();
    }
    Input::injectTouch(0, TouchPhase::Ended, from - Vector2(500, 0));
    // Gives the strip time to come to rest, so that the position on screen and the stored one are
    // both final.
    advance(3);
    const float scrolled = page.content->localPosition().x;
    // The strip must have followed most of the drag, yet not have gone beyond minX, its far end.
    EXPECT_LT(scrolled, -400.f);
    EXPECT_GE(scrolled, strip->getComponent<ScrollStrip>()->minX);
    EXPECT_FLOAT_EQ(keys::CurrentPosition.get(), scrolled);
    EXPECT_FALSE(keys::UnlockedGuns.exists()) << "a drag that starts on a card's button does not press it";
    EXPECT_EQ(keys::totalMoney.get(), 1000000);
    EXPECT_EQ(SceneManager::activeSceneName(), "GunSelection");

    GunSelection& again = openShop();
    EXPECT_FLOAT_EQ(again.content->localPosition().x, scrolled);
}

TEST_F(GunShopTest, AStoredPositionOfZeroKeepsTheLayoutsOwn) {
    struct Case {
        float stored;
        float expected;
    };
    // A stored 0 counts as no stored position: the strip keeps its 37, and 37 is then written to
    // the key. With -420 stored, the strip moves there.
    for (const Case c : {Case{0.f, 37.f}, Case{-420.f, -420.f}}) {
        SCOPED_TRACE(c.stored);
        // Removes the strip and the page of the round before, so that only one page writes the
        // position key.
        restart();
        keys::CurrentPosition.set(c.stored);
        GameObject& strip = make("Strip");
        strip.transform().setLocalPosition({37, 5, 0});
        GunSelection& page = make("Page").addComponent<GunSelection>();
        // Assigned before the first frame, in which the page restores the position and writes it
        // back.
        page.content = &strip.transform();
        frame();
        EXPECT_FLOAT_EQ(strip.transform().localPosition().x, c.expected);
        EXPECT_FLOAT_EQ(strip.transform().localPosition().y, 5.f) << "only x is restored";
        EXPECT_FLOAT_EQ(keys::CurrentPosition.get(), c.expected) << "written back every frame";
    }
}

// ---- energy -------------------------------------------------------------------------

class GunShopEnergyTest : public GunShopTest {
protected:
    static std::string energyShown() {
        // The fallback text makes a missing count show up as a readable mismatch instead of a null
        // access.
        GameObject* count = GameObject::find("PageCanvas/TopBar/EnergyBar/Count");
        return count ? count->getComponent<Text>()->text : "(no energy count)";
    }
};

TEST_F(GunShopEnergyTest, TooLittleEnergyOpensTheRefillPopUpAndLoadsNothing) {
    // One below the 2 that a level costs. Gun 0 is owned, so coins play no part and the energy
    // check alone decides.
    keys::NoOfEnergies.set(1);
    GunSelection& page = openShop();
    advance(1.2);
    EXPECT_EQ(energyShown(), "1/10");
    ASSERT_TRUE(page.refillPopUp);
    EXPECT_FALSE(page.refillPopUp->activeSelf());
    tapButton("PageCanvas/Strip/Content/Card0/EquipButton");
    EXPECT_TRUE(page.refillPopUp->activeSelf());
    EXPECT_TRUE(RefillEnergyPopUp::refillPopUpIsShowing);
    EXPECT_FALSE(page.energyBarParticle->activeSelf());
    expectNoLevelStart(1);
}

TEST_F(GunShopEnergyTest, StartingALevelSpendsTwoShowsTheNewCountAndTheBurst) {
    // Exactly the cost of a level: 2 must be enough and leave 0.
    keys::NoOfEnergies.set(2);
    GunSelection& page = openShop();
    advance(1.2);
    EXPECT_EQ(energyShown(), "2/10");
    EXPECT_TRUE(GameObject::find("PageCanvas/TopBar/EnergyBar/Countdown")) << "the refill countdown runs on this page";
    tapButton("PageCanvas/Strip/Content/Card0/EquipButton");
    // Read straight after the tap, with no time advanced, so the press itself must refresh the
    // count.
    EXPECT_EQ(energyShown(), "0/10");
    ASSERT_TRUE(page.energyBarParticle);
    EXPECT_TRUE(page.energyBarParticle->activeSelf());
    EXPECT_FALSE(page.refillPopUp->activeSelf());
    expectLevelStart(2);
}

TEST_F(GunShopEnergyTest, TheEnergyCheckClicksUnlessSoundEffectsAreOff) {
    // The key is reversed: 0 means sound effects are on and 1 means they are off.
    for (const int soundKey : {0, 1}) {
        SCOPED_TRACE(soundKey);
        keys::soundKey.set(soundKey);
        keys::NoOfEnergies.set(6);
        openShop();
        advance(0.2);
        // Played sounds pile up in the event record, so only those after this point count.
        // Otherwise the click of the first round, or a sound made while the page opens, could be
        // taken for this press.
        const size_t before = events("audio.play").size();
        tapButton("PageCanvas/Strip/Content/Card0/EquipButton");
        int clicks = 0;
        const auto played = events("audio.play");
        for (size_t i = before; i < played.size(); ++i) clicks += played[i].data["clip"] == "buttonSound" ? 1 : 0;
        EXPECT_EQ(clicks, soundKey == 0 ? 1 : 0);
    }
}

TEST_F(GunShopEnergyTest, ASecondPressWhileTheLevelIsStartingPaysNothingMore) {
    keys::NoOfEnergies.set(6);
    openShop();
    advance(0.2);
    tapButton("PageCanvas/Strip/Content/Card0/EquipButton");
    // The second press falls inside the half-second delay. The first took energy from 6 to 4; a
    // second payment would leave 2.
    advance(0.2);
    tapButton("PageCanvas/Strip/Content/Card0/EquipButton");
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    advance(0.5);
    frame();
    EXPECT_EQ(Loading::nextlevel, "Level" + std::to_string(kGunShopLevel));
    EXPECT_EQ(keys::NoOfEnergies.get(), 4);
    EXPECT_EQ(logCount("a level is already starting"), 1);
}

TEST_F(GunShopEnergyTest, WithoutAChosenLevelNothingIsSpentAndTheLevelSelectionOpens) {
    // 0 and -1 lie below the first level and 21 is above the range the shop accepts, so all three
    // count as no level chosen.
    for (const int level : {0, 21, -1}) {
        SCOPED_TRACE(level);
        LevelSelection::selectedLevel = level;
        // The handed-over name is static and may still hold the level of an earlier test, which
        // would spoil the check for an empty name.
        Loading::nextlevel.clear();
        openShop().SelectGun(0);
        EXPECT_EQ(keys::NoOfEnergies.get(), 10);
        advance(0.4);
        frame();
        EXPECT_EQ(SceneManager::activeSceneName(), "LevelSelection");
        EXPECT_EQ(keys::NoOfEnergies.get(), 10);
        EXPECT_EQ(Loading::nextlevel, "") << "no level was handed to the loading scene";
    }
}

// ---- damaged data and odd scenes ----------------------------------------------------

TEST_F(GunShopTest, NoPlayerFacingButtonLocksTheGuns) {
    // Locking takes bought guns back: no scene or prefab may bind it.
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VANTORRA_ASSETS_DIR) / folder)) {
            std::ifstream in(entry.path());
            const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The name is searched with its quotes, so a longer name that merely contains it does
            // not match.
            EXPECT_EQ(json.find("\"LockAllGuns\""), std::string::npos) << entry.path();
        }
    }
    // The files show what is bound in the assets; this second look covers the buttons as they
    // stand in the open shop.
    openShop();
    for (Button* button : findObjectsOfType<Button>())
        for (const UiAction& a : button->onClick) EXPECT_NE(a.operation, "LockAllGuns") << button->gameObject().path();
}

TEST_F(GunShopTest, ShortOrDamagedFlagsArePaddedAndOnlyAOneOwns) {
    struct Case {
        const char* stored;
        const char* owned;       // what the shop shows as owned, gun by gun
        int buy;                 // then this gun is bought ...
        const char* afterwards;  // ... and this is stored
    };
    // In "1x1?" only positions 0 and 2 hold a 1, so guns 0 and 2 are owned. Buying gun 1 replaces
    // the x, keeps the ? and pads to eight characters: "111?0000". In the ten-character row, the
    // ones at positions 8 and 9 belong to no gun of the shop, but are kept.
    const std::vector<Case> cases = {
        {"1", "10000000", 5, "10000100"},
        {"", "00000000", 0, "10000000"},
        {"1x1?", "10100000", 1, "111?0000"},
        {"1000000011", "10000000", 1, "1100000011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshProgress();
        keys::UnlockedGuns.set(c.stored);
        keys::totalMoney.set(1000000);
        GunSelection& page = openShop();
        for (int gun = 0; gun < 8; ++gun)
            EXPECT_EQ(equipText(page, gun), c.owned[gun] == '1' ? "PLAY" : "BUY") << gun;
        EXPECT_EQ(keys::UnlockedGuns.get(), c.stored) << "reading pads nothing in the store";
        // The padded string reaches the store only here, with the purchase.
        page.SelectGun(c.buy);
        EXPECT_EQ(keys::UnlockedGuns.get(), c.afterwards);
        EXPECT_EQ(keys::currentGunSelected.get(), c.buy);
    }
    // At least one, because the shop may read the flags more than once and the number of readings
    // is not fixed here.
    EXPECT_GE(logCount("flags '1' are short"), 1);
}

TEST_F(GunShopTest, SelectGunOutsideTheShopsGunsDoesNothing) {
    keys::totalMoney.set(100000);
    keys::currentGunSelected.set(2);
    GunSelection& page = openShop();
    // -1 and 8 are the nearest values outside guns 0 to 7. With 100000 coins in the store, a lack
    // of money cannot be what stops them.
    for (int id : {-1, 8, 99}) {
        SCOPED_TRACE(id);
        page.SelectGun(id);
        EXPECT_EQ(keys::totalMoney.get(), 100000);
        EXPECT_EQ(keys::currentGunSelected.get(), 2);
        EXPECT_FALSE(keys::UnlockedGuns.exists());
        expectNoLevelStart(10);
    }
    EXPECT_EQ(logCount("SelectGun(8) is outside guns 0 to 7"), 1);
}

TEST_F(GunShopTest, ShortSceneListsSkipTheirStepWithALogLine) {
    // A page whose lists stop early: prices for guns 0 to 2, texts for 0 and
    // 1, no price tags.
    keys::UnlockedGuns.set("11000000");
    keys::totalMoney.set(100000);
    GameObject& page = make("Page");
    // The page is built by hand, so the component that carries the delayed level start has to be
    // added too; the purchase of gun 2 ends in it.
    make("Events").addComponent<ButtonCanvasEvents>();
    GunSelection& shop = page.addComponent<GunSelection>();
    // The lists are filled before the first frame, in which the page goes through its eight guns
    // and logs the entries it cannot find.
    shop.allCosts = {0, 100, 200};
    Text& text0 = make("Text0").addComponent<Text>();
    Text& text1 = make("Text1").addComponent<Text>();
    // Both texts belong to owned guns, so they must still turn to PLAY although the price tags are
    // missing and the list ends after gun 1.
    shop.allEquipTexts = {Ref<Text>(&text0), Ref<Text>(&text1)};
    frame();
    EXPECT_EQ(text0.text, "PLAY");
    EXPECT_EQ(text1.text, "PLAY");
    EXPECT_GE(logCount("_gPriceTags has no entry for gun 0"), 1);
    EXPECT_GE(logCount("allEquipTexts has no entry for gun 7"), 1);

    shop.SelectGun(5);  // no price: not for sale, and not given away
    EXPECT_EQ(keys::UnlockedGuns.get(), "11000000");
    EXPECT_EQ(keys::totalMoney.get(), 100000);
    EXPECT_EQ(logCount("allCosts has no entry for gun 5"), 1);
    EXPECT_FALSE(SceneManager::pendingScene().has_value());

    // The purchase depends on the price alone: 200 is taken, the flag is set and the gun is
    // equipped, and only the display steps are left out.
    shop.SelectGun(2);  // bought; its missing text and price tag are passed over
    EXPECT_EQ(keys::UnlockedGuns.get(), "11100000");
    EXPECT_EQ(keys::totalMoney.get(), 100000 - 200);
    EXPECT_EQ(keys::currentGunSelected.get(), 2);
    EXPECT_EQ(keys::NoOfEnergies.get(), 8) << "and the level starts";
}

TEST_F(GunShopTest, ANegativePriceIsRefusedAndTheBalanceNeverGoesBelowZero) {
    GunSelection& page = openShop();
    // A balance of 100 would pass a plain comparison with -500, and subtracting that price would
    // raise the balance to 600.
    page.allCosts.at(3) = -500;
    keys::totalMoney.set(100);
    struct Case {
        const char* form;
        void (GunSelection::*select)(int);
    };
    for (const Case c : {Case{"flag string", &GunSelection::SelectGun}, Case{"per-gun key", &GunSelection::SelectGunA}}) {
        SCOPED_TRACE(c.form);
        (page.*c.select)(3);
        EXPECT_EQ(keys::totalMoney.get(), 100);
        EXPECT_FALSE(keys::UnlockedGuns.exists());
        EXPECT_FALSE(keys::gunUnlocked(3).exists());
        EXPECT_EQ(keys::currentGunSelected.get(), 0);
        expectNoLevelStart(10);
    }
    // One refusal from each of the two selection methods.
    EXPECT_EQ(logCount("refused a price of -500"), 2);

    // A price above the balance is no way below zero either.
    keys::totalMoney.set(0);
    // Gun 7 has its normal price, so here it is the empty balance that refuses the purchase, not
    // the check for a negative price.
    page.SelectGunA(7);
    EXPECT_EQ(keys::totalMoney.get(), 0);
    EXPECT_FALSE(keys::gunUnlocked(7).exists());
}

}  // namespace
}  // namespace vt::test
