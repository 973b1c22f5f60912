#pragma once
// A coin popup stands over its group, and its amount pill easily lands on a neighbouring group's
// label. The popup is what asks for a tap, so a label it would cover fades out while the popup
// shows and comes back once the coins are taken.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

class UI_NodeGroupLabel;

class LabelsBehindPopups : public eng::Component {
  public:
    float fadeSeconds = 0.15f;  // from shown to hidden and back

    void LateUpdate() override;

    // Whether a label is being kept out of a popup's way now.
    static bool HiddenByPopup(const UI_NodeGroupLabel* _label);

  private:
    std::vector<eng::UIRect> popups_;  // the shown popups' rectangles, kept between frames
};
