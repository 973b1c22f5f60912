/*
 * Decides whether a widget can be operated and colours its target graphic to match, refreshing the
 * tint each LateUpdate instead of on each state change.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Not being interactable wins over being pressed.
    g->tint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
    // Cleared before tinting, so that a disabled widget does not come back looking pressed.
    pressed_ = false;
    ApplyTint();
}

}  // namespace eng
