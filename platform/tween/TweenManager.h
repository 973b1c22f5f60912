#pragma once
// Owns and plays every tween of one engine. Tween objects are pooled: once the pool has grown to
// the game's needs, creating, playing and killing tweens allocates nothing (bar callbacks whose
// captures do not fit in a std::function).
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace eng {

class Clock;
class Component;
class GameObject;
class Transform;

class TweenManager {
  public:
    TweenManager();
    // With a clock, a tween never moves in the frame it was created in.
    explicit TweenManager(const Clock& clock);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Engine hooks.
    void Tick(float dt) { Tick(dt, dt); }
    void Tick(float dt, float unscaledDt);
    void OnObjectDestroyed(const GameObject* obj);  // kills every tween whose target is on it

    // Ease of new tweens (sequences start Linear).
    Ease defaultEase = Ease::OutQuad;

    // How long every tween that ends takes, as a share of its own duration and delay: 1 plays
    // them as written, 0.3 in under a third of the time (the player asked for less motion).
    // Endless loops keep their pace, so nothing turns faster for it. For every engine at once.
    static void SetMotionFactor(float _factor);
    static float MotionFactor();

    Tween Move(GameObject* target, Vec3 to, float duration);
    Tween LocalMove(GameObject* target, Vec3 to, float duration);
    Tween Rotate(GameObject* target, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(GameObject* target, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween Rotate(GameObject* target, Quat to, float duration);
    Tween LocalRotate(GameObject* target, Quat to, float duration);
    Tween Scale(GameObject* target, Vec3 to, float duration);
    Tween AnchorPos(RectTransform* rect, Vec2 to, float duration);
    Tween Size(RectTransform* rect, Vec2 to, float duration);
    Tween Fade(CanvasGroup* group, float to, float duration);
    Tween Fade(Graphic* graphic, float to, float duration);
    Tween ColorTo(Graphic* graphic, Color to, float duration);
    Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    Sequence CreateSequence();

    void Kill(Tween t, bool complete = false);
    // Kills every tween bound to the object or holding a child tween bound to it.
    int KillAll(const GameObject* target, bool complete = false);
    int KillAll();  // every tween, no callbacks

    int ActiveCount() const;  // running top-level tweens and sequences
    // What the running tweens change on the screen: whether any moves something that can be seen
    // (a tween bound to an object switched off, or under an interface group faded out, moves
    // nothing seen; a fade of a group or a graphic always counts), and whether any of those are
    // ambient (SetAmbient).
    struct Motion {
        bool visible = false;
        bool ambient = false;
    };
    Motion RunningMotion() const;
    size_t PoolSize() const { return pool_.size(); }

    static TweenManager* FromSerial(TweenManager* m, uint32_t serial);

  private:
    friend class Tween;
    friend class Sequence;

    enum class Prop : uint8_t {
        None,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Euler,
        LocalEuler,
        Scale,
        AnchorPos,
        SizeDelta,
        GroupAlpha,
        GraphicAlpha,
        GraphicColor,
        Float,
        Vec2,
        Vec3,
        Color,
        Sequence,
    };
    struct FloatAccess {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct Vec2Access {
        std::function<eng::Vec2()> get;
        std::function<void(eng::Vec2)> set;
    };
    struct Vec3Access {
        std::function<eng::Vec3()> get;
        std::function<void(eng::Vec3)> set;
    };
    struct ColorAccess {
        std::function<eng::Color()> get;
        std::function<void(eng::Color)> set;
    };
    using Access = std::variant<std::monostate, FloatAccess, Vec2Access, Vec3Access, ColorAccess>;

    struct Item {
        float at = 0;
        uint32_t child = UINT32_MAX;  // pool index; UINT32_MAX: a callback
        std::function<void()> callback;
    };

    struct Data {
        uint32_t gen = 1;
        bool inUse = false;
        bool killed = false;
        bool started = false;
        bool finished = false;  // reached its end (inside a sequence: in the current pass)
        bool paused = false;
        bool relative = false;
        bool unscaled = false;
        bool hasFrom = false;
        bool ambient = false;
        Prop prop = Prop::None;
        RotateMode rotateMode = RotateMode::Fast;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        float overshoot = easing::kBackOvershoot;
        float duration = 0;
        float delay = 0;
        int loops = 1;
        int completedLoops = 0;
        double elapsed = 0;  // delay included
        uint64_t createdFrame = 0;
        uint64_t order = 0;                // creation order: the order of active_
        uint32_t parent = UINT32_MAX;      // owning sequence
        uint32_t targetSlot = UINT32_MAX;  // place in byTarget_[target]
        const GameObject* target = nullptr;
        std::shared_ptr<bool> life;  // of what the tween writes to
        Transform* transform = nullptr;
        Component* component = nullptr;
        float from[4] = {};
        float to[4] = {};
        Quat qfrom, qto;
        Access access;
        // Sequences.
        std::vector<Item> items;  // sorted by time
        float seqDuration = 0;
        float lastAt = 0;    // where the last appended or inserted tween began (for Join)
        double seqPos = -1;  // position in the current cycle; below 0 before its first step
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    };

    Data* Get(const Tween& t);
    const Data* Get(const Tween& t) const;
    uint32_t Allocate(Prop prop, float duration);
    Tween Handle(uint32_t index);
    Tween MakeTransformTween(Prop prop, GameObject* target, const float* to, float duration);
    Tween MakeComponentTween(Prop prop, Component* comp, const float* to, int n, float duration);
    void Release(uint32_t index);
    bool TargetAlive(const Data& d) const;
    bool BoundTo(const Data& d, const GameObject* target) const;

    // Releases killed tweens. Outside a tick only when they are many, so that killing one tween
    // does not cost a pass over all of them; every tick ends with a full one.
    void Compact(bool full = false);
    void IndexTarget(uint32_t index);
    void UnindexTarget(uint32_t index);
    // The running top-level tweens created after `after` that are bound to `target` or hold a
    // tween bound to it, in creation order, with their generations.
    void TopsBoundTo(const GameObject* target, uint64_t after, std::vector<std::pair<uint32_t, uint32_t>>& out);
    void MarkKilled(Data& d);
    void KillTop(uint32_t index);

    // Playing.
    void Advance(uint32_t index, double dt);
    void Goto(uint32_t index, double prevElapsed, bool top);
    void GotoChild(uint32_t index, double local);
    bool StartValue(Data& d);  // false when the target is gone
    void RenderValue(Data& d, int cycle, double frac);
    void Write(Data& d, const float* v);
    void Read(Data& d, float* v);
    void PlaySequence(uint32_t index, int cycle, double fromPos, double toPos);
    void RewindOne(uint32_t index);
    void RewindChildren(Data& seq);
    void CompleteNow(uint32_t index);
    void Fire(uint32_t index, std::function<void()> Data::*which);
    double FullDuration(const Data& d) const;  // delay + all cycles (endless counts once)

    // Building sequences.
    bool SequenceEditable(Data* s);
    void AddToSequence(const Tween& seq, float at, const Tween& t);
    void AddCallback(const Tween& seq, float at, std::function<void()> fn);
    void AddInterval(const Tween& seq, float seconds, bool prepend);

    const Clock* clock_ = nullptr;
    uint32_t serial_ = 0;
    uint64_t ticks_ = 0;  // Tick calls so far, when there is no clock
    std::vector<std::unique_ptr<Data>> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens in creation order
    // Every tween (top-level or inside a sequence) by the object it writes to, so that killing
    // the tweens of one object costs what that object has, not what the whole game has.
    std::unordered_map<const GameObject*, std::vector<uint32_t>> byTarget_;
    size_t emptyTargets_ = 0;  // lists of byTarget_ left empty
    // The list KillAll and OnObjectDestroyed gather into, kept between calls so that killing a
    // bounce to start the next allocates nothing; a call made from inside one (a completion
    // callback) gets a list of its own.
    std::vector<std::pair<uint32_t, uint32_t>> topsScratch_;
    bool topsScratchInUse_ = false;
    struct ScratchTops {
        TweenManager& m;
        bool own;
        std::vector<std::pair<uint32_t, uint32_t>> local;
        std::vector<std::pair<uint32_t, uint32_t>>& tops;
        explicit ScratchTops(TweenManager& mgr)
            : m(mgr), own(!mgr.topsScratchInUse_), tops(own ? mgr.topsScratch_ : local) {
            m.topsScratchInUse_ = true;
        }
        ~ScratchTops() {
            if (own) m.topsScratchInUse_ = false;
        }
        ScratchTops(const ScratchTops&) = delete;
        ScratchTops& operator=(const ScratchTops&) = delete;
    };
    uint64_t nextOrder_ = 0;
    int ticking_ = 0;
    bool dirty_ = false;
    size_t killedSinceCompact_ = 0;
};

}  // namespace eng
