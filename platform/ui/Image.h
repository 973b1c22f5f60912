#pragma once
#include "platform/ui/Graphic.h"

namespace eng {

// A sprite (by its number in the sprite atlas; -1: a plain coloured rectangle) drawn into the
// element's rectangle: stretched, nine-sliced, or partly, as a fill.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Radial360: where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    enum Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    int sprite = -1;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1, Filled only
    int fillOrigin = Bottom;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // fillAmount as drawn (clamped; NaN counts as empty).
    float effectiveFill() const;
    // Radial360: the angle swept, in degrees, and where it starts, in degrees counter-clockwise from
    // the +x axis (Bottom = 270, Right = 0, Top = 90, Left = 180).
    float fillDegrees() const { return effectiveFill() * 360.0f; }
    float fillStartDegrees() const;

  protected:
    void MixLook(Digest& d) const override;
};

}  // namespace eng
