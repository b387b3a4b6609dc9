// The sound and music switches and the music objects: which stored values
// the switches turn and which text they show, the menu music carried across
// the menu pages as one object and removed by the loading page, the music
// starters under a switched-off music, and the music switch stopping and
// restarting the menu music on the settings page and the beds of every
// shipped level from its pause page.

#include <functional>
#include <string>
#include <vector>

#include "game/level/Pause.h"
#include "game/progress/PrefKeys.h"
#include "game/shell/Loading.h"
#include "game/shell/MenuBgSound.h"
#include "game/shell/MusicMute.h"
#include "game/shell/SoundMute.h"
#include "game/shell/playBgSound.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

// These are the scene object names of a level's three music beds. The scene lookup test compares
// the whole vector with what the switch returns, so the order counts as much as the names.
const std::vector<std::string> kLevelBeds = {"bgSound", "helicopterSound", "ambiance"};

class SoundMusicTest : public GameTest {
protected:
    // Null means either that no shown object has this name or that the object has no AudioSource,
    // so callers that need to know the object is there must check for null themselves.
    AudioSource* sourceOf(const std::string& name) {
        GameObject* object = GameObject::find(name);
        return object ? object->getComponent<AudioSource>() : nullptr;
    }
    // A missing object also reads as not playing. A test that expects silence should therefore
    // first assert that sourceOf finds something, or it would pass on an empty scene.
    bool playing(const std::string& name) {
        AudioSource* source = sourceOf(name);
        return source && source->isPlaying();
    }
    // Counts root objects by name instead of using find, which returns a single object and could
    // not reveal a second copy brought in by a page.
    int menuMusicObjects() const {
        int n = 0;
        for (GameObject* root : engine_->rootObjects()) n += root->name == "MenuBgSound" ? 1 : 0;
        return n;
    }
    // The tally grows over the events recorded so far, so callers either expect running totals (1,
    // then 2) or subtract a count taken earlier.
    int count(const std::string& kind, const std::string& clip) const {
        int n = 0;
        for (const Event& e : events(kind)) n += e.data["clip"] == clip ? 1 : 0;
        return n;
    }
    // The scene name is checked after two frames. A failed assert returns from this helper only,
    // and the calling test carries on.
    void open(const std::string& scene) {
        SceneManager::loadScene(scene);
        frames(2);
        ASSERT_EQ(SceneManager::activeSceneName(), scene);
    }
    static bool shown(const std::string& path) {
        GameObject* object = GameObject::find(path);
        return object != nullptr;  // lookups see only shown objects
    }
};

// ---- the switches -------------------------------------------------------------------------------

