// The settings page: the sensitivity selector stepped by its buttons on the
// shipped page (what it stores after each press and where the marker goes),
// the start position from what is stored (bad stored positions included),
// a track with too few positions, and the balance and links.

#include <string>
#include <vector>

#include "game/progress/PrefKeys.h"
#include "game/shell/Settings.h"
#include "platform/core/Settings.h"
#include "platform/visual/QualitySettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// Path prefix of the controls on the page; a test appends the button's name.
constexpr const char* kSettingsPanel = "PageCanvas/SettingsPanel/";

class SettingsPageTest : public GameTest {
protected:
    // Loads the page, runs a frame so that its start code has read the prefs, then points page_ at
    // the new component. A test may call it repeatedly: each load brings a new page, and the old
    // pointer must not be used after it.
    void openPage() {
        ASSERT_TRUE(engine_->loadSceneNow("Settings"));
        frame();
        GameObject* canvas = GameObject::find("PageCanvas");
        ASSERT_NE(canvas, nullptr);
        page_ = canvas->getComponent<shell::Settings>();
        ASSERT_NE(page_, nullptr);
    }
    float dotX() const { return page_->dot->transform().localPosition().x; }
    // Reads the label in the scene and not a field of the page, so it checks what the player sees.
    std::string shownValue() const { return GameObject::find(std::string(kSettingsPanel) + "ValuePill/Value")->getComponent<Text>()->text; }

    shell::Settings* page_ = nullptr;
};

// Walks from the start position down to the lower end, then up to the upper one, pressing once
// more at both ends to show that the index stops there.
TEST_F(SettingsPageTest, AFreshInstallStartsAtFourAndTheButtonsStepOneIndexAtATime) {
    openPage();
    // Eight entries make the indices 0 to 7 valid, while the buttons reach only 1 to 7.
    ASSERT_EQ(page_->dotPos.size(), 8u);
    EXPECT_EQ(page_->indx, 4);
    EXPECT_FLOAT_EQ(keys::sensitivity.get(), 3.f);
    EXPECT_EQ(keys::playerIndx.get(), 4);
    EXPECT_FLOAT_EQ(dotX(), page_->dotPos[4]);
    EXPECT_EQ(shownValue(), "3");

    struct Press {
        const char* button;
        int indx;
        float sensitivity;
        const char* shown;
    };
    // The sensitivity is the index minus one, so index 7 stores 6. Index 1 is the exception: it
    // stores 0.1, not 0.
    const std::vector<Press> presses = {
        {"MinusButton", 3, 2.f, "2"},  {"MinusButton", 2, 1.f, "1"},  {"MinusButton", 1, 0.1f, "0.1"},
        {"MinusButton", 1, 0.1f, "0.1"},  // not below 1
        {"PlusButton", 2, 1.f, "1"},   {"PlusButton", 3, 2.f, "2"},   {"PlusButton", 4, 3.f, "3"},
        {"PlusButton", 5, 4.f, "4"},   {"PlusButton", 6, 5.f, "5"},   {"PlusButton", 7, 6.f, "6"},
        {"PlusButton", 7, 6.f, "6"},  // not past the last position
    };
    int n = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(std::to_string(++n) + ". " + p.button);
        tapButton(kSettingsPanel + std::string(p.button));
        EXPECT_EQ(page_->indx, p.indx);
        // Read by key name with a default of -1, which no press stores, so a missing or renamed
        // key fails the test.
        EXPECT_FLOAT_EQ(Prefs::getFloat("sensitivity", -1), p.sensitivity);
        EXPECT_EQ(Prefs::getInt("playerIndx", -1), p.indx);
        EXPECT_FLOAT_EQ(dotX(), page_->dotPos[static_cast<size_t>(p.indx)]);
        EXPECT_EQ(shownValue(), p.shown);
    }
}

