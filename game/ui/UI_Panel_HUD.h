#pragma once
// The heads-up display over the board. For now it only records the redraw requests the economy
// sends it (in `calls`, in order); the counters, resource labels and buttons come with the HUD's
// own work.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class UI_Panel_HUD : public eng::Component {
  public:
    static UI_Panel_HUD* instance;
    static UI_Panel_HUD* Instance() { return instance; }

    // Every request received, e.g. "UpdateCoinsTxt", "UpdateResourceTxt(3)".
    std::vector<std::string> calls;

    void Awake() override;
    void OnDestroy() override;

    void UpdateCoinsTxt();
    void UpdateCrownsTxt();
    void UpdateGemsTxt();
    void UpdateArchPointsTxt();
    void UpdateResourceTxt(int _idx);
    void AddOrUpdateResourceTxt(int _id);
};