TEST_F(SoundMusicTest, TheSwitchesTurnOnlyAStoredZeroOrOneAndShowItsText) {
    // Lets one loop drive two unrelated switch classes. The check casts the component down without
    // a test, which holds because the same row's add created it.
    struct Kind {
        const char* key;
        std::function<Component&(GameObject&, Text&, Text&)> add;
        std::function<void(Component&)> check;
    };
    const std::vector<Kind> kinds = {
        {"soundKey",
         [](GameObject& g, Text& on, Text& off) -> Component& {
             // The text fields are set right after the component is added and before the first
             // frame runs, so the switch already has both texts when it first shows its state.
             auto& s = g.addComponent<SoundMute>();
             s.soundOnTxt = &on;
             s.SoundOffTxt = &off;
             return s;
         },
         [](Component& c) { static_cast<SoundMute&>(c).SoundCheck(); }},
        {"musicKey",
         [](GameObject& g, Text& on, Text& off) -> Component& {
             auto& m = g.addComponent<MusicMute>();
             m.musicOnTxt = &on;
             m.musicOffTxt = &off;
             return m;
         },
         [](Component& c) { static_cast<MusicMute&>(c).MusicCheck(); }},
    };
    // A row gives the stored value and what must be seen before and after a single press.
    struct Case {
        const char* what;
        std::function<void(const char*)> store;
        int after;                  // the key after one press
        const char* textsAtStart;   // on, off: "10" on shown, "01" off shown, "11" left alone
        const char* textsAfter;
        bool warned;
    };
    // A missing key behaves like 0: the on text shows, and one press stores 1 and turns "10" into
    // "01". Values such as 2 and -1 survive the press, leave both texts shown and log a warning.
    const std::vector<Case> cases = {
        {"nothing stored", [](const char*) {}, 1, "10", "01", false},
        {"on", [](const char* k) { Prefs::setInt(k, 0); }, 1, "10", "01", false},
        {"off", [](const char* k) { Prefs::setInt(k, 1); }, 0, "01", "10", false},
        {"2", [](const char* k) { Prefs::setInt(k, 2); }, 2, "11", "11", true},
        {"-1", [](const char* k) { Prefs::setInt(k, -1); }, -1, "11", "11", true},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.key) + ": " + c.what);
            // Wipes what the previous row left, since its press may have stored a value and the
            // "nothing stored" row needs the key to be absent.
            Prefs::deleteAll();
            c.store(kind.key);
            GameObject& button = make("Switch");
            GameObject& onObject = make("On", &button);
            GameObject& offObject = make("Off", &button);
            Component& component = kind.add(button, onObject.addComponent<Text>(), offObject.addComponent<Text>());
            frame();
            // Reads each object's own active flag, the on text first, so a hidden on text beside a
            // shown off text gives "01".
            const auto texts = [&] {
                return std::string(onObject.activeSelf() ? "1" : "0") + (offObject.activeSelf() ? "1" : "0");
            };
            EXPECT_EQ(texts(), c.textsAtStart);
            // Taken after the first frame and just before the press, so the difference below holds
            // only warnings from the press itself.
            const int warnings = logCount("is neither on (0) nor off (1)");
            kind.check(component);
            // The fallback -99 matches no expected value, so a press that failed to write the key
            // could not pass as a stored 0 or 1.
            EXPECT_EQ(Prefs::getInt(kind.key, -99), c.after);
            EXPECT_EQ(texts(), c.textsAfter);
            EXPECT_EQ(logCount("is neither on (0) nor off (1)") - warnings, c.warned ? 1 : 0);
            destroy(button);
            frame();
        }
    }
}

TEST_F(SoundMusicTest, TheMusicSwitchKnowsWhichScenesHoldWhichMusic) {
    EXPECT_EQ(MusicMute::musicObjectsIn("Settings"), std::vector<std::string>{"MenuBgSound"});
    for (const char* scene : {"Level1", "Level20", "Level6", "TutorialHelp1", "TutorialHelp2"})
        EXPECT_EQ(MusicMute::musicObjectsIn(scene), kLevelBeds) << scene;
    // Several of these begin like a level name. "Level" has no number and "Level1x" has something
    // after it, so matching on the prefix alone would wrongly give them level beds.
    for (const char* scene : {"Level", "LevelSelection", "LevelFailed", "LevelCompleted", "Level1x", "Menu", "Store",
                              "TutorialLevelComplete", "Loading"})
        EXPECT_TRUE(MusicMute::musicObjectsIn(scene).empty()) << scene;
}

// ---- the menu music -----------------------------------------------------------------------------

TEST_F(SoundMusicTest, TheMenuMusicPlaysOnAcrossTheMenuPagesAsOneObjectUntilTheLoadingPage) {
    ASSERT_TRUE(engine_->loadSceneNow("Settings"));
    frames(2);
    // Held as a Ref because the object is destroyed later in the test. The Ref then tests false,
    // where a raw pointer would dangle.
    const Ref<GameObject> music(GameObject::find("MenuBgSound"));
    ASSERT_TRUE(music);
    EXPECT_TRUE(MenuBgSound::created);
    EXPECT_TRUE(playing("MenuBgSound"));
    // The walk passes through Settings, where the music began, and visits LevelSelection twice, so
    // both coming back to the first page and repeating a page are covered.
    for (const char* page : {"LevelSelection", "GunSelection", "Store", "Settings", "LevelSelection"}) {
        SCOPED_TRACE(page);
        open(page);
        EXPECT_EQ(menuMusicObjects(), 1);
        EXPECT_EQ(GameObject::find("MenuBgSound"), music.get()) << "the first one stays";
        EXPECT_TRUE(playing("MenuBgSound"));
    }
    // The play from the first Settings load is the only one, so the five page loads after it must
    // add neither a play nor a stop.
    EXPECT_EQ(count("audio.play", "music_menu"), 1) << "never restarted by the pages' copies";
    EXPECT_EQ(count("audio.stop", "music_menu"), 0);

    // On the way to a level (here the store, so that a menu page follows).
    Loading::nextlevel = "Store";
    SceneManager::loadScene("Loading");
    frames(2);
    ASSERT_EQ(SceneManager::activeSceneName(), "Loading");
    // The object, the static flag and the root count must all agree that the music is gone. The
    // Store page below then raises the flag again with its own copy.
    EXPECT_FALSE(music);
    EXPECT_FALSE(MenuBgSound::created);
    EXPECT_EQ(menuMusicObjects(), 0);
    EXPECT_EQ(count("audio.stop", "music_menu"), 1);

    // Waits at most 120 frames, so a loading page that never moves on fails the assert below
    // instead of hanging the run.
    for (int i = 0; i < 120 && SceneManager::activeSceneName() == "Loading"; ++i) frame();
    ASSERT_EQ(SceneManager::activeSceneName(), "Store");
    frame();
    EXPECT_EQ(menuMusicObjects(), 1);
    EXPECT_TRUE(MenuBgSound::created);
    EXPECT_TRUE(playing("MenuBgSound")) << "the next menu page starts it again";
    EXPECT_EQ(count("audio.play", "music_menu"), 2);
}

