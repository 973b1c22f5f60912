/*
 * Runs an endless routine that raises and lowers three dots one after another. loop_ holds that
 * routine: StartAnim starts it when none is running and the component is active, and StopAnim ends
 * it along with the dots' tweens.
 */
#include "game/ui/UI_LoadingAnimDots.h"

#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

void UI_LoadingAnimDots::Start() { StartAnim(); }

void UI_LoadingAnimDots::OnDisable() { StopAnim(); }

void UI_LoadingAnimDots::StartAnim() {
    if (loop_.IsRunning() || !isActiveAndEnabled()) return;
    loop_ = eng::StartRoutine(this, HopLoop());
}

void UI_LoadingAnimDots::StopAnim() {
    loop_.Stop();
    for (eng::RectTransform* d : {rect_dot_0, rect_dot_1, rect_dot_2})
        if (d) eng::Tween::Kill(d->gameObject());
}

void UI_LoadingAnimDots::SetShown(bool _on) {
    if (!_on) StopAnim();
    // The object must be active before StartAnim, which returns at once on an inactive one.
    gameObject()->SetActive(_on);
    if (_on) StartAnim();
}

void UI_LoadingAnimDots::Move(eng::RectTransform* _dot, float _y) {
    if (!_dot) return;
    eng::Tween::Kill(_dot->gameObject());
    eng::Tween::AnchorPos(_dot, {_dot->anchoredPosition.x, _y}, kHop).SetTarget(_dot->gameObject());
}

eng::Routine UI_LoadingAnimDots::HopLoop() {
    // One round is five steps, 1.5 s. Dot 0 rises at 0 s and falls at 0.6 s, so with a 0.4 s move
    // it rests at the top for 0.2 s.
    for (;;) {
        Move(rect_dot_0, kUpY);
        co_await eng::Seconds{kStep};
        Move(rect_dot_1, kUpY);
        co_await eng::Seconds{kStep};
        Move(rect_dot_2, kUpY);
        Move(rect_dot_0, kDownY);
        co_await eng::Seconds{kStep};
        Move(rect_dot_1, kDownY);
        co_await eng::Seconds{kStep};
        Move(rect_dot_2, kDownY);
        co_await eng::Seconds{kStep};
    }
}
