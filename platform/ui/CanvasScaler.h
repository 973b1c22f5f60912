#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Scales an overlay canvas with the screen: at the reference resolution one canvas unit is one
// pixel; on other screens the factor follows the width (match 0), the height (match 1) or a
// logarithmic blend between them.
class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0: width, 1: height
    float scaleFactor = 1;         // ConstantPixelSize only

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace eng
