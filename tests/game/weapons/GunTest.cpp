// The gun's fire cycle on the shipped helicopter: every gun held down
// against its table row (fire interval, magazine, bolt and reload, bullets
// left), and the edges of Shoot(), the reload, the zoom steps and the sounds.

#include <map>
#include <string>
#include <vector>

#include "WeaponRig.h"
#include "game/weapons/AS_Bullet.h"
#include "game/weapons/GunStats.h"
#include "platform/audio/Audio.h"

namespace vt::test {
namespace {

// The first frame that is more than `fireRate` after a shot, counted in frames.
int framesPerShot(float fireRate) {
    int n = 1;
    while (n * static_cast<double>(Time::unscaledDeltaTime()) <= fireRate) ++n;
    return n;
}

// What holding fire produced: the frame of every shot.
struct Burst {
    std::vector<int64_t> shotFrames;
    size_t shots() const { return shotFrames.size(); }
    // Every gap between consecutive shots equals `frames`.
    bool evenlySpaced(int frames) const {
        for (size_t i = 1; i < shotFrames.size(); ++i)
            if (shotFrames[i] - shotFrames[i - 1] != frames) return false;
        return true;
    }
};

class GunTestBase : public WeaponRig {
protected:
    // Runs frames until `done` holds, noting each shot of `gun` (a shot
    // stamps timefire). Fails the test when `done` never holds.
    template <class F> Burst runCounting(Gun& gun, F done, int limit = 60 * 30) {
        Burst burst;
        double last = gun.timefire;
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            if (gun.timefire != last) {
                burst.shotFrames.push_back(Time::frameCount());
                last = gun.timefire;
            }
        }
        EXPECT_TRUE(done()) << "gave up after " << limit << " frames";
        return burst;
    }
    size_t plays(const std::string& clip) const {
        size_t n = 0;
        for (const Event& e : events("audio.play")) n += e.data["clip"] == clip ? 1 : 0;
        return n;
    }
};

// ---- one table row per gun, held down -------------------------------------------------------

class FireCycleTest : public GunTestBase, public ::testing::WithParamInterface<int> {
protected:
    void rifle(int n);
    void chainGun(int n);
    void launcher();
};

void FireCycleTest::rifle(int n) {
    const guns::GunStats row = *guns::stats(n);
    const int c = row.clipSize;
    const std::string full = std::to_string(c) + "/" + std::to_string(c);
    Gun& g = held();
    ASSERT_EQ(g.ClipSize, c);
    ASSERT_EQ(g.Clip, c);
    ASSERT_FLOAT_EQ(g.FireRate, row.fireRate);
    EXPECT_EQ(weapons_->totalGunBullets, c);
    EXPECT_EQ(counter(), full);

    // The magazine, one shot per fire interval; the counter shows the count after each shot.
    weapons_->Shoot();
    const Burst first = runCounting(g, [&] { return g.gunState == Gun::ReloadStart; });
    EXPECT_EQ(first.shots(), static_cast<size_t>(c));
    EXPECT_TRUE(first.evenlySpaced(framesPerShot(row.fireRate))) << "one shot every " << framesPerShot(row.fireRate) << " frames";
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(counter(), "0/" + std::to_string(c));

    // Dry: the gunner reloads, the counter reads empty and the crosshair goes.
    ASSERT_TRUE(runUntil([&] { return pose() == "Player_reload"; }, 10));
    const double reloadFrom = Time::timeAsDouble();
    const float reloadLength = animator_->currentState().length;
    EXPECT_EQ(counter(), "0/" + std::to_string(c));
    EXPECT_FALSE(shown(hud_->cursor1));

    // The new magazine is in once the reload pose is 0.15 through; the bolt then
    // chambers a round from it and hands the gun its bullets.
    const Burst reloading = runCounting(g, [&] { return g.gunState == Gun::Bolt; });
    // (The gun samples the pose's time before the animation step, a frame late.)
    EXPECT_GE(Time::timeAsDouble() - reloadFrom, 0.15 * reloadLength);
    EXPECT_LE(Time::timeAsDouble() - reloadFrom, 0.15 * reloadLength + 4.0 / 60);
    EXPECT_EQ(g.Clip, c - 1);
    const Burst bolt = runCounting(g, [&] { return g.gunState == Gun::Ready; }, 2);
    EXPECT_EQ(g.AmmoIn, c);
    EXPECT_EQ(animator_->getInteger("playerCount"), 0);
    ASSERT_TRUE(ring());
    EXPECT_TRUE(ring()->enabled() && ring()->coolingDown) << "the reload ring starts filling";
    EXPECT_EQ(reloading.shots() + bolt.shots(), 0u) << "nothing fires during the reload";

    // Firing resumes once the gunner is out of the reload pose; the refill
    // is not handed out twice, so this magazine is the chambered one short.
    const Burst second = runCounting(g, [&] { return g.gunState == Gun::ReloadStart; });
    EXPECT_EQ(second.shots(), static_cast<size_t>(c - 1));
    EXPECT_GT(second.shotFrames.front() - first.shotFrames.back(), 0.15 * reloadLength * 60);
}

void FireCycleTest::chainGun(int n) {
    const guns::GunStats row = *guns::stats(n);
    const int c = row.clipSize;
    Gun& g = held();
    ASSERT_EQ(g.ClipSize, c);
    ASSERT_FLOAT_EQ(g.FireRate, row.fireRate);
    EXPECT_EQ(g.AmmoIn, c) << "a full belt";
    EXPECT_EQ(weapons_->totalGunBullets, c);
    EXPECT_TRUE(shown(hud_->cursor3) && !shown(hud_->cursor1));

    weapons_->Shoot();
    const Burst belt = runCounting(g, [&] { return g.gunState == Gun::Bolt; });
    EXPECT_EQ(belt.shots(), static_cast<size_t>(c));
    EXPECT_TRUE(belt.evenlySpaced(framesPerShot(row.fireRate)));
    EXPECT_EQ(g.Clip, c - 1) << "the bolt takes one from the magazine";
    EXPECT_EQ(counter(), "0/" + std::to_string(c));
    const double dryAt = Time::timeAsDouble();

    // No reload pose: the bolt is done at once and the gun fires on.
    Burst next = runCounting(g, [&] { return g.gunState == Gun::Ready; }, 2);
    EXPECT_EQ(g.AmmoIn, c);
    EXPECT_EQ(animator_->getInteger("playerCount"), 20);

    // The counter refresh after running dry shows the chain gun's own crosshair only.
    const Burst more = runCounting(g, [&] { return Time::timeAsDouble() > dryAt + Gun::kCounterRefreshDelay + 0.05; });
    EXPECT_FALSE(shown(hud_->cursor1));
    EXPECT_TRUE(shown(hud_->cursor3));

    const Burst rest = runCounting(g, [&] { return g.gunState == Gun::Bolt; });
    EXPECT_EQ(next.shots() + more.shots() + rest.shots(), static_cast<size_t>(c)) << "the next belt";
    EXPECT_NE(pose(), "Player_reload");
    EXPECT_EQ(g.Clip, c - 2);
}

void FireCycleTest::launcher() {
    weapons_->ChangeGun();
    ASSERT_EQ(weapons_->selectedGun, guns::kLauncher);
    Gun& g = gun(guns::kLauncher);
    frames(2);  // its per-gun values (none: it keeps the scene's)
    EXPECT_EQ(g.AmmoIn, 3);
    EXPECT_FLOAT_EQ(g.FireRate, 1);
    EXPECT_EQ(counter(), "3/3");
    advance(1);

    weapons_->Shoot();
    std::vector<std::string> counters;
    Burst rockets;
    double last = g.timefire;
    for (int i = 0; i < 60 * 6 && weapons_->canChange; ++i) {
        frames(1);
        if (g.timefire != last) {
            rockets.shotFrames.push_back(Time::frameCount());
            counters.push_back(counter());
            last = g.timefire;
        }
    }
    ASSERT_FALSE(weapons_->canChange) << "the empty launcher is given up";
    EXPECT_EQ(rockets.shots(), 3u);
    EXPECT_TRUE(rockets.evenlySpaced(framesPerShot(1)));
    EXPECT_EQ(counters, (std::vector<std::string>{"2/3", "1/3", "0/3"}));

    // A second later the default gun is back; no rocket leaves meanwhile.
    const Burst after = runCounting(g, [&] { return weapons_->selectedGun == 0; }, 70);
    EXPECT_EQ(after.shots(), 0u);
    EXPECT_TRUE(weapons_->guns[0]->activeSelf());
    EXPECT_FALSE(weapons_->guns[guns::kLauncher]->activeSelf());
}

TEST_P(FireCycleTest, HeldDownTheGunFollowsItsTableRow) {
    const int n = GetParam();
    build(guns::isLauncher(n) ? 0 : n);
    if (guns::isRifle(n)) rifle(n);
    else if (guns::isChainGun(n)) chainGun(n);
    else launcher();
}

INSTANTIATE_TEST_SUITE_P(AllGuns, FireCycleTest, ::testing::Range(0, guns::kCount),
                         [](const ::testing::TestParamInfo<int>& p) { return "Gun" + std::to_string(p.param); });

// ---- Shoot() ------------------------------------------------------------------------------------

class GunTest : public GunTestBase {};

TEST_F(GunTest, AShotAtExactlyTheFireIntervalIsRefusedAndOneFrameLaterLeaves) {
    build(0);
    Gun& g = held();
    g.FireRate = 0.5f;
    const double now = Time::timeAsDouble();
    g.timefire = now - 0.5;
    ASSERT_EQ(g.timefire + g.FireRate, now);
    g.Shoot();
    EXPECT_EQ(g.timefire, now - 0.5) << "not later than timefire + FireRate";
    EXPECT_EQ(g.Clip, 30);
    frames(1);
    g.Shoot();
    EXPECT_EQ(g.timefire, Time::timeAsDouble());
    EXPECT_EQ(g.Clip, 29);
}

TEST_F(GunTest, NoShotLeavesAnInactiveBusyOrUnloadedGun) {
    const struct Case {
        const char* what;
        void (*set)(Gun&);
    } cases[] = {
        {"not Active", [](Gun& g) { g.Active = false; }},
        {"cooling down", [](Gun& g) { g.gunState = Gun::Cooldown; }},
        {"in its bolt", [](Gun& g) { g.gunState = Gun::Bolt; }},
        {"reloading", [](Gun& g) { g.gunState = Gun::Reloading; }},
        {"no bullet ready", [](Gun& g) { g.AmmoIn = 0; }},
    };
    build(6);
    Gun& g = held();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gun::State state = static_cast<Gun::State>(g.gunState);
        const int ammo = g.AmmoIn;
        const bool active = g.Active;
        c.set(g);
        const double before = g.timefire;
        g.Shoot();
        EXPECT_EQ(g.timefire, before);
        g.gunState = state;
        g.AmmoIn = ammo;
        g.Active = active;
    }
    g.Shoot();
    EXPECT_EQ(g.timefire, Time::timeAsDouble()) << "and as it was, it fires";
}

