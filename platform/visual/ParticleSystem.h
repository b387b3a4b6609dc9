#pragma once
// ParticleSystem: short-lived billboards for muzzle flashes, hits, blood and
// blasts. Particles are simulated in lateUpdate in scaled time, headless
// too, so game logic and tests can count them; they are drawn only in a
// window.
//
// A cycle lasts `duration` seconds: it opens with `burst` particles and
// emits `rate` per second until it ends; a looping system starts the next
// cycle, a one-shot one stops emitting and fades out as its particles die.
// Particles leave the emitter's position (within `radius`) along its
// forward axis, spread up to `spreadAngle` degrees (180: every way), at
// `speed` m/s, fall with `gravity` g, and live `lifetime` seconds while
// their colour and size go from start to end values. They stay where they
// were emitted when the emitter moves on (world space).
//
// With playOnAwake (the default) the system restarts each time it is
// enabled, which is how the game shows an effect: activate its object.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodecFwd.h"

namespace vt {

enum class ParticleBlend : uint8_t { Additive, Alpha };

template <> struct EnumNames<ParticleBlend> {
    static constexpr const char* typeName = "particleBlend";
    static constexpr const char* what = "a particle blend";
    static constexpr EnumName<ParticleBlend> names[] = {{ParticleBlend::Additive, "additive"},
                                                        {ParticleBlend::Alpha, "alpha"}};
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float t() const { return lifetime > 0 ? age / lifetime : 1.f; }  // 0 new .. 1 dying
};

class ParticleSystem final : public Behaviour {
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.f;
    int burst = 10;
    float rate = 0.f;  // particles per second
    int maxParticles = 500;
    float lifetime = 1.f;
    float lifetimeRandomness = 0.f;  // 0..1: lifetimes vary down to (1 - this) × lifetime
    float speed = 5.f;
    float speedRandomness = 0.f;     // 0..1, likewise
    float spreadAngle = 30.f;
    float radius = 0.f;
    float gravity = 0.f;
    Color startColor = Color(1.f, 0.8f, 0.3f, 1.f);
    Color endColor = Color(1.f, 0.2f, 0.f, 0.f);
    float startSize = 0.5f;
    float endSize = 0.1f;
    ParticleBlend blend = ParticleBlend::Additive;

    void Play();   // starts a new cycle (particles already out live on)
    void Stop();   // stops emitting; particles already out live on
    void Clear();  // removes every particle
    void Emit(int count);

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still out.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age.
    Color colorOf(const Particle& p) const { return Color::lerp(startColor, endColor, p.t()); }
    float sizeOf(const Particle& p) const { return Mathf::lerp(startSize, endSize, p.t()); }

    // Advances the simulation by dt seconds (lateUpdate does this each frame).
    void simulate(float dt);

    static void reflect(Reflector<ParticleSystem>& r);

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void emitOne();
    float random01();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstPending_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by `rate`
    uint64_t rng_ = 0;
};

}  // namespace vt
