#pragma once
// The small panel that confirms the replacement of a built tile for gems: the tile stays lifted
// while it is open; confirming pays and takes the tile off the board, closing puts it back.
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Math.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class DataContainer;

class UI_Panel_ReplaceTile : public UI_PanelShell {
  public:
    static UI_Panel_ReplaceTile* instance;
    static UI_Panel_ReplaceTile* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    int32_t price = 5;
    eng::Image* img_button_reset = nullptr;
    eng::Text* text_reset = nullptr;
    eng::Text* text_price = nullptr;  // the price on the confirm button
    // The confirm button's look while the gems cover the price, and while they do not.
    eng::Color color_button_active{1, 1, 1, 1};
    eng::Color color_button_inactive{0.75f, 0.75f, 0.75f, 1};
    std::string feedback_openWindow = "replace_open";
    std::string feedback_closeWindow = "replace_close";
    std::string feedback_exitButton = "replace_exit";
    std::string feedback_button_active = "replace_button_active";
    std::string feedback_button_inactive = "replace_button_inactive";

    // The panel is open for a lifted tile (from OpenPanel to ClosePanel).
    bool panelOpened = false;
    // Whether the confirm button shows the active look.
    bool buttonActive = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool _cancel) override { ClosePanel(_cancel); }
    void OpenPanel();
    void SetWindow();
    void Button_ResetTile();
    // The panel's close control: through the panel manager, putting the tile back.
    void Button_Close();
    void ClosePanel(bool _cancelReplaceBuilding);
    const char* PanelName() const override { return "replacetile"; }
};
