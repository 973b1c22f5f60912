/*
 * Keeps a pool of inactive birds and launches them from an endless routine. Awake finds the camera
 * and subscribes to settings changes, Start fills the pool and starts the routine, and each pass
 * launches one bird or a flock, then waits. A bird's active flag is the only record of whether it
 * is free, so launching, counting and hiding all read it. Reduced motion is checked at launch: the
 * routine keeps running and birds resume once it is off.
 */
#include "game/ambience/BirdsSpawner.h"

#include <cmath>

#include "game/ambience/BirdController.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

void BirdsSpawner::Awake() {
    instance = this;
    if (!camera)
        if (eng::Camera* c = eng::Camera::main()) camera = &c->gameObject()->transform();
    settingsChanged_ = eng::Subscription(PlayerSettings::Get().changed, [this](const PlayerSettingsValues& v) {
        if (v.reducedMotion) HideAll();
    });
}

void BirdsSpawner::OnDestroy() {
    // Another spawner may have taken the slot since, so it is cleared only while it still points
    // here.
    if (instance == this) instance = nullptr;
}

void BirdsSpawner::Start() {
    if (birdTemplate && birds.empty()) {
        const eng::Vec3 at = transform().position();
        for (int i = 0; i < kPoolSize; ++i) {
            eng::GameObject* obj = gameObject()->scene()->Instantiate(birdTemplate, gameObject(), "Bird");
            obj->transform().SetPosition(at);
            obj->transform().SetRotation(eng::Quat::Identity());
            auto* bird = obj->GetComponent<BirdController>();
            if (!bird) {
                eng::Log::Warning("the bird template has no BirdController: no birds");
                eng::Destroy(obj);
                break;
            }
            if (!bird->cam) bird->cam = camera;
            bird->random = &random;
            birds.push_back(bird);
            obj->SetActive(false);
        }
    }
    spawning_ = eng::StartRoutine(this, Spawning());
}

eng::Routine BirdsSpawner::Spawning() {
    for (;;) {
        // These whole-number draws leave out their upper bound, hence the + 1 in the wait below: 0
        // means a flock and 1 a single bird, and a flock has 2 or 3.
        if (random.Range(0, 2) == 0) SpawnBirdGroup(random.Range(2, 4));
        else SpawnBird();
        co_await eng::Seconds{float(random.Range(kWaitMin, kWaitMax + 1))};
    }
}

bool BirdsSpawner::Allowed() const { return !PlayerSettings::Get().reducedMotion(); }

BirdController* BirdsSpawner::FirstFree() const {
    for (BirdController* b : birds)
        if (b && !b->gameObject()->activeSelf()) return b;
    return nullptr;
}

int BirdsSpawner::FlyingCount() const {
    int n = 0;
    for (const BirdController* b : birds) n += b && b->gameObject()->activeSelf();
    return n;
}

void BirdsSpawner::HideAll() {
    for (BirdController* b : birds)
        if (b && b->gameObject()->activeSelf()) b->HideBird();
}

eng::Vec3 BirdsSpawner::GetAroundPos() {
    const float alpha = float(random.Range(0, 360)) * eng::kDeg2Rad;
    const float beta = float(random.Range(0, 360)) * eng::kDeg2Rad;
    // Normalising keeps the distance the same for unequal angles: alpha 90 and beta 0 give (-1, 0,
    // -1), shortened to about (-0.71, 0, -0.71), so at radius 80 the bird starts about 57 units
    // from the camera along each axis.
    eng::Vec3 dir = eng::Vec3{-std::sin(alpha), 0, -std::cos(beta)}.Normalized();
    // The two angles are drawn apart, so both parts can vanish at once (sin 0 and cos 90): the
    // bird would then appear in the middle of the view. It comes from the south instead.
    if (dir.x == 0 && dir.z == 0) dir = {0, 0, -1};
    const eng::Vec3 origin = camera ? camera->position() : eng::Vec3{};
    return origin + dir * float(radius);
}

void BirdsSpawner::SpawnBird() {
    if (!Allowed()) return;
    BirdController* b = FirstFree();
    if (!b) return;
    b->SpawnBird(GetAroundPos());
    ++spawnsStarted_;
}

void BirdsSpawner::SpawnBirdGroup(int32_t _amount) {
    if (!Allowed() || _amount <= 0) return;
    // The leader's place is drawn first, whether or not a bird is free for it, so that every
    // member flies beside it.
    const eng::Vec3 leader = GetAroundPos();
    for (int32_t i = 0; i < _amount; ++i) {
        eng::Vec3 at = leader;
        if (i > 0) at += {random.Range(-kFlockSpread, kFlockSpread), 0, random.Range(-kFlockSpread, kFlockSpread)};
        BirdController* b = FirstFree();
        // Goes on rather than stopping, so the remaining offsets are still drawn and the random
        // stream advances equally whether or not birds are free.
        if (!b) continue;
        b->SpawnBird(at);
        ++spawnsStarted_;
    }
}
