// The standing soldier kinds: the rifleman (Enemy), the machine gunner and
// the rifleman in cover. When their shooting cycles hurt the player, how hits
// restart them, the run to the firing spot, the muzzle and the body tilt.

#include "SoldierTestSupport.h"
#include "platform/physics/Physics.h"

namespace vt::test {
namespace {

using SoldierKindTest = SoldierTest;


// Pairs a prefab with the name its behaviour is registered under, so that a test can loop over
// kinds that have different behaviour classes.
struct Kind {
    const char* prefab;
    const char* behaviour;
};
// Only the kinds that wait for the alert belong here, because the tests looping over this table
// expect silence until sendAlert is set. Snipers and shotgunners fire without it.
constexpr Kind kStandingKinds[] = {
    {"EnemyRifleman", "Enemy"}, {"EnemyMachineGunner", "EnemyMachineGun"}, {"EnemyHideShooter", "EnemyHideShoot"}};

HitReaction& reactionOf(GameObject& s, const char* behaviour) {
    // The component is found by name and then cast across to the HitReaction interface, which lets
    // one loop hit every kind. The soldier must carry that behaviour, since the result is
    // dereferenced directly.
    return *dynamic_cast<HitReaction*>(s.getComponent(behaviour));
}

TEST_F(SoldierKindTest, NoKindShootsOrHurtsBeforeTheAlert) {
    for (const Kind& k : kStandingKinds) {
        SCOPED_TRACE(k.prefab);
        GameObject& s = place(k.prefab, {0, 0.8f, 0});
        int seen = 0;
        // The projectile count is summed over all frames, so a total of 0 means that no single
        // frame had a shot in the air.
        const auto hurts = recordHurts(30, [&](double) { seen += projectilesAlive(); });
        EXPECT_TRUE(hurts.empty());
        EXPECT_EQ(seen, 0);
        EXPECT_FALSE(s.getComponent<BodyRotateSegmentEnemy>()->enabled()) << "no aim taken yet";
        destroy(s);
        frames(1);
    }
}

TEST_F(SoldierKindTest, AnAlertedRiflemanHurtsTwoSecondsAfterTakingAimThenEveryFiveSeconds) {
    addFireSounds();
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    Enemy& e = *s.getComponent<Enemy>();
    // A start time of 0 means the first cycle has no opening pause. A hit raises it to 2, which is
    // what delays the later cycles in the next test.
    ASSERT_EQ(e.shootStartTime, 0);
    GameManager::sendAlert = true;
    frames(1);  // alert; no spot to run to, facing its heading already: aims and starts at once
    EXPECT_TRUE(e.isAlert);
    EXPECT_TRUE(e.isReached);
    EXPECT_FALSE(e.isRunning);
    EXPECT_TRUE(s.getComponent<BodyRotateSegmentEnemy>()->enabled());
    EXPECT_EQ(soundsOf("enemyFire1"), 0);
    frames(1);  // the first shot plays one frame later
    EXPECT_EQ(soundsOf("enemyFire1"), 1);
    const auto hurts = recordHurts(13);
    // The recording starts two frames after the alert, so each hurt reads slightly early. The
    // three-frame tolerance covers that shift.
    expectTimes(timesOf(hurts), {2.0, 7.0, 12.0}, 3 * kFrame);
    for (const Hurt& h : hurts) EXPECT_EQ(h.amount, 1) << "the level's per-shot value";
}

TEST_F(SoldierKindTest, AfterAHitEveryRiflemanCyclePausesTwoSecondsFirst) {
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    GameManager::sendAlert = true;
    frames(1);
    advance(3);
    holdGun(2);
    shoot(*s.getComponent<Hit_Body>());  // 3 of its 10 hit points
    EXPECT_EQ(s.getComponent<Enemy>()->shootStartTime, 2);
    EXPECT_LT(damageOf(s).hp, 10);
    const auto hurts = recordHurts(19);
    // The hit puts a 2 s pause in front of every 5 s cycle, making it 7 s long. The first hurt
    // comes at 2 + 2 = 4.0, then 11.0 and 18.0.
    expectTimes(timesOf(hurts), {4.0, 11.0, 18.0}, 4 * kFrame);
}

TEST_F(SoldierKindTest, HitsMoreOftenThanEveryTwoSecondsKeepEachKindFromHurting) {
    addFireSounds();
    for (const Kind& k : kStandingKinds) {
        SCOPED_TRACE(k.prefab);
        // The alert flag is static and still set from the previous pass, so it is cleared before
        // placing the next soldier, which would otherwise be alerted while being placed.
        GameManager::sendAlert = false;
        GameObject& s = place(k.prefab, {0, 0.8f, 0});
        GameManager::sendAlert = true;
        frames(1);
        // The sound count keeps growing over the whole test, so the gunner is judged by the
        // difference from this starting value.
        const int gunnerShotsBefore = soundsOf("enemyFire2");
        int seen = 0;
        double lastHit = 0;
        const auto hurts = recordHurts(30, [&](double t) {
            // The first hit comes 1.5 s in, ahead of the earliest possible hurt at 2.0. Every
            // later hit falls inside the 2 s pause that the one before it began.
            if (t - lastHit >= 1.5) {
                lastHit = t;
                reactionOf(s, k.behaviour).HurtAndShootAgain();
            }
            seen += projectilesAlive();
        });
        EXPECT_TRUE(hurts.empty());
        // The gunner pauses 2 s before its first shot, so hits 1.5 s apart leave it silent. The
        // rifleman opens with a shot right after the alert, so the same cannot be asked of it.
        if (std::string(k.prefab) == "EnemyMachineGunner") {
            EXPECT_EQ(seen, 0) << "the gunner never fires at all";
            EXPECT_EQ(soundsOf("enemyFire2"), gunnerShotsBefore);
        }
        destroy(s);
        frames(1);
    }
}

TEST_F(SoldierKindTest, TheMachineGunnerFiresThirteenShotsABurstAndHurtsOnTheSixthAndThirteenth) {
    addFireSounds();
    GameObject& s = place("EnemyMachineGunner", {0, 0.8f, 0});
    EXPECT_EQ(s.getComponent<EnemyMachineGun>()->shootStartTime, 2);
    GameManager::sendAlert = true;
    const auto hurts = recordHurts(13.1);
    // After the 2 s pause the shots are 0.2 s apart. The sixth falls at 2 + 5 x 0.2 = 3.0 and the
    // thirteenth at 2 + 12 x 0.2 = 4.4. A cycle is 8.6 s, which gives 11.6 and 13.0 for the second
    // burst.
    expectTimes(timesOf(hurts), {3.0, 4.4, 11.6, 13.0}, 3 * kFrame);
    EXPECT_EQ(soundsOf("enemyFire2"), 26) << "two bursts of thirteen";
    EXPECT_EQ(soundsOf("enemyFire1"), 0);
}

TEST_F(SoldierKindTest, TheRiflemanInCoverHurtsThreeTimesPerSixteenSecondsAndHidesEightOfThem) {
    GameObject& s = place("EnemyHideShooter", {0, 0.8f, 0});
    GameManager::sendAlert = true;
    std::vector<double> hidden;
    const auto hurts = recordHurts(30, [&](double t) {
        // Frames that are still blending into or out of the pose are left out, so only time fully
        // in cover is counted.
        if (animatorOf(s).currentState().isName("Hide") && !animatorOf(s).isInTransition()) hidden.push_back(t);
    });
    // One cycle is 16 s with hurts at 2, 11 and 13. Adding 16 gives 18, 27 and 29.
    expectTimes(timesOf(hurts), {2.0, 11.0, 13.0, 18.0, 27.0, 29.0}, 3 * kFrame);
    ASSERT_FALSE(hidden.empty());
    EXPECT_NEAR(hidden.front(), hurts[0].at + 1, 0.3) << "a second after the first burst";
    // Index 4 is the hurt at 27.0, the first after the second stay in cover. The last hidden frame
    // must not come later than that.
    EXPECT_LE(hidden.back(), hurts[4].at) << "out of cover for the second cycle's burst";
}

TEST_F(SoldierKindTest, FireSoundsPlayOnlyWithSoundEffectsOnAndNeverForTheRiflemanInCover) {
    addFireSounds();
    GameObject& rifleman = place("EnemyRifleman", {-3, 0.8f, 0});
    GameObject& hider = place("EnemyHideShooter", {3, 0.8f, 0});
    GameManager::sendAlert = true;
    // This stops just short of the second cycle at 5 s, so only one cycle of the rifleman is
    // heard. The soldier in cover has fired by then too and adds nothing to the count of 4.
    advance(4.9);
    EXPECT_EQ(soundsOf("enemyFire1"), 4) << "the opening shot and the burst of three";
    // A stored value of 1 turns sound effects off. The cycles go on during the next 10 s, yet the
    // count stays at 4.
    keys::soundKey.set(1);
    advance(10);
    EXPECT_EQ(soundsOf("enemyFire1"), 4);
    EXPECT_TRUE(rifleman.activeSelf() && hider.activeSelf());
}

// The gunner's arrival wants distance exactly 0 and its world yaw exactly on
// yRot; one that never faces yRot exactly only opens fire on the alert.
TEST_F(SoldierKindTest, APresetRunningGunnerStartsOnArrivalOnlyWhenItsYawIsExact) {
    struct Case {
        float yaw, yRot;
        bool firesBeforeAlert;
    };
    // Both gunners face yaw 0, so only the second, which wants 90, misses its heading.
    for (const Case c : {Case{0, 0, true}, Case{0, 90, false}}) {
        SCOPED_TRACE(c.yRot);
        GameManager::sendAlert = false;
        GameObject& s =
            instantiate(PrefabRef::load("EnemyMachineGunner"), {0, 0.8f, 0}, Quaternion::euler(0, c.yaw, 0));
        EnemyMachineGun& g = *s.getComponent<EnemyMachineGun>();
        g.isRunning = true;
        g.speed = 0;  // holds its heading: only the exact test decides
        g.yRot = c.yRot;
        const auto before = recordHurts(10);
        // Arriving and opening fire are separate steps: both gunners count as having reached their
        // spot, but only the one with the exact yaw stops running and starts its cycle.
        EXPECT_TRUE(g.isReached);
        EXPECT_EQ(before.empty(), !c.firesBeforeAlert);
        EXPECT_EQ(g.isRunning, !c.firesBeforeAlert);
        if (!c.firesBeforeAlert) {
            GameManager::sendAlert = true;
            // The alert starts a cycle even though isRunning is still set, with the usual first
            // burst counted from the alert.
            expectTimes(timesOf(recordHurts(5)), {3.0, 4.4}, 3 * kFrame);
        }
        destroy(s);
        frames(1);
    }
}

TEST_F(SoldierKindTest, AHitGunnerStillRunningKeepsItsCycleButAStandingOneRestarts) {
    GameObject& s = place("EnemyMachineGunner", {0, 0.8f, 0});
    EnemyMachineGun& g = *s.getComponent<EnemyMachineGun>();
    GameManager::sendAlert = true;
    advance(1.5);
    GameObject& far = make("FarSpot");
    // With the spot 50 units away and a speed of 0 the gunner can never arrive, so isRunning stays
    // set for as long as the test needs it.
    far.transform().setPosition({0, 0.8f, 50});
    g.target1 = far.transform();
    g.speed = 0;
    g.isRunning = true;  // as if still on its way
    g.HurtAndShootAgain();
    // 1.5 s of the cycle have passed, so its hurt at 3.0 is 1.5 s away. A restart would have moved
    // it to 3.0 from here, outside this 2 s window.
    expectTimes(timesOf(recordHurts(2)), {1.5}, 3 * kFrame);  // the alert's burst goes on: 3.0 s
    g.isRunning = false;
    g.HurtAndShootAgain();
    // The old burst stands 3.5 s into its cycle and would hurt again after 0.9 s. Seeing 3.0 and
    // 4.4 instead shows that it was replaced.
    expectTimes(timesOf(recordHurts(5)), {3.0, 4.4}, 3 * kFrame);
}

TEST_F(SoldierKindTest, ARiflemanRunsToItsSpotTurnsToItsHeadingAndOpensFire) {
    GameObject& spot = make("Spot");
    spot.transform().setPosition({0, 0.8f, 8});
    spot.transform().setEulerAngles({0, 60, 0});
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    Enemy& e = *s.getComponent<Enemy>();
    e.target = spot.transform();
    e.speed = 4;
    // This differs from the spot's yaw of 60 on purpose: the soldier must end on its own firing
    // heading and not copy the rotation of the spot.
    e.yRot = 90;
    GameManager::sendAlert = true;
    frames(1);
    EXPECT_TRUE(e.isRunning);
    EXPECT_FALSE(e.isReached);
    EXPECT_TRUE(animatorOf(s).nextState().isName("Run") || animatorOf(s).currentState().isName("Run"));
    double startedAt = -1;
    const auto hurts = recordHurts(12, [&](double t) {
        // The negative start value marks that nothing is recorded yet, so only the first frame
        // after the run is kept.
        if (startedAt < 0 && !e.isRunning) startedAt = t;
    });
    ASSERT_GT(startedAt, 0);
    EXPECT_TRUE(e.isReached);
    // The run ends within a unit of the spot, so an exact position must not be expected here.
    EXPECT_LE(Vector3::distance(s.transform().position(), spot.transform().position()), 1.0f);
    const float yaw = s.transform().localEulerAngles().y;
    EXPECT_TRUE(89 <= yaw && yaw <= 90) << yaw;
    ASSERT_FALSE(hurts.empty());
    EXPECT_NEAR(hurts.front().at, startedAt + 2.0, 3 * kFrame);
}

TEST_F(SoldierKindTest, AimingIsTakenFromJustBelowTheHeadingWhereverItPoints) {
    // Headings of 1 and 359 lie on either side of the wrap at 0. Starting 30 below 1 means yaw
    // -29, so that turn has to cross it.
    for (const float yRot : {1.f, 90.f, 180.f, 270.f, 359.f}) {
        for (const float from : {yRot - 30, yRot}) {
            SCOPED_TRACE(testing::Message() << yRot << " from " << from);
            GameManager::sendAlert = false;
            GameObject& s = place("EnemyRifleman", {0, 0.8f, 0}, from);
            Enemy& e = *s.getComponent<Enemy>();
            e.yRot = yRot;
            GameManager::sendAlert = true;
            advance(5);
            EXPECT_FALSE(e.isRunning) << "aimed and shooting";
            destroy(s);
            frames(1);
        }
    }
}

// A hit while running begins a cycle and the arrival would begin another;
// side by side they would hurt the player twice as often.
TEST_F(SoldierKindTest, AHitWhileRunningAndTheArrivalLeaveOneRiflemanCycle) {
    GameObject& spot = make("Spot");
    spot.transform().setPosition({0, 0.8f, 3});
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    Enemy& e = *s.getComponent<Enemy>();
    e.target = spot.transform();
    e.speed = 2;
    GameManager::sendAlert = true;
    // Early enough that most of the 3 units are still ahead, so the hit really lands during the
    // run.
    advance(0.25);
    e.HurtAndShootAgain();
    EXPECT_TRUE(e.isRunning) << "the run goes on";
    const auto hurts = recordHurts(30);
    EXPECT_FALSE(e.isRunning);
    ASSERT_GE(hurts.size(), 4u);
    // The hit's 2 s pause and the 2 s up to the hurt make 4.0. The arrival falls inside this time
    // and must not start the cycle over.
    EXPECT_NEAR(hurts.front().at, 4.0, 3 * kFrame) << "the hit's cycle";
    // A second cycle running alongside would put extra hurts between these and break the steady 7
    // s gap.
    for (size_t i = 1; i < hurts.size(); ++i) EXPECT_NEAR(hurts[i].at - hurts[i - 1].at, 7.0, 3 * kFrame) << i;
}

TEST_F(SoldierKindTest, AGunnerAlertedOnItsWayKeepsOneBurstAfterArriving) {
    GameObject& spot = make("Spot");
    spot.transform().setPosition({0, 0.8f, 4});
    GameObject& s = place("EnemyMachineGunner", {0, 0.8f, 0});
    EnemyMachineGun& g = *s.getComponent<EnemyMachineGun>();
    g.isRunning = true;
    g.target1 = spot.transform();
    g.speed = 2;
    GameManager::sendAlert = true;
    const auto hurts = recordHurts(30);
    EXPECT_TRUE(g.isReached);
    EXPECT_FALSE(g.isRunning) << "faces yRot exactly: starts on arrival";
    // The times count from the alert and not from the arrival: 3.0 and 4.4, repeated every 8.6 s.
    // The next would be 30.2, just outside the window.
    expectTimes(timesOf(hurts), {3.0, 4.4, 11.6, 13.0, 20.2, 21.6, 28.8}, 3 * kFrame);
}

TEST_F(SoldierKindTest, AMuzzleOutOfRangeShowsNoShotsButTheSoldierStillHurts) {
    struct Case {
        Vector3 player;
        bool shotsSeen;
    };
    for (const Case c : {Case{{0, 2, 20}, true}, Case{{0, 2, 120}, false}}) {
        SCOPED_TRACE(c.player.z);
        GameManager::sendAlert = false;
        player().transform().setPosition(c.player);
        GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
        GameManager::sendAlert = true;
        int seen = 0;
        // The highest count in any frame is kept, since shots vanish after a second and may be
        // gone by the end of the recording.
        const auto hurts = recordHurts(7.5, [&](double) { seen = std::max(seen, projectilesAlive()); });
        EXPECT_EQ(muzzleOnRange(s), c.shotsSeen);
        EXPECT_EQ(seen > 0, c.shotsSeen);
        // The hurts come from the firing cycle and not from projectiles reaching the player, so
        // they keep the same times at both distances.
        expectTimes(timesOf(hurts), {2.0, 7.0}, 4 * kFrame);
        destroy(s);
        advance(1.1);  // its last shots are gone
    }
}

TEST_F(SoldierKindTest, KillingASoldierEndsItsCycleAtOnce) {
    for (const char* prefab :
         {"EnemyRifleman", "EnemyMachineGunner", "EnemyHideShooter", "EnemySniper", "EnemyShotgunner"}) {
        SCOPED_TRACE(prefab);
        GameManager::sendAlert = false;
        GameObject& s = place(prefab, {0, 0.8f, 0});
        GameManager::sendAlert = true;
        // Ten seconds cover the first hurt of every kind, the latest being the gunner's at 3.0.
        // Without this check the silence after the kill would prove nothing.
        ASSERT_FALSE(recordHurts(10).empty()) << "it was shooting";
        holdGun(5);
        shoot(*headOf(s).getComponent<Hit_Head>());
        frames(1);
        EXPECT_FALSE(s.activeSelf());
        // 20 s is longer than the longest cycle here, the sniper's 17.5 s, so a loop that survived
        // the kill would show up.
        EXPECT_TRUE(recordHurts(20).empty());
    }
}

TEST_F(SoldierKindTest, TheBodyTiltSetsTheSpineFromTheParentsPitchAndRoll) {
    GameObject& group = make("Area");
    group.transform().setLocalEulerAngles({10, 30, 5});
    GameObject& s = instantiate(PrefabRef::load("EnemyRifleman"), &group.transform());
    frames(1);
    auto& tilt = *s.getComponent<BodyRotateSegmentEnemy>();
    EXPECT_FALSE(tilt.enabled());
    ASSERT_TRUE(tilt.rotateSegment);
    EXPECT_EQ(tilt.rotateSegment->gameObject().name, "Body");
    GameManager::sendAlert = true;
    // One frame takes the alert and switches the tilt on, and the next gives the tilt time to set
    // the spine.
    frames(2);
    EXPECT_TRUE(tilt.enabled());
    const Vector3 e = tilt.rotateSegment->localEulerAngles();
    EXPECT_NEAR(e.x, tilt.segmentRotateDegree, 1e-3);
    // The parent's pitch of 10 ends up in the spine's yaw and its roll of 5 stays in roll. The
    // parent's own yaw of 30 plays no part.
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.z, 5, 1e-3);
}

// ---- the animation state machines -------------------------------------------

TEST_F(SoldierKindTest, EverySoldierTriggerLeadsToItsOwnPoseEvenFromThatPose) {
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    Animator& a = animatorOf(s);
    const std::pair<const char*, const char*> cases[] = {
        {"run", "Run"},   {"shootIdle", "ShootIdle"}, {"shoot", "Shoot"}, {"reload", "Reload"},
        {"hurt", "Hurt"}, {"hide", "Hide"},           {"walk", "Walk"},   {"idle", "Idle"},
    };
    for (const auto& [trigger, state] : cases) {
        SCOPED_TRACE(trigger);
        // Each trigger is tried from Idle and from its own pose, because a state that could not be
        // re-entered would leave the trigger waiting.
        for (const char* from : {"Idle", state}) {
            a.play(from);
            a.setTrigger(trigger);
            frames(1);
            EXPECT_TRUE(a.currentState().isName(state) || a.nextState().isName(state))
                << a.currentState().name << " -> " << a.nextState().name;
            advance(0.3);  // the trigger was used up: nothing more happens on its account
            a.play("Idle");
            // A trigger left unused would pull the animator out of Idle again within these frames.
            frames(2);
            EXPECT_TRUE(a.currentState().isName("Idle")) << a.currentState().name;
        }
    }
}

TEST_F(SoldierKindTest, TheLatestSoldierTriggerWinsOverOnesStillWaiting) {
    GameObject& spot = make("Spot");
    // Half a unit is already within the arrival distance, so the run starts and ends in the same
    // frame and both triggers are set together.
    spot.transform().setPosition({0, 0.8f, 0.5f});
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    s.getComponent<Enemy>()->target = spot.transform();
    GameManager::sendAlert = true;
    frames(1);  // "run" for the alert and "shootIdle" for the arrival, in one frame
    advance(0.4);
    EXPECT_FALSE(animatorOf(s).currentState().isName("Run"));
    EXPECT_FALSE(animatorOf(s).nextState().isName("Run"));
}

TEST_F(SoldierKindTest, TheCountMachinesFollowEachKindsValues) {
    struct Case {
        const char* prefab;
        const char* behaviour;
        std::vector<std::pair<int, const char*>> values;
    };
    const Case cases[] = {
        {"EnemySniper",
         "EnemySniper",
         {{0, "ShootAnimationCount"}, {1, "ReloadAnimation"}, {2, "Idle"}, {3, "hurtAnimationCount"}}},
        {"EnemyShotgunner",
         "EnemyShotGun",
         {{0, "ShootAnimationCount"},
          {1, "hurtAnimationCount"},
          {2, "ReloadAnimation"},
          {3, "Idle"},
          {4, "RunAnimation"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject& s = place(c.prefab, {0, 0.8f, 0});
        dynamic_cast<Behaviour&>(*s.getComponent(c.behaviour)).stopRoutine("CheckAnimation");  // values by hand only
        Animator& a = animatorOf(s);
        for (const auto& [value, state] : c.values) {
            a.setInteger("animCount", value);
            // The wait lets the change of pose finish, since only the current state is checked
            // below and not the one being blended in.
            advance(0.2);
            EXPECT_TRUE(a.currentState().isName(state)) << value << ": " << a.currentState().name;
        }
        destroy(s);
        frames(1);
    }
}

// ---- the muzzle -------------------------------------------------------------

using EnemyShootTest = SoldierTest;

TEST_F(EnemyShootTest, TheMuzzleFollowsThePlayerInRangeAndFindsTheTaggedPlayerByItself) {
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    EnemyShoot& m = *s.getComponentInChildren<EnemyShoot>();
    EXPECT_EQ(m.player.get(), &player().transform()) << "the prefab leaves it empty";
    EXPECT_TRUE(m.onRange);
    const Vector3 toPlayer = (player().transform().position() - m.transform().position()).normalized();
    EXPECT_NEAR(Vector3::dot(m.transform().forward(), toPlayer), 1, 1e-4);
    m.range = 5;
    // onRange is worked out anew each frame, so the shorter range takes effect only after one has
    // run.
    frames(1);
    EXPECT_FALSE(m.onRange);
}

TEST_F(EnemyShootTest, AShotStartsOneUnitAheadFliesOffAndIsGoneAfterASecond) {
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    EnemyShoot& m = *s.getComponentInChildren<EnemyShoot>();
    const Vector3 ahead = m.transform().position() + m.transform().forward();
    m.Shoot();
    std::vector<GameObject*> shots;
    // The player's bullets carry the same tag, so the name is needed to pick out the soldier's
    // shot.
    for (GameObject* g : GameObject::findAllWithTag("Bullet"))
        if (g->name == "EnemyBullet(Clone)") shots.push_back(g);
    ASSERT_EQ(shots.size(), 1u);
    Ref<GameObject> shot = *shots.front();
    EXPECT_LT(Vector3::distance(shot->transform().position(), ahead), 1e-4f);
    // The player's bullets look through it: tagged like them, on the layer their rays skip.
    EXPECT_FALSE(Physics::raycast(ahead - m.transform().forward() * 0.5f, m.transform().forward(), 1.f,
                                  AS_Bullet::ignoreWalkThru)
                     .has_value());
    frames(10);
    ASSERT_TRUE(shot);
    const Vector3 v = shot->getComponent<Rigidbody>()->velocity;
    // An impulse of 20 on a mass of 0.05 gives a speed of 400, so the bound of 100 leaves plenty
    // of room.
    EXPECT_GT(Vector3::dot(v, m.transform().forward()), 100) << "20 units of impulse on a 0.05 body";
    advance(1.0);
    EXPECT_FALSE(shot);
}

TEST_F(EnemyShootTest, AMuzzleWithoutAProjectileWarnsOnceAndFiresNothing) {
    GameObject& s = place("EnemyRifleman", {0, 0.8f, 0});
    EnemyShoot& m = *s.getComponentInChildren<EnemyShoot>();
    m.projectile = PrefabRef();
    m.Shoot();
    // The second call shows that the warning is given once for the muzzle and not once per shot.
    m.Shoot();
    EXPECT_EQ(projectilesAlive(), 0);
    EXPECT_EQ(logCount("has no projectile"), 1);
}

}  // namespace
}  // namespace vt::test
