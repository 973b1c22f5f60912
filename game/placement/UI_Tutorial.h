#pragma once
// The guided tutorial. Until its own work lands it holds the flags other parts of the game read,
// records the steps and hands it is asked to show (in `calls`, in order; the last 64) and gates the
// tutorial-aware buttons. No tutorial runs: the game plays as after the first tutorial.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class UI_Tutorial : public eng::Component {
  public:
    static UI_Tutorial* instance;
    static UI_Tutorial* Instance() { return instance; }

    int32_t tutNr = 0;              // current main step
    int32_t tutNr8_nr = 0;          // rotations taken on step 8
    int32_t bankTutNr = 0;          // current bank step
    int32_t initTutorialDone = 1;   // 1: the main tutorial is finished
    int32_t bankTutorialDone = -1;  // -1 not started, 0 running, 1 finished

    // Every request received, e.g. "OpenTutorialStepBanks(0)", "TutorialStep_Next(2)" (the step it
    // was called on), "ShowLvlUpHand".
    std::vector<std::string> calls;
    bool lvlUpHandShown = false;

    void Awake() override;
    void OnDestroy() override;

    // Shows bank step `_nr`; step 0 starts the bank tutorial.
    void OpenTutorialStepBanks(int32_t _nr);
    // Goes on to the next main step; after the last one the tutorial closes.
    void TutorialStep_Next();
    void BankTutorialStep_Next();
    void CloseTutorial();
    // The hand that points at the first full resource label.
    void ShowLvlUpHand();
    void HideLvlUpHand();

  private:
    void Record(std::string _call);
};

// The gate on a tutorial-aware button: the button's click comes here and `action` runs only when
// the tutorial allows it.
class UI_Tutorial_ButtonBlock : public eng::Component {
  public:
    UI_Tutorial* tutorial = nullptr;
    int32_t canClickNumber = -1;
    int32_t canClickNumber2 = -1;
    int32_t canClickNumber3 = -1;
    int32_t canClickNumber_b = -1;
    int32_t nr2buttonID = -1;  // shop buttons: their catalogue index
    eng::Event<> action;

    void CheckIfCanClick();
};
