// The full-screen ads drawn in a hidden window over the first scene (run
// under xvfb-run; that scene draws little, which keeps this quick): the
// interstitial, the rewarded video and the house-ad page each cover the
// screen with their colours and a close control, and closing them (the
// control, or the back key for the house ad, whose control grows in only
// after a few seconds; the headless tests tap it) brings the scene back.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdNetworks.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectTransform.h"
#include "promo/AdManager.h"
#include "promo/AllAdsHandler.h"
#include "support/PageWindowTest.h"

namespace vt::test {
namespace {

class AdOverlayWindow : public PageWindowTest {
protected:
    AdOverlayWindow() {
        Settings::set("network_available", true);
        Settings::set("ads.admob", {{"latency_s", 0}, {"length_s", 30}});
        Settings::set("ads.videonetwork", {{"latency_s", 0}, {"length_s", 30}});
    }
    ~AdOverlayWindow() override { Settings::clear(); }

    void tapAt(const GameObject& g) {
        const Vector2 at = g.getComponent<RectTransform>()->screenRectBottomLeft().center();
        Input::injectTouch(0, TouchPhase::Began, at);
        frame();
        Input::injectTouch(0, TouchPhase::Ended, at);
        frames(3);
    }
};

TEST_F(AdOverlayWindow, EachAdCoversTheScreenWithItsCloseControlAndClosingItBringsTheSceneBack) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* close;  // null: the back key
        PageProbe face, closeControl;
    };
    RgbaImage green{4, 4, std::vector<uint8_t>(4 * 4 * 4, 0)};
    for (size_t i = 0; i < green.pixels.size(); i += 4) green.pixels[i + 1] = green.pixels[i + 3] = 255;
    const std::vector<Case> cases = {
        {"interstitial", [] { AllAdsHandler::instance->ShowAdmobInterstitial(); }, "AdOverlay AdMob/Close",
         {"the interstitial's card", 640, 520, {115, 56, 41}}, {"its close control", 1220, 60, {234, 234, 240}}},
        {"rewarded video", [] { AllAdsHandler::instance->ShowVideoNetRewardedVideoAd(); }, "AdOverlay Video Network/Close",
         {"the video's card", 640, 560, {41, 77, 128}}, {"its close control", 1220, 60, {234, 234, 240}}},
        {"house ad",
         [&] {
             Pictures::set("windowHouseAd", green);
             AdManager& ads = *AdManager::instance;
             ads.MenuAdTextures = {"windowHouseAd"};
             ads.MenuAdLinkTo = {"market://details?id=com.vantorra.skyracer"};
             ads.CurrentMenuAdIndex = 0;
             ads.MenuAdInPages = {1, 1, 0, 0, 0};
             ads.menuAdDelay = 0;
             ads.RunActions(AdManager::PageType::LvlSelection, 0, 0);
         },
         nullptr, {"the house-ad picture", 640, 400, {0, 255, 0}}, {"its \"AD\" tag", 200, 118, {255, 204, 51}}},
    };
    Prefs::setString("IsGotWelcomeGift", "true");
    ASSERT_TRUE(engine().loadSceneNow("Start"));
    AllAdsHandler::instance->RequestAdmobInterstitial();
    frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        frames(12);
        const RgbaImage shot = renderer().readFrame();
        expectProbe(shot, c.face);
        expectProbe(shot, c.closeControl);
        EXPECT_EQ(Time::timeScale(), 0.f);
        if (c.close) {
            GameObject* close = GameObject::find(c.close);
            ASSERT_NE(close, nullptr);
            tapAt(*close);
        } else {
            Input::injectKey("back", true);
            frame();
            Input::injectKey("back", false);
            frames(3);
        }
        EXPECT_FALSE(colourNear(renderer().readFrame(), c.face)) << "closed";
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(AdNetworks::isShowing());
    }
    EXPECT_EQ(renderer().glErrorCount(), 0);
}

}  // namespace
}  // namespace vt::test
