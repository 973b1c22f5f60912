#pragma once
// The reward panel: every reward offer (and the coin shop) opens it with the reward's kind and
// amount; it shows them and, when the player claims, pays the reward through the pieces that fly
// to their counter (the currency is added as they land) or adds doubled-income time, then closes
// itself. Claims are blocked for 5 s after one is taken.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ui/UI_PanelShell.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class Ads_Controller;
class DataContainer;
class UI_ParticleBurst;
class UI_ResourcesPopupController;

class UI_Panel_Reward : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Reward, "reward", PanelId::reward)

  public:
    static constexpr std::string_view kOfflineKind = "     ";  // five blanks: the welcome-back offer
    static constexpr float kClaimBlockSeconds = 5.0f;
    static constexpr float kCloseSeconds = 0.6f;

    UI_ResourcesPopupController* popup_controller = nullptr;
    Ads_Controller* adsC = nullptr;
    DataContainer* dataC = nullptr;

    std::string reward_type = std::string(kOfflineKind);
    double reward_value = 0;
    std::string popupType = "none";
    bool canClick = true;

    eng::Text* text_reward = nullptr;
    eng::Text* text_description = nullptr;
    eng::Image* img_icon = nullptr;  // also where the pieces start
    int sprite_coin = 6, sprite_archPoint = 15, sprite_crown = 10, sprite_gem = 14, sprite_x2_rev = 6;
    UI_ParticleBurst* particle_collect = nullptr;
    std::string feedback_button_collect_active = "reward_collect";

    // What the last claim paid (kind and amount), for the game runner.
    std::string lastClaimKind;
    double lastClaimValue = 0;

    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    void Claim();
    void ClosePanel();

  private:
    void LookUp();
    void SetIcon(int _sprite);
};
