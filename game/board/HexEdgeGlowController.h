#pragma once
// An edge-glow marker: bobs its child up and down while it flags an edge.
#include "platform/core/Component.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Transform;
}

class HexEdgeGlowController : public eng::Component {
  public:
    float duration = 0.5f;  // seconds up (and as many down)
    float height = 0.6f;    // board units
    eng::Transform* child = nullptr;

    eng::Routine IdleAnim();
    void StartIdleAnim();
    void StopIdleAnim();
    bool idleRunning() const { return idle_.IsRunning(); }

  private:
    eng::RoutineHandle idle_;
};
