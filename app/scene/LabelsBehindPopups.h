#pragma once
// A coin popup stands over its group, and its amount pill easily lands on a neighbouring group's
// label. The popup is what asks for a tap, so a label it would cover fades out while the popup
// shows and comes back once the coins are taken.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

class UI_NodeGroupLabel;
namespace eng {
class CanvasGroup;
}

class LabelsBehindPopups : public eng::Component {
  public:
    float fadeSeconds = 0.15f;  // from shown to hidden and back
    float checkSeconds = 0.1f;  // how often the labels are matched against the popups

    void LateUpdate() override;

    // Whether a label is being kept out of a popup's way now.
    static bool HiddenByPopup(const UI_NodeGroupLabel* _label);

  private:
    struct Target {
        UI_NodeGroupLabel* label;
        eng::CanvasGroup* group;
        bool covered;
    };
    void Recheck();

    // A full island shows thousands of labels and hundreds of popups: they are matched a few
    // times a second (and at once when a popup shows or goes), and between the checks only the
    // labels out of the way or on their way back are stepped.
    std::vector<eng::UIRect> popups_;             // the shown popups' rectangles
    std::vector<std::vector<uint32_t>> columns_;  // popups by the screen column they reach
    std::vector<Target> targets_;                 // labels covered or not fully back
    float sinceCheck_ = 1e9f;
    size_t shownPopups_ = 0;
};