TEST_F(GunTest, ASemiAutomaticGunWithOneBulletFiresItThenOnlyStartsTheReload) {
    build(0);
    Gun& g = held();
    g.Clip = 1;
    g.Shoot();
    EXPECT_EQ(counter(), "0/30") << "the shot's own count, in its frame";
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(g.gunState, Gun::Ready);
    EXPECT_EQ(logCount("played sound"), 1);
    advance(0.2);
    const double lastShot = g.timefire;
    g.Shoot();
    EXPECT_EQ(g.timefire, lastShot) << "an empty magazine fires nothing";
    EXPECT_EQ(logCount("played sound"), 1);
    EXPECT_EQ(g.gunState, Gun::ReloadStart);
}

// What the HUD shows through a reload, frame by frame: the counter reads the
// last shot's count at once, then empty; the ring fills steadily from the
// moment the magazine runs dry until the counter and crosshair come back,
// which is when it is full.
TEST_F(GunTest, TheReloadRingFillsOverTheReloadAndIsFullWhenTheCounterComesBack) {
    build(0);
    Gun& g = held();
    ASSERT_TRUE(ring() && ring()->loadingImage);
    g.Clip = 1;
    g.Shoot();
    EXPECT_EQ(counter(), "0/30");
    advance(0.2);
    g.Shoot();  // the pull that finds the magazine empty starts the reload
    const int64_t dryAt = Time::frameCount();
    const auto fill = [&] { return ring()->enabled() ? ring()->loadingImage->fillAmount() : 0.f; };

    float lastFill = 0, fullest = 0;
    int64_t ringStart = -1, ringEnd = -1, counterBack = -1;
    for (int i = 0; i < 60 * 6 && (counterBack < 0 || ringEnd < 0); ++i) {
        frames(1);
        const float f = fill();
        if (ringStart < 0 && ring()->enabled()) ringStart = Time::frameCount();
        if (ringStart >= 0 && ringEnd < 0) {
            if (!ring()->enabled()) {
                ringEnd = Time::frameCount();
            } else {
                EXPECT_GE(f, lastFill) << "the ring never empties while it runs (frame " << Time::frameCount() << ")";
            }
        }
        fullest = std::max(fullest, f);
        lastFill = f;
        if (counterBack >= 0) {
            // Back: the ring has only a frame or two left.
        } else if (counter() != "0/30") {
            counterBack = Time::frameCount();
        } else if (ringStart >= 0 && ringEnd < 0) {
            EXPECT_FALSE(shown(hud_->cursor1)) << "no crosshair while reloading";
        }
    }
    ASSERT_GE(ringStart, 0) << "the ring never started";
    ASSERT_GE(counterBack, 0) << "the counter never came back";
    EXPECT_EQ(counter(), std::to_string(g.Clip) + "/30");
    EXPECT_TRUE(shown(hud_->cursor1));
    EXPECT_GT(fullest, 0.95f) << "the ring fills all the way";
    // It started as the magazine ran dry, well before the new one was in.
    EXPECT_LE(ringStart - dryAt, 30);
    EXPECT_LT(ringStart, counterBack - 60 * 3);
    ASSERT_GE(ringEnd, 0) << "the ring never finished";
    EXPECT_LE(std::abs(ringEnd - counterBack), 2) << "full when the counter returns";
}

