// The weapon set: which gun is equipped (the shop's choice, the tutorials'
// starter rifle, a bad stored value), the swap to the launcher and back,
// the spent launcher, the alert on the first shot in an area, the poses and
// the desktop fire and weapon buttons.

#include <filesystem>
#include <memory>
#include <string>

#include "WeaponRig.h"
#include "game/level/HelicopterManager.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/GunStats.h"
#include "game/weapons/Player.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace vt::test {
namespace {

// Builds a level around a chosen gun, drives the weapon set through its fire and swap calls, and
// reads the outcome from the selected index, the gun objects, the HUD and the gunner's animator.
// Preferences are written before build(), because the weapon set picks its gun while the level
// starts. Poses and timed swaps progress as frames run, so the tests step frames between an action
// and its check. The small helpers here turn logged events and object states into counts or
// strings, and the parameterised suites below run one scenario over several guns, poses or
// settings.
class CurrentGunHandlingTest : public WeaponRig {
protected:
    // Counts over the whole recorded event log, so the result accumulates: a second alert in the
    // same test reads 2, not 1.
    size_t alertsPlayed() const {
        size_t n = 0;
        for (const Event& e : events("audio.play")) n += e.data["clip"] == "alert" ? 1 : 0;
        return n;
    }
    // Holds fire until `done`, counting the shots of the gun in hand.
    template <class F> int shotsUntil(F done, int limit = 60 * 10) {
        // A shot is recognised by a changed timefire around a single frame, so at most one is
        // counted per frame. When `done` already holds, no frame runs and the result is 0.
        int shots = 0;
        for (int i = 0; i < limit && !done(); ++i) {
            // Looked up anew on each pass because the selection may change while fire is held; an
            // empty slot is tolerated and counts no shot.
            const Gun* g = weapons_->gunAt(weapons_->selectedGun);
            const double before = g ? g->timefire : 0;
            frames(1);
            if (g && g->timefire != before) ++shots;
        }
        // Fails the test when the limit ran out first, but still lets the caller have the count.
        EXPECT_TRUE(done());
        return shots;
    }
    // The tests expect 1 after each equip or swap: the old gun object must go inactive when the
    // new one comes out.
    int activeGuns() const {
        int n = 0;
        // The conditional binds last, so this adds 1 when the slot is filled and its object is
        // active; an empty slot adds 0.
        for (const Ref<GameObject>& g : weapons_->guns) n += g && g->activeSelf() ? 1 : 0;
        return n;
    }
    // One digit per crosshair, in the order cursor1, cursor2, cursor3: "100" is a rifle's, "010"
    // the launcher's and "001" a chain gun's.
    std::string cursors() const {
        std::string s;
        for (const Ref<GameObject>& c : {hud_->cursor1, hud_->cursor2, hud_->cursor3}) s += shown(c) ? "1" : "0";
        return s;
    }
};

// ---- the equipped gun ---------------------------------------------------------------------------

TEST_F(CurrentGunHandlingTest, TheStoredGunIsEquippedWhenItIsOneThatCanBe) {
    const struct Case {
        const char* what;
        // A function pointer rather than a value, so that a row can store an int, a float, a text
        // or nothing at all under the same key.
        void (*store)();
        int gun;
        // True where the stored value is refused. Falling back to 0 because nothing is stored is
        // not worth a warning.
        bool warned;
    } cases[] = {
        {"nothing stored", [] {}, 0, false},
        {"rifle 3", [] { Prefs::setInt("currentGunSelected", 3); }, 3, false},
        {"chain gun 8", [] { Prefs::setInt("currentGunSelected", 8); }, 8, false},
        {"9", [] { Prefs::setInt("currentGunSelected", 9); }, 0, true},
        {"-1", [] { Prefs::setInt("currentGunSelected", -1); }, 0, true},
        {"the launcher", [] { Prefs::setInt("currentGunSelected", 5); }, 0, true},
        {"a huge number", [] { Prefs::setInt("currentGunSelected", 2147483647); }, 0, true},
        {"a text", [] { Prefs::setString("currentGunSelected", "6"); }, 0, true},
        {"a float", [] { Prefs::setFloat("currentGunSelected", 2.f); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left behind; without it the first row would also depend on
        // what the fixture had stored.
        Prefs::deleteKey("currentGunSelected");
        c.store();
        // The log keeps growing across the rows, so each row compares the count before and after
        // its one storedGun() call.
        const int warnings = logCount("equipping gun 0");
        EXPECT_EQ(CurrentGunHandling::storedGun(), c.gun);
        EXPECT_EQ(logCount("equipping gun 0") - warnings, c.warned ? 1 : 0);
    }
}

TEST_F(CurrentGunHandlingTest, ACorruptStoredGunStartsTheLevelWithTheStarterRifle) {
    Prefs::setString("currentGunSelected", "rifle");
    // With -1 the rig leaves the preference as stored above, which the logged complaint about
    // "rifle" confirms.
    build(-1);
    EXPECT_EQ(logCount("stored \"currentGunSelected\" holds a value that is not a gun number"), 1);
    EXPECT_EQ(weapons_->selectedGun, 0);
    EXPECT_EQ(weapons_->defaultGun, 0);
    EXPECT_EQ(activeGuns(), 1);
    EXPECT_TRUE(weapons_->guns[0]->activeSelf());
    EXPECT_EQ(counter(), "30/30");
    weapons_->Shoot();
    // Fire is still held from the Shoot() above. Each shot takes one from the magazine, so going
    // from 30 to 25 is five shots.
    EXPECT_EQ(shotsUntil([&] { return held().Clip == 25; }), 5) << "and it fires";
}

class EquipTest : public CurrentGunHandlingTest, public ::testing::WithParamInterface<int> {};

TEST_P(EquipTest, OnlyTheEquippedGunIsOutWithItsCrosshairPoseAndCounter) {
    const int n = GetParam();
    build(n);
    // The expected counts come from the stats table, so a changed magazine size needs no change
    // here.
    const int c = guns::stats(n)->clipSize;
    EXPECT_EQ(weapons_->selectedGun, n);
    EXPECT_EQ(weapons_->defaultGun, n);
    EXPECT_EQ(activeGuns(), 1);
    EXPECT_TRUE(weapons_->guns[static_cast<size_t>(n)]->activeSelf());
    EXPECT_EQ(weapons_->totalGunBullets, c);
    // The launcher's three rockets are set up at the start too, whichever gun is equipped.
    EXPECT_EQ(weapons_->totalLauncerBullets, 3);
    EXPECT_TRUE(weapons_->canChange);
    EXPECT_FALSE(weapons_->shooting);
    EXPECT_EQ(cursors(), guns::isChainGun(n) ? "001" : "100");
    EXPECT_EQ(counter(), std::to_string(c) + "/" + std::to_string(c));
    // The checks above hold directly after build(); the pose needs some animation time to settle.
    advance(0.3);
    EXPECT_EQ(pose(), guns::isChainGun(n) ? "Player_Chain_Idle" : "Player_Idle");
}

// Covers rifles (0, 2, 4) and chain guns (6, 8). The generator must give unique names of letters
// and digits, hence "Gun" plus the index.
INSTANTIATE_TEST_SUITE_P(Guns, EquipTest, ::testing::Values(0, 2, 4, 6, 8),
                         [](const ::testing::TestParamInfo<int>& p) { return "Gun" + std::to_string(p.param); });

// ---- the tutorials --------------------------------------------------------------------------------

// An engine over empty "TutorialHelp1", "TutorialHelp2" and "Level1" scenes;
// the weapon set, level controller, HUD buttons and aim probe are built in code.
class TutorialWeaponsTest : public EngineFixture {
protected:
    TutorialWeaponsTest() : EngineFixture({.assetsDir = testData("scenes_tutorial"), .seed = 3}) {}

    // Loads the scene first and then creates the objects in it, replacing the pointers below; a
    // test can therefore call it once per scene.
    void build(const std::string& scene) {
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        GameObject& levelObject = make("GameManager");
        // Kept inactive while its fields are filled, so the controller becomes active with its
        // targets, gunner and HUD already in place.
        levelObject.setActive(false);
        level_ = &levelObject.addComponent<GameManager>();
        level_->allTargetsList = {1};
        GameObject& gunner = make("Gunner");
        shootHelp_ = &make("ShootHelp");
        make("AimProbe", &gunner).addComponent<BulletPointRayCast>().shootHelp = shootHelp_;
        level_->mainPlayer = &gunner;
        GameObject& hudObject = make("HUD");
        hud_ = &hudObject.addComponent<HUD>();
        hud_->zoomBtn = &make("ZoomButton", &hudObject).addComponent<Image>();
        hud_->zoomBtn->raycastTarget = false;  // as the tutorial locks it until the first shot
        level_->_hud = &hudObject;
        levelObject.setActive(true);

        GameObject& set = make("AllPlayerGuns");
        // Inactive until the list is complete, because the gun to equip is picked from it by
        // index.
        set.setActive(false);
        weapons_ = &set.addComponent<CurrentGunHandling>();
        // Pushed in index order, so that guns[i] is the object named "Gun" plus i, as the index
        // checks of the test rely on.
        for (int i = 0; i < guns::kCount; ++i) {
            GameObject& g = make("Gun" + std::to_string(i), &set);
            g.addComponent<Gun>();
            weapons_->guns.push_back(&g);
        }
        set.setActive(true);
        engine_->runFrames(20);
    }

    GameManager* level_ = nullptr;
    HUD* hud_ = nullptr;
    GameObject* shootHelp_ = nullptr;
    CurrentGunHandling* weapons_ = nullptr;
};

// Gun 7 is stored for all three scenes. The tutorials must ignore it and hand out gun 0, while
// "Level1" shows that the same setup otherwise honours the stored choice.
TEST_F(TutorialWeaponsTest, TheTutorialsHandOutGunZeroAndUnlockTheZoomOnTheirFirstShot) {
    const struct Case {
        const char* scene;
        // The gun expected in hand, not the stored one.
        int gun;
        bool shotCheck, zoomCheck;
    } cases[] = {
        {"TutorialHelp1", 0, true, false},
        {"TutorialHelp2", 0, false, true},
        {"Level1", 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        keys::currentGunSelected.set(7);
        build(c.scene);
        EXPECT_EQ(weapons_->selectedGun, c.gun);
        EXPECT_EQ(weapons_->defaultGun, c.gun);
        EXPECT_TRUE(weapons_->guns[static_cast<size_t>(c.gun)]->activeSelf());
        // Picks the other gun of the pair 0 and 7: for gun 0 it looks at 7, for gun 7 at 0.
        EXPECT_FALSE(weapons_->guns[7 - static_cast<size_t>(c.gun)]->activeSelf());

        const bool tutorial = c.shotCheck || c.zoomCheck;
        weapons_->Shoot();
        // Each tutorial sets its own flag and leaves the other's alone; in "Level1" both stay
        // false.
        EXPECT_EQ(level_->firstShotCheck, c.shotCheck);
        EXPECT_EQ(level_->firstZoomCheck, c.zoomCheck);
        // A tutorial's first shot hides the help object and unlocks the zoom button; an ordinary
        // level touches neither.
        EXPECT_EQ(shootHelp_->activeSelf(), !tutorial);
        EXPECT_EQ(hud_->zoomBtn->raycastTarget, tutorial);
        // Only the first shot does this.
        shootHelp_->setActive(true);
        // Both effects are undone by hand, so a second shot that repeated them would show up as a
        // hidden help and an unlocked button.
        hud_->zoomBtn->raycastTarget = false;
        // Released first, so that the next Shoot() is a new press and not the old one continued.
        weapons_->StopShoot();
        weapons_->Shoot();
        EXPECT_TRUE(shootHelp_->activeSelf());
        EXPECT_FALSE(hud_->zoomBtn->raycastTarget);
    }
}

// Uses the real scene instead of build(), so the weapon set has to be looked up by type and
// weapons_ is not used.
TEST_F(CurrentGunHandlingTest, TheShippedTutorialStartsWithGunZeroWhateverTheShopStored) {
    keys::currentGunSelected.set(6);
    ASSERT_TRUE(engine().loadSceneNow("TutorialHelp1"));
    frames(15);
    auto* set = findObjectOfType<CurrentGunHandling>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->selectedGun, 0);
    EXPECT_TRUE(set->guns[0]->activeSelf());
    EXPECT_FALSE(set->guns[6]->activeSelf());
}

// ---- swapping to the launcher and back ------------------------------------------------------------

TEST_F(CurrentGunHandlingTest, TheLauncherComesOutAndGoesBackFromTheRestPoses) {
    // Gun 7 is a chain gun, which is why the return below expects cursor3 and the counter 110/110.
    build(7);
    weapons_->ChangeGun();
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher);
    EXPECT_EQ(activeGuns(), 1);
    EXPECT_TRUE(weapons_->guns[guns::kLauncher]->activeSelf());
    EXPECT_EQ(hud_->shootButton->sprite, hud_->granadeShoot);
    EXPECT_EQ(hud_->weaponDisplay->sprite, hud_->launcherDisplay);
    EXPECT_EQ(cursors(), "010");
    EXPECT_EQ(counter(), "3/3");
    // No frame has run since the swap, so the rest pose cannot have been reached and this press
    // must be ignored.
    weapons_->ChangeGun();
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher) << "not before the gunner holds it at rest";

    ASSERT_TRUE(runUntil([&] { return pose() == "Player_rocket_idle"; }, 60));
    weapons_->ChangeGun();
    // The log line marks the branch that brings the gun back, so the swap is known to have gone
    // through it.
    EXPECT_EQ(logCount("in condition 2 for gun+++ bullets over"), 1);
    EXPECT_EQ(weapons_->selectedGun, 7);
    EXPECT_TRUE(weapons_->guns[7]->activeSelf());
    EXPECT_FALSE(weapons_->guns[guns::kLauncher]->activeSelf());
    EXPECT_EQ(hud_->shootButton->sprite, hud_->bulletShoot);
    EXPECT_EQ(hud_->weaponDisplay->sprite, hud_->gunDisplay);
    EXPECT_EQ(cursors(), "001");
    EXPECT_EQ(counter(), "110/110");
    // The way out is gated as well: the chain gun has to be back in its own rest pose before the
    // launcher can come out again.
    ASSERT_TRUE(runUntil([&] { return pose() == "Player_Chain_Idle"; }, 60));
    weapons_->ChangeGun();
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher) << "as often as the poses allow";
}

