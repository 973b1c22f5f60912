#pragma once
// A small burst/stream particle emitter. Simulated on the CPU in Update (so headless runs behave
// the same); the renderer draws the live particles as soft round camera-facing sprites.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/services/Random.h"

namespace eng {

class ParticleSystem : public Component {
  public:
    // Settings.
    int maxParticles = 64;
    int burstCount = 16;      // particles emitted by Play()
    float ratePerSecond = 0;  // continuous emission while playing (0: bursts only)
    float duration = 1.0f;    // how long continuous emission lasts; <= 0 with loop: forever
    bool loop = false;
    bool playOnAwake = false;
    float lifetime = 0.8f;        // seconds
    float lifetimeJitter = 0.3f;  // fraction of lifetime
    float speed = 20.0f;          // world units per second
    float speedJitter = 0.5f;     // fraction of speed
    Vec3 direction{0, 1, 0};      // main direction of emission
    float spreadDegrees = 60.0f;  // cone half-angle around direction
    Vec3 gravity{0, -30, 0};
    float startSize = 2.0f;  // world units
    float endSize = 0.2f;
    Color startColor{1, 0.95f, 0.5f, 1};
    Color endColor{1, 0.8f, 0.3f, 0};
    float emitRadius = 0.5f;  // particles start within this sphere around the object

    struct Particle {
        Vec3 position;  // world
        Vec3 velocity;
        float age = 0;
        float life = 1;
    };

    void Awake() override;
    void Update() override;

    void Play();   // a burst, and continuous emission if ratePerSecond > 0
    void Stop();   // ends emission; live particles finish their lives
    void Clear();  // removes every live particle
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    size_t liveCount() const { return particles_.size(); }

    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Seed(uint64_t seed) { random_.Seed(seed); }

  private:
    std::vector<Particle> particles_;
    Random random_{0x9A27u};
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
};

}  // namespace eng
