/*
 * Turns pointer events into a pressed tint and a click; release clears the pressed state even if
 * the button became non-interactable meanwhile.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Raise();
}

}  // namespace eng
