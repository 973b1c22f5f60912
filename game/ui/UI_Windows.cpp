#include "game/ui/UI_Windows.h"

#include <string>

#include <algorithm>

#include "game/hud/UI_Panel_HUD.h"
#include "game/persistence/SaveEvents.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Panel_Splash.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CanvasGroup.h"

UI_Windows* UI_Windows::instance = nullptr;
eng::Event<> UI_Windows::openAnyPanelEvent;
eng::Event<> UI_Windows::closeAnyPanelEvent;

namespace {

template <typename T>
eng::CanvasGroup* GroupOf(T* _panel) {
    return _panel ? _panel->gameObject()->template GetComponent<eng::CanvasGroup>() : nullptr;
}

void PlayEffect(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}

}  // namespace

void UI_Windows::Awake() {
    instance = this;
    // The stored game is back: the splash goes.
    splashSub_ = eng::Subscription(SaveRequests::loadingOver, [this] { Splash_Panel_Hide(); });
}

void UI_Windows::Start() { CollectPanels(); }

void UI_Windows::OnDestroy() {
    splashSub_.Reset();
    if (instance == this) instance = nullptr;
}

void UI_Windows::CollectPanels() {
    panel_hud = UI_Panel_HUD::Instance();
    panel_addCards = UI_Panel_AddCards::Instance();
    panel_LvlUp = UI_Panel_LevelUp::Instance();
    panel_quests = UI_Panel_Quest::Instance();
    panel_shop = UI_Panel_Shop::Instance();
    panel_settings = UI_Panel_Settings::Instance();
    panel_ad = UI_Panel_AD::Instance();
    panel_x2_ads = UI_Panel_X2_AD::Instance();
    panel_splash = UI_Panel_Splash::Instance();
    panel_welcome = UI_Panel_Welcome::Instance();
    panel_reward = UI_Panel_Reward::Instance();
    panel_replacetile = UI_Panel_ReplaceTile::Instance();

    cg_panel_hud = GroupOf(panel_hud);
    cg_panel_addCards = GroupOf(panel_addCards);
    cg_panel_lvlUp = GroupOf(panel_LvlUp);
    cg_panel_quests = GroupOf(panel_quests);
    cg_panel_shop = GroupOf(panel_shop);
    cg_panel_settings = GroupOf(panel_settings);
    cg_panel_ad = GroupOf(panel_ad);
    cg_panel_x2_ads = GroupOf(panel_x2_ads);
    cg_panel_splash = GroupOf(panel_splash);
    cg_panel_welcome = GroupOf(panel_welcome);
    cg_panel_reward = GroupOf(panel_reward);
    cg_panel_replacetile = GroupOf(panel_replacetile);
}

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

bool UI_Windows::OtherPanelShown(const eng::CanvasGroup* _except) const {
    for (const PanelEntry& p : Panels())
        if (p.cg && p.cg != _except && Shown(p.cg) && !IsHiding(p.cg)) return true;
    return false;
}

