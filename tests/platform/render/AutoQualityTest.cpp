// The automatic quality's steps, fed frame costs directly (no GL); it decides
// on the median of the last frames, at the soonest six frames after a change.

#include <gtest/gtest.h>

#include "platform/render/RendererImpl.h"

namespace vt::test {
namespace {

void feed(AutoQuality& q, double seconds, int frames) {
    for (int i = 0; i < frames; ++i) q.addFrame(seconds);
}

TEST(AutoQuality, SlowFramesStepDownAndFastOnesStepBackUp) {
    AutoQuality q;
    q.configure(0.f, 0);
    EXPECT_EQ(q.current().scale, 1.f);
    EXPECT_EQ(q.current().shadowMapSize, 2048);
    feed(q, 0.014, 6);
    EXPECT_EQ(q.current().scale, 1.f) << "a little over: one step, and the shadow map goes first";
    EXPECT_EQ(q.current().shadowMapSize, 1024);
    feed(q, 0.030, 6);
    EXPECT_EQ(q.current().scale, 0.6f) << "twice the budget: straight to the first step predicted to fit";
    feed(q, 0.030, 30);
    EXPECT_EQ(q.current().scale, 0.5f);
    EXPECT_EQ(q.current().shadowMapSize, -1) << "and last the shadows";
    feed(q, 0.004, 120 * 7 + 15);
    EXPECT_EQ(q.current().scale, 1.f) << "back up one step at a time";
    EXPECT_EQ(q.current().shadowMapSize, 2048);
}

TEST(AutoQuality, ARememberedStepIsWhereItStartsAndItStillStepsUp) {
    AutoQuality q;
    q.startAt({0.5f, -1});
    q.configure(0.f, 0);
    EXPECT_EQ(q.current().scale, 0.5f);
    EXPECT_EQ(q.current().shadowMapSize, -1);
    feed(q, 0.004, 120);
    EXPECT_EQ(q.current().shadowMapSize, 1024) << "room to spare: one step up";

    q.startAt({0.75f, 1024});  // between two steps: the cheaper one
    EXPECT_EQ(q.current().scale, 0.7f);
    q.configure(0.f, -1);  // the player turns shadows off: what the remembered step cost buys without them
    EXPECT_EQ(q.current().scale, 0.8f);
    EXPECT_EQ(q.current().shadowMapSize, -1);
}

TEST(AutoQuality, OneSlowFrameAmongFastOnesChangesNothing) {
    AutoQuality q;
    q.configure(0.f, 0);
    for (int i = 0; i < 300; ++i) q.addFrame(i % 10 == 0 ? 0.200 : 0.008);
    EXPECT_EQ(q.current().scale, 1.f);
    EXPECT_EQ(q.current().shadowMapSize, 2048);
}

TEST(AutoQuality, WhatThePlayerFixedStaysAndAStepUpTakenBackWaitsLonger) {
    AutoQuality q;
    q.configure(0.75f, 0);
    feed(q, 0.030, 15);
    EXPECT_EQ(q.current().scale, 0.75f);
    EXPECT_EQ(q.current().shadowMapSize, -1) << "only the shadows can go";
    feed(q, 0.030, 60);
    EXPECT_EQ(q.current().scale, 0.75f) << "nothing left to lower";

    q.configure(0.f, -1);  // shadows off: only the picture's size moves
    feed(q, 0.014, 6);
    EXPECT_EQ(q.current().scale, 0.9f);
    EXPECT_EQ(q.current().shadowMapSize, -1);
    feed(q, 0.008, 120);
    EXPECT_EQ(q.current().scale, 1.f) << "predicted 0.008 * 1.23 fits: back up";
    feed(q, 0.016, 6);
    EXPECT_EQ(q.current().scale, 0.9f) << "it did not hold";
    feed(q, 0.008, 120);
    EXPECT_EQ(q.current().scale, 0.9f) << "the next try waits twice as long";
    feed(q, 0.008, 120);
    EXPECT_EQ(q.current().scale, 1.f);
}

}  // namespace
}  // namespace vt::test