TEST_F(GunTest, EachShotSpawnsItsBulletsAtTheBulletPointAndEjectsAShell) {
    build(0);
    Gun& g = held();
    g.BulletNum = 3;
    ASSERT_TRUE(g.bulletPoint);
    g.Shoot();
    const std::vector<AS_Bullet*> bullets = findObjectsOfType<AS_Bullet>();
    ASSERT_EQ(bullets.size(), 3u);
    for (AS_Bullet* b : bullets) {
        EXPECT_EQ(b->transform().position(), g.bulletPoint->transform().position());
        EXPECT_EQ(b->transform().forward(), g.bulletPoint->transform().forward());
    }
    GameObject* shell = GameObject::find("BulletShell(Clone)");
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->transform().position(), g.ShellSpawn->position());
    frames(3);
    EXPECT_GT(Vector3::dot(shell->transform().position() - g.ShellSpawn->position(), g.ShellSpawn->right()), 0)
        << "pushed out to the right";
    advance(5.05);
    EXPECT_FALSE(GameObject::find("BulletShell(Clone)")) << "gone after 5 s";
}

// ---- reload ---------------------------------------------------------------------------------------

TEST_F(GunTest, AFiniteReserveRefillsWhatItHasAndThenTheGunStaysEmpty) {
    build(0);
    Gun& g = held();
    g.InfinityAmmo = false;
    g.AmmoPack = 20;
    g.Clip = 0;
    g.Reload();
    ASSERT_EQ(g.gunState, Gun::ReloadStart);
    ASSERT_TRUE(runUntil([&] { return g.gunState == Gun::Reloading; }, 3));
    ASSERT_TRUE(runUntil([&] { return g.gunState != Gun::Reloading; }, 120));
    EXPECT_EQ(g.Clip, 20);
    EXPECT_EQ(g.AmmoPack, 0);

    // The cycle ends with the bolt; fire the magazine out.
    ASSERT_TRUE(runUntil([&] { return g.gunState == Gun::Ready && g.AmmoIn > 0 && pose() == "Player_Idle"; }));
    weapons_->Shoot();
    const Burst rest = runCounting(g, [&] { return g.gunState == Gun::ReloadStart; });
    EXPECT_EQ(rest.shots(), 19u) << "20 in, one chambered by the bolt";
    const Burst none = runCounting(g, [&] { return Time::timeAsDouble() > 20; }, 60 * 20);
    EXPECT_EQ(none.shots(), 0u);
    EXPECT_EQ(g.gunState, Gun::ReloadStart) << "no reserve, no reload";
    EXPECT_EQ(g.Clip, 0);
    EXPECT_EQ(counter(), "0/30");
}

