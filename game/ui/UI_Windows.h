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

enum class PanelId : uint8_t;
class UI_PanelShell;

class UI_Windows : public eng::Component {
  public:
    static UI_Windows* instance;
    static UI_Windows* Instance() { return instance; }

    static eng::Event<> openAnyPanelEvent;   // after a panel was shown
    static eng::Event<> closeAnyPanelEvent;  // after a panel was hidden

    // The HUD's canvas group (the HUD hands it over when it wakes); the full-screen panels are
    // found by id (UI_PanelShell::Find), each with the canvas group on its own object.
    static eng::CanvasGroup* hudGroup;
    static UI_PanelShell* Panel(PanelId _id);
    static eng::CanvasGroup* GroupOf(PanelId _id);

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
    // The panel's group is visible (alpha above 0).
    static bool Shown(const eng::CanvasGroup* _cg);

    void Awake() override;
    void OnDestroy() override;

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
    void Won_Panel_Show();
    void Won_Panel_Hide();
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

    // Every full-screen panel there is, in id order, with its canvas group (for the runner's state
    // answer).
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
    // Shows panel `_id` (OpenAnyPanel, then the panel is told), hides it animated or at once.
    void ShowPanel(PanelId _id);
    void HidePanel(PanelId _id, bool _instant, bool _cancel = false);
    // Another panel than `_except` shows and is not on its way out.
    bool OtherPanelShown(const eng::CanvasGroup* _except) const;
    void RaiseIfListened(eng::Event<>& _event);

    struct Hiding {
        eng::CanvasGroup* cg;
        eng::RoutineHandle routine;
    };
    std::vector<Hiding> hiding_;
};
