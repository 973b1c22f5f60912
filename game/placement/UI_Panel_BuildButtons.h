#pragma once
// The four buttons that finish a placement: accept, cancel, turn left, turn right. Shown while a
// tile is being placed; a used accept or cancel button stays disabled for one second.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace eng {
class Button;
class CanvasGroup;
}  // namespace eng

class UI_Panel_BuildButtons : public eng::Component {
  public:
    std::string feedback_button_left_tap = "build_button_left_tap";
    std::string feedback_button_right_tap = "build_button_right_tap";
    std::string feedback_button_cancel_tap = "build_button_cancel_tap";
    std::string feedback_button_accept_tap = "build_button_accept_tap";
    std::string feedback_panel_show = "build_panel_show";
    std::string feedback_panel_hide = "build_panel_hide";

    // Raised by the scene when the hide animation has ended.
    eng::Event<> panel_build_hide;

    eng::CanvasGroup* cg = nullptr;
    eng::Button* button_accept = nullptr;
    eng::Button* button_cancel = nullptr;
    eng::Button* button_left = nullptr;
    eng::Button* button_right = nullptr;
    bool buttonBlock = false;

    void Awake() override;
    void OnDestroy() override;

    void Feedback_Panel_Show();
    void Feedback_Panel_Hide();
    void Feedback_ButtonAccept();
    void Feedback_ButtonCancel();
    void Feedback_ButtonRotate(int _leftRight);
    void ButtonBlock(std::string_view _button);
    void PanelSetActiveFalse();

    void CGShow();
    void CGHide();

    bool IsShown() const;

  private:
    eng::Routine ButtonBlockCounter(eng::Button* _button);
    eng::EventToken hideToken_ = 0;
};
