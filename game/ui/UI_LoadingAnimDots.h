#pragma once
// Three dots that hop in turn on a button that is not ready yet. The loop starts by itself when
// the dots first become active; callers hide the dots right after stopping them.
#include "platform/core/Component.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class RectTransform;
class Routine;
}  // namespace eng

class UI_LoadingAnimDots : public eng::Component {
  public:
    static constexpr float kStep = 0.3f;   // seconds between steps
    static constexpr float kHop = 0.4f;    // seconds of one move
    static constexpr float kUpY = 43.0f;   // anchored height of a dot that is up
    static constexpr float kDownY = 7.3f;  // and down

    eng::RectTransform* rect_dot_0 = nullptr;
    eng::RectTransform* rect_dot_1 = nullptr;
    eng::RectTransform* rect_dot_2 = nullptr;

    void Start() override;
    void OnDisable() override;

    void StartAnim();
    void StopAnim();
    // Shown and hopping, or stopped and hidden.
    void SetShown(bool _on);
    bool Animating() const { return loop_.IsRunning(); }

  private:
    eng::Routine HopLoop();
    void Move(eng::RectTransform* _dot, float _y);
    eng::RoutineHandle loop_;
};
