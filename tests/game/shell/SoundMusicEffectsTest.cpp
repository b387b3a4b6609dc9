// The sound switch across the whole game: with "soundKey" 1 a round of the
// first level (a shot at a soldier, a blown-up box, the alerted enemies
// firing back) and a page button play no effect at all; with 0 the same
// round is heard, so the silence is the switch's doing.

#include <set>
#include <string>

#include "scenarios/ScenarioSupport.h"

namespace vt::test {
namespace {

using nlohmann::json;

class SoundMusicEffects : public Scenario {
protected:
    // Effect clips played since `mark` (the bolt and the reload start play
    // whatever the switch says, and share their clips with sounds that do not).
    std::set<std::string> effectsSince(uint64_t mark) const {
        static const std::set<std::string> effects = {"shot_rifle", "shot_chaingun", "shot_cannon", "rocket", "explosion",
                                                      "hit", "alert", "click", "buttonSound"};
        std::set<std::string> heard;
        for (const Event& e : EventLog::since(mark))
            if (e.kind == "audio.play" && effects.count(e.data["clip"].get<std::string>()) != 0)
                heard.insert(e.data["clip"].get<std::string>() + "@" + e.data["source"].get<std::string>());
        return heard;
    }
    void playARound() {
        playLevel(1);
        continueIntro();
        reachArea(1);
        advance(1);
        const Vector3 head = positionOf("Areas/Area1/A1Soldier2/Head");
        const json aimed = ok({{"cmd", "aim"}, {"x", head.x}, {"y", head.y}, {"z", head.z}});
        ASSERT_EQ(aimed["reached"], true) << aimed.dump();
        ok({{"cmd", "key"}, {"key", "fire"}, {"down", true}});
        ok({{"cmd", "frames"}, {"n", 3}});
        ok({{"cmd", "key"}, {"key", "fire"}, {"down", false}});
        advance(1);
        ASSERT_FALSE(active("Areas/Area1/A1Soldier2")) << "the shot went home";
        ok({{"cmd", "call"}, {"path", "Areas/Area1/RdxBox1"}, {"component", "Hit_Rdx"}, {"operation", "BlastObject"},
            {"args", json::array()}});
        advance(8);  // the alerted soldiers fire back
        ok({{"cmd", "load"}, {"scene", "Settings"}});
        advance(0.5);
        ok({{"cmd", "click"}, {"path", "PageCanvas/TopBar/StoreButton"}});
        advance(1);
    }
};

TEST_F(SoundMusicEffects, WithTheSoundOffNoClickGunshotEnemyOrExplosionIsHeard) {
    for (int soundKey : {0, 1}) {
        SCOPED_TRACE("soundKey " + std::to_string(soundKey));
        ok({{"cmd", "prefs.set"}, {"key", "soundKey"}, {"type", "int"}, {"value", soundKey}});
        const uint64_t mark = EventLog::lastSeq();
        playARound();
        const std::set<std::string> heard = effectsSince(mark);
        if (soundKey == 1) {
            EXPECT_TRUE(heard.empty()) << testing::PrintToString(heard);
            continue;
        }
        const auto heardFrom = [&](const std::string& what) { return heard.count(what) != 0; };
        EXPECT_TRUE(heardFrom("alert@Helicopter/Turret/AllPlayerGuns/enemyAlertSound")) << testing::PrintToString(heard);
        EXPECT_TRUE(heardFrom("explosion@rdxBlast")) << testing::PrintToString(heard);
        EXPECT_TRUE(heardFrom("shot_rifle@enemyFire1")) << testing::PrintToString(heard);
        EXPECT_TRUE(heardFrom("buttonSound@One shot audio")) << testing::PrintToString(heard);
        EXPECT_TRUE(heardFrom("shot_rifle@Helicopter/Turret/AllPlayerGuns/Gun0")) << testing::PrintToString(heard);
        EXPECT_TRUE(heardFrom("hit@HitAudio")) << testing::PrintToString(heard);
    }
}

}  // namespace
}  // namespace vt::test
