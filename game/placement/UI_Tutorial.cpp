/*
 * Keeps the tutorial's step counters and done flags and decides whether a gated button may run its
 * action. A click enters CheckIfCanClick, which reads those flags and the current step, raises the
 * action and then, where the step calls for it, moves the tutorial on.
 */
#include "game/placement/UI_Tutorial.h"

#include "game/placement/HexTilesBuilder.h"

UI_Tutorial* UI_Tutorial::instance = nullptr;

void UI_Tutorial::Awake() { instance = this; }

void UI_Tutorial::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Tutorial::Record(std::string _call) {
    if (calls.size() >= 64) calls.erase(calls.begin());
    calls.push_back(std::move(_call));
}

void UI_Tutorial::OpenTutorialStepBanks(int32_t _nr) {
    Record("OpenTutorialStepBanks(" + std::to_string(_nr) + ")");
    if (_nr == 0) bankTutorialDone = 0;
}

void UI_Tutorial::ShowLvlUpHand() {
    Record("ShowLvlUpHand");
    lvlUpHandShown = true;
}

void UI_Tutorial::HideLvlUpHand() {
    Record("HideLvlUpHand");
    lvlUpHandShown = false;
}

void UI_Tutorial::TutorialStep_Next() {
    Record("TutorialStep_Next(" + std::to_string(tutNr) + ")");
    // The call made on step 12 closes the tutorial; tutNr itself stays at 12.
    if (tutNr > 11) CloseTutorial();
    else tutNr += 1;
}

void UI_Tutorial::BankTutorialStep_Next() {
    Record("BankTutorialStep_Next(" + std::to_string(bankTutNr) + ")");
    if (bankTutNr > 1) bankTutorialDone = 1;
    else bankTutNr += 1;
}

void UI_Tutorial::CloseTutorial() {
    Record("CloseTutorial");
    initTutorialDone = 1;
}

void UI_Tutorial_ButtonBlock::CheckIfCanClick() {
    if (!tutorial) tutorial = UI_Tutorial::Instance();
    if (!tutorial || tutorial->initTutorialDone != 0) {
        // Both -1 and 1 let the click through; a running bank tutorial (0) limits clicks to its
        // current step.
        if (!tutorial || tutorial->bankTutorialDone != 0) {
            action.Raise();
        } else if (tutorial->bankTutNr == canClickNumber_b) {
            action.Raise();
            tutorial->BankTutorialStep_Next();
        }
        return;
    }
    const int32_t step = tutorial->tutNr;
    if (step != canClickNumber && step != canClickNumber2 && step != canClickNumber3) return;
    if (step == 8) {
        HexTilesBuilder* b = HexTilesBuilder::Instance();
        if (b && !b->canRotate) return;
        tutorial->tutNr8_nr += 1;
        action.Raise();
        // The count lives in the tutorial, so three rotations finish step 8 whichever buttons made
        // them.
        if (tutorial->tutNr8_nr >= 3) tutorial->TutorialStep_Next();
        return;
    }
    action.Raise();
    // On step 2 only a button with nr2buttonID 0 advances; the others, the default -1 included,
    // just run their action.
    if (!(step == 2 && nr2buttonID != 0)) tutorial->TutorialStep_Next();
}
