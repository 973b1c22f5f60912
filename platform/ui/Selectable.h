#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {

class Graphic;
class RectTransform;

// Base of widgets the player operates (buttons, sliders): the interactable switch and the colour
// tint of the target graphic for the normal, pressed and disabled looks.
class Selectable : public Component {
  public:
    bool interactable = true;
    Weak<Graphic> targetGraphic;  // empty: the Graphic on the same object, if any
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Takes input now: interactable, active and enabled, and every canvas group above allows it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    RectTransform* rectTransform() const;

    void Awake() override;
    void LateUpdate() override;  // keeps the tint in step with the state
    void OnDisable() override;

  protected:
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace eng
