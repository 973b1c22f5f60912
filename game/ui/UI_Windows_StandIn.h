#pragma once
// The panel manager, as far as the tile-pack shop and the tile replacement need it: showing a
// panel makes its group visible and touchable and the shared background block the board; hiding
// plays the background's hide effect and switches the panel off one second later. The full manager
// with every panel of the game replaces this one; every request is also recorded in `calls`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace eng {
class CanvasGroup;
}

class UI_Panel_AddCards;
class UI_Panel_ReplaceTile;

class UI_Windows : public eng::Component {
  public:
    static UI_Windows* instance;
    static UI_Windows* Instance() { return instance; }

    static eng::Event<> openAnyPanelEvent;
    static eng::Event<> closeAnyPanelEvent;

    UI_Panel_AddCards* panel_addCards = nullptr;
    UI_Panel_ReplaceTile* panel_replacetile = nullptr;
    eng::CanvasGroup* cg_panel_addCards = nullptr;
    eng::CanvasGroup* cg_panel_replacetile = nullptr;
    eng::CanvasGroup* windowBackground = nullptr;
    bool anyFullscreenPanelOpened = false;

    std::string feedback_background_show = "windows_background_show";
    std::string feedback_background_hide = "windows_background_hide";
    std::string feedback_button_addTile = "windows_button_addTile";

    // Every request received, e.g. "AddCards_Panel_Show", "ReplaceTile_Panel_Hide(1)" (the last 64).
    std::vector<std::string> calls;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenAnyPanel(eng::CanvasGroup* _cg);
    void CloseAnyPanel(eng::CanvasGroup* _cg);
    void CloseAnyPanelInstant(eng::CanvasGroup* _cg);

    void AddCards_Panel_Show();
    void AddCards_Panel_Hide();
    void UpgradeTiles_Panel_Show(int32_t _id);
    void UpgradeTiles_Panel_Hide();
    void ReplaceTile_Panel_Show();
    void ReplaceTile_Panel_Hide(bool _cancel);

    // The panel's group is visible (alpha above 0).
    static bool Shown(const eng::CanvasGroup* _cg);

  private:
    void LookUpPanels();
    void Record(std::string _call);
    eng::Routine HideAnyPanelCoroutine(eng::CanvasGroup* _cg);
};
