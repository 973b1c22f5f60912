#pragma once
// The island-finished panel: says which island was finished and the crowns it earned. Its accept
// clears the island's resources, counts the island as done and sails on to the map, once: taps
// within a second of it are ignored.
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"

namespace eng {
class CanvasGroup;
class Text;
class Image;
}  // namespace eng

class DataContainer;

class UI_Panel_Won : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Won, "won", PanelId::won)

  public:
    DataContainer* dataC = nullptr;
    eng::CanvasGroup* cg = nullptr;
    bool panelOpened = false;
    bool canClick = true;
    int32_t accepts = 0;  // accepts taken (for the runner)

    eng::Text* text_title = nullptr;
    eng::Text* text_body = nullptr;
    eng::Text* text_accept = nullptr;
    eng::Image* img_crowns[3] = {nullptr, nullptr, nullptr};
    int sprite_crown_y = 10;
    uint32_t color_crown_y = 0xFFC53D, color_crown_g = 0x9AA5B1;

    std::string feedback_showWindow = "won_show";
    std::string feedback_hideWindow = "won_hide";
    std::string feedback_button = "won_button";

    void PanelShown() override { Openpanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void Openpanel();
    void ClosePanel();
    void ButtonAccept();
    void SetWindowAlpha();
    // Shows the panel through the panel manager.
    void Show();
    // Fills the texts for the island and its crowns.
    void Fill(int32_t _island, int32_t _crowns);

  private:
    int32_t island_ = 0, crowns_ = 0;
    eng::Subscription languageChanged_;  // the texts follow a change of language
};
