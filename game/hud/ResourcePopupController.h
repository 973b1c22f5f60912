#pragma once
// The flying piece of a closed group's resource: it carries the type's icon to the type's label on
// the heads-up display and adds its share to the resource there. Its flight speeds up as it goes;
// every flight starts again from the template's speed and size.
#include <cstdint>

#include "game/hud/UI_RewardPiece.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class ResourcePopupController : public UI_RewardPiece {
  public:
    int32_t type = -1;  // production type of the group, counted from 1
    eng::GameObject* img = nullptr;
    eng::Text* text_res = nullptr;
    bool scale = false;  // the size animation runs
    UI_ResourcesPopupController* main_controller = nullptr;

    float phase2_duration = 0.9f;       // flight speed: fraction of the curve per second
    float phase2_duration_step = 1.5f;  // the speed grows by frame time / this every frame
    eng::Vec2 finalSize{27, 37};

    void Awake() override;
    void SetResource(int32_t _restype);
    void StartMovement() override;

  protected:
    float FlightDelay() override;
    float FlightSpeed() override { return phase2_duration; }
    void BeginFlightScale() override { scale = true; }
    void StepFrame(float dt) override;
    void Pay(bool effects) override;
    void OnLanded() override;

  private:
    float startSpeed_ = 0;
    eng::Vec2 startSize_{};
};
