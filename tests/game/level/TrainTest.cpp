// The enemy weapons train: it starts after its wait carrying the player's
// vehicle, backs away from the end of its track, and runs its own areas:
// a met target stops it, glides the vehicle to the next firing position and
// opens the next enemy group a little before the glide ends.

#include <algorithm>

#include "game/level/GameManager.h"
#include "game/level/TrainMovement.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"

namespace vt::test {
namespace {

class TrainTest : public GameTest {
protected:
    TrainTest() {
        GameObject& trainObject = make("Train");
        trainObject.tag = "enemiesTrain";
        train = &trainObject.addComponent<TrainMovement>();
        train->target = &make("TrackEnd").transform();
        train->target->setPosition({0, 0, 30});
        GameObject& heli = make("Helicopter");
        heli.transform().setPosition({2, 5, 0});
        train->Helicopter = &heli;
        GameObject& jeep = make("Jeep");
        jeep.setActive(false);
        train->jeep = &jeep;
        for (int i = 1; i <= 3; ++i) {
            GameObject& group = make("TrainArea" + std::to_string(i));
            group.setActive(i == 1);
            train->allEnemies.push_back(&group);
            // The seats ride on the train, as in the scenes.
            GameObject& spot = make("TrainSpot" + std::to_string(i));
            spot.transform().setParent(&trainObject.transform(), false);
            spot.transform().setPosition({-3, 6, 10.f * static_cast<float>(i)});
            spot.transform().setEulerAngles({0, 90.f * static_cast<float>(i), 0});
            train->allPositionsList.push_back(&spot.transform());
        }
        train->allTargetList = {2, 1, 1};
        train->smoothPosition = 4;
        train->smoothRotation = 2;
    }

    Transform& heli() { return train->Helicopter->transform(); }
    bool opened(int area) const { return train->allEnemies[static_cast<size_t>(area - 1)]->activeSelf(); }
    void kill() {
        TrainMovement::enemyCount += 1;
        train->CheckTargets();
    }