// Fills the prefs by hand, opens the page and checks which index it starts on, what it writes back
// and whether it warns.
TEST_F(SettingsPageTest, TheStartPositionIsTheStoredOneWhenItIsOneThatCanBeStored) {
    struct Case {
        const char* what;
        float sensitivity;  // 0: none stored
        int playerIndx;
        int indx;
        float storedAfter;
        bool warned;
    };
    // A stored position counts only together with a sensitivity; without one the page starts at 4
    // and says nothing. With one, a position outside 1 to 7 also gives 4, but with a warning, and
    // the old sensitivity is replaced: position 0 with 5 ends as position 4 with 3.
    const std::vector<Case> cases = {
        {"fresh install", 0, 0, 4, 3, false},
        {"a position without a sensitivity counts as never set", 0, 6, 4, 3, false},
        {"position 6", 5, 6, 6, 5, false},
        {"position 1", 0.1f, 1, 1, 0.1f, false},
        {"position 7", 6, 7, 7, 6, false},
        {"position 0 (never stored)", 5, 0, 4, 3, true},
        {"position 8", 6, 8, 4, 3, true},
        {"a negative position", 2, -3, 4, 3, true},
        {"a huge position", 2, 2147483647, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page opened for the previous case has stored its own values, so they are cleared
        // before this case sets its own.
        Prefs::deleteAll();
        // Zero leaves the key absent, which the page treats differently from a stored value.
        if (c.sensitivity != 0) keys::sensitivity.set(c.sensitivity);
        keys::playerIndx.set(c.playerIndx);
        // The log runs on through all cases, so the count before opening is subtracted from the
        // count after it.
        const int warnings = logCount("is not one of 1 to 7; starting at 4");
        openPage();
        EXPECT_EQ(page_->indx, c.indx);
        EXPECT_FLOAT_EQ(keys::sensitivity.get(), c.storedAfter);
        EXPECT_EQ(keys::playerIndx.get(), c.indx);
        EXPECT_FLOAT_EQ(dotX(), page_->dotPos[static_cast<size_t>(c.indx)]);
        EXPECT_EQ(logCount("is not one of 1 to 7; starting at 4") - warnings, c.warned ? 1 : 0);
    }
}

// A page whose track lists three positions: steps without one leave the
// marker where it is, with a log line, instead of reading past the list.
TEST_F(SettingsPageTest, ATrackWithTooFewPositionsNeverReadsPastThem) {
    GameObject& pageObject = make("Page");
    GameObject& dot = make("Dot", &pageObject);
    // An x that is not among the track's positions shows whether the marker was moved at all. The
    // y and z values differ from zero so that it can be seen which of them a move keeps.
    dot.transform().setLocalPosition({-999, 40, 5});
    auto& page = pageObject.addComponent<shell::Settings>();
    page.dot = &dot;
    // Three entries, so only the indices 0 to 2 have a position. The start index 4 lies beyond
    // them.
    page.dotPos = {-100, -50, 0};
    frame();
    const auto x = [&] { return dot.transform().localPosition().x; };
    EXPECT_EQ(page.indx, 4);
    EXPECT_FLOAT_EQ(keys::sensitivity.get(), 3.f) << "the setting is stored all the same";
    EXPECT_FLOAT_EQ(x(), -999) << "no position for index 4";
    EXPECT_EQ(logCount("no marker position for index 4 (the track lists 3)"), 1);

    // The index is already past the last listed position, 2. Simply capping it there would turn a
    // plus into two steps down.
    page.SensisitivityPlus();
    EXPECT_EQ(page.indx, 4) << "plus never steps back to the track's last position";
    page.SensisitivityMinus();
    // Index 3 is still one past the list, so the sensitivity is stored but the marker stays at
    // -999.
    EXPECT_EQ(page.indx, 3);
    EXPECT_FLOAT_EQ(keys::sensitivity.get(), 2.f);
    EXPECT_FLOAT_EQ(x(), -999);
    page.SensisitivityMinus();
    // The first index on this track with a position: entry 2 puts the marker at x = 0.
    EXPECT_EQ(page.indx, 2);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(dot.transform().localPosition().y, 40) << "the marker keeps its height";
    // Unlike the height, the depth is not kept: the marker started at z = 5.
    EXPECT_FLOAT_EQ(dot.transform().localPosition().z, 0);
    page.SensisitivityPlus();
    EXPECT_EQ(page.indx, 2) << "the last position the track lists";

    // An empty list has no last index, and size() - 1 would wrap round to a huge unsigned number.
    // Plus leaves the index at 2 and minus takes it to 1, and both log the missing position.
    page.dotPos.clear();
    page.SensisitivityPlus();
    page.SensisitivityMinus();
    EXPECT_EQ(page.indx, 1);
    EXPECT_FLOAT_EQ(x(), 0) << "an empty track moves nothing";
    EXPECT_GE(logCount("the track lists 0"), 2);
}

TEST_F(SettingsPageTest, AnIndexOutsideTheTableChangesNothing) {
    openPage();
    const float x = dotX();
    for (int bad : {-1, 8, 100}) {
        SCOPED_TRACE(bad);
        // Set directly, because the buttons do not lead to these values. The indices on either
        // side of the table must leave the prefs and the marker alone.
        page_->indx = bad;
        page_->SwitchSensitivity();
        EXPECT_FLOAT_EQ(keys::sensitivity.get(), 3.f);
        EXPECT_EQ(keys::playerIndx.get(), 4);
        EXPECT_FLOAT_EQ(dotX(), x);
    }
    // Index 0 stores its sensitivity but no marker position.
    page_->indx = 0;
    // Index 0 lies inside the table, so the marker does move to the first position, while
    // playerIndx keeps the 4 from the start.
    page_->SwitchSensitivity();
    EXPECT_FLOAT_EQ(keys::sensitivity.get(), 3.f);
    EXPECT_EQ(keys::playerIndx.get(), 4);
    EXPECT_FLOAT_EQ(dotX(), page_->dotPos[0]);
}

TEST_F(SettingsPageTest, ThePageShowsTheBalanceAndItsLinksNeedTheScheduler) {
    // Stored before the page opens, so the balance is there when the page fills its label.
    keys::totalMoney.set(4321);
    openPage();
    EXPECT_EQ(GameObject::find("PageCanvas/TopBar/Balance/Amount")->getComponent<Text>()->text, "4321");
    // No first scene here, so no scheduler: the links say why they do nothing.
    tapButton(kSettingsPanel + std::string("TermsButton"));
    tapButton(kSettingsPanel + std::string("PrivacyButton"));
    EXPECT_EQ(logCount("the terms of service cannot be opened"), 1);
    EXPECT_EQ(logCount("the privacy policy cannot be opened"), 1);
    EXPECT_TRUE(events("url.open").empty());
}

// The graphics panel opens from its button, steps each choice round its
// values (each tap stored at once) and closes with DONE; a hand-edited value
// reads as AUTO and steps on from there.
TEST_F(SettingsPageTest, TheGraphicsPanelStepsTheQualityChoicesAndStoresEach) {
    // A value outside the list of shadow choices, written before the page opens so that the page
    // meets it at its start.
    Settings::set(quality::kShadows.key(), "sharp");
    openPage();
    const std::string panel = "PageCanvas/GraphicsPanel/";
    // Reads the text of the value label below the given button of the panel.
    auto shown = [&](const char* button) { return GameObject::find(panel + button + "/Value")->getComponent<Text>()->text; };
    tapButton(kSettingsPanel + std::string("GraphicsButton"));
    GameObject* graphics = GameObject::find("PageCanvas/GraphicsPanel");
    ASSERT_NE(graphics, nullptr) << "shown by its button";
    EXPECT_EQ(shown("ResolutionButton"), "AUTO");
    EXPECT_EQ(shown("ShadowsButton"), "AUTO");
    // In the order the taps step through them, starting from AUTO. AUTO is held as 0, and the
    // fifth tap comes back to it, which closes the circle.
    const std::vector<std::pair<float, std::string>> scales = {{1.f, "100%"}, {0.85f, "85%"}, {0.7f, "70%"}, {0.5f, "50%"}, {0.f, "AUTO"}};
    for (const auto& [value, text] : scales) {
        tapButton(panel + "ResolutionButton");
        // Read after each tap and before DONE is pressed, which shows that the choice is stored by
        // the tap itself.
        EXPECT_FLOAT_EQ(quality::kResolutionScale.get(), value);
        EXPECT_EQ(shown("ResolutionButton"), text);
    }
    // The unknown value counts as AUTO, so the first tap gives "high", and the fourth returns to
    // "auto".
    for (const char* value : {"high", "low", "off", "auto"}) {
        tapButton(panel + "ShadowsButton");
        EXPECT_EQ(quality::kShadows.get(), value);
    }
    tapButton(panel + "DoneButton");
    // Checked through the pointer taken while the panel was open, so no second lookup of the
    // closed panel is needed.
    EXPECT_FALSE(graphics->activeInHierarchy());
}

}  // namespace
}  // namespace vt::test
