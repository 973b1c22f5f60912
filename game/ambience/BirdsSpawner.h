#pragma once
// Sends birds across the view now and then: a pool of 25 made from the bird template when the
// spawner first starts, and a routine that starts a single bird or a small flock every 10 to 29
// seconds. Each bird sets out `radius` units from the camera and flies over the island. No birds
// while the player asks for reduced motion (those in the air are taken down at once).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/services/Random.h"
#include "platform/time/RoutineHandle.h"

class BirdController;
namespace eng {
class Routine;
class Transform;
}  // namespace eng

class BirdsSpawner : public eng::Component {
  public:
    static constexpr int kPoolSize = 25;
    // Flock members set out within this many units of their leader in x and in z.
    static constexpr float kFlockSpread = 5.0f;
    // Seconds between spawns: a whole number in [kWaitMin, kWaitMax].
    static constexpr int kWaitMin = 10, kWaitMax = 29;
    // The birds draw from a stream of their own, so they never shift the game's other draws.
    static constexpr uint64_t kDefaultSeed = 0xB1D5ull;

    static BirdsSpawner* Instance() { return instance; }

    eng::Template birdTemplate;          // one bird, carrying a BirdController
    std::vector<BirdController*> birds;  // the pool
    eng::Transform* camera = nullptr;    // the main camera's, found when the spawner is created
    int32_t radius = 80;                 // distance from the camera at which birds set out
    eng::Random random{kDefaultSeed};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first bird not in the air (none: nothing) sets out from GetAroundPos().
    void SpawnBird();
    // A flock of `_amount`: the leader sets out from GetAroundPos(), each other member beside it
    // (up to kFlockSpread away in x and z), each taking the first bird free at that moment. A
    // member for which no bird is free is left out; the others still fly beside the leader's
    // place, whether or not the leader itself found a bird.
    void SpawnBirdGroup(int32_t _amount);
    // A point `radius` units from the camera, in a random direction across the board.
    eng::Vec3 GetAroundPos();

    int FlyingCount() const;
    int SpawnsStarted() const { return spawnsStarted_; }  // birds set out since the spawner started

  private:
    static inline BirdsSpawner* instance = nullptr;
    BirdController* FirstFree() const;
    bool Allowed() const;
    void HideAll();
    eng::Routine Spawning();
    eng::RoutineHandle spawning_;
    eng::Subscription settingsChanged_;
    int spawnsStarted_ = 0;
};