struct BusyPose {
    const char* name;
    int equipped;
    bool toLauncher;  // swap to the launcher first
    // With 1 in a rifle, the first shot empties the magazine and holding fire leads into the
    // reload pose.
    int clip;         // magazine left before firing
    const char* pose;
};

class BusyPoseTest : public CurrentGunHandlingTest, public ::testing::WithParamInterface<BusyPose> {};

// Brings the gunner into a pose other than rest and presses the button while that pose is showing.
// The selection and the active gun object must both stay as they were.
TEST_P(BusyPoseTest, TheWeaponButtonDoesNothing) {
    const BusyPose& c = GetParam();
    build(c.equipped);
    if (c.toLauncher) {
        weapons_->ChangeGun();
        ASSERT_TRUE(runUntil([&] { return pose() == "Player_rocket_idle"; }, 60));
        advance(1);
    }
    // Read after the optional swap, so it is the launcher's index in the launcher row and the
    // equipped gun's in the others.
    const int inHand = weapons_->selectedGun;
    held().Clip = c.clip;
    weapons_->Shoot();
    // Must be a fatal check: if the pose never came up, an unchanged selection afterwards would
    // prove nothing.
    ASSERT_TRUE(runUntil([&] { return pose() == c.pose; }, 120));
    weapons_->ChangeGun();
    EXPECT_EQ(weapons_->selectedGun, inHand);
    EXPECT_TRUE(weapons_->guns[static_cast<size_t>(inHand)]->activeSelf());
    EXPECT_EQ(activeGuns(), 1);
}

