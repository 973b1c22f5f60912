/*
 * Stands between a button's click and its action, and asks the tutorial's state whether the action
 * may run. Attach and TakeOver route the click into CheckIfCanClick, which runs the action and
 * then moves the main or bank tutorial on if the step was fulfilled. WouldAccept gives the same
 * answer without side effects. The action may call Refuse while it runs to keep the tutorial where
 * it is.
 */
#include "game/guidance/UI_Tutorial_ButtonBlock.h"

#include "game/guidance/UI_Tutorial.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void UI_Tutorial_ButtonBlock::Awake() { button = gameObject()->GetComponent<eng::Button>(); }

void UI_Tutorial_ButtonBlock::Start() {
    if (!tutorial) tutorial = UI_Tutorial::Instance();
}

UI_Tutorial_ButtonBlock* UI_Tutorial_ButtonBlock::Attach(eng::Button* _button, std::function<void()> _action,
                                                         int32_t _step, int32_t _step2, int32_t _step3,
                                                         int32_t _bankStep) {
    auto* gate = _button->gameObject()->AddComponent<UI_Tutorial_ButtonBlock>();
    gate->button = _button;
    gate->canClickNumber = _step;
    gate->canClickNumber2 = _step2;
    gate->canClickNumber3 = _step3;
    gate->canClickNumber_b = _bankStep;
    gate->action.Subscribe(std::move(_action));
    _button->onClick.Subscribe([gate] { gate->CheckIfCanClick(); });
    return gate;
}

UI_Tutorial_ButtonBlock* UI_Tutorial_ButtonBlock::TakeOver(eng::Button* _button, int32_t _step, int32_t _step2,
                                                           int32_t _step3, int32_t _bankStep) {
    // A button gets one gate only: an existing one is returned unchanged, and the step numbers
    // passed in are then ignored.
    if (auto* existing = _button->gameObject()->GetComponent<UI_Tutorial_ButtonBlock>()) return existing;
    auto* gate = _button->gameObject()->AddComponent<UI_Tutorial_ButtonBlock>();
    gate->button = _button;
    gate->canClickNumber = _step;
    gate->canClickNumber2 = _step2;
    gate->canClickNumber3 = _step3;
    gate->canClickNumber_b = _bankStep;
    // The old listeners move out before the gate subscribes itself. Otherwise the gate's own
    // listener would be part of its action, and a click would call itself without end.
    gate->action = std::move(_button->onClick);
    _button->onClick = eng::Event<>{};
    _button->onClick.Subscribe([gate] { gate->CheckIfCanClick(); });
    return gate;
}

eng::Event<bool&> UI_Tutorial_ButtonBlock::tileTurningAsked;

// With nobody answering the event the result stays false, meaning no turn is under way.
bool UI_Tutorial_ButtonBlock::TileTurning() {
    bool turning = false;
    tileTurningAsked.Raise(turning);
    return turning;
}

// With bankStepButtonID 13 only the button whose nr2buttonID is 13 counts; with -1 the step number
// alone decides.
bool UI_Tutorial_ButtonBlock::OnBankStep(const UI_Tutorial& _t) const {
    return _t.bankTutNr == canClickNumber_b && (bankStepButtonID < 0 || nr2buttonID == bankStepButtonID);
}

bool UI_Tutorial_ButtonBlock::Act() {
    // CheckIfCanClick also raises the action directly, where a Refuse is not read; clearing first
    // keeps such a leftover from spoiling this click.
    refused_ = false;
    action.Raise();
    const bool done = !refused_;
    refused_ = false;
    return done;
}

bool UI_Tutorial_ButtonBlock::WouldAccept() const {
    const UI_Tutorial* t = tutorial ? tutorial : UI_Tutorial::Instance();
    if (!t) return true;
    if (t->initTutorialDone != 0) return t->bankTutorialDone != 0 || OnBankStep(*t);
    const int32_t step = t->tutNr;
    // Unused step slots hold -1, which no running step equals, as tutNr counts up from 0.
    if (step != canClickNumber && step != canClickNumber2 && step != canClickNumber3) return false;
    if (step == 8) return !TileTurning();
    return true;
}

void UI_Tutorial_ButtonBlock::CheckIfCanClick() {
    if (!tutorial) tutorial = UI_Tutorial::Instance();
    if (!tutorial || tutorial->initTutorialDone != 0) {
        if (!tutorial || tutorial->bankTutorialDone != 0) {
            action.Raise();
        } else if (OnBankStep(*tutorial)) {
            if (Act()) tutorial->BankTutorialStep_Next();
        }
        return;
    }
    // The step is read before the action runs: the action may itself move the tutorial on.
    const int32_t step = tutorial->tutNr;
    if (step != canClickNumber && step != canClickNumber2 && step != canClickNumber3) return;
    if (step == 8) {
        if (TileTurning()) return;  // a turn is under way
        tutorial->tutNr8_nr += 1;
        action.Raise();
        // Step 8 takes three turns: the first two taps leave the step open, the third opens step
        // 9.
        if (tutorial->tutNr8_nr >= 3) tutorial->TutorialStep_Next();
        return;
    }
    if (!Act()) return;
    // On step 2 only the button with nr2buttonID 0 advances the tutorial; others allowed on that
    // step just run their action.
    if (!(step == 2 && nr2buttonID != 0)) tutorial->TutorialStep_Next();
}