TEST_F(GunTest, AfterRunningDryTheCounterAndCrosshairComeBackThreePointFourSecondsLater) {
    build(0);
    Gun& g = held();
    g.Clip = 1;
    g.Shoot();
    advance(0.2);
    g.Shoot();  // empty: only starts the reload
    ASSERT_TRUE(runUntil([&] { return pose() == "Player_reload"; }, 10));
    const double dryAt = Time::timeAsDouble();
    ASSERT_TRUE(runUntil([&] { return g.gunState == Gun::Ready && g.AmmoIn > 0; }, 120)) << "reloaded and chambered";
    EXPECT_TRUE(ring()->enabled());
    advance(dryAt + Gun::kCounterRefreshDelay - 1.5 / 60 - Time::timeAsDouble());
    EXPECT_EQ(counter(), "0/30");
    EXPECT_FALSE(shown(hud_->cursor1));
    frames(3);
    EXPECT_EQ(counter(), "29/30");
    EXPECT_TRUE(shown(hud_->cursor1));
}

TEST_F(GunTest, ACounterRefreshStopsWithItsGunObject) {
    build(0);
    Gun& g = held();
    g.Clip = 1;
    weapons_->Shoot();
    ASSERT_TRUE(runUntil([&] { return pose() == "Player_reload"; }));
    ASSERT_FALSE(shown(hud_->cursor1));
    weapons_->StopShoot();
    g.gameObject().setActive(false);
    advance(4);
    g.gameObject().setActive(true);
    advance(0.5);
    EXPECT_FALSE(shown(hud_->cursor1)) << "the refresh of the deactivated gun never came";
}

