#pragma once
// The guided first run, as far as the buttons that depend on it need it: the current step, the
// two "done" flags, the step advance (recorded in `calls`) and the gate put on tutorial-aware
// buttons. The full tutorial (texts, hands, analytics) replaces this one. Until it exists the game
// plays as after the tutorial (initTutorialDone 1).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class UI_Tutorial : public eng::Component {
  public:
    static UI_Tutorial* instance;
    static UI_Tutorial* Instance() { return instance; }

    int32_t tutNr = 0;
    int32_t tutNr8_nr = 0;
    int32_t bankTutNr = 0;
    int32_t initTutorialDone = 1;
    int32_t bankTutorialDone = -1;

    // Every request received, e.g. "TutorialStep_Next(2)" (the step it was called on); last 64.
    std::vector<std::string> calls;

    void Awake() override;
    void OnDestroy() override;

    void TutorialStep_Next();
    void BankTutorialStep_Next();
    void CloseTutorial();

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
