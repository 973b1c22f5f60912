#pragma once
// Small helpers that keep the board readable as the player zooms: group labels never shrink on
// screen below a legible size (zoomed far out they grow in the world instead, up to a limit).
#include "platform/core/Component.h"

class BoardViewAids : public eng::Component {
  public:
    // The labels' text height on screen, at least, as a fraction of the screen's height.
    float minLabelTextFraction = 0.018f;
    float maxLabelScale = 2.2f;
    float labelTextWorldHeight = 2.4f;  // the labels' font size in world units

    void LateUpdate() override;

    // The scale a label gets at the camera's current zoom.
    float LabelScale() const;
};
