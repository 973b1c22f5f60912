/*
 * Turns the screen size into a canvas scale factor, falling back to 1 for unusable sizes.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace eng {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0))
        return 1.0f;
    float m = Clamp01(matchWidthOrHeight);
    float logW = std::log2(float(screenWidth) / referenceResolution.x);
    float logH = std::log2(float(screenHeight) / referenceResolution.y);
    // Twice the reference width at the reference height with match 0.5: logs 1 and 0 blend to 0.5,
    // giving about 1.41.
    return std::exp2(Lerp(logW, logH, m));
}

}  // namespace eng
