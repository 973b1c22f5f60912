#pragma once
// The heads-up display over the board. For now it only records the redraw requests the economy
// sends it (in `calls`, in order); the counters, resource labels and buttons come with the HUD's
// own work.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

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
    // A coin burst where a board coin popup was collected (world position).
    void ShowParticelCoinCollect(eng::Vec3 _pos);
    // World position of the label of resource `_type` - 1; the zero position while there is none.
    eng::Vec3 FindResTextByType(int _type);
};