eng::Routine UI_Windows::HideAnyPanelCoroutine(eng::CanvasGroup* _cg) {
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

void UI_Windows::HUD_Show() {
    Record("HUD_Show");
    SetGroup(cg_panel_hud, true);
}
void UI_Windows::HUD_Hide() {
    Record("HUD_Hide");
    SetGroup(cg_panel_hud, false);
}

void UI_Windows::AddCards_Panel_Show() {
    Record("AddCards_Panel_Show");
    OpenAnyPanel(cg_panel_addCards);
    if (panel_addCards) panel_addCards->Openpanel();
    PlayEffect(feedback_button_addTile);
}
void UI_Windows::AddCards_Panel_Hide() {
    Record("AddCards_Panel_Hide");
    CloseAnyPanel(cg_panel_addCards);
    if (panel_addCards) panel_addCards->ClosePanel();
}
void UI_Windows::UpgradeTiles_Panel_Show(int32_t _id) {
    Record("UpgradeTiles_Panel_Show(" + std::to_string(_id) + ")");
    if (panel_addCards) panel_addCards->OpenUpgradeTilesPanel(_id);
}
void UI_Windows::UpgradeTiles_Panel_Hide() {
    Record("UpgradeTiles_Panel_Hide");
    if (panel_addCards) panel_addCards->OpenAddTilesPanel();
}

void UI_Windows::LevelUp_Panel_Show() {
    Record("LevelUp_Panel_Show");
    OpenAnyPanel(cg_panel_lvlUp);
    if (panel_LvlUp) panel_LvlUp->Openpanel();
}
void UI_Windows::LevelUp_Panel_Hide() {
    Record("LevelUp_Panel_Hide");
    CloseAnyPanel(cg_panel_lvlUp);
    if (panel_LvlUp) panel_LvlUp->ClosePanel();
}
void UI_Windows::LevelUp_Panel_Hide_Instant() {
    Record("LevelUp_Panel_Hide_Instant");
    CloseAnyPanelInstant(cg_panel_lvlUp);
    if (panel_LvlUp) panel_LvlUp->ClosePanel();
}

void UI_Windows::Quests_Panel_Show() {
    Record("Quests_Panel_Show");
    OpenAnyPanel(cg_panel_quests);
    if (panel_quests) panel_quests->OpenPanel();
    PlayEffect(feedback_button_questPanel);
}
void UI_Windows::Quests_Panel_Hide() {
    Record("Quests_Panel_Hide");
    CloseAnyPanel(cg_panel_quests);
    if (panel_quests) panel_quests->ClosePanel();
}

void UI_Windows::Shop_Panel_Show() {
    Record("Shop_Panel_Show");
    OpenAnyPanel(cg_panel_shop);
    if (panel_shop) panel_shop->OpenPanel();
}
void UI_Windows::Shop_Panel_Hide() {
    Record("Shop_Panel_Hide");
    CloseAnyPanel(cg_panel_shop);
    if (panel_shop) panel_shop->ClosePanel();
}

void UI_Windows::Settings_Panel_Show() {
    Record("Settings_Panel_Show");
    OpenAnyPanel(cg_panel_settings);
    if (panel_settings) panel_settings->OpenPanel();
}
void UI_Windows::Settings_Panel_Hide() {
    Record("Settings_Panel_Hide");
    CloseAnyPanel(cg_panel_settings);
    if (panel_settings) panel_settings->ClosePanel();
}

void UI_Windows::AD_Panel_Show() {
    Record("AD_Panel_Show");
    OpenAnyPanel(cg_panel_ad);
    if (panel_ad) panel_ad->OpenPanel();
}
void UI_Windows::AD_Panel_Hide() {
    Record("AD_Panel_Hide");
    CloseAnyPanel(cg_panel_ad);
    if (panel_ad) panel_ad->ClosePanel();
}
void UI_Windows::AD_Panel_Hide_Instant() {
    Record("AD_Panel_Hide_Instant");
    CloseAnyPanelInstant(cg_panel_ad);
    if (panel_ad) panel_ad->ClosePanel();
}

void UI_Windows::X2_Ads_Panel_Show() {
    Record("X2_Ads_Panel_Show");
    OpenAnyPanel(cg_panel_x2_ads);
    if (panel_x2_ads) panel_x2_ads->OpenPanel();
}
void UI_Windows::X2_Ads_Panel_Hide() {
    Record("X2_Ads_Panel_Hide");
    CloseAnyPanel(cg_panel_x2_ads);
    if (panel_x2_ads) panel_x2_ads->ClosePanel();
}

void UI_Windows::Splash_Panel_Hide() {
    Record("Splash_Panel_Hide");
    panel_splash = UI_Panel_Splash::Instance();
    cg_panel_splash = GroupOf(panel_splash);
    CloseAnyPanel(cg_panel_splash);
    if (panel_splash) panel_splash->ClosePanel();
    if (splashCover) {
        splashCover->interactable = false;
        splashCover->blocksRaycasts = false;
    }
}

bool UI_Windows::SplashCovering() const { return splashCover && splashCover->blocksRaycasts; }

void UI_Windows::Welcome_Panel_Show() {
    Record("Welcome_Panel_Show");
    OpenAnyPanel(cg_panel_welcome);
    if (panel_welcome) panel_welcome->OpenPanel();
}
void UI_Windows::Welcome_Panel_Hide() {
    Record("Welcome_Panel_Hide");
    CloseAnyPanel(cg_panel_welcome);
    if (panel_welcome) panel_welcome->ClosePanel();
}
void UI_Windows::Welcome_Panel_Hide_Instant() {
    Record("Welcome_Panel_Hide_Instant");
    CloseAnyPanelInstant(cg_panel_welcome);
    if (panel_welcome) panel_welcome->ClosePanel();
}

void UI_Windows::Reward_Panel_Show() {
    Record("Reward_Panel_Show");
    OpenAnyPanel(cg_panel_reward);
    if (panel_reward) panel_reward->OpenPanel();
}
void UI_Windows::Reward_Panel_Hide() {
    Record("Reward_Panel_Hide");
    CloseAnyPanel(cg_panel_reward);
    if (panel_reward) panel_reward->ClosePanel();
}

void UI_Windows::ReplaceTile_Panel_Show() {
    Record("ReplaceTile_Panel_Show");
    OpenAnyPanel(cg_panel_replacetile);
    if (panel_replacetile) panel_replacetile->OpenPanel();
}
void UI_Windows::ReplaceTile_Panel_Hide(bool _cancel) {
    Record(std::string("ReplaceTile_Panel_Hide(") + (_cancel ? "1" : "0") + ")");
    CloseAnyPanel(cg_panel_replacetile);
    if (panel_replacetile) panel_replacetile->ClosePanel(_cancel);
}

std::vector<UI_Windows::PanelEntry> UI_Windows::Panels() const {
    std::vector<PanelEntry> out;
    auto add = [&out](UI_PanelShell* p, eng::CanvasGroup* cg) {
        if (p) out.push_back({p, cg});
    };
    add(panel_addCards, cg_panel_addCards);
    add(panel_LvlUp, cg_panel_lvlUp);
    add(panel_quests, cg_panel_quests);
    add(panel_shop, cg_panel_shop);
    add(panel_settings, cg_panel_settings);
    add(panel_ad, cg_panel_ad);
    add(panel_x2_ads, cg_panel_x2_ads);
    add(panel_splash, cg_panel_splash);
    add(panel_welcome, cg_panel_welcome);
    add(panel_reward, cg_panel_reward);
    add(panel_replacetile, cg_panel_replacetile);
    return out;
}

void UI_Windows::Record(std::string _call) {
    if (calls.size() >= 64) calls.erase(calls.begin());
    calls.push_back(std::move(_call));
}

bool UI_Windows::Shown(const eng::CanvasGroup* _cg) { return _cg && _cg->alpha > 0; }
