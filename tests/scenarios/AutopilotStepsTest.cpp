// The autopilot passes the steps some levels put before play and plays the
// second tutorial through its helps, over the shipped assets with private
// scenes beside them (tests/data/autopilot, derived from the first level
// and the first tutorial by derive.py there): level 3's launcher help,
// level 4's pop-up, the second tutorial's zoom, bullet and health helps.

#include <fstream>
#include <set>

#include "app/Autopilot.h"
#include "support/AppFixture.h"

namespace vt::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The shipped assets with the private scenes laid over them: every folder
// linked, the scene folder rebuilt with the private scenes in the build list.
class AutopilotStepsAssets {
public:
    AutopilotStepsAssets() {
        const fs::path shipped = VANTORRA_ASSETS_DIR, mine = testData("autopilot/scenes");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
        fs::create_directory(dir_.path() / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
            if (!fs::exists(mine / entry.path().filename())) fs::create_symlink(entry.path(), dir_.path() / "scenes" / entry.path().filename());
        std::ifstream in(shipped / "scenes/build.json");
        json build = json::parse(in);
        for (const auto& entry : fs::directory_iterator(mine)) {
            fs::create_symlink(entry.path(), dir_.path() / "scenes" / entry.path().filename());
            const std::string name = entry.path().stem().string();
            if (std::find(build["scenes"].begin(), build["scenes"].end(), name) == build["scenes"].end()) build["scenes"].push_back(name);
        }
        fs::remove(dir_.path() / "scenes/build.json");
        std::ofstream(dir_.path() / "scenes/build.json") << build.dump();
    }
    const fs::path& path() const { return dir_.path(); }

private:
    TempDir dir_{"vantorra-autopilot-assets"};
};

class AutopilotSteps : public AppFixture {
protected:
    AutopilotSteps() : AppFixture({.assetsDir = assets().path(), .seed = 2024}) { EXPECT_TRUE(app().openFirstScene()); }
    static const AutopilotStepsAssets& assets() {
        static const AutopilotStepsAssets made;
        return made;
    }

    // Opens the scene as the level selection (or the first tutorial's pop-up) would.
    void open(int level, const std::string& scene) {
        ok({{"cmd", "statics.set"}, {"class", "LevelSelection"}, {"field", "selectedLevel"}, {"value", level}});
        ok({{"cmd", "load"}, {"scene", scene}});
    }
    // Plays it, noting each frame which of the watched objects have shown.
    LevelReport play(int level, int tutorial, const std::vector<std::string>& watch, AutopilotOptions o = {}) {
        if (o.maxSeconds == 600) o.maxSeconds = 300;
        Engine& e = engine();
        Autopilot pilot([&] {
            e.runFrame();
            for (const std::string& path : watch)
                if (GameObject* g = GameObject::find(path); g && g->activeInHierarchy()) seen_.insert(path);
            if (GameObject* cam = GameObject::findWithTag("MainCamera")) {
                Component* zoom = cam->getComponent("CamZoom");
                if (zoom && zoom->type().field("zooming")->get(*zoom) == true) zoomedFrames_++;
            }
            return true;
        }, o);
        return tutorial ? pilot.playTutorial(tutorial) : pilot.play(level);
    }
    std::set<std::string> seen_;
    int zoomedFrames_ = 0;
};

TEST_F(AutopilotSteps, LevelThreeSwitchesToTheLauncherBeforeItCanShoot) {
    open(3, "Level3");
    const LevelReport r = play(3, 0, {"IntroCanvas/LevelIntroObjects2", "HUD/Level3Help"});
    ASSERT_EQ(r.outcome, "won") << r.toJson().dump();
    EXPECT_TRUE(seen_.count("IntroCanvas/LevelIntroObjects2"));
    EXPECT_TRUE(seen_.count("HUD/Level3Help"));
    EXPECT_EQ(ok({{"cmd", "prefs.get"}, {"key", "onTimeLauncer"}, {"type", "int"}})["value"], 1);
}

TEST_F(AutopilotSteps, LevelFourPassesItsPopUp) {
    open(4, "Level4");
    const LevelReport r = play(4, 0, {"IntroCanvas/Level4Popup"});
    ASSERT_EQ(r.outcome, "won") << r.toJson().dump();
    EXPECT_TRUE(seen_.count("IntroCanvas/Level4Popup"));
}

TEST_F(AutopilotSteps, TheSecondTutorialZoomsFirstAndDismissesItsHelps) {
    open(0, "TutorialHelp2");
    const LevelReport r = play(0, 2, {"HUD/ZoomHelp", "HUD/BulletHelp", "HUD/HealthHelp"});
    ASSERT_EQ(r.outcome, "won") << r.toJson().dump();
    EXPECT_EQ(ok({{"cmd", "scene"}})["scene"], "TutorialHelp2");
    for (const char* help : {"HUD/ZoomHelp", "HUD/BulletHelp", "HUD/HealthHelp"}) EXPECT_TRUE(seen_.count(help)) << help;
    EXPECT_GT(zoomedFrames_, 0);
    EXPECT_EQ(ok({{"cmd", "get"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "helpDone"}})["value"], true);
    EXPECT_EQ(ok({{"cmd", "prefs.get"}, {"key", "playedTutorial"}, {"type", "int"}})["value"], 1);
    // Its buttons are the caller's: the pop-up still shows.
    EXPECT_TRUE(ok({{"cmd", "find"}, {"path", "TutorialPopups/TutorialComplete2"}})["objects"][0]["active"].get<bool>());
}

}  // namespace
}  // namespace vt::test
