/*
 * Synthesizes the built-in sound effects and music loops as mono samples. A recipe makes a Buffer,
 * adds voices built from noise, filters, oscillators and envelopes, and calls finish(), which
 * scales the result and moves the samples out, leaving the buffer spent. Filters, oscillators and
 * noise carry state from one sample to the next, so each voice must be computed in rising time and
 * its state objects must not be shared by accident. Noise seeds are fixed, so a recipe repeats its
 * output. builtInClips() ties recipes to clip names and lengths.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/ClipSynthImpl.h"

namespace vt::detail {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// ---- building blocks ----------------------------------------------------------

// A mono buffer being filled. A looping buffer wraps whatever runs past its
// end round to its start, so a loop joins without a click.
class Buffer {
public:
    // Rounds to the nearest sample in the same way as builtInSampleCount(): 0.45 seconds at a rate
    // of 44100 is 19845 samples.
    Buffer(int rate, double seconds, bool looping)
        : rate_(rate), looping_(looping), s_(static_cast<size_t>(std::llround(seconds * rate)), 0.f) {}

    int rate() const { return rate_; }

    // Adds voice(t) for t = 0 .. duration, from `start` seconds on. The voice
    // is called with rising t, so it may keep state (phases, filters). Its
    // last few milliseconds fade out, so cutting a voice short never clicks.
    template <class F> void add(double start, double duration, F&& voice) {
        const auto n = static_cast<int64_t>(s_.size());
        // An empty buffer has nowhere to write, and the modulo below would divide by zero.
        if (n == 0) return;
        int64_t i = std::llround(start * rate_);
        const int64_t count = std::llround(duration * rate_);
        // Three milliseconds, which is 132 samples at a rate of 44100; a shorter voice fades over
        // its whole length.
        const int64_t fade = std::min<int64_t>(count, rate_ * 3 / 1000);
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: a start of -3 in a buffer of 10 becomes 7.
        if (looping_) i = ((i % n) + n) % n;
        for (int64_t k = 0; k < count; ++k, ++i) {
            if (i >= n) {
                if (!looping_) break;
                i = 0;
            }
            // A one-shot voice may start before the buffer. Its early samples are skipped without
            // calling voice, but k still counts, so t is right when the buffer is reached.
            if (i < 0) continue;
            double x = voice(static_cast<double>(k) / rate_);
            // The factor runs from (fade - 1) / fade down to exactly 0 on the last sample. With a
            // fade of 0 the condition is never met, so nothing is divided by zero.
            if (count - k <= fade) x *= static_cast<double>(count - k - 1) / static_cast<double>(fade);
            s_[static_cast<size_t>(i)] += static_cast<float>(x);
        }
    }

    // Adds f(t) over the whole buffer, without a fade: a layer under everything.
    template <class F> void fill(F&& f) {
        for (size_t i = 0; i < s_.size(); ++i) s_[i] += static_cast<float>(f(static_cast<double>(i) / rate_));
    }

    // Runs a stateful per-sample filter over the buffer in place. A loop is
    // run round once first so the filter enters its start as it leaves its end.
    template <class F> void filter(F&& f) {
        if (looping_)
            for (float x : s_) (void)f(x);
        for (float& x : s_) x = static_cast<float>(f(x));
    }

    // Multiplies each sample by f(t): swells and fades.
    template <class F> void shape(F&& f) {
        for (size_t i = 0; i < s_.size(); ++i) s_[i] *= static_cast<float>(f(static_cast<double>(i) / rate_));
    }

    void mix(const Buffer& other, double gain) {
        // Only the common length is mixed; a longer buffer keeps its remaining samples as they
        // are.
        const size_t n = std::min(s_.size(), other.s_.size());
        for (size_t i = 0; i < n; ++i) s_[i] += static_cast<float>(other.s_[i] * gain);
    }

    // Scales to the given peak; ends a one-shot with a short fade so it stops on zero.
    std::vector<float> finish(float peak) {
        if (!looping_) {
            // Ten milliseconds at most. k counts back from the end, so the last sample is
            // multiplied by 0. This comes before the peak is measured, so the fade cannot lower
            // the final level.
            const size_t fade = std::min(s_.size(), static_cast<size_t>(rate_ / 100));
            for (size_t k = 0; k < fade; ++k) s_[s_.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
        }
        float top = 0;
        for (float x : s_) top = std::max(top, std::fabs(x));
        // A silent buffer has no peak to divide by and stays silent. Because of this scaling, the
        // gains inside a recipe set only the balance between its layers, not the loudness of the
        // clip.
        if (top > 0)
            for (float& x : s_) x *= peak / top;
        return std::move(s_);
    }

private:
    int rate_;
    bool looping_;
    std::vector<float> s_;
};

// White noise in -1..1 from a small fixed-seed generator: the same clip on every run.
class Noise {
public:
    // Zero must not be the state: shifts and exclusive-ors of 0 give 0 again, and the noise would
    // be constant.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state covers 1 to 4294967295, so dividing by half of that largest value gives just
        // above 0 to 2, and subtracting 1 centres it.
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }
    // Maps the next value to 0..1. It draws from the same sequence as next(), so each call shifts
    // the values that follow.
    double uniform() { return (next() + 1.0) * 0.5; }

private:
    uint32_t state_;
};

// One-pole low-pass; the cutoff may change per sample.
class LowPass {
public:
    LowPass(double hz, int rate) : rate_(rate) { setCutoff(hz); }
    // The share of the distance to the input covered per sample: 1000 Hz at a rate of 44100 gives
    // about 0.13. The output y_ is kept, so a changing cutoff makes no jump.
    void setCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / rate_); }
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    int rate_;
    double a_ = 1, y_ = 0;
};

// Subtracts the low-passed signal from the input, leaving what the low-pass removed. It advances
// that filter, so call it once per sample.
class HighPass {
public:
    HighPass(double hz, int rate) : low_(hz, rate) {}
    double operator()(double x) { return x - low_(x); }

private:
    LowPass low_;
};

// A phase that runs at a (possibly changing) frequency.
class Oscillator {
public:
    // All four shapes advance the same phase, so use one Oscillator per tone and call it once per
    // sample. At phase 0 the sine is at 0, the square and triangle are at 1 and the saw is at -1.
    explicit Oscillator(int rate) : rate_(rate) {}
    double sine(double hz) { return std::sin(kTwoPi * step(hz)); }
    double square(double hz) { return step(hz) < 0.5 ? 1.0 : -1.0; }
    double saw(double hz) { return 2.0 * step(hz) - 1.0; }
    double triangle(double hz) { return 4.0 * std::fabs(step(hz) - 0.5) - 1.0; }

private:
    double step(double hz) {
        // Returns the phase from before the step, so a tone starts at 0. Adding up steps, instead
        // of multiplying time by frequency, lets the pitch glide without jumps in the wave.
        const double p = phase_;
        phase_ += hz / rate_;
        phase_ -= std::floor(phase_);
        return p;
    }
    int rate_;
    double phase_ = 0;
};

// Linear rise over `attack`, then exponential fall with time constant `tau`.
double hit(double t, double attack, double tau) {
    if (t < 0) return 0;
    // An attack of 0 skips this division and starts at full level. One tau after the peak the
    // level is about 0.37.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Rise, hold, and a linear release that ends at `length`.
double gate(double t, double attack, double release, double length) {
    if (t < 0 || t >= length) return 0;
    // With attack 0.15, release 0.6 and length 1.4, the level is full from 0.15 to 0.8 seconds. If
    // rise and release overlap, their product stays below full.
    const double up = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double down = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return up * down;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A frequency that fits a whole number of cycles into a loop.
double loopHz(double hz, double loopSeconds) { return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds; }

// ---- gunfire and blasts -------------------------------------------------------

struct ShotShape {
    // The recipes fill this struct by position, so reordering fields changes their sound without
    // an error. Times are in seconds; cutoffs and thump frequencies are in Hz.
    double seconds;
    double crackTau, bodyTau, bodyCutoff;
    double thumpFrom, thumpTo, thumpSweep, thumpTau;
    uint32_t seed;
};

// Layers a bright crack, a low-passed body and a falling sine thump. Crack and body share one
// noise value per sample. The thump glides from thumpFrom towards thumpTo: the rifle starts at 160
// Hz and after 0.03 seconds is near 90 Hz on its way to 50.
std::vector<float> shot(int rate, const ShotShape& s) {
    Buffer b(rate, s.seconds, false);
    Noise noise(s.seed);
    HighPass bright(2500, rate);
    LowPass body(s.bodyCutoff, rate);
    Oscillator thump(rate);
    b.add(0, s.seconds, [&](double t) {
        const double white = noise.next();
        const double crack = bright(white) * hit(t, 0.0005, s.crackTau);
        const double boom = body(white) * hit(t, 0.002, s.bodyTau);
        const double hz = s.thumpTo + (s.thumpFrom - s.thumpTo) * std::exp(-t / s.thumpSweep);
        return 0.8 * crack + 1.6 * boom + 0.9 * thump.sine(hz) * hit(t, 0.001, s.thumpTau);
    });
    return b.finish(0.9f);
}

std::vector<float> rifleShot(int rate) { return shot(rate, {0.45, 0.012, 0.07, 2500, 160, 50, 0.03, 0.08, 11}); }
std::vector<float> chaingunShot(int rate) { return shot(rate, {0.16, 0.006, 0.03, 3500, 180, 70, 0.015, 0.035, 12}); }
std::vector<float> cannonShot(int rate) { return shot(rate, {1.0, 0.02, 0.25, 900, 120, 35, 0.08, 0.3, 13}); }

// The low-pass on the noise opens from 400 Hz to 3000 Hz at the halfway point, 0.7 seconds, and
// closes again. A brief pop marks the launch, and the rumble sways between 50 and 70 Hz seven
// times a second.
std::vector<float> rocket(int rate) {
    constexpr double kSeconds = 1.4;
    Buffer b(rate, kSeconds, false);
    Noise noise(21);
    LowPass whoosh(400, rate);
    HighPass popHigh(1200, rate);
    Oscillator rumble(rate);
    b.add(0, kSeconds, [&](double t) {
        const double white = noise.next();
        // The cutoff climbs as the motor lights and falls away as it leaves.
        whoosh.setCutoff(400 + 2600 * std::sin(std::min(1.0, t / kSeconds) * 3.14159));
        const double body = whoosh(white) * gate(t, 0.15, 0.6, kSeconds);
        const double pop = popHigh(white) * hit(t, 0.001, 0.03);
        const double low = rumble.sine(60 + 10 * std::sin(kTwoPi * 7 * t)) * gate(t, 0.1, 0.8, kSeconds);
        return 1.5 * body + 0.7 * pop + 0.3 * low;
    });
    return b.finish(0.9f);
}

std::vector<float> explosion(int rate) {
    constexpr double kSeconds = 2.2;
    Buffer b(rate, kSeconds, false);
    // Sparks have their own generator, so their extra draws leave the noise of the roar unchanged.
    Noise noise(31), sparks(32);
    LowPass roar(1800, rate);
    HighPass crackleHigh(3000, rate);
    Oscillator thump(rate);
    // The decay per sample for a 4 millisecond time constant, computed from the rate so a spark
    // lasts equally long at any rate.
    const double sparkFall = std::exp(-1.0 / (rate * 0.004));
    double spark = 0;
    b.add(0, kSeconds, [&](double t) {
        const double white = noise.next();
        // Set before each use, so the cutoff given at construction is never heard: it starts at
        // 1950 Hz and sinks towards 150.
        roar.setCutoff(150 + 1800 * std::exp(-t / 0.4));
        const double body = roar(white) * hit(t, 0.003, 0.55);
        const double boom = thump.sine(25 + 70 * std::exp(-t / 0.12)) * hit(t, 0.002, 0.4);
        // The chance is per sample, so density depends on the rate: at 44100 it begins near 176
        // sparks a second and thins out. A new spark restarts the level at 1 or -1.
        if (sparks.uniform() < 0.004 * std::exp(-t / 0.5)) spark = sparks.next() > 0 ? 1 : -1;
        spark *= sparkFall;
        return 2.2 * body + 1.0 * boom + 0.5 * spark * std::fabs(crackleHigh(white));
    });
    return b.finish(0.9f);
}

// A sine falling from 240 Hz towards 90 makes the thud, with a shorter burst of dull noise over
// it.
std::vector<float> bulletHit(int rate) {
    constexpr double kSeconds = 0.22;
    Buffer b(rate, kSeconds, false);
    Noise noise(41);
    LowPass dull(1500, rate);
    Oscillator thud(rate);
    b.add(0, kSeconds, [&](double t) {
        return thud.sine(90 + 150 * std::exp(-t / 0.02)) * hit(t, 0.001, 0.05) + 1.2 * dull(noise.next()) * hit(t, 0.001, 0.03);
    });
    return b.finish(0.9f);
}

// ---- mechanics and interface --------------------------------------------------

// A short metallic contact: a tick of noise and two ringing partials.
void clack(Buffer& b, double at, double pitch, uint32_t seed) {
    Noise noise(seed);
    HighPass tick(4000, b.rate());
    Oscillator ring1(b.rate()), ring2(b.rate());
    // add() is done with the lambda when it returns, so locals may be captured by reference. The
    // second partial is 1.53 times the first, not a whole multiple, which gives the ring its
    // metallic colour.
    b.add(at, 0.12, [&, pitch](double t) {
        return 0.8 * tick(noise.next()) * hit(t, 0.0003, 0.004) +
               0.5 * (ring1.sine(pitch) + 0.6 * ring2.sine(pitch * 1.53)) * hit(t, 0.0005, 0.025);
    });
}

std::vector<float> reload(int rate) {
    Buffer b(rate, 0.7, false);
    clack(b, 0.04, 2400, 51);
    Noise noise(52);
    LowPass slideLow(3000, rate);
    HighPass slideHigh(800, rate);
    // The two filters in a row keep roughly the band from 800 to 3000 Hz, a scrape that lies
    // between the clacks at 0.04 and 0.42 seconds.
    b.add(0.12, 0.22, [&](double t) { return 0.15 * slideHigh(slideLow(noise.next())) * gate(t, 0.03, 0.05, 0.22); });
    clack(b, 0.42, 2000, 53);
    return b.finish(0.9f);
}

std::vector<float> bolt(int rate) {
    Buffer b(rate, 0.4, false);
    clack(b, 0.02, 1800, 61);
    clack(b, 0.22, 1500, 62);
    return b.finish(0.9f);
}

std::vector<float> click(int rate) {
    Buffer b(rate, 0.06, false);
    Noise noise(71);
    HighPass tick(3000, rate);
    Oscillator tone(rate);
    // The noise tick dies five times faster than the tone, so it colours only the onset.
    b.add(0, 0.06, [&](double t) { return tone.sine(1800) * hit(t, 0.0005, 0.01) + 0.5 * tick(noise.next()) * hit(t, 0.0002, 0.002); });
    return b.finish(0.8f);
}

// The menus' button press: a short rising two-note tap, softer than the
// click of an empty gun.
std::vector<float> buttonSound(int rate) {
    Buffer b(rate, 0.12, false);
    Oscillator low(rate);
    Oscillator high(rate);
    // The notes overlap by 10 milliseconds, from 0.04 to 0.05 seconds, and the second ends exactly
    // with the buffer.
    b.add(0, 0.05, [&](double t) { return 0.7 * low.sine(880) * hit(t, 0.001, 0.02); });
    b.add(0.04, 0.08, [&](double t) { return 0.7 * high.sine(1320) * hit(t, 0.001, 0.025); });
    return b.finish(0.7f);
}

std::vector<float> hurt(int rate) {
    constexpr double kSeconds = 0.45;
    Buffer b(rate, kSeconds, false);
    Noise noise(81);
    LowPass throat(1200, rate);
    Oscillator voice(rate);
    b.add(0, kSeconds, [&](double t) {
        // The pitch slides from 220 to 120 Hz over the clip, with a 3 percent wobble seven times a
        // second.
        const double hz = (220 - 100 * t / kSeconds) * (1 + 0.03 * std::sin(kTwoPi * 7 * t));
        return throat(voice.saw(hz) + 0.2 * noise.next()) * hit(t, 0.02, 0.15);
    });
    return b.finish(0.85f);
}

std::vector<float> coin(int rate) {
    Buffer b(rate, 0.5, false);
    Oscillator low(rate), high(rate);
    LowPass soft(6000, rate);
    b.add(0, 0.07, [&](double t) { return 0.5 * low.square(988) * gate(t, 0.002, 0.005, 0.07); });
    b.add(0.07, 0.43, [&](double t) { return 0.5 * high.square(1319) * hit(t, 0.002, 0.12); });
    // Filters the finished mix once, after both notes are in, to round off the hard edges of the
    // square waves.
    b.filter(soft);
    return b.finish(0.8f);
}

std::vector<float> star(int rate) {
    Buffer b(rate, 0.9, false);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        Oscillator o(rate), overtone(rate);
        const double hz = midiHz(notes[i]);
        // Each note starts 0.08 seconds after the one before and is shortened by as much, so all
        // end at 0.9: the fourth starts at 0.24 and lasts 0.66. The lambda owns copies of its
        // oscillators, and mutable lets it advance them.
        b.add(0.08 * i, 0.9 - 0.08 * i, [=](double t) mutable {
            return (o.sine(hz) + 0.3 * overtone.sine(hz * 2)) * hit(t, 0.003, 0.25);
        });
    }
    return b.finish(0.8f);
}

std::vector<float> alert(int rate) {
    constexpr double kTone = 0.2;
    Buffer b(rate, 8 * kTone, false);
    LowPass soft(3000, rate);
    for (int i = 0; i < 8; ++i) {
        Oscillator o(rate), edge(rate);
        // Even tones are 740 Hz and odd ones 988; eight of 0.2 seconds make 1.6.
        const double hz = i % 2 ? 988 : 740;
        b.add(i * kTone, kTone, [=](double t) mutable {
            return (0.6 * o.triangle(hz) + 0.25 * edge.square(hz)) * gate(t, 0.005, 0.005, kTone);
        });
    }
    b.filter(soft);
    return b.finish(0.8f);
}

// ---- loops ----------------------------------------------------------------------

std::vector<float> rotor(int rate) {
    constexpr double kSeconds = 1.2;
    constexpr int kBlades = 6;  // five blade passes a second
    Buffer b(rate, kSeconds, true);
    for (int k = 0; k < kBlades; ++k) {
        Noise noise(91 + static_cast<uint32_t>(k));
        LowPass chop(600, rate);
        Oscillator thump(rate);
        // Each chop lasts two blade slots, so it rings on under the next. The last one runs from
        // 1.0 to 1.4 seconds, and its final 0.2 wrap round to the start of the loop.
        b.add(k * kSeconds / kBlades, kSeconds / kBlades * 2, [=](double t) mutable {
            return (1.4 * chop(noise.next()) + 0.6 * thump.sine(70)) * hit(t, 0.004, 0.05);
        });
    }
    Buffer hum(rate, kSeconds, true);
    Noise air(99);
    // The raw noise has a seam where the loop joins; filtering it in a looping buffer carries the
    // filter's state across that seam.
    hum.fill([&](double) { return air.next(); });
    hum.filter(LowPass(200, rate));
    b.mix(hum, 0.6);
    Oscillator whine(rate), whine2(rate);
    // Both tones already fit, with 1380 and 2772 cycles in 1.2 seconds. loopHz() keeps the join
    // smooth if a pitch or the length is changed.
    const double hz = loopHz(1150, kSeconds), hz2 = loopHz(2310, kSeconds);
    b.fill([&](double) { return 0.04 * whine.sine(hz) + 0.02 * whine2.sine(hz2); });
    return b.finish(0.8f);
}

std::vector<float> ambience(int rate) {
    constexpr double kSeconds = 6.0;
    Buffer wind(rate, kSeconds, true), gusts(rate, kSeconds, true);
    Noise a(101), c(102);
    wind.fill([&](double) { return a.next(); });
    wind.filter(LowPass(500, rate));
    gusts.fill([&](double) { return c.next(); });
    // Low-pass then high-pass leaves roughly the band from 800 to 1500 Hz, above most of the wind
    // layer.
    gusts.filter(LowPass(1500, rate));
    gusts.filter(HighPass(800, rate));
    // Swells that repeat exactly once and twice per loop.
    wind.shape([](double t) { return 0.6 + 0.4 * std::sin(kTwoPi * t / kSeconds); });
    // Gusts swing fully between 0 and 1, while the wind never drops below 0.2, so the bed does not
    // fall silent. The phase offset keeps both swells from starting together.
    gusts.shape([](double t) { return 0.5 + 0.5 * std::sin(kTwoPi * 2 * t / kSeconds + 1.0); });
    wind.mix(gusts, 0.6);
    return wind.finish(0.6f);
}

// One bar of a chord progression: its chord tones and its bass root (MIDI notes).
struct Bar {
    // The arpeggio picks notes with step % 3, so a chord must have three.
    int chord[3];
    int root;
};

// A soft, slow bed for the menus: pad chords, a plucked arpeggio and a bass.
std::vector<float> menuMusic(int rate) {
    constexpr double kBeat = 0.6;  // 100 beats a minute
    const Bar bars[] = {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43}};
    constexpr double kBar = 4 * kBeat;
    Buffer b(rate, 4 * kBar, true);
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * kBar;
        for (int note : bars[bar].chord) {
            Oscillator tri(rate), saw(rate);
            LowPass warm(900, rate);
            const double hz = midiHz(note);
            // Pads last 0.4 seconds beyond their bar and blend into the next; the last bar's tail
            // wraps into the first. The saw is tuned 0.3 percent sharp so that it beats slowly
            // against the triangle.
            b.add(at, kBar + 0.4, [=](double t) mutable {
                return 0.18 * warm(tri.triangle(hz) + 0.4 * saw.saw(hz * 1.003)) * gate(t, 0.3, 0.7, kBar + 0.4);
            });
        }
        for (int step = 0; step < 8; ++step) {
            Oscillator pluck(rate);
            // The first four steps lie one octave above the chord and the last four two octaves
            // above. In the first bar, step 0 is 57 + 12 = 69 and step 4 is 60 + 24 = 84.
            const double hz = midiHz(bars[bar].chord[step % 3] + 12 * (1 + step / 4 % 2));
            b.add(at + step * kBeat / 2, 0.8, [=](double t) mutable { return 0.16 * pluck.sine(hz) * hit(t, 0.004, 0.2); });
        }
        for (int beat : {0, 2}) {
            Oscillator bass(rate);
            const double hz = midiHz(bars[bar].root);
            // Two notes of two beats each fill the bar. The gate has no attack, as hit() shapes
            // the onset, and closes the last 50 milliseconds.
            b.add(at + beat * kBeat, 2 * kBeat, [=](double t) mutable {
                return 0.45 * bass.triangle(hz) * hit(t, 0.01, 0.4) * gate(t, 0, 0.05, 2 * kBeat);
            });
        }
    }
    return b.finish(0.6f);
}

// A driving bed for the levels: kick, snare, hats, an eighth-note bass and chord stabs.
std::vector<float> levelMusic(int rate) {
    // At 140 beats a minute a beat lasts about 0.43 seconds, and the four bars about 6.86.
    constexpr double kBeat = 60.0 / 140.0;
    const Bar bars[] = {{{64, 67, 71}, 40}, {{60, 64, 67}, 36}, {{62, 66, 69}, 38}, {{64, 67, 71}, 40}};
    constexpr double kBar = 4 * kBeat;
    Buffer b(rate, 4 * kBar, true);
    // Counts up with every snare and hat, so no two hits share the same noise, yet the loop comes
    // out alike on each run.
    uint32_t seed = 200;
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * kBar;
        for (int beat = 0; beat < 4; ++beat) {
            const double on = at + beat * kBeat;
            Oscillator kick(rate);
            // The sine drops from 150 Hz towards 50 within a few hundredths of a second, which
            // gives the kick its punch.
            b.add(on, 0.3, [=](double t) mutable { return 0.9 * kick.sine(50 + 100 * std::exp(-t / 0.03)) * hit(t, 0.001, 0.12); });
            // True for the second and fourth beats of the bar, where the snare falls.
            if (beat % 2 == 1) {
                Noise noise(seed++);
                HighPass snap(1500, rate);
                Oscillator body(rate);
                b.add(on, 0.3, [=](double t) mutable {
                    return 0.5 * snap(noise.next()) * hit(t, 0.001, 0.08) + 0.3 * body.sine(190) * hit(t, 0.001, 0.05);
                });
            }
            Noise hatNoise(seed++);
            HighPass hat(7000, rate);
            // Half a beat late, so the hats sound between the kicks.
            b.add(on + kBeat / 2, 0.1, [=](double t) mutable { return 0.25 * hat(hatNoise.next()) * hit(t, 0.0005, 0.015); });
        }
        for (int step = 0; step < 8; ++step) {
            Oscillator bass(rate);
            LowPass growl(700, rate);
            // The last eighth note jumps up seven semitones, such as 40 to 47, to lead into the
            // next bar.
            const double hz = midiHz(bars[bar].root + (step == 7 ? 7 : 0));
            b.add(at + step * kBeat / 2, kBeat / 2, [=](double t) mutable {
                return 0.4 * growl(bass.saw(hz)) * hit(t, 0.003, 0.12) * gate(t, 0, 0.01, kBeat / 2);
            });
        }
        for (int note : bars[bar].chord) {
            Oscillator stab(rate);
            LowPass soft(2000, rate);
            const double hz = midiHz(note);
            // Chords sound only on the first beat of a bar.
            b.add(at, kBeat, [=](double t) mutable { return 0.12 * soft(stab.square(hz)) * hit(t, 0.003, 0.15); });
        }
    }
    return b.finish(0.6f);
}

}  // namespace

// Must round as the Buffer constructor does, so that a clip's sample count is known without making
// the clip.
size_t builtInSampleCount(double seconds, int rate) { return static_cast<size_t>(std::llround(seconds * rate)); }

// The lengths repeat the recipes' own buffer lengths; the clip tests check
// each against the samples made.
std::vector<BuiltInClip> builtInClips() {
    // Recipes are listed as functions and not called, so building the list makes no samples. The
    // music lengths are written as the same products as in the recipes, so they round to the same
    // sample count.
    return {
        {"shot_rifle", rifleShot, 0.45},   {"shot_chaingun", chaingunShot, 0.16}, {"shot_cannon", cannonShot, 1.0},
        {"rocket", rocket, 1.4},           {"explosion", explosion, 2.2},         {"hit", bulletHit, 0.22},
        {"reload", reload, 0.7},           {"bolt", bolt, 0.4},                   {"click", click, 0.06},
        {"hurt", hurt, 0.45},              {"coin", coin, 0.5},                   {"star", star, 0.9},
        {"alert", alert, 8 * 0.2},         {"rotor", rotor, 1.2},                 {"ambience", ambience, 6.0},
        {"buttonSound", buttonSound, 0.12},
        {"music_menu", menuMusic, 4 * (4 * 0.6)}, {"music_level", levelMusic, 4 * (4 * (60.0 / 140.0))},
    };
}

}  // namespace vt::detail
