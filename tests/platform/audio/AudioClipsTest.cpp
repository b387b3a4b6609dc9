// The synthesised clip library and naming clips from scenes.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

#include "platform/audio/AudioClipCodec.h"

namespace vt::test {
namespace {

// Checks the clip library from both ends: the samples it makes and the names by which scenes ask
// for clips. A table of expected lengths and loop flags drives the parameterised tests, which look
// up a clip, have its samples made and measure them. The plain tests then cover registering
// recipes, deferred making, and turning JSON values into clip references and back. The library is
// reached through static calls and nothing added is removed again, so tests that add recipes use
// names of their own. The last tests load whole scenes and read the outcome from the event and
// error logs.
struct ClipCase {
    std::string name;
    double seconds;
    bool loops;
};
// GoogleTest finds this overload by argument type and prints the clip name on failure instead of
// the raw bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// The names also become test names, so they must be unique and hold only letters, digits and
// underscores. The length of music_level comes to about 6.857 seconds, which is why it is written
// as an expression.
const std::vector<ClipCase> kBuiltIn = {
    {"shot_rifle", 0.45, false}, {"shot_chaingun", 0.16, false}, {"shot_cannon", 1.0, false},
    {"rocket", 1.4, false},      {"explosion", 2.2, false},      {"hit", 0.22, false},
    {"reload", 0.7, false},      {"bolt", 0.4, false},           {"click", 0.06, false},
    {"hurt", 0.45, false},       {"coin", 0.5, false},           {"star", 0.9, false},
    {"alert", 1.6, false},       {"rotor", 1.2, true},           {"ambience", 6.0, true},
    {"music_menu", 9.6, true},   {"music_level", 16 * 60.0 / 140.0, true},
    {"buttonSound", 0.12, false},
};

class BuiltInClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BuiltInClips, HaveTheirLengthAndAreAudibleWithoutClipping) {
    const ClipCase& c = GetParam();
    const AudioClipRef clip = AudioClips::find(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultSampleRate);
    // A clip holds a whole number of samples, so its length may miss the listed seconds by up to
    // one sample.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0 / clip->sampleRate());
    // Read before samples() is called, so that for a clip not made yet this is the announced count
    // and not one taken from finished data.
    const size_t announced = clip->sampleCount();

    const auto& s = clip->samples();
    EXPECT_EQ(s.size(), announced) << "the length known before synthesis is the length made";
    double energy = 0;
    float peak = 0;
    for (float x : s) {
        // A NaN has to stop the test here: std::max(peak, NaN) keeps the old peak, so the peak
        // checks below would not notice it.
        ASSERT_TRUE(std::isfinite(x));
        energy += double(x) * x;
        peak = std::max(peak, std::fabs(x));
    }
    // This is the root mean square over the whole clip, so one loud spike in a long silence does
    // not pass as audible.
    EXPECT_GT(std::sqrt(energy / double(s.size())), 0.02) << "too quiet to hear";
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.5f);
}

TEST_P(BuiltInClips, EndWithoutAClick) {
    const ClipCase& c = GetParam();
    // The clip reference returned by get() is gone after this line, so s relies on the library
    // keeping the clip alive.
    const auto& s = AudioClips::get(c.name)->samples();
    ASSERT_GT(s.size(), 2u);
    if (!c.loops) {
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a one-shot stops on silence";
        return;
    }
    // A loop's jump from its end back to its start is no bigger than the steps inside it.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Only the element at the 99 percent position has to be in its sorted place, so a full sort is
    // not needed. With 1000 steps that is index 990, leaving nine steps at least as large after
    // it. A single extreme step inside the clip therefore cannot excuse a large jump at the seam.
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
}

INSTANTIATE_TEST_SUITE_P(Library, BuiltInClips, ::testing::ValuesIn(kBuiltIn),
                         [](const auto& info) { return info.param.name; });

