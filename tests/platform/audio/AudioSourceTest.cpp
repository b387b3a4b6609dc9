// Sources over simulated frames: how long a clip plays, stopping, pausing,
// one-shots, clips at a point, and what the silent backend records.

#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace vt::test {
namespace {

// Frames after play() until isPlaying() turns false (0: still playing after `limit`).
int framesUntilDone(Engine& engine, AudioSource& s, int limit) {
    // The frame runs before the check, so the result counts whole frames: a half second clip at 60
    // frames a second gives 30, not 29.
    for (int n = 1; n <= limit; ++n) {
        engine.runFrame();
        if (!s.isPlaying()) return n;
    }
    return 0;
}

struct LengthCase {
    std::string name;
    double seconds;
    float pitch;
    bool loop;
    float timeScale;
    // Worked out as seconds / pitch * 60, so 0.5 seconds at pitch 2 gives 15. The 0 matches what
    // framesUntilDone returns when it reaches its limit.
    int doneAfter;  // frames; 0: never within the limit
};
// Lets GoogleTest print the case name when a case fails.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

const std::vector<LengthCase> kLengths = {
    {"half_second", 0.5, 1, false, 1, 30},
    {"double_pitch_halves_it", 0.5, 2, false, 1, 15},
    {"half_pitch_doubles_it", 0.5, 0.5f, false, 1, 60},
    {"the_time_scale_does_not_count", 0.5, 1, false, 0, 30},
    {"slow_motion_does_not_count", 0.5, 1, false, 0.25f, 30},
    {"looping_never_ends", 0.5, 1, true, 1, 0},
    {"pitch_zero_holds_it", 0.5, 0, false, 1, 0},
    {"a_negative_pitch_holds_it", 0.5, -1, false, 1, 0},
};

// AudioTest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ClipLengths : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLengths, PlayForTheClipLengthOverPitchInUnscaledTime) {
    const LengthCase& c = GetParam();
    AudioSource& s = source("Speaker", clipOf(c.seconds));
    s.pitch = c.pitch;
    s.loop = c.loop;
    Time::setTimeScale(c.timeScale);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The limit of 300 frames is five times the longest finite case, which takes 60, so a result
    // of 0 means the clip is held or looping and not merely slow.
    EXPECT_EQ(framesUntilDone(*engine_, s, 300), c.doneAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipLengths, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return info.param.name; });

using Sources = AudioTest;

TEST_F(Sources, APitchChangeWhilePlayingChangesWhatIsLeft) {
    AudioSource& s = source("Speaker", clipOf(0.5));
    s.play();
    frames(15);  // a quarter second played
    EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
    s.pitch = 0.5f;  // the other quarter now takes half a second
    EXPECT_EQ(framesUntilDone(*engine_, s, 100), 30);
}

TEST_F(Sources, ALoopWrapsItsTimeAndEndsWhenLoopingIsSwitchedOff) {
    AudioSource& s = source("Speaker", clipOf(0.5));
    s.loop = true;
    s.play();
    // 45 frames are 0.75 seconds, one full pass of the half second clip and 0.25 seconds of the
    // next. With looping off, the remaining 0.25 seconds take 15 frames.
    frames(45);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
    s.loop = false;
    EXPECT_EQ(framesUntilDone(*engine_, s, 100), 15);
    EXPECT_EQ(s.time(), 0.f);
}

TEST_F(Sources, StopEndsTheClipAtOnceAndIsRecorded) {
    engine_->createObject("Tank");
    AudioSource& s = engine_->createObject("Turret", &GameObject::find("Tank")->transform()).addComponent<AudioSource>();
    s.clip = AudioClips::get("shot_cannon");
    s.play();
    // Moves the clip off its start, so that the zero time checked after stop() shows a reset.
    frames(3);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.f);
    const auto stops = events("audio.stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].data["clip"], "shot_cannon");
    EXPECT_EQ(stops[0].data["source"], "Tank/Turret");
    // The voice number ties a stop to the play it ends.
    EXPECT_EQ(stops[0].data["voice"], events("audio.play")[0].data["voice"]);
    s.stop();
    EXPECT_EQ(events("audio.stop").size(), 1u) << "stopping silence records nothing";
}