    TrainMovement* train = nullptr;
};

TEST_F(TrainTest, StartsAfterItsWaitCarryingTheHelicopter) {
    train->reachTime = 3;
    train->speed = 7;  // the scene's value is replaced when the scene starts
    train->currentArea = 3;
    TrainMovement::enemyCount = 5;
    Tween::moveTo(*train->Helicopter, tweenArgs().position({50, 50, 50}).time(20));
    frames(1);
    EXPECT_EQ(train->speed, 0);
    EXPECT_EQ(train->currentArea, 1);
    EXPECT_EQ(TrainMovement::enemyCount, 0);

    // Frame by frame up to the pick-up, minding where the helicopter hovered.
    Vector3 hovering = heli().position();
    float pickedUpAt = 0;
    while (!heli().parent() && Time::time() < 5) {
        EXPECT_FALSE(GameManager::sendAlert);
        hovering = heli().position();
        frames(1);
        pickedUpAt = Time::time();
    }
    EXPECT_NEAR(pickedUpAt, 3.f, 1.5f / 60);
    ASSERT_EQ(heli().parent(), &train->transform());
    EXPECT_EQ(heli().position(), hovering);  // picked up where it was
    EXPECT_EQ(train->transform().position(), Vector3::zero());
    EXPECT_EQ(train->speed, 10);
    EXPECT_TRUE(GameManager::sendAlert);
    EXPECT_EQ(Tween::count(*train->Helicopter), 0);

    advance(1);
    EXPECT_NEAR(train->transform().position().z, 10.f, 0.2f);
    EXPECT_EQ(heli().position() - train->transform().position(), hovering);  // rides along
}

TEST_F(TrainTest, BacksAwayFromTheEndOfTheTrack) {
    // 5.05 m ends on a short last step that lands exactly on the end; 5 m
    // ends a hair short of it, within the engine's vector equality.
    for (const float length : {5.05f, 5.f}) {
        SCOPED_TRACE(length);
        const Vector3 end{0, 0, length};
        train->transform().setPosition(Vector3::zero());
        train->target->setPosition(end);
        train->StartTrain();
        float nearest = 1e9f;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            nearest = std::min(nearest, Vector3::distance(train->transform().position(), end));
        }
        EXPECT_LT(nearest, 1e-5f);  // it got there
        EXPECT_EQ(train->speed, -10);
        const float away = Vector3::distance(train->transform().position(), end);
        EXPECT_GT(away, 0.f);
        advance(1);
        EXPECT_NEAR(Vector3::distance(train->transform().position(), end) - away, 10.f, 0.01f);
        EXPECT_LT(train->transform().position().z, length);  // back the way it came
        EXPECT_EQ(train->speed, -10);
    }
}

TEST_F(TrainTest, MeetingAnAreaGlidesTheHelicopterAndOpensTheNextAreaLater) {
    frames(2);  // started: reachTime 0
    kill();
    EXPECT_TRUE(train->enabled());
    EXPECT_EQ(logCount("++++++++current area is"), 0);

    kill();  // the target of 2 is met
    const float metAt = Time::time();
    EXPECT_FALSE(train->enabled());
    EXPECT_EQ(logCount("++++++++current area is  1"), 1);
    EXPECT_EQ(TrainMovement::enemyCount, 0);
    const Vector3 stoppedAt = train->transform().position();
    GameManager::sendAlert = false;

    advance(0.9);  // the next area opens smoothPosition - 3 = 1 s later
    EXPECT_FALSE(opened(2));
    EXPECT_EQ(train->currentArea, 1);
    EXPECT_EQ(train->transform().position(), stoppedAt);

    advance(0.2);
    EXPECT_TRUE(opened(2));
    EXPECT_FALSE(opened(3));
    EXPECT_EQ(train->currentArea, 2);
    EXPECT_TRUE(train->enabled());
    EXPECT_TRUE(GameManager::sendAlert);
    EXPECT_FALSE(train->jeep->activeSelf());

    // The glide lasts smoothPosition = 4 s from the met target; the train runs
    // on meanwhile, and the glide ends on the seat where the train has taken it.
    while (Tween::isTweening(*train->Helicopter) && Time::time() < metAt + 6) frames(1);
    EXPECT_NEAR(Time::time() - metAt, 4.f, 1.5f / 60);
    const Transform& spot = *train->allPositionsList[0];
    EXPECT_GT(Vector3::distance(train->transform().position(), stoppedAt), 5) << "the train ran on during the glide";
    EXPECT_LT(Vector3::distance(heli().position(), spot.position()), 1e-3f);
    EXPECT_LT(Quaternion::angle(heli().rotation(), spot.rotation()), 0.01f);
    advance(1);
    EXPECT_LT(Vector3::distance(heli().position(), spot.position()), 1e-3f) << "and rides there";

    train->CheckTargets();  // any check in area 2 shows the jeep
    EXPECT_TRUE(train->jeep->activeSelf());
}

// An area met before the train sets off: the train's start takes the
// helicopter along mid-glide, and the glide still ends on its seat.
TEST_F(TrainTest, AGlideUnderWayWhenTheTrainSetsOffStillEndsOnTheSeat) {
    train->reachTime = 2;
    frames(1);
    kill();
    kill();  // met at once, while the train waits
    const float metAt = Time::time();
    advance(2.5);
    ASSERT_EQ(heli().parent(), &train->transform()) << "riding";
    while (Tween::isTweening(*train->Helicopter) && Time::time() < metAt + 6) frames(1);
    EXPECT_NEAR(Time::time() - metAt, 4.f, 2.f / 60);
    const Transform& spot = *train->allPositionsList[0];
    EXPECT_GT(train->transform().position().z, 10) << "the train ran during the glide";
    EXPECT_LT(Vector3::distance(heli().position(), spot.position()), 1e-3f);
    EXPECT_LT(Quaternion::angle(heli().rotation(), spot.rotation()), 0.01f);
}

TEST_F(TrainTest, ASecondMetCheckDuringTheGlideOpensOnlyOneArea) {
    train->allTargetList = {1, 1, 1};
    frames(2);
    kill();
    kill();  // a leftover enemy of area 1 dies while the vehicle glides
    advance(1.2);
    EXPECT_EQ(train->currentArea, 2);
    EXPECT_TRUE(opened(2));
    EXPECT_FALSE(opened(3));
    EXPECT_EQ(logCount("++++++++current area is  1"), 1);
}

TEST_F(TrainTest, AreasWithoutATargetOrAGroupOpenNothing) {
    struct Case {
        int area;
        bool warns;
    };
    frames(2);
    for (const Case c : {Case{0, true}, Case{-3, true}, Case{4, true}, Case{3, false}}) {
        SCOPED_TRACE(c.area);
        const int warningsBefore = logCount("has no target in allTargetList");
        train->currentArea = c.area;
        TrainMovement::enemyCount = 10;
        train->CheckTargets();
        EXPECT_TRUE(train->enabled());
        EXPECT_FALSE(train->isInvoking("OpenNextTrainArea"));
        EXPECT_EQ(logCount("has no target in allTargetList") - warningsBefore, c.warns ? 1 : 0);
    }
    EXPECT_EQ(logCount("in TrainMovement on '"), 0);  // nothing thrown
}

TEST_F(TrainTest, AMissingFiringPositionStillOpensTheNextArea) {
    train->allPositionsList = {};
    frames(2);
    TrainMovement::enemyCount = 2;
    train->CheckTargets();
    advance(1.1);
    EXPECT_TRUE(opened(2));
    EXPECT_EQ(train->currentArea, 2);
    EXPECT_EQ(logCount("no vehicle or firing position"), 1);
}

}  // namespace
}  // namespace vt::test