TEST(AudioClipLibrary, ListsEveryBuiltInClipAndMakesEachOnce) {
    const auto names = AudioClips::names();
    for (const ClipCase& c : kBuiltIn) {
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
        EXPECT_TRUE(AudioClips::exists(c.name));
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Both references live until the comparison is done, so equal addresses mean one shared clip
    // and not memory that was freed and used again.
    EXPECT_EQ(AudioClips::get("click").get(), AudioClips::get("click").get()) << "made once, then shared";
}

TEST(AudioClipLibrary, AnUnknownNameIsEmptyOrAnErrorNamingIt) {
    EXPECT_FALSE(AudioClips::find("no_such_clip"));
    EXPECT_FALSE(AudioClips::exists("no_such_clip"));
    // Caught by hand because the message is checked as well as the exception type.
    try {
        AudioClips::get("no_such_clip");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_clip"), std::string::npos);
    }
}

TEST(AudioClipLibrary, AddedRecipesAreMadeAtTheirRateAndReplaceable) {
    int made = 0;
    AudioClips::add(
        "test_beep",
        [&](int rate) {
            // The counter shows when the recipe runs. At 8000 samples a second it returns 2000
            // samples, which gives the quarter second expected below.
            ++made;
            return std::vector<float>(static_cast<size_t>(rate / 4), 0.5f);
        },
        8000);
    EXPECT_EQ(made, 0) << "made on first use, not when added";
    const AudioClipRef first = AudioClips::get("test_beep");
    EXPECT_EQ(first->sampleRate(), 8000);
    EXPECT_FLOAT_EQ(first->length(), 0.25f);
    AudioClips::get("test_beep");
    EXPECT_EQ(made, 1);

    // No rate is passed here, and returning as many samples as the rate makes one second whatever
    // the default is. This recipe captures nothing, so the one left in the library does not refer
    // to the local counter.
    AudioClips::add("test_beep", [](int rate) { return std::vector<float>(static_cast<size_t>(rate), 0.5f); });
    EXPECT_FLOAT_EQ(AudioClips::get("test_beep")->length(), 1.f);
    EXPECT_FLOAT_EQ(first->length(), 0.25f) << "a clip already handed out stays as it was";
    // Bad arguments are refused by add() itself, before any recipe has run.
    EXPECT_THROW(AudioClips::add("test_empty", nullptr), std::invalid_argument);
    EXPECT_THROW(AudioClips::add("test_rate", [](int) { return std::vector<float>(); }, 0), std::invalid_argument);
}

TEST(AudioClipLibrary, ThreadsAskingAtOnceShareOneMaking) {
    // Atomic because the recipe may run on whichever thread gets there first.
    std::atomic<int> made = 0;
    AudioClips::add("test_shared", [&](int rate) {
        ++made;
        return std::vector<float>(static_cast<size_t>(rate), 0.1f);
    });
    AudioClips::prepareInBackground();  // a second worker racing the threads below
    // Sized before the threads start: each thread writes only its own slot, so no lock is needed
    // and no reallocation can move the slots. The pointers are later compared, not followed.
    std::vector<const AudioClip*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = AudioClips::get("test_shared").get(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(made.load(), 1);
    for (const AudioClip* c : seen) EXPECT_EQ(c, seen[0]);
}

TEST(AudioClipValues, ADeferredClipKnowsItsLengthAndMakesItsSamplesOnceOnFirstUse) {
    std::atomic<int> made = 0;
    const AudioClipRef clip = AudioClipRef::deferred("test_deferred", 1000, 250, [&] {
        ++made;
        return std::vector<float>(250, 0.25f);
    });
    EXPECT_FLOAT_EQ(clip.length(), 0.25f);
    EXPECT_EQ(clip->sampleCount(), 250u);
    EXPECT_EQ(made.load(), 0) << "knowing the length makes nothing";
    EXPECT_FALSE(clip->samplesMade());
    std::vector<std::thread> threads;
    std::vector<size_t> sizes(6);
    // The index is captured by value because the loop changes it while earlier threads may still
    // be running.
    for (size_t i = 0; i < sizes.size(); ++i) threads.emplace_back([&, i] { sizes[i] = clip->samples().size(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(made.load(), 1);
    for (size_t n : sizes) EXPECT_EQ(n, 250u);
    EXPECT_TRUE(clip->samplesMade());
}

// The announced length wins over what the maker returns: 300 samples are cut to 100, 10 are padded
// with zeros to 100, and a maker that throws leaves 100 zeros. Each of these also logs an error
// that names the clip.
TEST(AudioClipValues, ADeferredClipThatMakesTheWrongLengthOrFailsKeepsItsLength) {
    struct Case {
        const char* what;
        std::function<std::vector<float>()> make;
        float first;  // the first sample after making
    };
    const std::vector<Case> cases = {
        {"too long", [] { return std::vector<float>(300, 0.5f); }, 0.5f},
        {"too short", [] { return std::vector<float>(10, 0.5f); }, 0.5f},
        {"throws", []() -> std::vector<float> { throw std::runtime_error("boom"); }, 0.f},
    };
    for (const Case& c : cases) {
        // Marked anew for each case, since all of them use the name test_bad and an earlier error
        // would otherwise count for a later case.
        const uint64_t seq = Log::lastSeq();
        const AudioClipRef clip = AudioClipRef::deferred("test_bad", 1000, 100, c.make);
        ASSERT_EQ(clip->samples().size(), 100u) << c.what;
        EXPECT_FLOAT_EQ(clip->samples().front(), c.first) << c.what;
        // Only the clip that was cut still has sound in its last sample; the other two end in
        // zeros.
        EXPECT_FLOAT_EQ(clip->samples().back(), c.what == std::string("too long") ? 0.5f : 0.f) << c.what;
        bool logged = false;
        for (const LogLine& line : Log::since(seq))
            logged |= line.level == LogLevel::Error && line.text.find("test_bad") != std::string::npos;
        EXPECT_TRUE(logged) << c.what;
    }
    EXPECT_THROW(AudioClipRef::deferred("x", 1000, 10, nullptr), std::invalid_argument);
    EXPECT_THROW(AudioClipRef::deferred("x", 0, 10, [] { return std::vector<float>(10); }), std::invalid_argument);
}

TEST(AudioClipValues, RejectABadSampleRate) {
    EXPECT_THROW(AudioClip("x", 0, {}), std::invalid_argument);
    EXPECT_FLOAT_EQ(AudioClip("x", 100, std::vector<float>(50)).length(), 0.5f);
}

// ---- clips as fields ------------------------------------------------------------

TEST(AudioClipField, ReadsNamesAndRefusesWhatIsNoClip) {
    struct Case {
        nlohmann::json value;
        std::string clip;       // expected name; empty: no clip
        std::string errorHas;   // non-empty: must fail mentioning this
    };
    const std::vector<Case> cases = {
        {"coin", "coin", ""},
        {nullptr, "", ""},
        {"no_such_clip", "", "no_such_clip"},
        {42, "", "audio clip name"},
        {nlohmann::json::array({"coin"}), "", "audio clip name"},
    };
    for (const Case& c : cases) {
        // Starts out holding a real clip, so the null case passes only if reading null clears the
        // reference.
        AudioClipRef ref = AudioClips::get("hit");
        if (c.errorHas.empty()) {
            FieldCodec<AudioClipRef>::fromJson(c.value, ref, liveScene());
            EXPECT_EQ(ref.name(), c.clip) << c.value.dump();
            // An empty reference is written back as JSON null, not as an empty string.
            EXPECT_EQ(FieldCodec<AudioClipRef>::toJson(ref), c.clip.empty() ? nlohmann::json() : nlohmann::json(c.clip));
        } else {
            try {
                FieldCodec<AudioClipRef>::fromJson(c.value, ref, liveScene());
                ADD_FAILURE() << c.value.dump() << " was accepted";
            } catch (const FieldError& e) {
                EXPECT_NE(std::string(e.what()).find(c.errorHas), std::string::npos) << e.what();
            }
        }
    }
}

using SceneClips = AudioTest;

TEST_F(SceneClips, ASceneNamesItsClipsAndPlaysThoseThatPlayOnAwake) {
    ASSERT_TRUE(engine_->loadSceneNow("Speakers"));
    const auto plays = events("audio.play");
    ASSERT_EQ(plays.size(), 1u) << "only the music plays by itself";
    EXPECT_EQ(plays[0].data["clip"], "music_menu");
    EXPECT_EQ(plays[0].data["source"], "Music");
    EXPECT_EQ(plays[0].data["loop"], true);
    EXPECT_FLOAT_EQ(plays[0].data["volume"].get<float>(), 0.5f);

    AudioSource* gun = GameObject::find("Props/Gun")->getComponent<AudioSource>();
    EXPECT_EQ(gun->clip.name(), "shot_rifle");
    EXPECT_FALSE(gun->isPlaying());
    // Read through the type's field table, the clip comes out as its name, the same form a scene
    // file uses.
    EXPECT_EQ(gun->type().field("clip")->get(*gun), "shot_rifle");
}

TEST_F(SceneClips, AnUnknownClipNameFailsTheLoadNamingIt) {
    EXPECT_FALSE(engine_->loadSceneNow("BadClip"));
    bool named = false;
    // All three texts must be in the same error line: the clip name, the scene and the quoted
    // field.
    for (const auto& l : Log::since(logStart_))
        named |= l.level == LogLevel::Error && l.text.find("no_such_clip") != std::string::npos &&
                 l.text.find("BadClip") != std::string::npos && l.text.find("'clip'") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(events("audio.play").empty());
}

}  // namespace
}  // namespace vt::test
