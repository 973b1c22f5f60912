#pragma once
// The active quest: a short line in the heads-up display and a panel with its description, a
// progress slider, the gems it pays and a collect button that is live once the target is reached.
// Collecting raises the kind's level, draws the next quest (never of the same kind) and lets the
// gems the panel showed fly to the gem counter, which adds them as they land.
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

class DataContainer;
class QuestsSystem;
class UI_ResourcesPopupController;

class UI_Panel_Quest : public UI_PanelShell {
  public:
    static UI_Panel_Quest* instance;
    static UI_Panel_Quest* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    QuestsSystem* questSystem = nullptr;
    UI_ResourcesPopupController* ui_popupController = nullptr;

    int32_t activegroupID = 0;  // kind of the active quest; 0 before the first draw
    int32_t activeQuestID = 0;  // the type (catalogue or resource index) it is about
    int32_t actualValueTarget = 0;
    bool done = false;
    int32_t reward = 0;
    bool hasQuest = false;  // a quest was drawn

    eng::Text* text_description = nullptr;
    eng::Text* text_slider_value = nullptr;
    eng::Text* text_reward = nullptr;
    eng::Slider* slider = nullptr;
    eng::Text* text_hud_description = nullptr;
    eng::Text* text_hud_value = nullptr;
    eng::Image* img_button_collect = nullptr;
    eng::Text* text_collect = nullptr;
    // Looks of the collect button and the texts (scene configuration).
    eng::Color color_button_active = eng::Color::FromHex(0x3FBF5F);
    eng::Color color_button_inactive = eng::Color::FromHex(0x8A96A3);
    eng::Color color_text_active{1, 1, 1, 1};
    eng::Color color_text_inactive = eng::Color::FromHex(0xDDE3EA);
    eng::Color color_text_green = eng::Color::FromHex(0x7CFF9A);
    eng::Color color_text_white{1, 1, 1, 1};

    bool doneFeedbackisPlaying = false;
    std::string particle_collect = "quest_particle_collect";
    std::string feedback_openWindow = "quest_open";
    std::string feedback_closeWindow = "quest_close";
    std::string feedback_exitButton = "quest_exit";
    std::string feedback_button_collect_active = "quest_collect_active";
    std::string feedback_button_collect_inactive = "quest_collect_inactive";
    std::string feedback_questDone = "quest_done";

    int32_t lastPaid = 0;  // gems of the last collected quest

    void Awake() override;
    void OnDestroy() override;
    const char* PanelName() const override { return "quests"; }

    void SetQuest(int32_t _groupID, int32_t _questID);
    void SetPanel();
    void SetHUDTexts();
    void CheckIfQuestDone();
    void SetSlider(float _value);
    void Collect();
    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    void ClosePanel();

    // The active quest's progress and texts.
    int32_t Progress() const;
    std::string Description() const;
    std::string ValueText() const;
    // Target and reward of a quest of kind `_kind` on type `_q` at the current levels.
    int32_t TargetOf(int32_t _kind, int32_t _q) const;
    int32_t RewardOf(int32_t _kind, int32_t _q) const;

  private:
    eng::Subscription pickedSub_, kindSub_, languageSub_;
    void Bind();
};
