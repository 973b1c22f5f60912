#pragma once
// Tweens: a value driven from where it is to a target over a duration, along an easing curve.
//
//   eng::Tween::Move(tile, {p.x, 60, p.z}, 0.4f).SetEase(eng::Ease::OutQuint);
//   eng::Tween::Scale(marker, 0, 0.4f).SetEase(eng::Ease::InOutExpo).OnComplete([=] { marker->SetActive(false); });
//
// A Tween is a small handle to a pooled tween; once the tween has completed or been killed the
// handle is stale and every call on it does nothing (IsActive() says false). A tween starts moving
// in the frame after it was created; its start value is taken when it starts (after its delay).
// Destroying a tween's target object kills the tween without calling any of its callbacks.
#include <cstdint>
#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace eng {

class GameObject;
class TweenManager;
class RectTransform;
class CanvasGroup;
class Graphic;

enum class LoopType : uint8_t {
    Restart,      // each cycle plays from the start again
    Yoyo,         // forward, then backward, and so on
    Incremental,  // each cycle continues from where the last one ended (value tweens only)
};

enum class RotateMode : uint8_t {
    Fast,           // the shortest way between the two orientations
    FastBeyond360,  // the Euler angles themselves are tweened, so 720 turns twice
};

class Tween {
  public:
    Tween() = default;

    bool IsActive() const;   // neither completed nor killed
    bool IsPlaying() const;  // active and not paused
    // Stops the tween. With complete, it first jumps to its end (the end of the current cycle for
    // endless loops) and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Duration of one cycle, without the delay.
    float Duration() const;
    // Seconds played so far, delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    Tween& SetEase(Ease e, float overshoot = easing::kBackOvershoot);
    Tween& SetDelay(float seconds);
    // Total number of cycles; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // true: driven by unscaled time (menus while the game's time scale is 0).
    Tween& SetUpdate(bool unscaledTime);
    // Binds the tween to an object: killed when the object is destroyed, found by Kill(target).
    Tween& SetTarget(const GameObject* target);
    // Ambient motion (a marker floating up and down for as long as it shows): drawn at the slow
    // ambient pace when nothing else moves, not every frame (see platform/core/Redraw.h).
    Tween& SetAmbient(bool ambient = true);
    // Starts from this value instead of the current one (value, move and scale tweens).
    Tween& From(float v);
    Tween& From(Vec2 v);
    Tween& From(Vec3 v);
    Tween& From(Color v);

    Tween& OnStart(std::function<void()> fn);         // once, when it starts playing (after the delay)
    Tween& OnUpdate(std::function<void()> fn);        // every frame it moves
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every cycle
    Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last cycle

    bool operator==(const Tween& o) const {
        return mgr_ == o.mgr_ && serial_ == o.serial_ && index_ == o.index_ && gen_ == o.gen_;
    }

    // ---- factories on the current engine's tweens ----
    static Tween Move(GameObject* target, Vec3 to, float duration);
    static Tween LocalMove(GameObject* target, Vec3 to, float duration);
    static Tween Rotate(GameObject* target, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(GameObject* target, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(GameObject* target, Quat to, float duration);
    static Tween LocalRotate(GameObject* target, Quat to, float duration);
    static Tween Scale(GameObject* target, Vec3 to, float duration);
    static Tween Scale(GameObject* target, float to, float duration);
    // Interface rectangles and opacity.
    static Tween AnchorPos(RectTransform* rect, Vec2 to, float duration);
    static Tween Size(RectTransform* rect, Vec2 to, float duration);
    static Tween Fade(CanvasGroup* group, float to, float duration);
    static Tween Fade(Graphic* graphic, float to, float duration);
    static Tween ColorTo(Graphic* graphic, Color to, float duration);
    // Any value reached through a getter and a setter. Bind it with SetTarget to have it die with
    // an object.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    // Kills every tween bound to the object (or with a child tween bound to it); returns how many.
    static int Kill(const GameObject* target, bool complete = false);

  private:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* m, uint32_t serial, uint32_t index, uint32_t gen)
        : mgr_(m), serial_(serial), index_(index), gen_(gen) {}
    TweenManager* Manager() const;

    TweenManager* mgr_ = nullptr;
    uint32_t serial_ = 0;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace eng
