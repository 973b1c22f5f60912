#pragma once
// The one place through which the full-screen panels are shown and hidden. Showing a panel makes
// its canvas group visible and touchable, makes the shared background behind the panels take the
// touches meant for the board, plays the background's show effect and raises openAnyPanelEvent.
// Hiding is animated (the background's hide effect plays; one second later the panel and the
// background stop showing and taking touches and closeAnyPanelEvent is raised) or instant (all of
// it at once, for swapping one panel for another in the same frame). Every show and hide also
// tells the panel itself (OpenPanel / ClosePanel).
//
// There is no stack: opening a panel closes none, and anyFullscreenPanelOpened is one flag, not a
// count, cleared by any hide.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class CanvasGroup;
class Routine;
}  // namespace eng

class UI_Panel_HUD;
class UI_Panel_AddCards;
class UI_Panel_LevelUp;
class UI_Panel_Quest;
class UI_Panel_Shop;
class UI_Panel_Settings;
class UI_Panel_AD;
class UI_Panel_X2_AD;
class UI_Panel_Splash;
class UI_Panel_Welcome;
class UI_Panel_Reward;
class UI_Panel_ReplaceTile;
class UI_PanelShell;

class UI_Windows : public eng::Component {
  public:
    static UI_Windows* instance;
    static UI_Windows* Instance() { return instance; }

    static eng::Event<> openAnyPanelEvent;   // after a panel was shown
    static eng::Event<> closeAnyPanelEvent;  // after a panel was hidden

    // Taken from each panel class's instance when the manager first becomes active.
    UI_Panel_HUD* panel_hud = nullptr;
    UI_Panel_AddCards* panel_addCards = nullptr;
    UI_Panel_LevelUp* panel_LvlUp = nullptr;
    UI_Panel_Quest* panel_quests = nullptr;
    UI_Panel_Shop* panel_shop = nullptr;
    UI_Panel_Settings* panel_settings = nullptr;
    UI_Panel_AD* panel_ad = nullptr;
    UI_Panel_X2_AD* panel_x2_ads = nullptr;
    UI_Panel_Splash* panel_splash = nullptr;
    UI_Panel_Welcome* panel_welcome = nullptr;
    UI_Panel_Reward* panel_reward = nullptr;
    UI_Panel_ReplaceTile* panel_replacetile = nullptr;

    // The canvas group on each panel's own object.
    eng::CanvasGroup* cg_panel_hud = nullptr;
    eng::CanvasGroup* cg_panel_addCards = nullptr;
    eng::CanvasGroup* cg_panel_lvlUp = nullptr;
    eng::CanvasGroup* cg_panel_quests = nullptr;
    eng::CanvasGroup* cg_panel_shop = nullptr;
    eng::CanvasGroup* cg_panel_settings = nullptr;
    eng::CanvasGroup* cg_panel_ad = nullptr;
    eng::CanvasGroup* cg_panel_x2_ads = nullptr;
    eng::CanvasGroup* cg_panel_splash = nullptr;
    eng::CanvasGroup* cg_panel_welcome = nullptr;
    eng::CanvasGroup* cg_panel_reward = nullptr;
    eng::CanvasGroup* cg_panel_replacetile = nullptr;

    // Scene configuration: the shared background (only its touch blocking is switched here; the
    // two background effects give it its look) and the effects.
    eng::CanvasGroup* windowBackground = nullptr;
    std::string feedback_background_show = "windows_background_show";
    std::string feedback_background_hide = "windows_background_hide";
    std::string feedback_button_addTile = "windows_button_addTile";
    std::string feedback_button_questPanel = "windows_button_questPanel";

    // The clear cover over the whole screen that takes every tap while a stored game is rebuilt
    // under it; Splash_Panel_Hide lets the taps through.
    eng::CanvasGroup* splashCover = nullptr;
    bool SplashCovering() const;

    bool anyFullscreenPanelOpened = false;
    // Every show and hide asked for, e.g. "AddCards_Panel_Show", "ReplaceTile_Panel_Hide(1)" (the
    // last 64).
    std::vector<std::string> calls;
    // The panel's group is visible (alpha above 0).
    static bool Shown(const eng::CanvasGroup* _cg);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Takes the panels from their instances and their canvas groups from their objects.
    void CollectPanels();

    void OpenAnyPanel(eng::CanvasGroup* _cg);
    void CloseAnyPanel(eng::CanvasGroup* _cg);
    void CloseAnyPanelInstant(eng::CanvasGroup* _cg);

    void HUD_Show();
    void HUD_Hide();
    void AddCards_Panel_Show();
    void AddCards_Panel_Hide();
    void UpgradeTiles_Panel_Show(int32_t _id);
    void UpgradeTiles_Panel_Hide();
    void LevelUp_Panel_Show();
    void LevelUp_Panel_Hide();
    void LevelUp_Panel_Hide_Instant();
    void Quests_Panel_Show();
    void Quests_Panel_Hide();
    void Shop_Panel_Show();
    void Shop_Panel_Hide();
    void Settings_Panel_Show();
    void Settings_Panel_Hide();
    void AD_Panel_Show();
    void AD_Panel_Hide();
    void AD_Panel_Hide_Instant();
    void X2_Ads_Panel_Show();
    void X2_Ads_Panel_Hide();
    void Splash_Panel_Hide();
    void Welcome_Panel_Show();
    void Welcome_Panel_Hide();
    void Welcome_Panel_Hide_Instant();
    void Reward_Panel_Show();
    void Reward_Panel_Hide();
    void ReplaceTile_Panel_Show();
    void ReplaceTile_Panel_Hide(bool _cancel);

    // Every panel the manager knows, with its canvas group (for the runner's state answer).
    struct PanelEntry {
        UI_PanelShell* panel;
        eng::CanvasGroup* cg;
    };
    std::vector<PanelEntry> Panels() const;
    // Canvas groups whose animated hide is still running.
    size_t HidesPending() const { return hiding_.size(); }
    bool IsHiding(const eng::CanvasGroup* _cg) const;

  private:
    eng::Subscription splashSub_;
    eng::Routine HideAnyPanelCoroutine(eng::CanvasGroup* _cg);
    static void SetGroup(eng::CanvasGroup* _cg, bool _on);
    void Record(std::string _call);
    // Another panel than `_except` shows and is not on its way out.
    bool OtherPanelShown(const eng::CanvasGroup* _except) const;
    void RaiseIfListened(eng::Event<>& _event);

    struct Hiding {
        eng::CanvasGroup* cg;
        eng::RoutineHandle routine;
    };
    std::vector<Hiding> hiding_;
};
