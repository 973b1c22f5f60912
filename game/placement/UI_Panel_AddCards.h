#pragma once
// The tile-pack shop panel. For now it only records the requests to update the exclamation mark
// on the shop button (every currency change sends one); the panel itself comes with the shop's own
// work.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/UI_PanelShell.h"

class UI_Panel_AddCards : public UI_PanelShell {
  public:
    static UI_Panel_AddCards* instance;
    static UI_Panel_AddCards* Instance() { return instance; }

    // Every request received, in order: "ShowOrHideExMarkLabel".
    std::vector<std::string> calls;

    void Awake() override;
    void OnDestroy() override;

    void ShowOrHideExMarkLabel();

    // The panel as the panel manager drives it: the pack list, or the upgrade view of one type
    // inside the same open panel (-1: the pack list shows).
    int32_t upgradeViewId = -1;
    void Openpanel() { OpenPanel(); }
    void OpenUpgradeTilesPanel(int32_t _id) { upgradeViewId = _id; }
    void OpenAddTilesPanel() { upgradeViewId = -1; }
    const char* PanelName() const override { return "addCards"; }

    // Three free tiles of entry 0, each of a random shape 0..4 and without an attached node; a
    // control of the scene calls it. Nothing is charged and the panel stays as it is.
    void AddFreeTiles();
};
