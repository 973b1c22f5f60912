#include "game/ambience/BirdController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Random.h"

void BirdController::Awake() {
    if (!cam)
        if (eng::Camera* c = eng::Camera::main()) cam = &c->gameObject()->transform();
}

eng::Vec3 BirdController::ViewCentre() const {
    const eng::Vec3 c = cam ? cam->position() : eng::Vec3{};
    return {c.x, transform().position().y, c.z + kViewAhead};
}

void BirdController::SpawnBird(eng::Vec3 _spawnPos) {
    transform().SetPosition({_spawnPos.x, kFlightHeight, _spawnPos.z + kViewAhead});
    gameObject()->SetActive(true);
    eng::Random& rng = random ? *random : eng::Random::Default();
    speed = speed_origin + rng.Range(-kSpeedSpread * speed_origin, kSpeedSpread * speed_origin);
    movement = true;
    // Heads for the middle of the view: a turn about the vertical only.
    const eng::Vec3 to = ViewCentre() - transform().position();
    const float yaw = (to.x == 0 && to.z == 0) ? 0.0f : std::atan2(to.x, to.z) * eng::kRad2Deg;
    transform().SetRotation(eng::Quat::Euler({0, yaw, 0}));
    // Not every bird of a flock beats in step.
    flapPhase_ = rng.Range(0.0f, 2.0f * eng::kPi);
    BeatWings(0);
}

void BirdController::HideBird() {
    movement = false;
    gameObject()->SetActive(false);
}

void BirdController::BeatWings(float dt) {
    // Beats come in bursts with short glides between them: the swing swells and fades slowly.
    // The swell lasts eight beats; the phase wraps after one whole swell, where both repeat.
    constexpr float kSwellBeats = 8.0f;
    flapPhase_ = std::fmod(flapPhase_ + dt * flapsPerSecond * 2.0f * eng::kPi, kSwellBeats * 2.0f * eng::kPi);
    const float swell = 0.5f + 0.5f * std::sin(flapPhase_ / kSwellBeats);
    wingAngle_ = wingLiftDegrees + flapDegrees * swell * std::sin(flapPhase_);
    const eng::Vec3 along{0, 0, 1};
    if (wingLeft) wingLeft->localRotation = eng::Quat::AngleAxis(-wingAngle_, along);
    if (wingRight) wingRight->localRotation = eng::Quat::AngleAxis(wingAngle_, along);
}

void BirdController::Update() {
    if (!movement) return;
    // Drawn while it is in view (with a margin for its wings); off the screen it flies undrawn.
    if (const eng::Camera* c = eng::Camera::main()) {
        const eng::Application& a = eng::engine().app();
        const eng::Vec3 s = c->WorldToScreenPoint(transform().position());
        const float mx = 0.15f * float(a.screenWidth), my = 0.15f * float(a.screenHeight);
        if (s.x > -mx && s.x < float(a.screenWidth) + mx && s.y > -my && s.y < float(a.screenHeight) + my)
            eng::RequestRedraw(eng::RedrawReason::Birds);
    }
    const float dt = eng::Time().deltaTime();
    transform().SetPosition(transform().position() + transform().forward() * (speed * dt));
    BeatWings(dt);
    if (eng::Vec3::Distance(transform().position(), ViewCentre()) > kRange) HideBird();
}