INSTANTIATE_TEST_SUITE_P(Poses, BusyPoseTest,
                         ::testing::Values(BusyPose{"RifleReloading", 1, false, 1, "Player_reload"},
                                           BusyPose{"ChainGunFiring", 6, false, 90, "Player_Chain_Fire"},
                                           BusyPose{"LauncherFiring", 0, true, 3, "Player_rocket_fire"}),
                         [](const ::testing::TestParamInfo<BusyPose>& p) { return p.param.name; });

TEST_F(CurrentGunHandlingTest, AnEmptiedLauncherReturnsToTheDefaultGunASecondLaterForGood) {
    build(3);
    weapons_->ChangeGun();
    weapons_->Shoot();
    // canChange turns false when the launcher runs out, so this counts the rockets fired up to
    // that moment.
    int rockets = shotsUntil([&] { return !weapons_->canChange; });
    EXPECT_EQ(logCount(" +++++++++disable "), 1);
    EXPECT_EQ(hud_->shootButton->sprite, hud_->bulletShoot);
    EXPECT_EQ(hud_->weaponDisplay->sprite, hud_->gunDisplay);
    // The launcher's Clip is not its rocket count: three rockets have left, yet it reads 69, less
    // just the one round the bolt chambered.
    EXPECT_EQ(gun(guns::kLauncher).Clip, 70 - 1) << "the magazine the bolt took from";
    weapons_->StopShoot();
    // The release sets the animator's integer, but no frame has run since, so the fire pose may
    // still be showing.
    EXPECT_EQ(pose() == "Player_rocket_fire" || pose() == "Player_rocket_idle", true);

    // Brackets the one-second delay: at 0.95 s the launcher is still in hand, at 1.05 s the
    // default gun must be back.
    advance(0.95);
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher);
    advance(0.1);
    EXPECT_EQ(weapons_->selectedGun, 3);
    EXPECT_EQ(activeGuns(), 1);
    EXPECT_TRUE(weapons_->guns[3]->activeSelf());
    EXPECT_EQ(cursors(), "100");
    EXPECT_EQ(animator_->getInteger("playerCount"), 0);
    EXPECT_EQ(counter(), "70/70");
    EXPECT_EQ(rockets, 3);

    // Waits for the rest pose so that the refusal below comes from the spent launcher and not from
    // a busy gunner.
    ASSERT_TRUE(runUntil([&] { return pose() == "Player_Idle"; }, 60));
    weapons_->ChangeGun();
    EXPECT_EQ(weapons_->selectedGun, 3) << "the launcher is not offered again";
    EXPECT_FALSE(weapons_->canChange);
}