TEST_F(Sources, PlayingAgainRestartsTheClip) {
    AudioSource& s = source("Speaker", clipOf(0.5));
    s.play();
    frames(20);
    // Playing again ends the running voice first, which is the one stop counted below, and then
    // starts a new one that needs the full 30 frames.
    s.play();
    EXPECT_EQ(s.time(), 0.f);
    EXPECT_EQ(events("audio.play").size(), 2u);
    EXPECT_EQ(events("audio.stop").size(), 1u);
    EXPECT_EQ(framesUntilDone(*engine_, s, 100), 30);
}

TEST_F(Sources, PausedClipsKeepTheirPlace) {
    AudioSource& s = source("Speaker", clipOf(0.5));
    s.play();
    frames(10);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Far more than the 20 frames that were left, so a clip that went on playing while paused
    // would have run out by now.
    frames(100);
    EXPECT_NEAR(s.time(), 10.f / 60.f, 1e-4f);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilDone(*engine_, s, 100), 20);
    EXPECT_EQ(events("audio.pause").size(), 1u);
    EXPECT_EQ(events("audio.resume").size(), 1u);
}

TEST_F(Sources, SeekingMovesAPlayingClip) {
    AudioSource& s = source("Speaker", clipOf(0.5));
    s.setTime(0.3f);  // not playing: nothing to move
    EXPECT_EQ(s.time(), 0.f);
    s.play();
    s.setTime(0.4f);
    EXPECT_FLOAT_EQ(s.time(), 0.4f);
    // Seeking to 0.4 leaves 0.1 seconds, which is 6 frames.
    EXPECT_EQ(framesUntilDone(*engine_, s, 100), 6);
    s.play();
    s.setTime(9.f);
    EXPECT_FLOAT_EQ(s.time(), 0.5f) << "clamped to the clip";
}

TEST_F(Sources, WhatIsRecordedWhenAClipStarts) {
    engine_->createObject("Heli");
    AudioSource& s = engine_->createObject("Rotor", &GameObject::find("Heli")->transform()).addComponent<AudioSource>();
    s.transform().setPosition({1, 2, 3});
    s.clip = AudioClips::get("rotor");
    s.volume = 1.5f;  // out of range: plays at full volume
    s.pitch = 1.25f;
    s.loop = true;
    s.mute = true;
    s.spatialBlend = 1;
    s.play();
    EXPECT_TRUE(s.isPlaying()) << "a muted source still plays";
    const auto plays = events("audio.play");
    ASSERT_EQ(plays.size(), 1u);
    // Each number here has an exact floating-point form, so plain equality is enough; values such
    // as 0.4 are compared with EXPECT_FLOAT_EQ elsewhere. Only the listed keys are checked, so an
    // event may carry more.
    const nlohmann::json expected = {{"clip", "rotor"},   {"source", "Heli/Rotor"},  {"volume", 1.0},
                                     {"pitch", 1.25},     {"loop", true},            {"mute", true},
                                     {"spatialBlend", 1.0}, {"oneShot", false},      {"startTime", 0.0},
                                     {"position", {1.0, 2.0, 3.0}}};
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(plays[0].data[key], value) << key;
    // No frame has run since play(), so the event must carry the current frame number.
    EXPECT_EQ(plays[0].frame, Time::frameCount());
}

TEST_F(Sources, NothingPlaysWithoutAClipOrOnAnInactiveSource) {
    AudioSource& none = source("Empty", AudioClipRef());
    none.play();
    AudioSource& off = source("Off", clipOf(0.5));
    off.setEnabled(false);
    off.play();
    off.playOneShot(clipOf(0.2));
    AudioSource& hidden = source("Hidden", clipOf(0.5));
    hidden.gameObject().setActive(false);
    hidden.play();
    EXPECT_FALSE(none.isPlaying() || off.isPlaying() || hidden.isPlaying());
    EXPECT_TRUE(events("audio.play").empty());
    EXPECT_EQ(warningsWith("'Empty'"), 1);
    // Two warnings, because play() and playOneShot() were each refused and each reports it.
    EXPECT_EQ(warningsWith("'Off'"), 2);
    EXPECT_EQ(warningsWith("'Hidden'"), 1);
}

