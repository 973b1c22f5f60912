#pragma once
// The welcome-back panel: after time away it offers the coins the island earned meanwhile (the
// per-minute income of the types the tax collectors collect, times the whole minutes away,
// limited by the free room below the coin cap). The player collects them, or takes the reward
// offer that pays three times the amount.
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace eng

class DataContainer;
class SavingScript;
class UI_ResourcesPopupController;

class UI_Panel_Welcome : public UI_PanelShell {
  public:
    static UI_Panel_Welcome* instance;
    static UI_Panel_Welcome* Instance() { return instance; }

    // Keys of the panel's texts in the text tables ("welcome.ok" ends in two NUL characters,
    // which are kept and not drawn).
    static constexpr const char* kNoRoomText = "welcome.noRoom";
    static constexpr const char* kRoomText = "welcome.room";
    static constexpr const char* kCollectOnly = "welcome.collectOnly";
    static constexpr const char* kCollect = "welcome.collect";
    static constexpr const char* kOk = "welcome.ok";

    DataContainer* dataC = nullptr;
    SavingScript* savingScript = nullptr;
    UI_ResourcesPopupController* ui_popupController = nullptr;

    double reward = 0;
    double reward_all = 0;
    double reward_ad = 0;
    bool canClick = true;
    bool buttonCoroutineStarted = false;

    eng::Text* text_reward_all = nullptr;
    eng::Text* text_reward = nullptr;
    eng::Text* text_collect_only = nullptr;
    eng::Text* text_button_ad = nullptr;
    eng::Text* text_free = nullptr;
    // How the amount came about: the time away and the coins a minute the tax collectors earn
    // (the same rate the board pays by itself while the game runs).
    eng::Text* text_rate = nullptr;
    eng::Button* button_ad = nullptr;
    eng::GameObject* animDots = nullptr;
    eng::GameObject* icon_watch = nullptr;
    eng::ParticleSystem* particle_collect = nullptr;

    std::string feedback_openWindow = "welcome_open";
    std::string feedback_closeWindow = "welcome_close";
    std::string feedback_button_collect_active = "welcome_collect";
    std::string feedback_button_ad_active = "welcome_ad";

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Subscription languageSub_;
    bool relabelOnly_ = false;  // SetWindow for a new language: texts only

  public:
    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    const char* PanelName() const override { return "welcome"; }
    void SetWindow();
    void ButtonCollect();
    void ButtonAD();
    void ClosePanel();
    // The panel shows now (its group visible; its object active without a group).
    bool Shown() const;
    void FeedbackShowWindow();
    void FeedbackCloseWindow();

    // The coins of an absence of `_seconds` at `_coinsPerMin`, of which `_bonusSeconds` ran under
    // the doubled-income bonus (each part cut to whole minutes; a short absence earns one minute).
    static double OfflineIncome(double _coinsPerMin, int32_t _seconds, int32_t _bonusSeconds);
    // "2 h 5 min away · <coin>40 a minute": the line under the amount.
    static std::string RateText(double _coinsPerMin, int32_t _seconds);

  private:
    eng::Routine ButtonSetUp();
    void BlockButtons();
    void LookUpReferences();

    eng::RoutineHandle buttonSetUp_;
};
