/*
 * Turns named panel requests into one shared path: a PanelId is resolved to its shell and canvas
 * group, the group is switched, and the shell is told. An animated hide notes the group in hiding_
 * while a coroutine waits, then ends in the same CloseAnyPanelInstant that an immediate hide calls
 * directly. hiding_ also keeps a panel on its way out from counting as shown when the background's
 * touch blocking is decided.
 */
#include "game/ui/UI_Windows.h"

#include <algorithm>
#include <string>

#include "game/persistence/SaveEvents.h"
#include "game/ui/UI_PanelShell.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CanvasGroup.h"

UI_Windows* UI_Windows::instance = nullptr;
eng::CanvasGroup* UI_Windows::hudGroup = nullptr;
eng::Event<> UI_Windows::openAnyPanelEvent;
eng::Event<> UI_Windows::closeAnyPanelEvent;

namespace {

void PlayEffect(const std::string& _name) {
    // An empty name means no effect, so the scene can leave a configured effect blank.
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}

}  // namespace

void UI_Windows::Awake() {
    instance = this;
    // The stored game is back: the splash goes.
    splashSub_ = eng::Subscription(SaveRequests::loadingOver, [this] { Splash_Panel_Hide(); });
}

void UI_Windows::OnDestroy() {
    // The subscription's callback captured this, so it has to go before the object does.
    splashSub_.Reset();
    if (instance == this) instance = nullptr;
}

UI_PanelShell* UI_Windows::Panel(PanelId _id) { return UI_PanelShell::Find(_id); }

// Null when the panel is not found or has no canvas group. SetGroup ignores null, but the flag,
// background and event steps of opening and closing still run.
eng::CanvasGroup* UI_Windows::GroupOf(PanelId _id) {
    UI_PanelShell* p = Panel(_id);
    return p ? p->gameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
}

void UI_Windows::ShowPanel(PanelId _id) {
    OpenAnyPanel(GroupOf(_id));
    // The panel is told last, after the listeners of openAnyPanelEvent have run with its group
    // already visible.
    if (UI_PanelShell* p = Panel(_id)) p->PanelShown();
}

void UI_Windows::HidePanel(PanelId _id, bool _instant, bool _cancel) {
    if (_instant) CloseAnyPanelInstant(GroupOf(_id));
    else CloseAnyPanel(GroupOf(_id));
    // The panel hears of the hide when it is asked for; in the animated case its group is switched
    // off a second later.
    if (UI_PanelShell* p = Panel(_id)) p->PanelHiding(_cancel);
}

// The three values change together, which lets Shown judge by alpha alone. An invisible group that
// still blocked raycasts would swallow touches.
void UI_Windows::SetGroup(eng::CanvasGroup* _cg, bool _on) {
    if (!_cg) return;
    _cg->alpha = _on ? 1.0f : 0.0f;
    _cg->blocksRaycasts = _on;
    _cg->interactable = _on;
}

void UI_Windows::RaiseIfListened(eng::Event<>& _event) {
    if (_event.SubscriberCount() > 0) _event.Raise();
}

void UI_Windows::OpenAnyPanel(eng::CanvasGroup* _cg) {
    SetGroup(_cg, true);
    anyFullscreenPanelOpened = true;
    if (windowBackground) windowBackground->blocksRaycasts = true;
    PlayEffect(feedback_background_show);
    RaiseIfListened(openAnyPanelEvent);
}

void UI_Windows::CloseAnyPanel(eng::CanvasGroup* _cg) {
    // Recording the group after the start is in time: the coroutine looks for its entry only after
    // its one-second wait.
    eng::RoutineHandle h = eng::StartRoutine(this, HideAnyPanelCoroutine(_cg));
    if (h.IsRunning()) hiding_.push_back({_cg, h});
    else CloseAnyPanelInstant(_cg);  // no second to wait in (the manager is switched off): hide now
}

void UI_Windows::CloseAnyPanelInstant(eng::CanvasGroup* _cg) {
    SetGroup(_cg, false);
    // A panel opened over another (a reward over the shop) leaves the background blocking the board
    // while the one below is still showing.
    if (windowBackground) windowBackground->blocksRaycasts = OtherPanelShown(_cg);
    anyFullscreenPanelOpened = false;
    RaiseIfListened(closeAnyPanelEvent);
}

// With a reward over the shop, hiding the reward finds the shop shown and the background keeps
// blocking. If the shop is itself waiting out its hide, it does not count and the blocking ends.
bool UI_Windows::OtherPanelShown(const eng::CanvasGroup* _except) const {
    for (const PanelEntry& p : Panels())
        if (p.cg && p.cg != _except && Shown(p.cg) && !IsHiding(p.cg)) return true;
    return false;
}

eng::Routine UI_Windows::HideAnyPanelCoroutine(eng::CanvasGroup* _cg) {
    // The background stays in use while another panel is up, so its hide effect is left out then.
    if (!OtherPanelShown(_cg)) PlayEffect(feedback_background_hide);
    co_await eng::Seconds{1.0f};
    // This hide is over: forget it before the event, whose listeners may start another.
    auto it = std::find_if(hiding_.begin(), hiding_.end(), [&](const Hiding& h) { return h.cg == _cg; });
    if (it != hiding_.end()) hiding_.erase(it);
    CloseAnyPanelInstant(_cg);
}