// ---- holding fire -------------------------------------------------------------------------------

TEST_F(CurrentGunHandlingTest, NothingFiresWhileTheGunnerIsInHisReloadPose) {
    build(0);
    animator_->setInteger("playerCount", 2);  // a full magazine, but the gunner reloads
    frames(1);
    ASSERT_EQ(pose(), "Player_reload");
    weapons_->Shoot();
    // Ends on engine time instead of a shot, giving the held trigger many frames in which a shot
    // would be noticed.
    EXPECT_EQ(shotsUntil([&] { return Time::timeAsDouble() > 1.5; }), 0);
    EXPECT_EQ(held().Clip, 30);
    // Fire was never released, so shots resume without a new Shoot() once the gunner leaves the
    // pose: 30 down to 27 is three.
    animator_->setInteger("playerCount", 0);
    EXPECT_EQ(shotsUntil([&] { return held().Clip == 27; }), 3);
}

struct Poses {
    const char* name;
    int equipped;
    bool launcher;
    // Values of the animator's "playerCount". A rifle has 0 for both, so its row relies on
    // `shooting` and the muzzle flash to tell press from release.
    int firing, resting;
};

class PoseTest : public CurrentGunHandlingTest, public ::testing::WithParamInterface<Poses> {};

TEST_P(PoseTest, FirePoseWhilePressedRestPoseOnRelease) {
    const Poses& c = GetParam();
    build(c.equipped);
    if (c.launcher) weapons_->ChangeGun();
    // Gives the launcher's swap time to play out before the trigger is pressed.
    advance(1.1);
    weapons_->Shoot();
    EXPECT_TRUE(weapons_->shooting);
    EXPECT_EQ(animator_->getInteger("playerCount"), c.firing);
    // The flash needs a frame to appear, whereas StopShoot() hides it at once, with no frame in
    // between.
    frames(1);
    EXPECT_TRUE(shown(held().GunMuzzle)) << "the muzzle flash shows while fire is held";
    weapons_->StopShoot();
    EXPECT_FALSE(weapons_->shooting);
    EXPECT_EQ(animator_->getInteger("playerCount"), c.resting);
    EXPECT_FALSE(shown(held().GunMuzzle));
}

