#pragma once
// The guided tutorial. Until its own work lands it only records what it is asked to show (in
// `calls`, in order), so the callers can be followed.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class UI_Tutorial : public eng::Component {
  public:
    static UI_Tutorial* instance;
    static UI_Tutorial* Instance() { return instance; }

    // Every request received, e.g. "ShowLvlUpHand".
    std::vector<std::string> calls;
    bool lvlUpHandShown = false;

    void Awake() override;
    void OnDestroy() override;

    // The hand that points at the first full resource label.
    void ShowLvlUpHand();
    void HideLvlUpHand();
};
