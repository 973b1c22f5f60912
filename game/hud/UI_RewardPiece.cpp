/*
 * Moves one reward piece from its start to its counter and pays it there exactly once per launch.
 * StartMovement starts the scatter and the delay together, ChangeBool ends both and lays out the
 * curve, and Update advances whichever phase is on until the piece is close enough to its target
 * to Land. The subclasses supply the delay, the speed, the size change and the payment.
 */
#include "game/hud/UI_RewardPiece.h"

#include <algorithm>
#include <cmath>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Random.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {
// Eases in and out between a and b: from 0 to 100 with u = 0.25 it gives 15.625. Values of u
// outside 0..1 are clamped.
float SmoothStep(float a, float b, float u) {
    const float v = std::clamp(u, 0.0f, 1.0f);
    return a + (b - a) * (3 * v * v - 2 * v * v * v);
}
}  // namespace

void UI_RewardPiece::Awake() { TakeReferences(); }

void UI_RewardPiece::TakeReferences() {
    if (!popupController) popupController = UI_ResourcesPopupController::Instance();
    if (!dataC) dataC = DataContainer::Instance();
    if (!rectTransform) rectTransform = gameObject()->GetComponent<eng::RectTransform>();
    if (!button) button = gameObject()->GetComponent<eng::Button>();
}

bool UI_RewardPiece::flying() const { return gameObject()->activeSelf() && !finished; }

eng::Vec3 UI_RewardPiece::RandomCircle(eng::Vec3 center, float _radius) {
    eng::Random& rng = eng::Random::Default();
    const float a = rng.Range(0.0f, 360.0f) * eng::kDeg2Rad;
    const float r1 = rng.Range(0.0f, _radius);
    const float r2 = rng.Range(0.0f, _radius);
    return {center.x + r1 * std::sin(a), center.y + r2 * std::cos(a), 0};
}

void UI_RewardPiece::ResetMiddlePos() { middlePos = RandomCircle(transform().position(), radius); }

void UI_RewardPiece::StartMovement() {
    moveToTarget_2 = false;
    scattering_ = true;
    scatterTime_ = 0;
    waitingFlight_ = true;
    // The delay runs alongside the scatter, not after it; one shorter than phase1_duration cuts
    // the scatter off.
    delayLeft_ = FlightDelay();
}

void UI_RewardPiece::ChangeBool() {
    scattering_ = false;
    waitingFlight_ = false;
    MoveToTarget_2();
    BeginFlightScale();
}

void UI_RewardPiece::MoveToTarget_2() {
    point_0 = transform().position();
    point_2 = {target.x, target.y, 0};
    point_3 = point_2 - point_0;
    point_4 = (point_0 + point_2) * 0.5f;
    eng::Random& rng = eng::Random::Default();
    const float side = rng.Range(0, 2) == 0 ? 1.0f : -1.0f;
    const float r = rng.Range(1.0f, 3.0f);
    // The cross product is at right angles to the straight path, so the curve's control point lies
    // beside its middle. Over a distance of 300 with arcHeight 0.3 the offset is 90 for r = 1 and
    // 30 for r = 3.
    point_1 = point_4 + eng::Vec3::Cross(point_3, {0, 0, side * arcHeight / r});
    count = 0;
    moveToTarget_2 = true;
}

void UI_RewardPiece::Update() {
    const float dt = eng::Time().deltaTime();
    const eng::Vec3 p = transform().position();
    if (!finished) {
        const float dx = p.x - target.x, dy = p.y - target.y;
        // Checked before the piece moves and in every phase, so a piece that reaches its target in
        // this frame lands in the next one.
        if (dx * dx + dy * dy <= kArrivalDistance * kArrivalDistance) {
            Land(true);
            return;
        }
    }
    if (scattering_) {
        scatterTime_ += dt;
        const float u = phase1_duration > 0 ? std::min(1.0f, scatterTime_ / phase1_duration) : 1.0f;
        const float e = eng::EvaluateEase(eng::Ease::OutCirc, u);
        transform().SetPosition(startPos + (middlePos - startPos) * e);
        if (u >= 1) scattering_ = false;
    }
    if (waitingFlight_) {
        delayLeft_ -= dt;
        if (delayLeft_ <= 0) ChangeBool();
    }
    if (moveToTarget_2) {
        if (count >= 1) {
            moveToTarget_2 = false;
        } else {
            count += FlightSpeed() * dt;
            const float t = std::clamp(count, 0.0f, 1.0f);
            const eng::Vec3 a = point_0 + (point_1 - point_0) * t;
            const eng::Vec3 b = point_1 + (point_2 - point_1) * t;
            transform().SetPosition({SmoothStep(a.x, b.x, count), SmoothStep(a.y, b.y, count), 0});
        }
    }
    StepFrame(dt);
}

void UI_RewardPiece::Land(bool effects) {
    if (finished) return;
    // Set before paying, so that a save raised by the payment, which lands all pieces, cannot pay
    // this one again.
    finished = true;
    scattering_ = false;
    waitingFlight_ = false;
    moveToTarget_2 = false;
    TakeReferences();
    Pay(effects);
    OnLanded();
    // Comes last, because a hidden piece is free for the next launch and must be done with its own
    // reward by then.
    gameObject()->SetActive(false);
}