INSTANTIATE_TEST_SUITE_P(Guns, PoseTest,
                         ::testing::Values(Poses{"Rifle", 2, false, 0, 0}, Poses{"ChainGun", 8, false, 21, 20},
                                           Poses{"Launcher", 0, true, 11, 10}),
                         [](const ::testing::TestParamInfo<Poses>& p) { return p.param.name; });

class AlertTest : public CurrentGunHandlingTest, public ::testing::WithParamInterface<int> {};

// The alert flag must be raised with sound on (key 0) and off (key 1) alike; the setting decides
// just whether the clip plays.
TEST_P(AlertTest, TheFirstShotInAReachedAreaAlertsItsEnemiesWithOneSound) {
    const int soundKey = GetParam();
    keys::soundKey.set(soundKey);
    build(6);
    HelicopterManager* route = HelicopterManager::_instance.get();
    ASSERT_TRUE(route);

    // Fire stays held from here to the end, so both alerts below come from shots of one long
    // press.
    weapons_->Shoot();  // on the way: nobody is alerted
    frames(20);
    EXPECT_FALSE(GameManager::sendAlert);
    EXPECT_EQ(alertsPlayed(), 0u);
    route->reachedInArea = true;
    frames(30);
    EXPECT_TRUE(GameManager::sendAlert);
    EXPECT_EQ(alertsPlayed(), soundKey == 0 ? 1u : 0u);

    GameManager::sendAlert = false;  // what the route does on its next arrival
    frames(30);
    EXPECT_TRUE(GameManager::sendAlert);
    // The count includes the first alert, so 2 means exactly one more sound for the second area.
    EXPECT_EQ(alertsPlayed(), soundKey == 0 ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SoundKey, AlertTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "SoundOn" : "SoundOff"; });

