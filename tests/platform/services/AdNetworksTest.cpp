/*
 * Steps the simulated ad networks through whole game frames and checks when and how they answer. A
 * test writes the settings first, then calls load or show with a lambda that collects the answers,
 * and advances the frames itself, so latency and ad length become frame counts at 60 a second. The
 * lambdas capture locals by reference, so each expected answer has to arrive while those locals
 * live. Overlays are checked through the time scale and the objects they add to the scene.
 */
#include "platform/services/AdNetworks.h"

#include "support/GameTest.h"

namespace vt::test {
namespace {

class AdNetworksTest : public GameTest {
protected:
    // Forces the network on, so the results do not depend on the machine's own connection; a case
    // that needs it off sets it again.
    AdNetworksTest() { Settings::set("network_available", true); }
    ~AdNetworksTest() override { Settings::clear(); }
};

TEST_F(AdNetworksTest, ALoadAnswersAfterItsLatencyByFillAndReachabilityAsTheSettingSaysAtTheTime) {
    struct Case {
        const char* name;
        nlohmann::json setting;
        bool online;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"defaults", nullptr, true, true},
        {"no fill", {{"fill", false}}, true, false},
        {"offline", {{"fill", true}}, false, false},
        {"a negative latency counts as the default", {{"latency_s", -3}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts first and applies its settings afterwards, because the checks below
        // expect exactly one answer and one event per case.
        restart();
        Settings::set("network_available", c.online);
        if (!c.setting.is_null()) Settings::set("ads.audience", c.setting);
        std::vector<bool> answers;
        AdNetworks::load(AdNetworkKind::AudienceNetwork, AdFormat::Rewarded,
                         [&](bool loaded, const std::string&) { answers.push_back(loaded); });
        // 25 frames are 0.42 s and the 10 below bring it to 0.58 s, so the answer must fall
        // between the two. The case with latency -3 has to meet the same window.
        frames(25);  // 0.42 s
        EXPECT_TRUE(answers.empty()) << "not before the latency";
        frames(10);
        EXPECT_EQ(answers, std::vector<bool>{c.loaded});
        const auto recorded = events(c.loaded ? "ads.loaded" : "ads.loadFailed");
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].data["network"], "Audience Network");
    }
}

TEST_F(AdNetworksTest, AnOverlayPausesTheGameAndPutsBackTheTimeScaleItFound) {
    Settings::set("ads.admob", {{"length_s", 1}});
    Settings::set("ads.videonetwork", {{"length_s", 2}});
    // A scale other than 1 shows that the old value is put back and not just reset to normal
    // speed.
    Time::setTimeScale(0.5f);
    std::vector<AdOutcome> ends;
    AdNetworks::show(AdNetworkKind::AdMob, AdFormat::Interstitial, [&](AdOutcome o) { ends.push_back(o); });
    AdNetworks::show(AdNetworkKind::VideoNetwork, AdFormat::Rewarded, [&](AdOutcome o) { ends.push_back(o); });
    EXPECT_EQ(Time::timeScale(), 0.f);
    // 65 frames are 1.08 s: past the first ad's 1 s but short of the second's 2 s. The 60 frames
    // further down make 2.08 s and end that one too.
    frames(65);
    EXPECT_EQ(ends, std::vector<AdOutcome>{AdOutcome::Completed});
    EXPECT_EQ(Time::timeScale(), 0.f) << "the second ad still shows";
    EXPECT_TRUE(AdNetworks::isShowing(AdNetworkKind::VideoNetwork));
    frames(60);
    EXPECT_EQ(ends, (std::vector<AdOutcome>{AdOutcome::Completed, AdOutcome::Completed}));
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(AdNetworksTest, ARewardedVideoCountsDownAndTheBackKeyEndsItAsSkipped) {
    Settings::set("ads.admob", {{"length_s", 5}});
    std::vector<AdOutcome> ends;
    AdNetworks::show(AdNetworkKind::AdMob, AdFormat::Rewarded, [&](AdOutcome o) { ends.push_back(o); });
    // After 61 frames 5 - 61 / 60 = 3.98 s remain, which the label shows as 4.
    frames(61);
    GameObject* countdown = GameObject::find("AdOverlay AdMob/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getComponent<Text>()->text, "Reward in 4 s");
    GameObject* title = GameObject::find("AdOverlay AdMob/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text, "Ad \u2014 AdMob");
    // The key is held over two frames and then released, so the overlay gets frames in which to
    // see the press.
    Input::injectKey("back", true);
    frames(2);
    Input::injectKey("back", false);
    frames(1);
    EXPECT_EQ(ends, std::vector<AdOutcome>{AdOutcome::Skipped});
    EXPECT_FALSE(AdNetworks::isShowing());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace vt::test
