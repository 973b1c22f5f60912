#pragma once
// The arch-points offer: a fixed amount of arch points, free to collect. The collect button gets
// ready one second after the panel opens; collecting swaps this panel for the reward panel.
#include <cstdint>

#include "game/ui/UI_PanelShell.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class Ads_Controller;
class DataContainer;
class UI_LoadingAnimDots;

class UI_Panel_AD : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_AD, "ad", PanelId::ad)

  public:
    static constexpr float kButtonSetUpSeconds = 1.0f;

    DataContainer* dataC = nullptr;
    Ads_Controller* adsC = nullptr;

    int32_t reward = 25;
    eng::Text* text_reward = nullptr;
    eng::Text* text_free = nullptr;
    eng::Button* button_ad = nullptr;
    UI_LoadingAnimDots* animDots = nullptr;
    eng::GameObject* icon_watch = nullptr;
    bool buttonCoroutineStarted = false;

    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    void SetPanel();
    void ClosePanel();
    void CollectButton();

  private:
    eng::Routine ButtonSetUp();
    // The collect button touchable with "free" on it, or the waiting dots and the watch instead.
    void ShowReady(bool _ready);
    eng::RoutineHandle setUp_;
};
