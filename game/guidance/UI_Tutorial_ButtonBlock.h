#pragma once
// The gate on a tutorial-aware button: the button's click comes here, and the button's `action`
// runs only when the tutorial allows it: always once the tutorials are over; during the main
// tutorial only on the button's own steps (after which the tutorial moves on); during the bank
// tutorial only on its bank step.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class Button;
}

class UI_Tutorial;

class UI_Tutorial_ButtonBlock : public eng::Component {
  public:
    UI_Tutorial* tutorial = nullptr;
    eng::Button* button = nullptr;  // on the same object, taken when created
    int32_t canClickNumber = -1;
    int32_t canClickNumber2 = -1;
    int32_t canClickNumber3 = -1;
    int32_t canClickNumber_b = -1;
    int32_t nr2buttonID = -1;  // shop buttons: their catalogue index
    eng::Event<> action;
    // The tutorial's turning step counts only taps that turn the tile: whoever turns tiles answers
    // (sets true while a turn tap would not be taken).
    static eng::Event<bool&> tileTurningAsked;
    static bool TileTurning();

    void Awake() override;
    void Start() override;

    // Puts a gate on a button: the gate becomes the button's click listener and `_action` what a
    // permitted click does.
    static UI_Tutorial_ButtonBlock* Attach(eng::Button* _button, std::function<void()> _action, int32_t _step = -1,
                                           int32_t _step2 = -1, int32_t _step3 = -1, int32_t _bankStep = -1);

    void CheckIfCanClick();
    // Puts a gate on a button that already has its listeners: they become the gate's action.
    static UI_Tutorial_ButtonBlock* TakeOver(eng::Button* _button, int32_t _step = -1, int32_t _step2 = -1,
                                             int32_t _step3 = -1, int32_t _bankStep = -1);

    // Whether a click now would run the action (the same decision, without acting).
    bool WouldAccept() const;
};