bool UI_Windows::IsHiding(const eng::CanvasGroup* _cg) const {
    return std::any_of(hiding_.begin(), hiding_.end(), [&](const Hiding& h) { return h.cg == _cg; });
}

// ---- the panels ----
// The operations the game names, each a thin forward to showing or hiding a panel by its id.

void UI_Windows::HUD_Show() { SetGroup(hudGroup, true); }
// Goes straight to SetGroup, so no background change and no close event. Does nothing until
// hudGroup has been set.
void UI_Windows::HUD_Hide() { SetGroup(hudGroup, false); }

void UI_Windows::AddCards_Panel_Show() {
    ShowPanel(PanelId::addCards);
    PlayEffect(feedback_button_addTile);
}
void UI_Windows::AddCards_Panel_Hide() { HidePanel(PanelId::addCards, false); }
// This is a page inside the addCards panel, not a panel of its own: only that shell is called, and
// no flag, background or event changes here.
void UI_Windows::UpgradeTiles_Panel_Show(int32_t _id) {
    if (UI_PanelShell* p = Panel(PanelId::addCards)) p->ShowPage(_id);
}
void UI_Windows::UpgradeTiles_Panel_Hide() {
    if (UI_PanelShell* p = Panel(PanelId::addCards)) p->ShowPage(UI_PanelShell::kMainPage);
}

void UI_Windows::LevelUp_Panel_Show() { ShowPanel(PanelId::levelUp); }
void UI_Windows::LevelUp_Panel_Hide() { HidePanel(PanelId::levelUp, false); }
void UI_Windows::LevelUp_Panel_Hide_Instant() { HidePanel(PanelId::levelUp, true); }

void UI_Windows::Quests_Panel_Show() {
    ShowPanel(PanelId::quests);
    PlayEffect(feedback_button_questPanel);
}
void UI_Windows::Quests_Panel_Hide() { HidePanel(PanelId::quests, false); }

void UI_Windows::Shop_Panel_Show() { ShowPanel(PanelId::shop); }
void UI_Windows::Shop_Panel_Hide() { HidePanel(PanelId::shop, false); }

void UI_Windows::Settings_Panel_Show() { ShowPanel(PanelId::settings); }
void UI_Windows::Settings_Panel_Hide() { HidePanel(PanelId::settings, false); }

void UI_Windows::AD_Panel_Show() { ShowPanel(PanelId::ad); }
void UI_Windows::AD_Panel_Hide() { HidePanel(PanelId::ad, false); }
void UI_Windows::AD_Panel_Hide_Instant() { HidePanel(PanelId::ad, true); }

void UI_Windows::X2_Ads_Panel_Show() { ShowPanel(PanelId::x2Ads); }
void UI_Windows::X2_Ads_Panel_Hide() { HidePanel(PanelId::x2Ads, false); }

void UI_Windows::Splash_Panel_Hide() {
    // Once: loading ends one way or the other, and the splash that went stays gone.
    UI_PanelShell* splash = Panel(PanelId::splash);
    // A splash already closed ends the call here, before a second hide effect and close event. A
    // missing splash shell does not, so the cover below still lets taps through.
    if (splash && splash->closeCount > 0) return;
    HidePanel(PanelId::splash, false);
    // The cover gives up its touches at once, ahead of the splash's own delayed hide.
    if (splashCover) {
        splashCover->interactable = false;
        splashCover->blocksRaycasts = false;
    }
}

bool UI_Windows::SplashCovering() const { return splashCover && splashCover->blocksRaycasts; }

void UI_Windows::Welcome_Panel_Show() { ShowPanel(PanelId::welcome); }
void UI_Windows::Welcome_Panel_Hide() { HidePanel(PanelId::welcome, false); }
void UI_Windows::Welcome_Panel_Hide_Instant() { HidePanel(PanelId::welcome, true); }

void UI_Windows::Reward_Panel_Show() { ShowPanel(PanelId::reward); }
void UI_Windows::Reward_Panel_Hide() { HidePanel(PanelId::reward, false); }

void UI_Windows::ReplaceTile_Panel_Show() { ShowPanel(PanelId::replaceTile); }
// The one hide whose caller can report a cancel; the flag travels through HidePanel to the shell's
// PanelHiding.
void UI_Windows::ReplaceTile_Panel_Hide(bool _cancel) { HidePanel(PanelId::replaceTile, false, _cancel); }

void UI_Windows::Won_Panel_Show() { ShowPanel(PanelId::won); }
void UI_Windows::Won_Panel_Hide() { HidePanel(PanelId::won, false); }

// Built anew on each call by walking the ids from 0 up to PanelId::count. Ids without a shell are
// left out, and cg can be null for a shell without a group, which is why OtherPanelShown tests it.
std::vector<UI_Windows::PanelEntry> UI_Windows::Panels() const {
    std::vector<PanelEntry> out;
    for (size_t i = 0; i < size_t(PanelId::count); ++i)
        if (UI_PanelShell* p = Panel(PanelId(i))) out.push_back({p, GroupOf(PanelId(i))});
    return out;
}

bool UI_Windows::Shown(const eng::CanvasGroup* _cg) { return _cg && _cg->alpha > 0; }
