#pragma once
// The small ring that fills above the finger while a press on a built tile is being timed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Image;
}

class UI_Indicator_circle : public eng::Component {
  public:
    eng::Image* img_circle_top = nullptr;   // the filling ring (filled, radial)
    eng::Image* img_circle_back = nullptr;  // its background
    float value = 0;
    float value_actual = 0;
    bool circleMove = false;

    void Start() override;

    void StartCircleFill(eng::Vec2 _pos);
    void StopCircleFill();

    bool IsShowing() const;

  private:
    eng::Routine StartCount();
    eng::RoutineHandle routine_;
};