// ---- zoom -------------------------------------------------------------------------------------------

TEST_F(GunTest, ZoomDeltaStepsWithinTheListOnlyWhileActive) {
    const struct Case {
        int from, plus;
        bool active;
        size_t steps;
        int expected;
    } cases[] = {
        {2, 1, true, 3, 2},  {0, -1, true, 3, 0}, {0, 0, true, 3, 0},   {1, 1, true, 3, 2}, {1, -5, true, 3, 0},
        {2, 0, true, 3, 1},  {0, 1, false, 3, 0}, {2, -1, false, 3, 2}, {0, 1, true, 0, 0}, {0, 1, true, 1, 0},
    };
    Gun& g = make("Gun").addComponent<Gun>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " plus " << c.plus << " active " << c.active << " steps " << c.steps);
        g.ZoomFOVLists.assign(c.steps, 40.f);
        g.IndexZoom = c.from;
        g.Active = c.active;
        g.ZoomDelta(c.plus);
        EXPECT_EQ(g.IndexZoom, c.expected);
    }
}

TEST_F(GunTest, ZoomToggles) {
    Gun& g = make("Gun").addComponent<Gun>();
    g.Zoom();
    EXPECT_TRUE(g.Zooming);
    g.Zoom();
    EXPECT_FALSE(g.Zooming);
}

