#pragma once
// The guided tutorial. Until its own work lands it holds the flags other parts of the game read
// and records the steps and hands it is asked to show (in `calls`, in order), so that what would
// have been shown can be followed. No tutorial runs: the game plays as after the first tutorial.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class UI_Tutorial : public eng::Component {
  public:
    static UI_Tutorial* instance;
    static UI_Tutorial* Instance() { return instance; }

    int32_t tutNr = 0;              // current main step
    int32_t initTutorialDone = 1;   // 1: the main tutorial is finished
    int32_t bankTutorialDone = -1;  // -1 not started, 0 running, 1 finished

    // Every request received, e.g. "OpenTutorialStepBanks(0)", "ShowLvlUpHand".
    std::vector<std::string> calls;
    bool lvlUpHandShown = false;

    void Awake() override;
    void OnDestroy() override;

    // Shows bank step `_nr`; step 0 starts the bank tutorial.
    void OpenTutorialStepBanks(int32_t _nr);
    // Goes on to the next main step.
    void TutorialStep_Next();
    // The hand that points at the first full resource label.
    void ShowLvlUpHand();
    void HideLvlUpHand();
};