TEST_F(SoundMusicTest, WithTheMusicOffNoMusicStartsOnAMenuPageOrInALevel) {
    // Stored before any scene loads, so the music starters already find the music off when they
    // run.
    keys::musicKey.set(1);
    ASSERT_TRUE(engine_->loadSceneNow("Settings"));
    frames(2);
    ASSERT_NE(sourceOf("MenuBgSound"), nullptr);
    EXPECT_FALSE(playing("MenuBgSound"));
    Loading::nextlevel = "Level1";
    open("Loading");
    for (int i = 0; i < 300 && SceneManager::activeSceneName() != "Level1"; ++i) frame();
    ASSERT_EQ(SceneManager::activeSceneName(), "Level1");
    frames(2);
    for (const std::string& bed : kLevelBeds) {
        ASSERT_NE(sourceOf(bed), nullptr) << bed;
        EXPECT_FALSE(playing(bed)) << bed;
    }
    // Looks at the whole event record, which also catches a clip that started and was stopped
    // again before the checks above.
    for (const char* clip : {"music_menu", "music_level", "rotor", "ambience"}) EXPECT_EQ(count("audio.play", clip), 0) << clip;
}

TEST_F(SoundMusicTest, TheSettingsMusicSwitchStopsAndRestartsTheMenuMusicAtOnce) {
    ASSERT_TRUE(engine_->loadSceneNow("Settings"));
    frames(2);
    const std::string music = "PageCanvas/SettingsPanel/Music/MusicSwitch";
    ASSERT_TRUE(playing("MenuBgSound"));
    EXPECT_TRUE(shown(music + "/On"));
    EXPECT_FALSE(shown(music + "/Off"));

    tapButton(music);
    EXPECT_EQ(keys::musicKey.get(), 1);
    EXPECT_FALSE(playing("MenuBgSound"));
    EXPECT_FALSE(shown(music + "/On"));
    EXPECT_TRUE(shown(music + "/Off"));

    tapButton(music);
    EXPECT_EQ(keys::musicKey.get(), 0);
    EXPECT_TRUE(playing("MenuBgSound"));
    EXPECT_TRUE(shown(music + "/On"));
    // One play comes from opening the page and the second from switching the music back on, so the
    // restart is a fresh play event.
    EXPECT_EQ(count("audio.play", "music_menu"), 2);

    // The sound switch beside it stores its key and leaves the music alone.
    tapButton("PageCanvas/SettingsPanel/Sound/SoundSwitch");
    EXPECT_EQ(keys::soundKey.get(), 1);
    EXPECT_TRUE(shown("PageCanvas/SettingsPanel/Sound/SoundSwitch/Off"));
    EXPECT_TRUE(playing("MenuBgSound"));
}

TEST_F(SoundMusicTest, OutsideTheSettingsPageTheMusicSwitchLeavesTheMenuMusicPlaying) {
    ASSERT_TRUE(engine_->loadSceneNow("LevelSelection"));
    frames(2);
    ASSERT_TRUE(playing("MenuBgSound"));
    // This switch has neither of its text fields set, so the press must store the key without any
    // text to change.
    auto& stray = make("Switch").addComponent<MusicMute>();
    frame();
    stray.MusicCheck();
    EXPECT_EQ(keys::musicKey.get(), 1);
    EXPECT_TRUE(playing("MenuBgSound")) << "only the settings page stops it";
}