// ---- sounds ------------------------------------------------------------------------------------------

class GunSoundTest : public GunTestBase, public ::testing::WithParamInterface<int> {};

TEST_P(GunSoundTest, FireAndReloadEndFollowTheSettingTheBoltAndReloadStartAlwaysPlay) {
    const int soundKey = GetParam();
    keys::soundKey.set(soundKey);
    build(0);
    Gun& g = held();
    // One clip per sound, so each can be counted.
    g.SoundGunFire = AudioClips::get("shot_rifle");
    g.SoundBoltStart = AudioClips::get("bolt");
    g.SoundBoltEnd = AudioClips::get("click");
    g.SoundReloadStart = AudioClips::get("reload");
    g.SoundReloadEnd = AudioClips::get("coin");
    g.InfinityAmmo = false;  // the reload-end sound belongs to the finite reload
    g.Clip = 3;
    weapons_->Shoot();
    ASSERT_TRUE(runUntil([&] { return g.gunState == Gun::ReloadStart; }));
    weapons_->StopShoot();
    ASSERT_TRUE(runUntil([&] { return g.gunState == Gun::Ready && g.AmmoIn > 0; }));

    EXPECT_EQ(logCount("played sound " + std::to_string(soundKey)), 3);
    EXPECT_EQ(plays("shot_rifle"), soundKey == 0 ? 3u : 0u);
    EXPECT_EQ(plays("coin") > 0, soundKey == 0) << "reload end";
    EXPECT_GE(plays("bolt"), 1u) << "bolt start";
    EXPECT_GE(plays("click"), 1u) << "bolt end";
    EXPECT_GE(plays("reload"), 1u) << "reload start";
}

INSTANTIATE_TEST_SUITE_P(SoundKey, GunSoundTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "SoundOn" : "SoundOff"; });

TEST_F(GunTest, ThePitchFollowsTheTimeScaleButNotBelowAHalf) {
    build(0);
    Gun& g = held();
    ASSERT_TRUE(g.audiosource);
    for (const auto& [scale, pitch] : std::map<float, float>{{1.f, 1.f}, {0.25f, 0.5f}, {0.7f, 0.7f}, {0.f, 0.5f}}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        frames(1);
        EXPECT_FLOAT_EQ(g.audiosource->pitch, pitch);
    }
    Time::setTimeScale(1);
}

// ---- missing parts --------------------------------------------------------------------------------------

TEST_F(GunTest, AGunWithoutAnimationOrSwitchedOffNeverLeavesItsState) {
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        GameObject& holder = make("Gun");
        Gun& g = holder.addComponent<Gun>();
        if (animated) {
            holder.addComponent<Animation>().clips = {"GunIdle", "GunShoot", "GunReload", "GunBolt"};
            g.Active = false;
        }
        g.AmmoIn = 0;
        g.Clip = 0;
        frames(30);
        EXPECT_EQ(g.gunState, Gun::Ready);
        EXPECT_EQ(g.AmmoIn, 0);
        destroy(holder);
        frames(1);
    }
}

}  // namespace
}  // namespace vt::test
