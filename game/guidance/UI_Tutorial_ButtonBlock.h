#pragma once
// The gate on a tutorial-aware button: the button's click comes here, and the button's `action`
// runs only when the tutorial allows it: always once the tutorials are over; during the main
// tutorial only on the button's own steps; during the bank tutorial only on its bank step. The
// tutorial moves on only when the action did what the step asks: an action that turns the click
// down (a pack the player cannot pay, a shop that did not open) calls Refuse, and the tutorial
// stays where it is.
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
    // A shop button on its bank step counts only when it sells this catalogue entry (-1: any).
    int32_t bankStepButtonID = -1;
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
    // Called by the action while it runs: it turned this click down, so the tutorial stays.
    void Refuse() { refused_ = true; }
    // Puts a gate on a button that already has its listeners: they become the gate's action.
    static UI_Tutorial_ButtonBlock* TakeOver(eng::Button* _button, int32_t _step = -1, int32_t _step2 = -1,
                                             int32_t _step3 = -1, int32_t _bankStep = -1);

    // Whether a click now would run the action (the same decision, without acting).
    bool WouldAccept() const;

  private:
    // Runs the action; false when it turned the click down.
    bool Act();
    bool OnBankStep(const UI_Tutorial& _t) const;
    bool refused_ = false;
};