// ---- the level beds -----------------------------------------------------------------------------

TEST_F(SoundMusicTest, ThePauseMusicSwitchStopsAndRestartsEveryLevelsMusicRotorAndAmbience) {
    const std::string button = "PauseMenu/PausePage/MusicButton";
    for (const char* scene : {"Level1", "Level2", "Level6", "TutorialHelp1"}) {
        SCOPED_TRACE(scene);
        // The sound switch pressed at the end of each pass leaves its key at 1. Without this wipe
        // the next level's press would turn it back to 0 and the check for 1 would fail.
        Prefs::deleteAll();
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        advance(0.2);  // the back-key page hides itself after 0.1 s
        for (const std::string& bed : kLevelBeds) EXPECT_TRUE(playing(bed)) << bed << " at the start";

        GameObject::find("PauseMenu")->getComponent<Pause>()->PauseGame();
        frame();
        EXPECT_TRUE(shown(button + "/On"));
        EXPECT_FALSE(shown(button + "/Off"));
        tapButton(button);
        EXPECT_EQ(keys::musicKey.get(), 1);
        for (const std::string& bed : kLevelBeds) EXPECT_FALSE(playing(bed)) << bed << " switched off";
        EXPECT_TRUE(shown(button + "/Off"));

        tapButton(button);
        EXPECT_EQ(keys::musicKey.get(), 0);
        for (const std::string& bed : kLevelBeds) EXPECT_TRUE(playing(bed)) << bed << " switched on again";
        EXPECT_TRUE(shown(button + "/On"));

        // The sound switch beside it.
        tapButton("PauseMenu/PausePage/SoundButton");
        EXPECT_EQ(keys::soundKey.get(), 1);
        EXPECT_TRUE(shown("PauseMenu/PausePage/SoundButton/Off"));
        for (const std::string& bed : kLevelBeds) EXPECT_TRUE(playing(bed)) << bed;
        // The time scale is static and outlives the scene, so it goes back to 1 before the next
        // level is loaded and advanced.
        Time::setTimeScale(1);
    }
}

// ---- the two-track player ---------------------------------------------------------------------------

TEST_F(SoundMusicTest, TheTwoTrackPlayerPlaysTheStoredTrackWhateverTheMusicSwitchSays) {
    struct Case {
        const char* what;
        int stored;  // -99: nothing stored
        const char* playing;
        int plays;   // of the chosen track, from creation to start
    };
    // The counts fit one play of the menu track at creation and another play at start for a known
    // value. Track 0 therefore gives music_menu 2, track 1 gives music_level 1, and the value 2
    // leaves only the creation play.
    const std::vector<Case> cases = {
        {"nothing stored", -99, "music_menu", 2},
        {"track 0", 0, "music_menu", 2},
        {"track 1", 1, "music_level", 1},
        {"another value keeps the first track", 2, "music_menu", 1},
    };
    // Set once for all rows. The loop deletes only the track key, so the music stays switched off
    // throughout, and every play below happens despite it.
    keys::musicKey.set(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::deleteKey("PlaybgSound");
        if (c.stored != -99) keys::PlaybgSound.set(c.stored);
        // Plays pile up across the rows: music_menu already stands at 2 when the first row is
        // done, so each row must measure its own share.
        const int before = count("audio.play", c.playing);
        GameObject& object = make("Player");
        // While the object is inactive, adding the player does not yet run its creation step,
        // which would otherwise find both clips unset.
        object.setActive(false);
        auto& player = object.addComponent<playBgSound>();
        player.a = AudioClips::get("music_menu");
        player.b = AudioClips::get("music_level");
        player.vol = 0.4f;
        object.setActive(true);  // created as a scene creates it: fields set first
        frame();
        // The test never assigns this source, so it must have been made or found by the player
        // itself.
        ASSERT_TRUE(player.bg);
        EXPECT_EQ(player.bg->clip.name(), c.playing);
        EXPECT_TRUE(player.bg->isPlaying());
        EXPECT_TRUE(player.bg->loop);
        EXPECT_FLOAT_EQ(player.bg->volume, 0.4f);
        EXPECT_FLOAT_EQ(player.bg->spatialBlend, 0.f);
        EXPECT_EQ(count("audio.play", c.playing) - before, c.plays);
        destroy(object);
        frame();
    }
}

}  // namespace
}  // namespace vt::test