// ---- the level 3 launcher help -----------------------------------------------------------------------

struct LauncherHelp {
    const char* name;
    // `seen` is the stored onTimeLauncer before the swap: 0 for not yet shown, 1 for done.
    int level, seen;
    bool ends;
};

class LauncherHelpTest : public CurrentGunHandlingTest, public ::testing::WithParamInterface<LauncherHelp> {};

// The help ends when the level is 3 and the key is still 0. Each other row breaks one of these
// conditions and must leave the help, the buttons and the key untouched.
TEST_P(LauncherHelpTest, TheWeaponButtonEndsTheLevelThreeLauncherHelpOnce) {
    const LauncherHelp& c = GetParam();
    keys::onTimeLauncer.set(c.seen);
    build(0);
    // Set after build(), and before the swap that reads it.
    level_->currentLevel = c.level;
    GameObject& help = make("Level3Help");
    level_->level3HelpObjects = &help;
    // Both buttons start locked, so finding them unlocked afterwards can be put down to the help
    // ending.
    hud_->shootButton->raycastTarget = false;
    hud_->zoomBtn->raycastTarget = false;
    weapons_->ChangeGun();
    EXPECT_EQ(level_->launcherHelp, c.ends);
    EXPECT_EQ(help.activeSelf(), !c.ends);
    EXPECT_EQ(hud_->shootButton->raycastTarget, c.ends);
    EXPECT_EQ(hud_->zoomBtn->raycastTarget, c.ends);
    // The first row goes from 0 to 1, which keeps the help from ending a second time; the others
    // keep their 1 and 0.
    EXPECT_EQ(keys::onTimeLauncer.get(), c.ends ? 1 : c.seen);
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher) << "and the swap happens as well";
}

