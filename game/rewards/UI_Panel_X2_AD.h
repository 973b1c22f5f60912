#pragma once
// The doubled-income panel: the bonus time left and the ladder of five steps (1 h, 15 gems, 2 h,
// 30 gems, 3 h of doubled income). Steps already taken show their mark, the step whose turn it
// is gets ready one second after the panel opens or after the previous claim, later steps show
// a greyed icon. Taking the ready step opens the reward panel over this one.
#include <array>
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace eng

class Ads_Controller;
class DataContainer;
class UI_LoadingAnimDots;

class UI_Panel_X2_AD : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_X2_AD, "x2_ads", PanelId::x2Ads)

  public:
    static constexpr int kSteps = 5;

    DataContainer* dataC = nullptr;
    Ads_Controller* ads_controller = nullptr;

    eng::Slider* slider_time = nullptr;
    std::array<eng::GameObject*, kSteps> icons_claimed{};
    std::array<eng::Image*, kSteps> icons_watch{};
    std::array<eng::Button*, kSteps> buttons_AD{};
    std::array<eng::Text*, kSteps> texts_free{};
    std::array<UI_LoadingAnimDots*, kSteps> animsDots{};
    std::array<std::string, kSteps> feedbacks_buttons_ad{};
    bool adcoroutineStarted = false;
    int sprite_icon_watch_e = 63;  // enabled look of a step's icon
    int sprite_icon_watch_d = 63;  // disabled look

    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    void SetPanel();
    void WatchAD(int32_t _id);
    void ClosePanel();

    // The ladder step whose turn it is (0..5), as the panel reads it.
    int32_t Level() const;

  private:
    eng::Routine CheckRoutine();
    void SetDots(int _i, bool _on);
    void SetWatch(int _i, bool _shown, int _sprite);
    eng::RoutineHandle check_;
};
