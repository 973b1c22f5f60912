#pragma once
// Fits the interface to the screen: squarish screens (width / height at least 0.69) scale the
// interface by the reference height, narrower ones by the reference width; the registered panels
// are stretched over the screen's safe area (notches, rounded corners, the home bar). Runs when the
// object is created, and again whenever the screen size or the safe area changes (a turned or
// resized window).
#include <vector>

#include "platform/core/Component.h"

namespace eng {
class CanvasScaler;
class RectTransform;
}  // namespace eng

class UI_Scaler : public eng::Component {
  public:
    static constexpr float kMatchHeightFromAspect = 0.69f;

    std::vector<eng::RectTransform*> panelsToTransform;
    std::vector<eng::CanvasScaler*> canvasScalers;

    void Awake() override;
    void Update() override;

    void ScaleUI();
    // The match value a screen of this shape gets (1: height, 0: width).
    static float MatchFor(float _width, float _height);

  private:
    float last_[6] = {-1, -1, -1, -1, -1, -1};
};