INSTANTIATE_TEST_SUITE_P(Levels, LauncherHelpTest,
                         ::testing::Values(LauncherHelp{"Level3FirstTime", 3, 0, true}, LauncherHelp{"Level3Seen", 3, 1, false},
                                           LauncherHelp{"Level4", 4, 0, false}),
                         [](const ::testing::TestParamInfo<LauncherHelp>& p) { return p.param.name; });

// ---- the gunner ------------------------------------------------------------------------------------

TEST_F(CurrentGunHandlingTest, TheGunnerStartsTheLevelInTheRifleIdlePose) {
    GameObject& gunner = make("Gunner");
    gunner.setActive(false);
    Animator& animator = gunner.addComponent<Animator>();
    animator.controller = "Gunner";
    gunner.addComponent<Player>();
    // 20 is the chain gun's rest value, set while the object is inactive, so the 0 read later must
    // have been written after activation.
    animator.setInteger("playerCount", 20);
    gunner.setActive(true);
    frames(2);
    EXPECT_EQ(animator.getInteger("playerCount"), 0);
    EXPECT_EQ(animator.currentState().name, "Player_Idle");
}

// ---- desktop buttons ---------------------------------------------------------------------------------

TEST_F(CurrentGunHandlingTest, TheDesktopFireAndWeaponButtonsWorkLikeTheHudButtons) {
    build(0);
    Input::injectKey("fire", true);
    // An injected key takes effect when a frame reads it, hence one frame after each press or
    // release that is checked.
    frames(1);
    EXPECT_TRUE(weapons_->shooting);
    Input::injectKey("fire", false);
    frames(1);
    EXPECT_FALSE(weapons_->shooting);

    // A HUD button that takes no touches takes no key either.
    hud_->shootButton->setEnabled(false);
    // The button is disabled here, while the weapon button below stays enabled and merely loses
    // its raycastTarget; either must block its key.
    Input::injectKey("fire", true);
    frames(1);
    EXPECT_FALSE(weapons_->shooting);
    Input::injectKey("fire", false);
    hud_->gunChangeButton->raycastTarget = false;
    Input::injectKey("weapon", true);
    frames(1);
    // Released for a whole frame, so that the press further down starts from a key that is up.
    Input::injectKey("weapon", false);
    frames(1);
    EXPECT_EQ(weapons_->selectedGun, 0);
    hud_->gunChangeButton->raycastTarget = true;
    Input::injectKey("weapon", true);
    frames(1);
    // The same key now swaps, so the refusal above came from the button's raycastTarget and not
    // from the gunner's pose.
    EXPECT_EQ(weapons_->selectedGun, guns::kLauncher);
}

}  // namespace
}  // namespace vt::test
