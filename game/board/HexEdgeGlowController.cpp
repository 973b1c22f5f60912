#include "game/board/HexEdgeGlowController.h"

#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

eng::Routine HexEdgeGlowController::IdleAnim() {
    for (;;) {
        if (child) {
            auto seq = eng::Sequence::Create();
            seq.Append(eng::Tween::LocalMove(child->gameObject(), {0.0f, height, 0.0f}, duration)
                           .SetEase(eng::Ease::InOutSine));
            seq.Append(
                eng::Tween::LocalMove(child->gameObject(), {0.0f, 0.0f, 0.0f}, duration).SetEase(eng::Ease::InOutSine));
            seq.SetTarget(child->gameObject());
            seq.SetAmbient();  // a gentle float: drawn at the ambient pace when nothing else moves
        }
        // Never a zero wait: a marker set up without a duration still yields every frame.
        co_await eng::Seconds{duration > 0 ? 2.0f * duration : 0.0f};
    }
}

void HexEdgeGlowController::StartIdleAnim() {
    // Clears any earlier loop first, so two routines never move the same child.
    StopIdleAnim();
    if (!isActiveAndEnabled()) return;
    idle_ = eng::StartRoutine(this, IdleAnim());
}

void HexEdgeGlowController::StopIdleAnim() {
    idle_.Stop();
    if (child) {
        // Stopping the routine only prevents further sequences; the one in flight is killed
        // through its target, then the offset is zeroed.
        eng::Tween::Kill(child->gameObject());
        child->localPosition = {0.0f, 0.0f, 0.0f};
    }
}
