// Explosive boxes, props and boards: the box that blows up once and whose
// grown blast volume kills the soldiers and bursts the props it catches and
// throws its neighbour box; the launcher's blast by tag; props and boards
// that burst on every hit once worn out.

#include "game/enemies/Hit_Board.h"
#include "game/enemies/Hit_Object.h"
#include "game/enemies/Hit_Rdx.h"
#include "game/enemies/LauncherBlast.h"
#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "TargetTestSupport.h"

namespace vt::test {
namespace {

// Places spawned boxes, props, boards and soldiers on a flat ground, hits them and steps frames to
// watch the damage spread. A box's last hit turns its collider into a larger trigger at once; what
// that volume overlaps is only dealt with in the frames that follow, so the tests check the box
// first and its surroundings after stepping. The launcher's blast skips the volume and is applied
// straight to one collider. Score counters, log lines and audio events serve as evidence and add
// up within a test, so they are compared with earlier values or exact totals.
class BlastTest : public TargetTest {
public:
    BlastTest() {
        GameObject& ground = make("Ground");
        ground.tag = "GroundCollider";
        auto& box = ground.addComponent<BoxCollider>();
        box.size = Vector3(200, 0.2f, 200);
        // The centre lies half the 0.2 height below zero, which puts the top face at y = 0.
        box.center = Vector3(0, -0.1f, 0);
        GameObject& sound = make("rdxBlast");
        auto& source = sound.addComponent<AudioSource>();
        // The source stays silent on waking, so an explosion among the audio events comes from a
        // blast.
        source.playOnAwake = false;
        source.clip = AudioClips::get("explosion");
    }
    // The lookups here are dereferenced unchecked: the object must carry the component, or have a
    // child of that name.
    static Hit_Rdx& rdxOf(GameObject& g) { return *g.getComponent<Hit_Rdx>(); }
    static BoxCollider& boxOf(GameObject& g) { return *g.getComponent<BoxCollider>(); }
    static GameObject& child(GameObject& g, const char* name) { return g.transform().find(name)->gameObject(); }
};

TEST_F(BlastTest, AShotBoxBlowsUpOnceKillsTheSoldiersItsBlastCatchesAndThrowsItsNeighbour) {
    holdGun(0);
    GameObject& box = spawn("RdxBox", {0, 0.5f, 0});
    GameObject& neighbour = spawn("RdxBox", {1.2f, 0.5f, 0});
    GameObject& prop = spawn("BlastBarrel", {0, 0.55f, 2});
    // A side of 6 reaches 3 from the box's centre, so this soldier at 1.6, the neighbour at 1.2
    // and the barrel at 2 are caught, while the soldier at 20 is not. The side of 1 before the
    // blast reaches only 0.5.
    GameObject& near = soldier({-1.6f, 0.8f, 0}, false);
    GameObject& far = soldier({20, 0.8f, 0});
    const float neighbourX = neighbour.transform().position().x;
    Hit_Rdx& rdx = rdxOf(box);
    ASSERT_EQ(rdx.objectHealth, 3);

    // Two of the three hits leave the box whole and its collider solid.
    shoot(rdx, 2);
    EXPECT_TRUE(rdx.isAlive);
    EXPECT_FALSE(boxOf(box).isTrigger);
    const Counters before = counters();
    shoot(rdx);
    EXPECT_FALSE(rdx.isAlive);
    EXPECT_TRUE(rdx.objectBlasted);
    EXPECT_TRUE(boxOf(box).isTrigger);
    EXPECT_EQ(boxOf(box).size, Vector3(6, 6, 6));
    EXPECT_FALSE(box.getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(child(box, "Blast").activeSelf());
    EXPECT_EQ(box.getComponent<Rigidbody>()->mass, 5);
    EXPECT_EQ(logCount(" heavy blasted"), 1);

    frames(2);  // the grown volume reports what it overlaps; the soldier dies on its next frame
    EXPECT_FALSE(near.activeSelf());
    EXPECT_TRUE(far.activeSelf());
    // One body kill: both counts rise by 1 and the reward by 100, while the headshots stay. The
    // far soldier would have doubled this.
    EXPECT_EQ(counters(), (Counters{before.enemyCount + 1, before.killed + 1, before.headShots, before.reward + 100}));
    EXPECT_TRUE(child(prop, "Blast").activeSelf()) << "the prop in reach bursts";

    // The blast reaches the neighbour only as a push: its collider keeps its size and stays solid,
    // so no chain of explosions starts.
    Hit_Rdx& other = rdxOf(neighbour);
    EXPECT_TRUE(other.isAlive) << "thrown, not blown up";
    EXPECT_FALSE(other.objectBlasted);
    EXPECT_FALSE(boxOf(neighbour).isTrigger);
    EXPECT_EQ(boxOf(neighbour).size, Vector3(1, 1, 1));
    EXPECT_TRUE(neighbour.getComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(neighbour.getComponent<Rigidbody>()->mass, 1);
    advance(0.3);
    EXPECT_GT(neighbour.transform().position().x, neighbourX + 0.5f) << "thrown away from the blast";

    shoot(rdx, 3);
    EXPECT_EQ(logCount(" heavy blasted"), 1) << "a box blows up once";
    // Together with the 0.3 s above this makes 1.6 s and two frames, just past the 1.5 s for which
    // the volume lasts.
    advance(1.3);
    EXPECT_EQ(boxOf(box).size, Vector3(1, 1, 1)) << "the blast volume is spent 1.5 s after its first catch";
    // The count is unchanged since the first catch, so the volume killed nobody else while it
    // lasted.
    EXPECT_EQ(counters().killed, before.killed + 1);
}

TEST_F(BlastTest, TheBoxsThreeLateBurstsFollowHalfASecondApart) {
    GameObject& box = spawn("RdxBox", {0, 0.5f, 0});
    frames(1);
    Hit_Rdx& rdx = rdxOf(box);
    // With one health left a single shot sets the box off, whichever gun is held.
    rdx.objectHealth = 1;
    shoot(rdx);
    auto shown = [&] {
        std::vector<bool> out;
        for (const auto& burst : rdx.multiBlastParticles) out.push_back(burst->activeSelf());
        return out;
    };
    ASSERT_EQ(rdx.multiBlastParticles.size(), 3u);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    // The checks fall at 0.55, 1.05 and 1.55 s after the shot, each 0.05 s past a multiple of half
    // a second, so frame rounding cannot hide a burst that is due.
    advance(0.55);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    advance(0.5);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    advance(0.5);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(BlastTest, TheBlastSoundPlaysOnlyWithSoundEffectsOn) {
    for (const int soundKey : {0, 1}) {
        SCOPED_TRACE(soundKey);
        keys::soundKey.set(soundKey);
        // The second round's box stands 10 units from the first, outside the reach of 3 that a
        // blast has.
        GameObject& box = spawn("RdxBox", {soundKey * 10.f, 0.5f, 0});
        frames(1);
        // Events from the first round are still in the list, so the count starts at its present
        // length.
        const size_t before = events("audio.play").size();
        rdxOf(box).BlastObject();
        size_t played = 0;
        for (size_t i = before; i < events("audio.play").size(); ++i)
            played += events("audio.play")[i].data["clip"] == "explosion";
        // The setting is inverted: 0 means sound effects on, and 1 silences them.
        EXPECT_EQ(played, soundKey == 0 ? 1u : 0u);
    }
}

TEST_F(BlastTest, TheLauncherBlastActsByTheTagOfWhatItTouches) {
    holdGun(0);
    GameObject& s = soldier({0, 0.8f, 10});
    GameObject& prop = spawn("BlastBarrel", {10, 0.55f, 10});
    GameObject& box = spawn("RdxBox", {-10, 0.5f, 10});
    GameObject& cover = make("Cover");
    cover.transform().setPosition({0, 1, -10});
    auto& coverCollider = cover.addComponent<BoxCollider>();
    frames(1);

    // The call itself takes the health to 0 and empties the bar; taking the soldier off the field
    // and counting the kill wait for the next frame.
    EXPECT_TRUE(applyLauncherBlast(bodyOf(s)));
    EXPECT_EQ(damageOf(s).hp, 0);
    EXPECT_EQ(barOf(s).pixelInset, Rect(0, 0, 0, 0));
    EXPECT_TRUE(s.activeSelf()) << "the soldier dies on its own next frame";
    frames(1);
    EXPECT_FALSE(s.activeSelf());
    EXPECT_EQ(GameManager::enemiesKilled, 1);

    EXPECT_TRUE(applyLauncherBlast(*prop.getComponent<Collider>()));
    EXPECT_TRUE(child(prop, "Blast").activeSelf());
    EXPECT_EQ(prop.getComponent<Rigidbody>()->mass, 100);

    EXPECT_TRUE(applyLauncherBlast(boxOf(box)));
    EXPECT_TRUE(rdxOf(box).objectBlasted);
    EXPECT_TRUE(boxOf(box).isTrigger);

    // The return value says whether the tag was one the blast acts on, not whether damage was
    // done.
    EXPECT_FALSE(applyLauncherBlast(coverCollider)) << "untagged: not the launcher's business";
    GameObject& bare = make("BareTank");
    bare.tag = "TankAi";
    // The tag alone is enough for true; the missing receiver shows only as a log line.
    EXPECT_TRUE(applyLauncherBlast(bare.addComponent<BoxCollider>()));
    EXPECT_EQ(logCount("carries no Hit_Tank"), 1);
}

TEST_F(BlastTest, APropOrABoardWornOutBurstsAgainOnEveryHit) {
    GameObject& prop = spawn("BlastBarrel", {0, 0.55f, 0});
    GameObject& board = spawn("Board", {5, 1.75f, 0});
    frames(1);
    Hit_Object& p = *prop.getComponent<Hit_Object>();
    Hit_Board& b = *board.getComponent<Hit_Board>();
    ASSERT_EQ(p.objectHealth, 2);
    ASSERT_EQ(b.objectHealth, 3);
    // One hit fewer than each can take, 1 of 2 and 2 of 3, must show no burst yet.
    shoot(p);
    shoot(b, 2);
    EXPECT_FALSE(child(prop, "Blast").activeSelf());
    EXPECT_FALSE(child(board, "Splinters").activeSelf());
    shoot(p);
    shoot(b);
    EXPECT_TRUE(child(prop, "Blast").activeSelf());
    EXPECT_EQ(prop.getComponent<MeshRenderer>()->material(), p.objectBlastMaterial);
    EXPECT_TRUE(child(board, "Splinters").activeSelf());
    EXPECT_EQ(board.getComponent<MeshRenderer>()->getMaterials(), b.objectBlastMaterial);

    // Worn out, each hit bursts it again: the burst restarts.
    child(prop, "Blast").setActive(false);
    child(board, "Splinters").setActive(false);
    shoot(p);
    shoot(b);
    EXPECT_TRUE(child(prop, "Blast").activeSelf());
    EXPECT_TRUE(child(board, "Splinters").activeSelf());
    // Health stops at 0: the third hit on a prop that started with 2 does not take it to -1.
    EXPECT_EQ(p.objectHealth, 0);
    // Three hits on the prop and four on the board (2 + 1 + 1), each logged once.
    EXPECT_EQ(logCount("hitted"), 7);
    EXPECT_EQ(GameManager::enemiesKilled, 0) << "props and boards are not kills";
}

}  // namespace
}  // namespace vt::test
