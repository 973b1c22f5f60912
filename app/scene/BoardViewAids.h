#pragma once
// Small helpers that keep the board readable as the player zooms: group labels never shrink on
// screen below a legible size (zoomed far out they grow in the world instead, up to a limit).
#include <cstdint>

#include "platform/core/Component.h"

class HexNodeGroupsLabelsManager;

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace eng

class BoardViewAids : public eng::Component {
  public:
    // The labels' text height on screen, at least, as a fraction of the screen's height.
    float minLabelTextFraction = 0.018f;
    float maxLabelScale = 2.2f;
    float labelTextWorldHeight = 2.4f;  // the labels' font size in world units

    void LateUpdate() override;

    // The scale a label gets at the camera's current zoom.
    float LabelScale() const;

  private:
    const HexNodeGroupsLabelsManager* manager_ = nullptr;  // the labels sized last frame
    float appliedScale_ = -1;
    uint32_t seenShown_ = 0;  // the manager's count of labels handed out, as of last frame
};

// Shows at each end of a horizontal scroll view (the dock) that more lies beyond that edge: a
// soft fade over the cut and a chevron that scrolls that way when tapped.
class ScrollEdgeHints : public eng::Component {
  public:
    eng::ScrollRect* scroll = nullptr;
    eng::GameObject* leftHint = nullptr;
    eng::GameObject* rightHint = nullptr;
    float slack = 12;        // content beyond the edge by less than this counts as none
    float stepShare = 0.6f;  // a chevron tap scrolls this share of the view

    void LateUpdate() override;
    // How far the content reaches beyond the view's left and right edges (content units).
    float BeyondLeft() const;
    float BeyondRight() const;
    void ScrollBy(float _direction);
};