struct Silencing {
    std::string name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*silence)(AudioSource&);
};
void PrintTo(const Silencing& c, std::ostream* out) { *out << c.name; }

const std::vector<Silencing> kSilencing = {
    {"disabled", [](AudioSource& s) { s.setEnabled(false); }},
    {"object_deactivated", [](AudioSource& s) { s.gameObject().setActive(false); }},
    {"object_destroyed", [](AudioSource& s) { destroy(s.gameObject()); }},
    {"source_destroyed", [](AudioSource& s) { destroy(s); }},
};

class SilencedSources : public AudioTest, public ::testing::WithParamInterface<Silencing> {};

// The looping clip and the one second one-shot cannot run out within the single frame below, so if
// both voices are gone, the silencing ended them. Afterwards s must not be touched, because two of
// the ways destroy it.
TEST_P(SilencedSources, StopTheClipAndItsOneShots) {
    AudioSource& s = source("Speaker", clipOf(2));
    s.loop = true;
    s.play();
    s.playOneShot(clipOf(1));
    ASSERT_EQ(AudioSystem::get().voiceCount(), 2u);
    GetParam().silence(s);
    frames(1);
    EXPECT_EQ(AudioSystem::get().voiceCount(), 0u);
    EXPECT_EQ(events("audio.stop").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, SilencedSources, ::testing::ValuesIn(kSilencing),
                         [](const auto& info) { return info.param.name; });

TEST_F(Sources, PlayOnAwakePlaysEachTimeTheSourceWakes) {
    GameObject& g = engine_->createObject("Music");
    // Deactivated before the source is added, so that it cannot wake until its clip is set.
    g.setActive(false);
    AudioSource& on = g.addComponent<AudioSource>();
    on.clip = clipOf(5);
    AudioSource& quiet = engine_->createObject("Quiet", &g.transform()).addComponent<AudioSource>();
    quiet.clip = clipOf(5);
    quiet.playOnAwake = false;
    EXPECT_TRUE(events("audio.play").empty());
    g.setActive(true);
    EXPECT_TRUE(on.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    // Switching off ends the first play and switching on starts another, hence two plays but only
    // one stop.
    g.setActive(false);
    g.setActive(true);
    EXPECT_EQ(events("audio.play").size(), 2u);
    EXPECT_EQ(events("audio.stop").size(), 1u);
}

TEST_F(Sources, OneShotsOverlapTheClipAndEndOnTheirOwn) {
    AudioSource& s = source("Gun", clipOf(1));
    s.volume = 0.8f;
    // The scale multiplies the source volume: 0.8 * 0.5 gives the 0.4 checked below.
    s.playOneShot(clipOf(0.25, "bang"), 0.5f);
    EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's clip";
    s.play();
    s.playOneShot(clipOf(0.5, "bang"));
    EXPECT_EQ(AudioSystem::get().voiceCount(), 3u);

    const auto plays = events("audio.play");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].data["oneShot"], true);
    EXPECT_FLOAT_EQ(plays[0].data["volume"].get<float>(), 0.4f);
    EXPECT_EQ(plays[0].data["clip"], "bang");
    EXPECT_EQ(plays[1].data["oneShot"], false);

    // The first one-shot lasts 0.25 seconds, so it is gone after 15 frames. The second lasts 0.5
    // and goes after 30, while the one second clip is only half done.
    frames(15);
    EXPECT_EQ(AudioSystem::get().voiceCount(), 2u);
    frames(15);
    EXPECT_EQ(AudioSystem::get().voiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(events("audio.stop").empty()) << "clips that run out are not stops";
}

TEST_F(Sources, StopAlsoEndsOneShots) {
    AudioSource& s = source("Gun", clipOf(1));
    s.playOneShot(clipOf(1));
    s.playOneShot(clipOf(1));
    // play() was never called, so stop() has to end one-shots even when the source has no clip of
    // its own running.
    s.stop();
    EXPECT_EQ(AudioSystem::get().voiceCount(), 0u);
    EXPECT_EQ(events("audio.stop").size(), 2u);
}

// ---- clips at a point -------------------------------------------------------------

using ClipAtPoint = AudioTest;

TEST_F(ClipAtPoint, PlaysFromATemporaryObjectThatGoesWhenTheClipEnds) {
    const Ref<GameObject> made = AudioSource::playClipAtPoint(clipOf(0.25, "boom"), {4, 5, 6}, 0.7f);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "One shot audio");
    EXPECT_EQ(made->transform().position(), Vector3(4, 5, 6));
    const auto plays = events("audio.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].data["clip"], "boom");
    EXPECT_EQ(plays[0].data["source"], "One shot audio");
    EXPECT_EQ(plays[0].data["spatialBlend"], 1.0);
    EXPECT_FLOAT_EQ(plays[0].data["volume"].get<float>(), 0.7f);
    EXPECT_EQ(plays[0].data["position"], nlohmann::json({4.0, 5.0, 6.0}));

    Time::setTimeScale(0);  // paused game: the sound still ends and its object goes
    // The clip lasts 0.25 seconds, which is 15 frames: after 14 the object must still be there,
    // and the next frame removes it. The reference turns false once its object is destroyed.
    frames(14);
    EXPECT_TRUE(made) << "still playing";
    frames(1);
    EXPECT_FALSE(made);
    EXPECT_EQ(AudioSystem::get().voiceCount(), 0u);
    EXPECT_TRUE(events("audio.stop").empty());
}

TEST_F(ClipAtPoint, StoppingItRemovesTheObjectToo) {
    // Five seconds long, so only the stop can explain the object being gone one frame later.
    const Ref<GameObject> made = AudioSource::playClipAtPoint(clipOf(5), {});
    made->getComponent<AudioSource>()->stop();
    frames(1);
    EXPECT_FALSE(made);
}

TEST_F(ClipAtPoint, WithoutAClipNothingIsMade) {
    EXPECT_FALSE(AudioSource::playClipAtPoint(AudioClipRef(), {}));
    EXPECT_EQ(engine_->rootObjects().size(), 0u);
    EXPECT_EQ(warningsWith("no clip"), 1);
}

// ---- backends and the listener ----------------------------------------------------

// What a backend was told, in order. Shared, as the backend outlives the test body.
struct Script {
    std::vector<std::string> calls;
    std::vector<PlayRequest> plays;
    std::vector<VoiceParams> updates;
    std::vector<ListenerPose> listeners;
};

// Writes each call it receives into the shared Script as text such as "play 7" and keeps the
// arguments in separate lists. Tests can then compare the order of calls exactly and look at the
// values on their own.
class ScriptBackend final : public AudioBackend {
public:
    explicit ScriptBackend(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    void play(const PlayRequest& r) override {
        note("play", r.voice);
        s_->plays.push_back(r);
    }
    void stop(VoiceId v) override { note("stop", v); }
    void pause(VoiceId v) override { note("pause", v); }
    void resume(VoiceId v) override { note("resume", v); }
    void update(VoiceId v, const VoiceParams& p) override {
        note("update", v);
        s_->updates.push_back(p);
    }
    void seek(VoiceId v, float) override { note("seek", v); }
    void finished(VoiceId v) override { note("finished", v); }
    void setListener(const ListenerPose& p) override {
        // The listener belongs to no voice, so this entry carries no number and does not go
        // through note().
        s_->calls.push_back("listener");
        s_->listeners.push_back(p);
    }

private:
    void note(const char* what, VoiceId v) { s_->calls.push_back(std::string(what) + " " + std::to_string(v)); }
    std::shared_ptr<Script> s_;
};

class Backends : public AudioTest {
protected:
    void useScript() { AudioSystem::get().setBackend(std::make_unique<ScriptBackend>(script_)); }
    // Must stay declared before the references below, as members are initialised in order and
    // those bind to what this points to.
    std::shared_ptr<Script> script_ = std::make_shared<Script>();
    std::vector<std::string>& calls = script_->calls;
    std::vector<PlayRequest>& plays = script_->plays;
    std::vector<VoiceParams>& updates = script_->updates;
    std::vector<ListenerPose>& listeners = script_->listeners;
};

TEST_F(Backends, ChangesReachTheBackendOncePerFrameAndOnlyWhenTheyHappen) {
    useScript();
    AudioSource& s = source("Speaker", clipOf(2));
    s.play();
    // at() throws when no play reached the backend, where plain indexing would read past the end.
    const std::string id = std::to_string(plays.at(0).voice);
    frames(2);
    EXPECT_TRUE(updates.empty());
    // Two fields changed within one frame must arrive as one update that holds both values.
    s.volume = 0.5f;
    s.pitch = 0.9f;
    frames(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FLOAT_EQ(updates[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(updates[0].pitch, 0.9f);
    s.transform().setPosition({0, 0, 9});
    // The move is reported in the first of these frames and the second adds nothing, so the total
    // is two updates and not three.
    frames(2);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].position, Vector3(0, 0, 9));
    const std::vector<std::string> expected = {"play " + id, "update " + id, "update " + id};
    EXPECT_EQ(calls, expected);
}

TEST_F(Backends, ANewBackendTakesOverPlayingVoicesWhereTheyAre) {
    AudioSource& s = source("Speaker", clipOf(2));
    s.play();
    frames(30);
    // Taken after the first play was recorded, so that only events caused by the swap are counted.
    const uint64_t mark = EventLog::lastSeq();
    useScript();
    EXPECT_EQ(events("audio.stop", mark).size(), 1u) << "the old backend lets it go";
    ASSERT_EQ(plays.size(), 1u);
    // 30 frames have played, so the new backend is asked to start at 0.5 seconds and not at the
    // beginning.
    EXPECT_NEAR(plays[0].startTime, 0.5f, 1e-4f);
    EXPECT_EQ(plays[0].clip.name(), "test_tone");
    EXPECT_TRUE(s.isPlaying());
    EXPECT_THROW(AudioSystem::get().setBackend(nullptr), std::invalid_argument);
}

TEST_F(Backends, TheListenerInUseIsTheOneEnabledLast) {
    useScript();
    frames(1);
    EXPECT_TRUE(listeners.empty()) << "no listener, nothing to say";
    GameObject& cam = engine_->createObject("Camera");
    cam.transform().setPosition({0, 10, 0});
    auto& first = cam.addComponent<AudioListener>();
    GameObject& other = engine_->createObject("Other");
    other.transform().setPosition({5, 0, 0});
    other.addComponent<AudioListener>();
    frames(1);
    // Two listeners are present but only one pose is sent, that of the one added last.
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_TRUE(listeners[0].present);
    EXPECT_EQ(listeners[0].position, Vector3(5, 0, 0));
    // With the later listener gone, the earlier one takes over again and its pose is sent.
    destroy(other);
    frames(1);
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[1].position, Vector3(0, 10, 0));
    first.setEnabled(false);
    frames(1);
    ASSERT_EQ(listeners.size(), 3u);
    // Losing the last listener is reported too, as a pose marked not present, so the backend does
    // not keep using the old one.
    EXPECT_FALSE(listeners[2].present);
}

TEST_F(Backends, VoicesThatRunOutAreReportedAsFinished) {
    useScript();
    AudioSource& s = source("Speaker", clipOf(0.1));
    s.play();
    // 0.1 seconds are exactly 6 frames. A clip that runs out is reported as finished, with no stop
    // before or after it.
    frames(6);
    const std::string id = std::to_string(plays.at(0).voice);
    EXPECT_EQ(calls, (std::vector<std::string>{"play " + id, "finished " + id}));
}

}  // namespace
}  // namespace vt::test
