/*
 * Forwards calls made on a small tween handle to the data its TweenManager keeps, so the handle
 * itself holds no animation state. Queries and setters look the data up again on each call and
 * quietly do nothing, or return a neutral value, once the slot was released or the manager is
 * gone. Setters return the same handle, so calls chain. The factories use the manager of the
 * running engine. Delay, loops, the relative flag and the like are only stored here; the manager
 * acts on them as it plays.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
// With no engine the factories turn the null into an empty Tween, and setters chained onto that
// find no manager and do nothing.
TweenManager* CurrentTweens() {
    Engine* e = Engine::current();
    if (!e) Log::Error("tween: no engine is running");
    return e ? &e->tweens() : nullptr;
}
}  // namespace

// A handle may outlive its manager, so the pointer is looked up among the living managers before
// it is used. The serial tells a new manager built at the same address from the old one.
TweenManager* Tween::Manager() const { return TweenManager::FromSerial(mgr_, serial_); }

// Leaves the function with `ret` unless the handle still finds its data; after it, m and d are in
// scope. A killed tween keeps its data until the manager compacts, so d can still be found with
// killed set. Void functions pass an empty argument.
#define ORVALE_TWEEN_DATA(ret)             \
    TweenManager* m = Manager();           \
    auto* d = m ? m->Get(*this) : nullptr; \
    if (!d) return ret

bool Tween::IsActive() const {
    ORVALE_TWEEN_DATA(false);
    return !d->killed;
}

bool Tween::IsPlaying() const {
    ORVALE_TWEEN_DATA(false);
    return !d->killed && !d->paused;
}

void Tween::Kill(bool complete) {
    if (TweenManager* m = Manager()) m->Kill(*this, complete);
}

void Tween::Pause() {
    ORVALE_TWEEN_DATA();
    // The manager tests this flag only on tweens outside a sequence, so pausing a child does not
    // hold it back. Paused time is not added to elapsed, and Play goes on from the same point.
    d->paused = true;
}

void Tween::Play() {
    ORVALE_TWEEN_DATA();
    d->paused = false;
}

float Tween::Duration() const {
    ORVALE_TWEEN_DATA(0.0f);
    // A sequence is created with duration 0; its length grows in seqDuration as items are added.
    return d->prop == TweenManager::Prop::Sequence ? d->seqDuration : d->duration;
}

float Tween::Elapsed() const {
    ORVALE_TWEEN_DATA(0.0f);
    return float(d->elapsed);
}

int Tween::CompletedLoops() const {
    ORVALE_TWEEN_DATA(0);
    return d->completedLoops;
}

Tween& Tween::SetEase(Ease e, float overshoot) {
    ORVALE_TWEEN_DATA(*this);
    // A number cast to Ease can lie past the last curve; it falls back to Linear.
    d->ease = int(e) < kEaseCount ? e : Ease::Linear;
    d->overshoot = std::isfinite(overshoot) ? overshoot : easing::kBackOvershoot;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    ORVALE_TWEEN_DATA(*this);
    // A sequence counted this delay into its length when the tween was added, so a later change
    // would no longer fit that length. While the delay is still running, started is false and the
    // change is accepted.
    if (d->parent != UINT32_MAX || d->started) {
        Log::Warning("tween: the delay cannot change once it plays or sits in a sequence");
        return *this;
    }
    d->delay = seconds > 0 ? seconds : 0;  // NaN fails the test too
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    ORVALE_TWEEN_DATA(*this);
    if (d->parent != UINT32_MAX) {
        Log::Warning("tween: loops cannot change once it sits in a sequence");
        return *this;
    }
    // Zero plays once and any negative count means endless: -5 is stored as -1.
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    bool isSeq = d->prop == TweenManager::Prop::Sequence;
    // A cycle of no length has no end to loop from, and the manager finishes it in its first step.
    // A sequence therefore needs its items before endless loops are asked for: SetLoops(-1) on an
    // empty one stores 1.
    if (loops < 0 && (isSeq ? d->seqDuration : d->duration) <= 0) {
        Log::Warning("tween: endless loops of nothing play once");
        loops = 1;
    }
    // A sequence has no start and end value of its own that could add up from cycle to cycle.
    if (isSeq && type == LoopType::Incremental) type = LoopType::Restart;
    d->loops = loops;
    d->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    ORVALE_TWEEN_DATA(*this);
    // Read once, when the tween starts; setting it later changes nothing.
    d->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    ORVALE_TWEEN_DATA(*this);
    d->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetAmbient(bool ambient) {
    ORVALE_TWEEN_DATA(*this);
    d->ambient = ambient;
    return *this;
}

Tween& Tween::SetTarget(const GameObject* target) {
    ORVALE_TWEEN_DATA(*this);
    // Must run before the target changes, because the manager finds the list to leave through the
    // old target. The life token is not touched, so a move tween still ends with the object it
    // moves.
    m->UnindexTarget(index_);
    d->target = target;
    if (target) m->IndexTarget(index_);
    return *this;
}

namespace {
template <typename D>
void SetFrom(D* d, const float* v, int n) {
    // Stores the first n components; with hasFrom set, the manager writes them to the target at
    // the start instead of reading the current value.
    for (int i = 0; i < n; ++i) d->from[i] = v[i];
    d->hasFrom = true;
}
}  // namespace

Tween& Tween::From(float v) {
    ORVALE_TWEEN_DATA(*this);
    SetFrom(d, &v, 1);
    return *this;
}
Tween& Tween::From(Vec2 v) {
    ORVALE_TWEEN_DATA(*this);
    float f[2] = {v.x, v.y};
    SetFrom(d, f, 2);
    return *this;
}
Tween& Tween::From(Vec3 v) {
    ORVALE_TWEEN_DATA(*this);
    // For a rotation tween these are Euler angles in degrees.
    float f[3] = {v.x, v.y, v.z};
    SetFrom(d, f, 3);
    return *this;
}
Tween& Tween::From(Color v) {
    ORVALE_TWEEN_DATA(*this);
    float f[4] = {v.r, v.g, v.b, v.a};
    SetFrom(d, f, 4);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    ORVALE_TWEEN_DATA(*this);
    // One function is kept per event, so a second call replaces the first.
    d->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    ORVALE_TWEEN_DATA(*this);
    d->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    ORVALE_TWEEN_DATA(*this);
    d->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    ORVALE_TWEEN_DATA(*this);
    d->onComplete = std::move(fn);
    return *this;
}

#undef ORVALE_TWEEN_DATA

// ---- factories

Tween Tween::Move(GameObject* target, Vec3 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Move(target, to, duration) : Tween{};
}
Tween Tween::LocalMove(GameObject* target, Vec3 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->LocalMove(target, to, duration) : Tween{};
}
Tween Tween::Rotate(GameObject* target, Vec3 euler, float duration, RotateMode mode) {
    auto* m = CurrentTweens();
    return m ? m->Rotate(target, euler, duration, mode) : Tween{};
}
Tween Tween::LocalRotate(GameObject* target, Vec3 euler, float duration, RotateMode mode) {
    auto* m = CurrentTweens();
    return m ? m->LocalRotate(target, euler, duration, mode) : Tween{};
}
Tween Tween::Rotate(GameObject* target, Quat to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Rotate(target, to, duration) : Tween{};
}
Tween Tween::LocalRotate(GameObject* target, Quat to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->LocalRotate(target, to, duration) : Tween{};
}
Tween Tween::Scale(GameObject* target, Vec3 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Scale(target, to, duration) : Tween{};
}
Tween Tween::Scale(GameObject* target, float to, float duration) { return Scale(target, Vec3{to, to, to}, duration); }
Tween Tween::AnchorPos(RectTransform* rect, Vec2 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->AnchorPos(rect, to, duration) : Tween{};
}
Tween Tween::Size(RectTransform* rect, Vec2 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Size(rect, to, duration) : Tween{};
}
Tween Tween::Fade(CanvasGroup* group, float to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Fade(group, to, duration) : Tween{};
}
Tween Tween::Fade(Graphic* graphic, float to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->Fade(graphic, to, duration) : Tween{};
}
Tween Tween::ColorTo(Graphic* graphic, Color to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->ColorTo(graphic, to, duration) : Tween{};
}
Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->To(std::move(get), std::move(set), to, duration) : Tween{};
}
Tween Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->To(std::move(get), std::move(set), to, duration) : Tween{};
}
Tween Tween::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->To(std::move(get), std::move(set), to, duration) : Tween{};
}
Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    auto* m = CurrentTweens();
    return m ? m->To(std::move(get), std::move(set), to, duration) : Tween{};
}
int Tween::Kill(const GameObject* target, bool complete) {
    auto* m = CurrentTweens();
    return m ? m->KillAll(target, complete) : 0;
}

}  // namespace eng
