/*
 * Owns the pooled tweens and plays them on each Tick. Factories take a slot and store the target
 * and end value; Tick advances the tweens outside sequences, and Goto turns elapsed time into a
 * cycle and a position, takes the start value the first time, writes the value and fires
 * callbacks. A sequence is a tween that drives its children through PlaySequence and Goto. Kills
 * only set a flag; Compact frees the slots later, never while ticking_ is raised, because
 * callbacks may create or kill tweens in the middle of a step.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {

// Marks no parent, no child and no slot in a target list. Tween.cpp compares parent with
// UINT32_MAX directly, so the two must stay equal.
constexpr uint32_t kNone = UINT32_MAX;
// Float durations and sums of float frame steps meet within this much (a 0.4 s tween stepped
// 24 times by 1/60 s has ended).
constexpr double kEps = 1e-6;
// Limits the sequence cycles replayed, and the step callbacks fired, for one tween in one step, so
// a long frame over a tiny cycle cannot hold up the game.
constexpr int kMaxCyclesPerStep = 1000;

// One entry per living manager, against which handles are checked.
struct Registry {
    TweenManager* mgr;
    uint32_t serial;
};
std::vector<Registry>& Managers() {
    static std::vector<Registry> list;
    return list;
}
uint32_t g_nextSerial = 0;

Vec3 EulerOf(const Quat& q) { return q.EulerDegrees(); }

float SaneDuration(float d) {
    // Only adds the warning; the comparison below would turn NaN into 0 as well.
    if (std::isnan(d)) {
        Log::Warning("tween: duration is NaN, using 0");
        return 0;
    }
    return d > 0 ? d : 0;
}

}  // namespace

// ---------------------------------------------------------------- set-up

TweenManager::TweenManager() {
    // Incremented first, so the first manager gets 1 and differs from the 0 in an empty handle.
    serial_ = ++g_nextSerial;
    Managers().push_back({this, serial_});
}

TweenManager::TweenManager(const Clock& clock) : TweenManager() { clock_ = &clock; }

TweenManager::~TweenManager() {
    auto& list = Managers();
    std::erase_if(list, [this](const Registry& r) { return r.mgr == this; });
}

// Compares m as a plain address and does not follow it, since it may point to a destroyed manager.
TweenManager* TweenManager::FromSerial(TweenManager* m, uint32_t serial) {
    if (!m) return nullptr;
    for (auto& r : Managers())
        if (r.mgr == m && r.serial == serial) return m;
    return nullptr;
}

// The generation check is what makes old handles stale: Release raises gen, so a handle to the
// slot's former tween no longer matches after reuse. Killed tweens are still returned until then,
// so callers test killed themselves.
TweenManager::Data* TweenManager::Get(const Tween& t) {
    if (t.index_ >= pool_.size()) return nullptr;
    Data* d = pool_[t.index_].get();
    return d->inUse && d->gen == t.gen_ ? d : nullptr;
}

const TweenManager::Data* TweenManager::Get(const Tween& t) const { return const_cast<TweenManager*>(this)->Get(t); }

Tween TweenManager::Handle(uint32_t index) { return Tween(this, serial_, index, pool_[index]->gen); }

// Reuses the last freed slot or adds one. Each Data sits behind its own pointer, so references to
// it stay valid when a callback creates a tween and pool_ grows.
uint32_t TweenManager::Allocate(Prop prop, float duration) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        pool_.push_back(std::make_unique<Data>());
        idx = uint32_t(pool_.size() - 1);
    }
    Data& d = *pool_[idx];
    // Carried over the reset below; starting again from the default could make an old handle match
    // the new tween.
    uint32_t gen = d.gen;
    std::vector<Item> items = std::move(d.items);  // keep the capacity
    items.clear();
    d = Data{};
    d.items = std::move(items);
    d.gen = gen;
    d.inUse = true;
    d.prop = prop;
    d.duration = SaneDuration(duration);
    // A sequence's ease bends its whole timeline, so it starts Linear whatever the default for
    // single tweens is.
    d.ease = prop == Prop::Sequence ? Ease::Linear : defaultEase;
    // Tick skips a tween whose createdFrame is not below the current count. With a clock, one made
    // in frame 10 first moves in frame 11; without one, it moves on the next Tick.
    d.createdFrame = clock_ ? clock_->frameCount() : ticks_;
    d.order = ++nextOrder_;
    active_.push_back(idx);
    return idx;
}

// Returns a slot and, recursively, those of its children to the free list. Callbacks and accessors
// are cleared here so that whatever they captured is let go now and not at the next reuse.
void TweenManager::Release(uint32_t index) {
    Data& d = *pool_[index];
    if (!d.inUse) return;
    // Needs d.target and d.targetSlot as they were when indexed, so it comes before the slot is
    // given away.
    UnindexTarget(index);
    d.inUse = false;
    ++d.gen;
    for (auto& it : d.items)
        if (it.child != kNone) Release(it.child);
    for (auto& it : d.items) it.callback = nullptr;
    d.items.clear();
    d.access = std::monostate{};
    d.life.reset();
    d.onStart = d.onUpdate = d.onStepComplete = d.onComplete = nullptr;
    free_.push_back(index);
}

// Frees killed tweens and drops adopted ones from active_, keeping the rest in order. It refuses
// to run during a tick or a completion, where callers up the stack still hold references into
// these slots.
void TweenManager::Compact(bool full) {
    if (ticking_ > 0 || !dirty_) return;
    // Spreads the cost of the sweep over many kills. With 100 entries, 10 kills wait (40 < 100)
    // while 25 sweep; 64 kills sweep at any size. Tick passes full and skips this test.
    if (!full && killedSinceCompact_ < 64 && killedSinceCompact_ * 4 < active_.size()) return;
    dirty_ = false;
    killedSinceCompact_ = 0;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t idx = active_[i];
        Data& d = *pool_[idx];
        if (!d.inUse || d.parent != kNone) continue;  // released, or now played by a sequence
        if (d.killed) {
            Release(idx);
            continue;
        }
        active_[w++] = idx;
    }
    active_.resize(w);
}

// Adds the tween to its object's list and remembers its place there, so that removal needs no
// search.
void TweenManager::IndexTarget(uint32_t index) {
    Data& d = *pool_[index];
    const auto [it, inserted] = byTarget_.try_emplace(d.target);
    auto& list = it->second;
    // The list was kept empty for reuse and counted as such; it is in use again.
    if (!inserted && list.empty()) --emptyTargets_;
    d.targetSlot = uint32_t(list.size());
    list.push_back(index);
}

void TweenManager::UnindexTarget(uint32_t index) {
    Data& d = *pool_[index];
    if (d.targetSlot == kNone) return;
    const auto it = byTarget_.find(d.target);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        // The last entry moves into the gap: taking 4 out of [4, 7, 9] leaves [9, 7], and 9 now
        // has slot 0. These lists are therefore not in creation order.
        const uint32_t last = list.back();
        list[d.targetSlot] = last;
        pool_[last]->targetSlot = d.targetSlot;
        list.pop_back();
        // An emptied list is kept for the object's next tween (a bounce on every counter change
        // would otherwise allocate each time); the empty ones are dropped together once many.
        if (list.empty() && ++emptyTargets_ > 256 && emptyTargets_ * 2 > byTarget_.size()) {
            std::erase_if(byTarget_, [](const auto& e) { return e.second.empty(); });
            emptyTargets_ = 0;
        }
    }
    d.targetSlot = kNone;
}

// Collects the living outermost tweens that are bound to the target themselves or through a child,
// created after the given order number. They are listed with their generation, so a caller can
// tell whether a slot was reused meanwhile.
void TweenManager::TopsBoundTo(const GameObject* target, uint64_t after,
                               std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    const auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (uint32_t idx : it->second) {
        uint32_t top = idx;
        while (pool_[top]->parent != kNone) top = pool_[top]->parent;
        const Data& t = *pool_[top];
        if (!t.inUse || t.killed || t.order <= after) continue;
        out.emplace_back(top, t.gen);
    }
    // Order numbers differ between tweens, so sorting by them puts repeats side by side for
    // unique. Repeats arise when two children of one sequence are bound to the same object.
    std::sort(out.begin(), out.end(),
              [&](const auto& a, const auto& b) { return pool_[a.first]->order < pool_[b.first]->order; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Only flags the tween. Its data stays readable for whoever is playing it until Compact releases
// the slot.
void TweenManager::MarkKilled(Data& d) {
    d.killed = true;
    dirty_ = true;
    ++killedSinceCompact_;
}

// No life token means there is nothing to watch, as with getter and setter tweens.
bool TweenManager::TargetAlive(const Data& d) const { return !d.life || *d.life; }

// Also looks into children at any depth, since a sequence counts as bound to what its children are
// bound to.
bool TweenManager::BoundTo(const Data& d, const GameObject* target) const {
    if (d.target == target) return true;
    for (auto& it : d.items)
        if (it.child != kNone && BoundTo(*pool_[it.child], target)) return true;
    return false;
}

Tween TweenManager::MakeTransformTween(Prop prop, GameObject* target, const float* to, float duration) {
    // Checked before a slot is taken, so a failed call leaves no trace in the pool. The empty
    // handle returned accepts further calls and ignores them.
    if (!target || !target->IsAlive()) {
        Log::Warning("tween: no target object; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(prop, duration);
    Data& d = *pool_[idx];
    d.target = target;
    IndexTarget(idx);
    d.life = target->LifeToken();
    d.transform = &target->transform();
    for (int i = 0; i < 3; ++i) d.to[i] = to[i];
    return Handle(idx);
}

// The caller's typed argument has to fit prop, because Read and Write cast the component back by
// prop alone.
Tween TweenManager::MakeComponentTween(Prop prop, Component* comp, const float* to, int n, float duration) {
    if (!comp || !comp->IsAlive() || !comp->gameObject()) {
        Log::Warning("tween: no target component; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(prop, duration);
    Data& d = *pool_[idx];
    d.target = comp->gameObject();
    IndexTarget(idx);
    d.life = comp->LifeToken();  // the component may go before its object
    d.component = comp;
    for (int i = 0; i < n; ++i) d.to[i] = to[i];
    return Handle(idx);
}

Tween TweenManager::Move(GameObject* target, Vec3 to, float duration) {
    float v[3] = {to.x, to.y, to.z};
    return MakeTransformTween(Prop::Position, target, v, duration);
}

Tween TweenManager::LocalMove(GameObject* target, Vec3 to, float duration) {
    float v[3] = {to.x, to.y, to.z};
    return MakeTransformTween(Prop::LocalPosition, target, v, duration);
}

Tween TweenManager::Rotate(GameObject* target, Vec3 euler, float duration, RotateMode mode) {
    float v[3] = {euler.x, euler.y, euler.z};
    // Fast tweens quaternions and the other mode tweens the angles. With 720 degrees from 0, the
    // quaternion target is the starting orientation and nothing turns, while the angles pass 360
    // halfway and make two turns.
    Tween t = MakeTransformTween(mode == RotateMode::Fast ? Prop::Rotation : Prop::Euler, target, v, duration);
    if (Data* d = Get(t)) {
        d->rotateMode = mode;
        d->qto = Quat::Euler(euler);
    }
    return t;
}

Tween TweenManager::LocalRotate(GameObject* target, Vec3 euler, float duration, RotateMode mode) {
    float v[3] = {euler.x, euler.y, euler.z};
    Tween t =
        MakeTransformTween(mode == RotateMode::Fast ? Prop::LocalRotation : Prop::LocalEuler, target, v, duration);
    if (Data* d = Get(t)) {
        d->rotateMode = mode;
        d->qto = Quat::Euler(euler);
    }
    return t;
}

Tween TweenManager::Rotate(GameObject* target, Quat to, float duration) {
    // Placeholder for the shared factory; the angles are filled in below, and the rotation itself
    // runs on qto.
    float v[3] = {};
    Tween t = MakeTransformTween(Prop::Rotation, target, v, duration);
    if (Data* d = Get(t)) {
        d->qto = to;
        Vec3 e = EulerOf(to);
        d->to[0] = e.x, d->to[1] = e.y, d->to[2] = e.z;
    }
    return t;
}

Tween TweenManager::LocalRotate(GameObject* target, Quat to, float duration) {
    float v[3] = {};
    Tween t = MakeTransformTween(Prop::LocalRotation, target, v, duration);
    if (Data* d = Get(t)) {
        d->qto = to;
        Vec3 e = EulerOf(to);
        d->to[0] = e.x, d->to[1] = e.y, d->to[2] = e.z;
    }
    return t;
}

Tween TweenManager::Scale(GameObject* target, Vec3 to, float duration) {
    float v[3] = {to.x, to.y, to.z};
    return MakeTransformTween(Prop::Scale, target, v, duration);
}

Tween TweenManager::AnchorPos(RectTransform* rect, Vec2 to, float duration) {
    float v[2] = {to.x, to.y};
    return MakeComponentTween(Prop::AnchorPos, rect, v, 2, duration);
}

Tween TweenManager::Size(RectTransform* rect, Vec2 to, float duration) {
    float v[2] = {to.x, to.y};
    return MakeComponentTween(Prop::SizeDelta, rect, v, 2, duration);
}

Tween TweenManager::Fade(CanvasGroup* group, float to, float duration) {
    // The address of the parameter is enough, as the value is copied into d.to before the call
    // returns.
    return MakeComponentTween(Prop::GroupAlpha, group, &to, 1, duration);
}

Tween TweenManager::Fade(Graphic* graphic, float to, float duration) {
    return MakeComponentTween(Prop::GraphicAlpha, graphic, &to, 1, duration);
}

Tween TweenManager::ColorTo(Graphic* graphic, Color to, float duration) {
    float v[4] = {to.r, to.g, to.b, to.a};
    return MakeComponentTween(Prop::GraphicColor, graphic, v, 4, duration);
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // Write calls the setter without testing it, so one is required here. A missing getter is
    // accepted: the start value then stays as stored, unless From gives one.
    if (!set) {
        Log::Warning("tween: no setter; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(Prop::Float, duration);
    Data& d = *pool_[idx];
    d.access = FloatAccess{std::move(get), std::move(set)};
    d.to[0] = to;
    return Handle(idx);
}

Tween TweenManager::To(std::function<eng::Vec2()> get, std::function<void(eng::Vec2)> set, eng::Vec2 to,
                       float duration) {
    if (!set) {
        Log::Warning("tween: no setter; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(Prop::Vec2, duration);
    Data& d = *pool_[idx];
    d.access = Vec2Access{std::move(get), std::move(set)};
    d.to[0] = to.x, d.to[1] = to.y;
    return Handle(idx);
}

Tween TweenManager::To(std::function<eng::Vec3()> get, std::function<void(eng::Vec3)> set, eng::Vec3 to,
                       float duration) {
    if (!set) {
        Log::Warning("tween: no setter; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(Prop::Vec3, duration);
    Data& d = *pool_[idx];
    d.access = Vec3Access{std::move(get), std::move(set)};
    d.to[0] = to.x, d.to[1] = to.y, d.to[2] = to.z;
    return Handle(idx);
}

Tween TweenManager::To(std::function<eng::Color()> get, std::function<void(eng::Color)> set, eng::Color to,
                       float duration) {
    if (!set) {
        Log::Warning("tween: no setter; nothing to tween");
        return {};
    }
    uint32_t idx = Allocate(Prop::Color, duration);
    Data& d = *pool_[idx];
    d.access = ColorAccess{std::move(get), std::move(set)};
    d.to[0] = to.r, d.to[1] = to.g, d.to[2] = to.b, d.to[3] = to.a;
    return Handle(idx);
}

Sequence TweenManager::CreateSequence() {
    // Its length is kept in seqDuration, which grows with each item; duration stays 0.
    uint32_t idx = Allocate(Prop::Sequence, 0);
    return Sequence(this, serial_, idx, pool_[idx]->gen);
}

// ---------------------------------------------------------------- values

void TweenManager::Read(Data& d, float* v) {
    auto put3 = [v](Vec3 p) { v[0] = p.x, v[1] = p.y, v[2] = p.z; };
    switch (d.prop) {
        case Prop::Position: put3(d.transform->position()); break;
        case Prop::LocalPosition: put3(d.transform->localPosition); break;
        case Prop::Scale: put3(d.transform->localScale); break;
        case Prop::Euler: put3(EulerOf(d.transform->rotation())); break;
        case Prop::LocalEuler: put3(d.transform->localEulerAngles()); break;
        case Prop::Rotation:
            // Kept as a quaternion, because the angles written to v are not used to turn the
            // object.
            d.qfrom = d.transform->rotation();
            put3(EulerOf(d.qfrom));
            break;
        case Prop::LocalRotation:
            d.qfrom = d.transform->localRotation;
            put3(EulerOf(d.qfrom));
            break;
        case Prop::AnchorPos: {
            Vec2 p = static_cast<RectTransform*>(d.component)->anchoredPosition;
            v[0] = p.x, v[1] = p.y;
            break;
        }
        case Prop::SizeDelta: {
            Vec2 p = static_cast<RectTransform*>(d.component)->sizeDelta;
            v[0] = p.x, v[1] = p.y;
            break;
        }
        case Prop::GroupAlpha: v[0] = static_cast<CanvasGroup*>(d.component)->alpha; break;
        case Prop::GraphicAlpha: v[0] = static_cast<Graphic*>(d.component)->color.a; break;
        case Prop::GraphicColor: {
            Color c = static_cast<Graphic*>(d.component)->color;
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            break;
        }
        case Prop::Float:
            if (auto* a = std::get_if<FloatAccess>(&d.access); a && a->get) v[0] = a->get();
            break;
        case Prop::Vec2:
            if (auto* a = std::get_if<Vec2Access>(&d.access); a && a->get) {
                eng::Vec2 p = a->get();
                v[0] = p.x, v[1] = p.y;
            }
            break;
        case Prop::Vec3:
            if (auto* a = std::get_if<Vec3Access>(&d.access); a && a->get) put3(a->get());
            break;
        case Prop::Color:
            if (auto* a = std::get_if<ColorAccess>(&d.access); a && a->get) {
                eng::Color c = a->get();
                v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            }
            break;
        case Prop::None:
        case Prop::Sequence: break;
    }
}

void TweenManager::Write(Data& d, const float* v) {
    Vec3 p3{v[0], v[1], v[2]};
    switch (d.prop) {
        case Prop::Position: d.transform->SetPosition(p3); break;
        case Prop::LocalPosition: d.transform->localPosition = p3; break;
        case Prop::Scale: d.transform->localScale = p3; break;
        case Prop::Euler: d.transform->SetRotation(Quat::Euler(p3)); break;
        case Prop::LocalEuler: d.transform->localRotation = Quat::Euler(p3); break;
        case Prop::Rotation:
        case Prop::LocalRotation: break;  // written as quaternions by RenderValue
        case Prop::AnchorPos: static_cast<RectTransform*>(d.component)->anchoredPosition = {v[0], v[1]}; break;
        case Prop::SizeDelta: static_cast<RectTransform*>(d.component)->sizeDelta = {v[0], v[1]}; break;
        case Prop::GroupAlpha: static_cast<CanvasGroup*>(d.component)->alpha = v[0]; break;
        // Touches only the opacity, so red, green and blue may be changed elsewhere while the fade
        // runs.
        case Prop::GraphicAlpha: static_cast<Graphic*>(d.component)->color.a = v[0]; break;
        case Prop::GraphicColor: static_cast<Graphic*>(d.component)->color = {v[0], v[1], v[2], v[3]}; break;
        case Prop::Float:
            if (auto* a = std::get_if<FloatAccess>(&d.access)) a->set(v[0]);
            break;
        case Prop::Vec2:
            if (auto* a = std::get_if<Vec2Access>(&d.access)) a->set({v[0], v[1]});
            break;
        case Prop::Vec3:
            if (auto* a = std::get_if<Vec3Access>(&d.access)) a->set(p3);
            break;
        case Prop::Color:
            if (auto* a = std::get_if<ColorAccess>(&d.access)) a->set({v[0], v[1], v[2], v[3]});
            break;
        case Prop::None:
        case Prop::Sequence: break;
    }
}

// Fixes the two ends of the tween when it first plays. It must run once only: a second pass with
// relative set would add the start value again. False means that the target is gone.
bool TweenManager::StartValue(Data& d) {
    if (!TargetAlive(d)) return false;
    if (d.prop == Prop::Sequence) return true;
    // A given start value is written at once, so that callbacks fired before the first render
    // already find the target there.
    if (d.hasFrom) {
        if (d.prop == Prop::Rotation || d.prop == Prop::LocalRotation) {
            d.qfrom = Quat::Euler({d.from[0], d.from[1], d.from[2]});
            if (d.prop == Prop::Rotation) d.transform->SetRotation(d.qfrom);
            else d.transform->localRotation = d.qfrom;
        } else {
            Write(d, d.from);
        }
    } else {
        Read(d, d.from);
    }
    if (d.relative) {
        // From x = 2, a relative target of 3 becomes 5.
        for (int i = 0; i < 4; ++i) d.to[i] += d.from[i];
        if (d.prop == Prop::Rotation || d.prop == Prop::LocalRotation)
            d.qto = d.qfrom * d.qto;  // turned about its own axes from where it is
    }
    return true;
}

// Writes the value for a cycle and the fraction of it played. Cycles count from 0, and with Yoyo
// the odd ones run backward: cycle 1 at 0.25 gives t = 0.75, so the way back retraces the same
// eased curve.
void TweenManager::RenderValue(Data& d, int cycle, double frac) {
    bool backward = d.loopType == LoopType::Yoyo && (cycle % 2) != 0;
    double t = backward ? 1 - frac : frac;
    float e = EvaluateEase(d.ease, float(t), d.overshoot);
    if (d.prop == Prop::Rotation || d.prop == Prop::LocalRotation) {
        // Both e and t are tested, because back and elastic curves can pass 1 or fall below 0 in
        // the middle, where the ends must not be taken.
        Quat q = e >= 1 && t >= 1 ? d.qto : (e <= 0 && t <= 0 ? d.qfrom : Quat::Slerp(d.qfrom, d.qto, e));
        if (d.loopType == LoopType::Incremental && cycle > 0) {
            // The turn made by one cycle, applied once for each cycle already done, at most 360
            // times.
            Quat step = d.qfrom.Inverse() * d.qto;
            for (int i = 0; i < cycle && i < 360; ++i) q = q * step;
        }
        if (d.prop == Prop::Rotation) d.transform->SetRotation(q);
        else d.transform->localRotation = q;
        return;
    }
    float v[4];
    for (int i = 0; i < 4; ++i) {
        // The ends are written exactly: a tween ends at its target, not a rounding away from it.
        if (t >= 1) v[i] = d.to[i];
        else if (t <= 0) v[i] = d.from[i];
        else v[i] = d.from[i] + (d.to[i] - d.from[i]) * e;
        // Adds the way covered by earlier cycles. From 0 to 10 with a linear ease, halfway through
        // cycle 2 gives 5 + 20 = 25.
        if (d.loopType == LoopType::Incremental && cycle > 0) v[i] += (d.to[i] - d.from[i]) * float(cycle);
    }
    Write(d, v);
}

double TweenManager::FullDuration(const Data& d) const {
    double cycle = d.prop == Prop::Sequence ? d.seqDuration : d.duration;
    return double(d.delay) + cycle * double(d.loops > 0 ? d.loops : 1);
}

// ---------------------------------------------------------------- playing

void TweenManager::Fire(uint32_t index, std::function<void()> Data::*which) {
    Data& d = *pool_[index];
    // A killed tween stays silent. The function may itself kill the tween, so callers test killed
    // again after each call.
    if (d.killed || !(d.*which)) return;
    (d.*which)();
}

void TweenManager::KillTop(uint32_t index) {
    // A dead target inside a sequence stops the whole sequence, silently.
    while (pool_[index]->parent != kNone) index = pool_[index]->parent;
    MarkKilled(*pool_[index]);
}

// Brings a tween to the time already stored in d.elapsed; prevElapsed is where it was before.
// `top` is false for children, which are not killed at their end, since a looping sequence plays
// them again. Both ways in, Tick and CompleteNow, raise ticking_, so d outlives the callbacks
// fired here.
void TweenManager::Goto(uint32_t index, double prevElapsed, bool top) {
    Data& d = *pool_[index];
    if (d.killed) return;
    if (!TargetAlive(d)) {
        KillTop(index);
        return;
    }
    double play = d.elapsed - d.delay;
    if (play < -kEps) {
        // Before its delay; a child played backwards past its start goes back to its start value.
        if (!top && d.started && prevElapsed > d.delay) RewindOne(index);
        return;
    }
    // Within rounding of the end of the delay counts as having reached it.
    if (play < 0) play = 0;
    if (!d.started) {
        // Set before the callbacks and not cleared by a rewind, so later cycles of a sequence
        // reuse the first start value and do not fire onStart again.
        d.started = true;
        if (!StartValue(d)) {
            KillTop(index);
            return;
        }
        Fire(index, &Data::onStart);
        if (d.killed) return;
    }

    const bool isSeq = d.prop == Prop::Sequence;
    const double D = isSeq ? d.seqDuration : d.duration;
    const int loops = d.loops;
    bool finished = false;
    int cycle = 0;
    double pos = 0;  // seconds into the cycle
    // With no length, the tween goes straight to the end of its last cycle; this also keeps the
    // division below away from zero.
    if (D <= 0) {
        cycle = loops > 0 ? loops - 1 : 0;
        pos = D;
        finished = true;
    } else if (loops > 0 && play >= double(loops) * D - kEps) {
        // Stays at the end of the last cycle instead of the start of the next: three cycles of 0.4
        // s at 1.2 s give cycle 2, position 0.4.
        cycle = loops - 1;
        pos = D;
        finished = true;
    } else {
        // At 1.0 s with cycles of 0.4 s this gives cycle 2, position 0.2. The limit keeps the
        // count inside the range of int, outside which the conversion is undefined.
        double c = std::floor((play + kEps) / D);
        if (c > 2.0e9) c = 2.0e9;
        cycle = int(c);
        pos = std::clamp(play - c * D, 0.0, D);
    }

    if (isSeq) {
        if (cycle < d.completedLoops) {  // played backwards from outside (a parent's yoyo)
            RewindChildren(d);
            d.completedLoops = 0;
            d.seqPos = -1;
        }
        int guard = 0;
        // Plays out each cycle passed in this step, so that children reach their ends and
        // callbacks in the skipped time still run.
        while (d.completedLoops < cycle) {
            PlaySequence(index, d.completedLoops, d.seqPos, D);
            if (d.killed) return;
            ++d.completedLoops;
            Fire(index, &Data::onStepComplete);
            if (d.killed) return;
            // Yoyo leaves the children at their ends, because the next cycle plays back from
            // there.
            if (d.loopType != LoopType::Yoyo) RewindChildren(d);
            // Marks a cycle not begun yet, so PlaySequence includes items placed at its very edge.
            d.seqPos = -1;
            if (++guard >= kMaxCyclesPerStep) d.completedLoops = cycle;  // a huge step: skip ahead
        }
        PlaySequence(index, cycle, d.seqPos, pos);
        if (d.killed) return;
        // Kept for the next step, which plays from here.
        d.seqPos = pos;
    } else {
        RenderValue(d, cycle, D > 0 ? pos / D : 1.0);
    }
    Fire(index, &Data::onUpdate);
    if (d.killed) return;

    // Cycles completed so far; the last one counts only once its end is reached.
    int done = finished ? cycle + 1 : cycle;
    if (!isSeq && done > d.completedLoops) {
        int steps = std::min(done - d.completedLoops, kMaxCyclesPerStep);
        // Stored before the callbacks, so CompletedLoops read inside them already includes this
        // step.
        d.completedLoops = done;
        for (int i = 0; i < steps && !d.killed; ++i) Fire(index, &Data::onStepComplete);
        if (d.killed) return;
    } else if (isSeq && finished && d.completedLoops < done) {
        // The loop above stops short of the last cycle, so its completion is counted and reported
        // here.
        d.completedLoops = done;
        Fire(index, &Data::onStepComplete);
        if (d.killed) return;
    }
    if (finished && !d.finished) {
        d.finished = true;
        Fire(index, &Data::onComplete);
        if (top) MarkKilled(d);
    }
}

// Places a child at a time of its own timeline. The time is set, not added, so the sequence can
// move it either way.
void TweenManager::GotoChild(uint32_t index, double local) {
    Data& c = *pool_[index];
    double prev = c.elapsed;
    c.elapsed = local;
    if (local + kEps < prev && c.finished) c.finished = false;  // going back: it may end again
    Goto(index, prev, false);
}

// Plays one cycle from fromPos to toPos, both measured in played time from the start of that
// cycle; a negative fromPos means that it has not begun. Holding references to items is fine while
// callbacks run, because a started sequence refuses new items.
void TweenManager::PlaySequence(uint32_t index, int cycle, double fromPos, double toPos) {
    Data& s = *pool_[index];
    const double D = s.seqDuration;
    const bool backward = s.loopType == LoopType::Yoyo && (cycle % 2) != 0;
    // Bends the timeline by the sequence's ease, so items are met at eased times.
    auto M = [&](double p) {
        if (s.ease == Ease::Linear || D <= 0) return p;
        return D * double(EvaluateEase(s.ease, float(p / D), s.overshoot));
    };
    if (!backward) {
        // Below zero, so that a callback at time 0 passes the test it.at > a.
        double a = fromPos < 0 ? -1.0 : M(fromPos);
        double b = M(toPos);
        for (size_t i = 0; i < s.items.size(); ++i) {
            Item& it = s.items[i];
            if (it.child == kNone) {
                // Fires what lies between the two times: going from 0.25 to 0.75 reaches a
                // callback at 0.5.
                if (it.at > a && it.at <= b + kEps && it.callback) {
                    it.callback();
                    if (s.killed) return;
                }
                continue;
            }
            double full = FullDuration(*pool_[it.child]);
            double start = it.at, end = it.at + full;
            if (a < end - kEps * 0.5 && b + kEps >= start) {
                // The clamp ends a child that was passed within the step: one placed at 0.5 and
                // lasting 0.4 gets 0.2 when b is 0.7, and 0.4 when b is 1.0.
                GotoChild(it.child, std::clamp(b - start, 0.0, full));
                if (s.killed) return;
            }
        }
    } else {
        // Played time counts from the far end here: with a length of 2 and a linear ease, going
        // from 0.5 to 0.75 moves the timeline from 1.5 back to 1.25. At the start of the cycle a
        // lies past the end, so children ending there are included.
        double a = fromPos < 0 ? D + 1.0 : M(D - fromPos);
        double b = M(D - toPos);
        // Walked from last to first, so where children share a property the earlier one writes
        // last. Callbacks are not fired on the way back.
        for (size_t i = s.items.size(); i-- > 0;) {
            Item& it = s.items[i];
            if (it.child == kNone) continue;
            double full = FullDuration(*pool_[it.child]);
            double start = it.at, end = it.at + full;
            if (b < end && a > start) {
                GotoChild(it.child, std::clamp(b - start, 0.0, full));
                if (s.killed) return;
            }
        }
    }
}

void TweenManager::RewindOne(uint32_t index) {
    Data& c = *pool_[index];
    if (c.prop == Prop::Sequence) {
        RewindChildren(c);
    } else if (c.started && TargetAlive(c)) {
        RenderValue(c, 0, 0);
    }
    c.elapsed = 0;
    c.completedLoops = 0;
    c.seqPos = -1;
    c.finished = false;
}

void TweenManager::RewindChildren(Data& seq) {
    // Last to first, so the first child's start value remains. After moves from 0 to 5 and from 5
    // to 9, this order ends at 0; the other would end at 5.
    for (size_t i = seq.items.size(); i-- > 0;)
        if (seq.items[i].child != kNone) RewindOne(seq.items[i].child);
}

void TweenManager::Advance(uint32_t index, double dt) {
    Data& d = *pool_[index];
    // Returns before adding dt, so paused time is lost to the tween, its delay included.
    if (d.killed || d.paused) return;
    double prev = d.elapsed;
    d.elapsed += dt;
    Goto(index, prev, true);
}

namespace {
// Shared by all managers.
float g_motionFactor = 1.0f;
}  // namespace

void TweenManager::SetMotionFactor(float _factor) {
    // Outside (0, 1]: as written (a factor above one would only slow the game down).
    g_motionFactor = (_factor > 0.0f && _factor <= 1.0f) ? _factor : 1.0f;
}

float TweenManager::MotionFactor() { return g_motionFactor; }

void TweenManager::Tick(float dt, float unscaledDt) {
    // Written this way round so that NaN becomes 0 along with negative steps.
    if (!(dt >= 0)) dt = 0;
    if (!(unscaledDt >= 0)) unscaledDt = 0;
    ++ticks_;
    const uint64_t now = clock_ ? clock_->frameCount() : ticks_;
    ++ticking_;
    // The count is taken first, so tweens added by callbacks wait for a later Tick. Walking by
    // index survives active_ growing, and the raised ticking_ keeps Compact from moving entries.
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
        uint32_t idx = active_[i];
        Data& d = *pool_[idx];
        if (!d.inUse || d.killed || d.parent != kNone || d.createdFrame >= now) continue;
        const float step = d.unscaled ? unscaledDt : dt;
        // A factor of 0.5 doubles the step, so a 0.4 s tween takes 0.2 s, with its delay and
        // callbacks sped up alike. Endless loops keep their pace.
        Advance(idx, d.loops > 0 ? step / g_motionFactor : step);
    }
    --ticking_;
    Compact(true);
}

void TweenManager::OnObjectDestroyed(const GameObject* obj) {
    if (!obj) return;
    ScratchTops scratch(*this);
    auto& tops = scratch.tops;
    TopsBoundTo(obj, 0, tops);
    // Flags the outermost tweens directly, without callbacks; a sequence goes as a whole when one
    // of its children was bound to the object.
    for (const auto& [idx, gen] : tops) MarkKilled(*pool_[idx]);
    Compact();
}

// Plays a tween to its end in one step through Goto, so one that has not started still takes its
// start value and fires onStart. A Yoyo with an even number of cycles ends at its start value.
void TweenManager::CompleteNow(uint32_t index) {
    Data& d = *pool_[index];
    if (d.killed) return;
    ++ticking_;
    if (d.loops <= 0) d.loops = d.completedLoops + 1;  // endless: end the current cycle
    double prev = d.elapsed;
    // Slightly past the end, so Goto takes its finishing branch despite rounding.
    d.elapsed = std::max(d.elapsed, FullDuration(d) + kEps);
    Goto(index, prev, true);
    // Covers the ways out of Goto that do not reach the end.
    MarkKilled(d);
    --ticking_;
    Compact();
}

void TweenManager::Kill(Tween t, bool complete) {
    Data* d = Get(t);
    if (!d || d->killed) return;
    // The sequence still refers to the child's slot, so it cannot be released separately.
    if (d->parent != kNone) {
        Log::Warning("tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) CompleteNow(t.index_);
    else MarkKilled(*d);
    Compact();
}

int TweenManager::KillAll(const GameObject* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // In creation order; tweens that completion callbacks create on the target are killed too.
    ScratchTops scratch(*this);
    auto& tops = scratch.tops;
    uint64_t after = 0;
    for (;;) {
        TopsBoundTo(target, after, tops);
        if (tops.empty()) break;
        // Read before anything is completed, because completing may release these slots and give
        // them to new tweens with other order numbers. The next round then finds only newer
        // tweens.
        after = pool_[tops.back().first]->order;
        for (const auto& [idx, gen] : tops) {
            Data& d = *pool_[idx];
            // Checked again for each entry, since a callback of an earlier one may have killed it,
            // released it, put it into a sequence or bound it elsewhere.
            if (!d.inUse || d.gen != gen || d.killed || d.parent != kNone || !BoundTo(d, target)) continue;
            ++n;
            if (complete) CompleteNow(idx);
            else MarkKilled(d);
        }
        if (!complete) break;  // nothing ran that could have made more
    }
    Compact();
    return n;
}

int TweenManager::KillAll() {
    int n = 0;
    // No callbacks run here, so the list cannot change under the loop.
    for (uint32_t idx : active_) {
        Data& d = *pool_[idx];
        if (d.inUse && !d.killed && d.parent == kNone) {
            MarkKilled(d);
            ++n;
        }
    }
    Compact();
    return n;
}

// Tells whether running tweens show on screen, and whether all that show are ambient. Paused
// tweens do not count; a visible one settles the answer and ends the search.
TweenManager::Motion TweenManager::RunningMotion() const {
    Motion m;
    for (uint32_t idx : active_) {
        const Data& d = *pool_[idx];
        if (!d.inUse || d.killed || d.parent != kNone || d.paused) continue;
        bool seen = true;
        const bool fade = d.prop == Prop::GroupAlpha || d.prop == Prop::GraphicAlpha || d.prop == Prop::GraphicColor;
        // Fades count without this test, since one that starts from full transparency would
        // otherwise be taken for unseen. Tweens without a target count as seen.
        if (!fade && d.target && TargetAlive(d))
            seen = d.target->activeInHierarchy() && CanvasGroup::InheritedAlpha(d.target) > 0;
        if (!seen) continue;
        if (d.ambient) m.ambient = true;
        else m.visible = true;
        if (m.visible) break;
    }
    return m;
}

// A sequence counts as one, whatever it holds; paused and delayed tweens are included.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t idx : active_) {
        const Data& d = *pool_[idx];
        n += d.inUse && !d.killed && d.parent == kNone;
    }
    return n;
}

// ---------------------------------------------------------------- sequences

bool TweenManager::SequenceEditable(Data* s) {
    if (!s || s->prop != Prop::Sequence || s->killed) return false;
    // Elapsed time also closes a sequence that is still in its delay. Positions already played and
    // references held by PlaySequence rely on the items staying put.
    if (s->started || s->elapsed > 0) {
        Log::Warning("tween: a sequence cannot change once it plays");
        return false;
    }
    return true;
}

void TweenManager::AddToSequence(const Tween& seq, float at, const Tween& t) {
    Data* s = Get(seq);
    if (!SequenceEditable(s)) return;
    Data* c = Get(t);
    if (!c || c->killed) {
        Log::Warning("tween: only a live tween can go into a sequence");
        return;
    }
    if (c == s || c->parent != kNone || c->started || c->elapsed > 0) {
        Log::Warning("tween: a tween that plays already (or sits in a sequence) cannot go into a sequence");
        return;
    }
    // An endless child would never let the sequence reach a length.
    if (c->loops < 0) {
        Log::Warning("tween: endless loops inside a sequence play once");
        c->loops = 1;
    }
    if (!(at >= 0)) at = 0;
    // From here on Tick passes the child over and the sequence drives it; Compact then takes it
    // off active_ without releasing it.
    c->parent = seq.index_;
    dirty_ = true;
    Item item;
    item.at = at;
    item.child = t.index_;
    auto pos =
        std::upper_bound(s->items.begin(), s->items.end(), at, [](float v, const Item& it) { return v < it.at; });
    s->items.insert(pos, std::move(item));
    // The child's delay and cycles are counted in now, which is why SetDelay and SetLoops refuse a
    // tween that has a parent.
    s->seqDuration = std::max(s->seqDuration, float(at + FullDuration(*c)));
    // Start time of the tween added last; callbacks leave it unchanged.
    s->lastAt = at;
    Compact();
}

void TweenManager::AddCallback(const Tween& seq, float at, std::function<void()> fn) {
    Data* s = Get(seq);
    if (!SequenceEditable(s) || !fn) return;
    if (!(at >= 0)) at = 0;
    Item item;
    item.at = at;
    item.callback = std::move(fn);
    auto pos =
        std::upper_bound(s->items.begin(), s->items.end(), at, [](float v, const Item& it) { return v < it.at; });
    s->items.insert(pos, std::move(item));
    // A callback past the last tween lengthens the sequence, so that the timeline reaches it.
    s->seqDuration = std::max(s->seqDuration, at);
}

void TweenManager::AddInterval(const Tween& seq, float seconds, bool prepend) {
    Data* s = Get(seq);
    if (!SequenceEditable(s)) return;
    if (!(seconds > 0)) return;
    if (prepend) {
        // Prepending 0.5 to items at 0 and 0.4 moves them to 0.5 and 0.9. They all shift alike, so
        // the list stays sorted.
        for (auto& it : s->items) it.at += seconds;
        s->lastAt += seconds;
    }
    // An interval is no item, only length. One at the end is part of the cycle and delays the next
    // loop and onComplete.
    s->seqDuration += seconds;
}

}  // namespace eng
