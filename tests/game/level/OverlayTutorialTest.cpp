// The tutorial completion page (its star sequence, texts and Next) and the
// one-time tutorial reward on the level selection page.

#include "game/shell/BgFade.h"
#include "game/level/TutorialComplete.h"
#include "game/progress/pages/TutorialCompleteClaim.h"
#include "game/progress/pages/LevelSelection.h"
#include "game/progress/PrefKeys.h"
#include "game/shell/Loading.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

#include <cmath>

namespace vt::test {
namespace {

// Builds the completion page with three stars and two texts, then lets tests step the clock and
// compare what is shown and heard. The page helper stores the tutorial number, connects the parts
// while the holder is off, and runs the first frame, from which star times are counted.
class OverlayTutorialTest : public GameTest {
protected:
    // The page as its scene has it; `playedTutorial` is stored first.
    TutorialComplete& page(int playedTutorial) {
        keys::playedTutorial.set(playedTutorial);
        GameObject& holder = make("TutorialLevelComplete");
        holder.setActive(false);
        auto& p = holder.addComponent<TutorialComplete>();
        for (const char* name : {"Star1", "Star2", "Star3"}) {
            GameObject& star = make(name, &holder);
            p.stars.push_back(&star);
            // Grows with each call of page, so after two pages starsShown would count the stars of
            // both, while the text pointers follow the newest page only.
            stars_.push_back(&star);
        }
        text1_ = &make("Tutorial1Text", &holder).addComponent<Text>();
        text2_ = &make("Tutorial2Text", &holder).addComponent<Text>();
        p.tutorial1Text = text1_;
        p.tutorial2Text = text2_;
        p.starSound = AudioClips::get("star");
        holder.setActive(true);
        frames(1);  // start
        return p;
    }
    // Runs frames until the active scene changes; returns the new one.
    std::string nextScene(int limit = 120) {
        const std::string before = SceneManager::activeSceneName();
        for (int i = 0; i < limit && SceneManager::activeSceneName() == before; ++i) frames(1);
        return SceneManager::activeSceneName();
    }
    int starsShown() const {
        int n = 0;
        for (const GameObject* star : stars_) n += star->activeSelf() ? 1 : 0;
        return n;
    }
    // A running total, not the sounds of the last step, which is why it can be compared directly
    // with the number of stars shown.
    size_t starSounds() const {
        size_t n = 0;
        for (const Event& e : events("audio.play")) n += e.data["clip"] == "star" ? 1 : 0;
        return n;
    }

    std::vector<GameObject*> stars_;
    Text* text1_ = nullptr;
    Text* text2_ = nullptr;
};

TEST_F(OverlayTutorialTest, ThreeStarsPopInAtOneSixteenAndTwentyTwoTenths) {
    TutorialComplete& p = page(0);
    EXPECT_EQ(p.starsAchieved, 3);
    EXPECT_EQ(starsShown(), 0);
    struct Step {
        double at;  // seconds since start
        int shown;
    };
    double now = 0;
    // Each pair brackets one star by 0.05 s on either side. The times are absolute, so only the
    // difference is advanced: from 0.95 to 1.05 runs 0.1 s and must bring the first star.
    for (const Step s : {Step{0.95, 0}, Step{1.05, 1}, Step{1.55, 1}, Step{1.65, 2}, Step{2.15, 2}, Step{2.25, 3}}) {
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(starsShown(), s.shown) << "at " << s.at << " s";
        EXPECT_EQ(starSounds(), static_cast<size_t>(s.shown)) << "at " << s.at << " s";
    }
    EXPECT_TRUE(stars_[0]->activeSelf() && stars_[1]->activeSelf() && stars_[2]->activeSelf());
    advance(0.5);
    EXPECT_EQ(stars_[0]->transform().localScale(), Vector3::one()) << "scaled back in";
    const float z = stars_[2]->transform().localEulerAngles().z;
    // Wraps the angle to around zero, since a tiny negative turn may read as nearly 360: 359.995
    // becomes 539.995, then 179.995, then -0.005, which is within tolerance.
    EXPECT_NEAR(std::fmod(z + 180.f, 360.f) - 180.f, 0, 0.01f) << "turned back in";
}

TEST_F(OverlayTutorialTest, TwoStarsShowTheFirstTwoAndStop) {
    TutorialComplete& p = page(0);
    // The page has already run its first frame, so this works only because the count is still
    // consulted after the start.
    p.starsAchieved = 2;
    // Well past 2.2 s, when a third star would have appeared.
    advance(4);
    EXPECT_TRUE(stars_[0]->activeSelf());
    EXPECT_TRUE(stars_[1]->activeSelf());
    EXPECT_FALSE(stars_[2]->activeSelf());
    EXPECT_EQ(starSounds(), 2u);
}

TEST_F(OverlayTutorialTest, TheTextSaysWhichTutorialWasDone) {
    struct Case {
        int playedTutorial;
        bool first, second;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.playedTutorial);
        // The earlier page still exists, but this call points both text pointers at the new one.
        page(c.playedTutorial);
        EXPECT_EQ(text1_->gameObject().activeSelf(), c.first);
        EXPECT_EQ(text2_->gameObject().activeSelf(), c.second);
    }
}

TEST_F(OverlayTutorialTest, NextFadesTheCoverThenOpensTheSecondTutorialThroughLoading) {
    GameObject& coverObject = make("BgFadeObj");
    auto& cover = coverObject.addComponent<Image>();
    auto& fade = coverObject.addComponent<BgFade>();
    fade.fadeBg = &cover;
    fade.fadeOutTime = 0.25f;
    TutorialComplete& p = page(0);
    advance(0.6);  // the cover has faded in
    const std::string here = SceneManager::activeSceneName();
    p.OnNext();
    // Still inside the 0.25 s fade, so the old scene must be active and the cover already more
    // than half opaque.
    advance(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), here) << "the page waits for the cover";
    EXPECT_GT(cover.alpha(), 0.5f);
    // Checks the name after every frame, so the loading scene is seen as soon as it becomes
    // active.
    EXPECT_EQ(nextScene(), "Loading");
    EXPECT_EQ(Loading::nextlevel, "TutorialHelp2");
}

