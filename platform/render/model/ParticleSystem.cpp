/*
 * Emits particles in bursts from Play() or at a steady rate from Update(), which then ages and
 * moves them and removes the expired. Both ways go through Emit(), which enforces maxParticles.
 */
#include "platform/render/model/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace eng {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    // Restarts the clock and the fractional count, but particles already alive stay.
    playTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    Vec3 origin = gameObject()->transform().position();
    Vec3 dir = direction.Normalized();
    if (dir == Vec3{}) dir = {0, 1, 0};
    // Two axes across the main direction, for the cone.
    Vec3 side =
        std::fabs(dir.y) < 0.9f ? Vec3::Cross(dir, {0, 1, 0}).Normalized() : Vec3::Cross(dir, {1, 0, 0}).Normalized();
    Vec3 up = Vec3::Cross(side, dir);
    float spread = std::clamp(spreadDegrees, 0.0f, 180.0f) * kDeg2Rad;
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform direction in the cone: cos(theta) uniform in [cos(spread), 1].
        float cosT = Lerp(1.0f, std::cos(spread), random_.Value());
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = random_.Value() * 2 * kPi;
        Vec3 d = dir * cosT + side * (sinT * std::cos(phi)) + up * (sinT * std::sin(phi));
        Particle p;
        Vec3 jitter{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
        p.position = origin + jitter * emitRadius;
        p.velocity = d * (speed * (1 + speedJitter * random_.Range(-1.0f, 1.0f)));
        // The floor keeps life above zero, as SizeOf and ColorOf divide by it.
        p.life = std::max(0.05f, lifetime * (1 + lifetimeJitter * random_.Range(-1.0f, 1.0f)));
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    // Asked before expired particles are removed, so the frame in which the last one disappears is
    // requested too.
    if (playing_ || !particles_.empty()) RequestRedraw(RedrawReason::Particles);
    float dt = Time().deltaTime();
    if (playing_) {
        playTime_ += dt;
        if (ratePerSecond > 0) {
            emitDebt_ += ratePerSecond * dt;
            // The fraction carries over: 6 per second at 0.25 s steps owes 1.5, emits 1, then owes
            // 2 and emits 2. Particles refused by the cap are not made up later.
            int n = int(emitDebt_);
            emitDebt_ -= float(n);
            Emit(n);
        }
        if (!loop && playTime_ >= duration) playing_ = false;
        if (loop && duration > 0 && playTime_ >= duration) playTime_ = 0;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

float ParticleSystem::SizeOf(const Particle& p) const { return Lerp(startSize, endSize, Clamp01(p.age / p.life)); }
Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, Clamp01(p.age / p.life));
}

}  // namespace eng
