#include "game/shell/Loading.h"

#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// An engine over a small scene set: "Loading", "Menu", "Level3" and a
// "Broken" scene that does not build.
class LoadingTest : public EngineFixture {
protected:
    LoadingTest() : EngineFixture({.assetsDir = testData("scenes_loading"), .seed = 5}) {}

    // Enters the loading scene and runs until another scene is active (at
    // most `limit` frames); returns that scene.
    std::string loadThrough(const std::string& handOff, int limit = 120) {
        Loading::nextlevel = handOff;
        EXPECT_TRUE(engine_->loadSceneNow("Loading"));
        for (int i = 0; i < limit && SceneManager::activeSceneName() == "Loading"; ++i) engine_->runFrame();
        return SceneManager::activeSceneName();
    }
    int errorsWith(const std::string& needle) const {
        int n = 0;
        for (const auto& line : Log::since(logStart_))
            if (line.level == LogLevel::Error && line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(LoadingTest, TheHandOffSceneOpensAfterATenthOfASecond) {
    Loading::nextlevel = "Level3";
    ASSERT_TRUE(engine_->loadSceneNow("Loading"));
    engine_->runFrames(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading") << "nothing is loaded before 0.1 s";
    ASSERT_TRUE(Loading::instance);
    EXPECT_EQ(Loading::instance->progress, 0.f);

    for (int i = 0; i < 120 && SceneManager::activeSceneName() == "Loading"; ++i) engine_->runFrame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Level3");
    EXPECT_EQ(Loading::nextlevel, "Level3") << "the hand-off is not cleared after use";
}

TEST_F(LoadingTest, AnEmptyHandOffOpensTheMenu) {
    EXPECT_EQ(loadThrough(""), "Menu");
    EXPECT_EQ(Loading::nextlevel, "Menu");
}

TEST_F(LoadingTest, AHandOffToAMissingSceneOpensTheMenuWithAnError) {
    EXPECT_EQ(loadThrough("Level99"), "Menu");
    EXPECT_EQ(errorsWith("no scene 'Level99'"), 1);
}

TEST_F(LoadingTest, AHandOffToASceneThatDoesNotBuildOpensTheMenuWithAnError) {
    EXPECT_EQ(loadThrough("Broken"), "Menu");
    EXPECT_EQ(errorsWith("scene 'Broken' did not load"), 1);
}

TEST_F(LoadingTest, ALevelLeftAtTimeScaleZeroStillLoadsItsHandOff) {
    Time::setTimeScale(0);  // a pause or quit page that did not restore it
    EXPECT_EQ(loadThrough("Level3"), "Level3");
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LoadingTest, TheBarAndTheFigureRunAheadOfTheLoad) {
    GameObject& canvas = engine_->createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& bar = engine_->createObject("Bar", &canvas.transform()).addComponent<Image>();
    auto& figure = engine_->createObject("Percent", &canvas.transform()).addComponent<Text>();
    auto& loading = engine_->createObject("Loader").addComponent<Loading>();
    loading.progressBar = &bar;
    loading.progressText = &figure;
    engine_->runFrame();
    loading.cancelInvoke("NextScene");  // keeps a real load from overwriting the figures set below

    struct Case {
        float progress;
        float fill;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0.f, 0.f, "0%"},
        {0.1f, 0.115f, "11%"},
        {0.5f, 0.575f, "56%"},
        {0.0224215239f, 0.0257847525f, "2%"},   // 2.5 rounds to the even 2
        {0.0403587446f, 0.0464125563f, "4%"},   // 4.5 rounds to the even 4
        {0.9f, 1.f, "100%"},                     // the bar is full before the switch
        {1.f, 1.f, "112%"},                      // 111.5 rounds to the even 112
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        loading.progress = c.progress;
        engine_->runFrame();
        EXPECT_NEAR(bar.fillAmount(), c.fill, 1e-6);
        EXPECT_EQ(figure.text, c.text);
    }
}

}  // namespace
}  // namespace vt::test
