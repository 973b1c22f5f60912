#pragma once
#include "platform/core/Event.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A click fires when the pointer is released over the same button it was pressed on, the button
// is interactable at that moment, and the press did not turn into a drag of a scroll view.
class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    // Clicks as if tapped (for keyboard or scripts); does nothing when not interactable.
    void Press();
};

}  // namespace eng
