#include "game/placement/UI_Tutorial.h"

UI_Tutorial* UI_Tutorial::instance = nullptr;

void UI_Tutorial::Awake() { instance = this; }

void UI_Tutorial::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Tutorial::ShowLvlUpHand() {
    calls.push_back("ShowLvlUpHand");
    lvlUpHandShown = true;
}

void UI_Tutorial::HideLvlUpHand() {
    calls.push_back("HideLvlUpHand");
    lvlUpHandShown = false;
}

void UI_Tutorial::OpenTutorialStepBanks(int32_t _nr) {
    calls.push_back("OpenTutorialStepBanks(" + std::to_string(_nr) + ")");
    if (_nr == 0) bankTutorialDone = 0;
}

void UI_Tutorial::TutorialStep_Next() {
    calls.push_back("TutorialStep_Next");
    tutNr += 1;
}
