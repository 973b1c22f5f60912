#pragma once
// The level-up panel, opened by a resource label whose amount has reached its target. It shows the
// crowns the level pays; collecting lets them fly to the crown counter (which adds them as they
// land), raises the resource's level and with it the next target. The offer button pays twice the
// crowns through the reward offers instead.
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class DataContainer;
class UI_ResourcesPopupController;
class UI_Panel_Quest;

class UI_Panel_LevelUp : public UI_PanelShell {
  public:
    static UI_Panel_LevelUp* instance;
    static UI_Panel_LevelUp* Instance() { return instance; }
    void Awake() override;
    void OnDestroy() override;
    const char* PanelName() const override { return "lvlUp"; }

    // The player asked for the doubled reward through an offer (the offers controller answers).
    static eng::Event<> doubledRewardAsked;

  public:
    DataContainer* dataC = nullptr;
    UI_ResourcesPopupController* ui_popupController = nullptr;
    UI_Panel_Quest* panel_quest = nullptr;

    bool panelOpened = false;
    int32_t idOfLabel = -1;
    int32_t reward = 0;
    int32_t id = -1;
    bool canClick = true;
    bool buttonCoroutineStarted = false;

    eng::Text* text_reward = nullptr;
    eng::Text* text_bonus = nullptr;
    eng::GameObject* text_free = nullptr;
    eng::Button* button_ad = nullptr;
    eng::GameObject* animDots = nullptr;
    eng::GameObject* icon_watch = nullptr;
    // The resource and its next target, shown under the reward (may be null).
    eng::Text* text_title = nullptr;
    eng::Text* text_next = nullptr;

    std::string particle_collect = "lvlUp_particle_collect";
    std::string feedback_showWindow = "lvlUp_show";
    std::string feedback_hideWindow = "lvlUp_hide";
    std::string feedback_button_collect_active = "lvlUp_collect_active";
    std::string feedback_button_ad_active = "lvlUp_ad_active";

    void PanelShown() override { Openpanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void Openpanel();
    void ClosePanel();
    void ButtonCollect();
    void ButtonAD();
    void FeedbackShowWindow();
    void FeedbackCloseWindow();

  private:
    eng::Subscription labelSub_, languageSub_;
    void Bind();
    // What the panel showed when it opened, kept so a language change says the same in the other
    // language even after the reward has raised the level.
    int32_t shownReward_ = 0, shownMult_ = 2, shownLevel_ = -1, shownIcon_ = -1;
    void SetTexts();
    void BlockButtons();
    void RaiseLevel();
};
