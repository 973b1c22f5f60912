/*
 * Shows and hides the placement buttons through one canvas group, plays their feedback and briefly
 * disables a used button. Feedback_Panel_Show makes the group visible at once, while
 * Feedback_Panel_Hide starts its feedback and leaves the group visible until a delayed CGHide.
 * Raising panel_build_hide deactivates the whole object. ButtonBlock disables accept or cancel,
 * and a scheduler routine later enables it again and clears the shared flag.
 */
#include "game/placement/UI_Panel_BuildButtons.h"

#include "game/board/PlacementTiming.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

void UI_Panel_BuildButtons::Awake() {
    // A group assigned beforehand is kept. With none found, CGShow and CGHide do nothing and
    // IsShown reports false.
    if (!cg) cg = gameObject()->GetComponent<eng::CanvasGroup>();
    hideToken_ = panel_build_hide.Subscribe([this] { PanelSetActiveFalse(); });
}

void UI_Panel_BuildButtons::OnDestroy() { panel_build_hide.Unsubscribe(hideToken_); }

void UI_Panel_BuildButtons::CGShow() {
    if (!cg) return;
    cg->alpha = 1;
    cg->interactable = true;
    cg->blocksRaycasts = true;
}

void UI_Panel_BuildButtons::CGHide() {
    if (!cg) return;
    cg->alpha = 0;
    cg->interactable = false;
    cg->blocksRaycasts = false;
}

// Still true during the 0.8 seconds after Feedback_Panel_Hide, because only CGHide changes the
// group.
bool UI_Panel_BuildButtons::IsShown() const {
    return gameObject()->activeInHierarchy() && cg && cg->alpha > 0 && cg->interactable;
}

void UI_Panel_BuildButtons::Feedback_Panel_Show() {
    // A hide still waiting from the last placement must not hide this one.
    eng::CancelInvoke(this, "CGHide");
    CGShow();
    eng::Feedback::Default().Play(feedback_panel_show);
}

void UI_Panel_BuildButtons::Feedback_Panel_Hide() {
    eng::Feedback::Default().Play(feedback_panel_hide);
    // A repeated hide restarts the wait: calls at 0 and 0.5 seconds hide the group once, at 1.3.
    eng::CancelInvoke(this, "CGHide");
    eng::Invoke(
        this, "CGHide", [this] { CGHide(); }, 0.8f);
}

void UI_Panel_BuildButtons::Feedback_ButtonAccept() { eng::Feedback::Default().Play(feedback_button_accept_tap); }

void UI_Panel_BuildButtons::Feedback_ButtonCancel() { eng::Feedback::Default().Play(feedback_button_cancel_tap); }

void UI_Panel_BuildButtons::Feedback_ButtonRotate(int _leftRight) {
    // 1 is a right turn and -1 a left turn; another value such as 0 plays nothing.
    if (_leftRight == 1) eng::Feedback::Default().Play(feedback_button_right_tap);
    else if (_leftRight == -1) eng::Feedback::Default().Play(feedback_button_left_tap);
}

void UI_Panel_BuildButtons::ButtonBlock(std::string_view _button) {
    // One flag serves both buttons: while accept is blocked, a request for cancel ends here and
    // cancel stays usable.
    if (buttonBlock) return;
    eng::Button* b = _button == "accept" ? button_accept : _button == "cancel" ? button_cancel : nullptr;
    if (!b) {
        eng::Log::Warning("build buttons: no button to block named '" + std::string(_button) + "'");
        return;
    }
    b->interactable = false;
    buttonBlock = true;
    // The routine belongs to the panel object, which may be deactivated before the second is over;
    // an ownerless routine that checks the button's life keeps the block from sticking.
    eng::engine().scheduler().StartRoutine(ButtonBlockCounter(b));
}

eng::Routine UI_Panel_BuildButtons::ButtonBlockCounter(eng::Button* _button) {
    // The routine can outlive both objects, so it holds weak handles and tests each one separately
    // after the wait instead of touching members through this.
    eng::Weak<eng::Button> b(_button);
    eng::Weak<UI_Panel_BuildButtons> self(this);
    co_await eng::Seconds{PlacementTiming::kPlacingBlock};
    if (b) b->interactable = true;
    if (self) self->buttonBlock = false;
}

void UI_Panel_BuildButtons::PanelSetActiveFalse() { gameObject()->SetActive(false); }