TEST_F(OverlayTutorialTest, NextAfterBothTutorialsOpensTheLevelSelection) {
    TutorialComplete& p = page(1);
    p.OnNext();
    EXPECT_EQ(logCount("no \"BgFadeObj\" cover"), 1);
    // A marker that a direct scene change leaves alone; going through the loading scene would
    // replace it with a level name.
    Loading::nextlevel = "untouched";
    // Where the scene is not available, the logged load error shows instead that the page asked
    // for it by name.
    if (SceneManager::sceneExists("LevelSelection")) {
        EXPECT_EQ(nextScene(), "LevelSelection");
    } else {
        advance(0.35);
        EXPECT_EQ(logCount("cannot load scene 'LevelSelection'"), 1);
    }
    EXPECT_EQ(Loading::nextlevel, "untouched") << "not through the loading scene";
}

// Sets up a stored balance of 120, a selection page showing it and an open claim pop-up, so that a
// claim can be followed through the saved keys, the coin text and the pop-up's objects.
class OverlayClaimTest : public GameTest {
protected:
    OverlayClaimTest() {
        keys::totalMoney.set(120);
        GameObject& selection = make("LevelSelection");
        coins_ = &make("TotalCoins", &selection).addComponent<Text>();
        selection.addComponent<LevelSelection>().totalCoinsTxt = coins_;
        particle_ = &make("ClaimParticle");
        particle_->setActive(false);
        popup_ = &make("ClaimPopup");
        claim_ = &popup_->addComponent<TutorialCompleteClaim>();
        claim_->claimParticle = particle_;
        // Static, so it does not start afresh with each new pop-up; set by hand here so that a
        // claim can be seen to clear it.
        TutorialCompleteClaim::claimPopUpIshowing = true;
        frames(1);
    }

    Text* coins_ = nullptr;
    GameObject* particle_ = nullptr;
    GameObject* popup_ = nullptr;
    TutorialCompleteClaim* claim_ = nullptr;
};

TEST_F(OverlayClaimTest, ClaimingPaysFiveHundredOnceAndClosesThePopUp) {
    EXPECT_EQ(TutorialCompleteClaim::_instance.get(), claim_);
    claim_->ClaimReward();
    // The starting 120 plus the reward of 500.
    EXPECT_EQ(keys::totalMoney.get(), 620);
    EXPECT_EQ(keys::rewardClaimed.get(), 1);
    EXPECT_EQ(coins_->text, "620");
    EXPECT_TRUE(particle_->activeSelf());
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_FALSE(TutorialCompleteClaim::claimPopUpIshowing);

    // The pop-up is already inactive, yet its method can still be called, so hiding it is not
    // enough to stop a second payment that would make 1120.
    claim_->ClaimReward();  // a second tap before the pop-up is gone
    EXPECT_EQ(keys::totalMoney.get(), 620);
    EXPECT_EQ(coins_->text, "620");
}

TEST_F(OverlayClaimTest, WithoutTheCoinTextTheClaimStillPays) {
    // Leaves the selection page itself in place, so the claim still finds the page but has no text
    // to update.
    LevelSelection::_instance->totalCoinsTxt = nullptr;
    claim_->ClaimReward();
    EXPECT_EQ(keys::totalMoney.get(), 620);
}

}  // namespace
}  // namespace vt::test
