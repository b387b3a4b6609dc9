/*
 * Simulates one emitter's particles on the CPU, one step per frame. Play() only arms the emitter;
 * the next simulate() call releases the burst, then turns rate and elapsed time into whole
 * particles. Each step first ages, moves and removes the particles already out, then emits, then
 * decides whether the cycle ends or loops. Every emission goes through Emit(), which enforces
 * maxParticles, and emitOne(), whose draws come from the object's own random state set in awake().
 */
#include "platform/visual/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace vt {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kAgeEpsilon = 1e-5f;  // frame times are sums of floats

// The splitmix64 generator: the state moves on by a fixed odd step and the result is a scrambled
// copy of it, so any starting state works, 0 included.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Each system draws from its own generator, seeded from the run's seed, its
// object's path and the frame it woke in, so effects repeat from run to run
// without taking numbers from the game's generator.
void ParticleSystem::awake() {
    rng_ = Engine::current().seed() ^ std::hash<std::string>()(gameObject().path()) ^
           (static_cast<uint64_t>(Time::frameCount()) * 0x9E3779B97F4A7C15ull);
}

// Keeps the top 24 bits, as many as a float holds exactly, and divides by 2^24; the result runs
// from 0 to just below 1 and never rounds up to 1.
float ParticleSystem::random01() { return static_cast<float>(splitmix(rng_) >> 40) / static_cast<float>(1ull << 24); }

void ParticleSystem::onEnable() {
    if (playOnAwake) Play();
}

// Disabling drops the particles at once, unlike Stop(), which lets them live out their time.
void ParticleSystem::onDisable() {
    Clear();
    emitting_ = false;
}

void ParticleSystem::lateUpdate() { simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    emitting_ = true;
    burstPending_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    burstPending_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    const float spread = std::clamp(spreadAngle, 0.f, 180.f) * Mathf::Deg2Rad;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them at the axis. At 180 degrees the cosine runs from 1 down to -1, the
    // whole sphere.
    const float cosTheta = 1.f - random01() * (1.f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random01() * 2.f * Mathf::PI;
    const Vector3 localDir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const Quaternion rot = transform().rotation();

    Particle p;
    p.position = transform().position();
    if (radius > 0) {
        Vector3 offset;
        // Draws points in a cube until one falls inside the unit sphere, which fills the sphere
        // evenly; about half the draws are kept.
        do offset = Vector3(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
        while (offset.sqrMagnitude() > 1.f);
        p.position += offset * radius;
    }
    // Randomness only takes away: speed 5 with randomness 0.4 gives speeds from just above 3 up to
    // 5.
    p.velocity = rot * localDir * (speed * (1.f - std::clamp(speedRandomness, 0.f, 1.f) * random01()));
    p.lifetime = lifetime * (1.f - std::clamp(lifetimeRandomness, 0.f, 1.f) * random01());
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) return;
    // Age what is out first, so what is emitted this step starts at age 0.
    const Vector3 fall(0, -gravity * kGravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - kAgeEpsilon; });

    if (!emitting_) return;
    if (burstPending_) {
        burstPending_ = false;
        Emit(burst);
    }
    // The fraction is carried over so that low rates still emit. At rate 10 and dt 0.25, 2.5 are
    // owed: 2 go out and 0.5 stays, so the next step owes 3. Particles refused by maxParticles are
    // not owed again.
    emitCarry_ += std::max(0.f, rate) * dt;
    const int owed = static_cast<int>(emitCarry_ + kAgeEpsilon);
    emitCarry_ -= static_cast<float>(owed);
    Emit(owed);
    cycleTime_ += dt;
    if (cycleTime_ + kAgeEpsilon < duration) return;
    if (looping && duration > 0) {
        // Subtracting keeps the overshoot, so loops do not drift: a cycle of 1 s that reaches 1.02
        // starts the next at 0.02. At most one cycle ends per step.
        cycleTime_ -= duration;
        Emit(burst);
    } else {
        emitting_ = false;
    }
}

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
    r.field("playOnAwake", &ParticleSystem::playOnAwake);
    r.field("looping", &ParticleSystem::looping);
    r.field("duration", &ParticleSystem::duration);
    r.field("burst", &ParticleSystem::burst);
    r.field("rate", &ParticleSystem::rate);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.field("lifetime", &ParticleSystem::lifetime);
    r.field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness);
    r.field("speed", &ParticleSystem::speed);
    r.field("speedRandomness", &ParticleSystem::speedRandomness);
    r.field("spreadAngle", &ParticleSystem::spreadAngle);
    r.field("radius", &ParticleSystem::radius);
    r.field("gravity", &ParticleSystem::gravity);
    r.field("startColor", &ParticleSystem::startColor);
    r.field("endColor", &ParticleSystem::endColor);
    r.field("startSize", &ParticleSystem::startSize);
    r.field("endSize", &ParticleSystem::endSize);
    r.field("blend", &ParticleSystem::blend);
    r.op("Play", &ParticleSystem::Play);
    r.op("Stop", &ParticleSystem::Stop);
    r.op("Clear", &ParticleSystem::Clear);
    r.op("Emit", &ParticleSystem::Emit);
}

}  // namespace vt
