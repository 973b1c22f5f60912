/*
 * Panel requests are logged, fill in missing panel pointers, switch the canvas group and then tell
 * the panel object itself. The group, shared background, open flag and events belong to the common
 * open and close methods. The animated hide ends in the instant one, so the closed state is set in
 * a single place. The two upgrade requests switch no group and raise no event here; they only call
 * the add-cards panel.
 */
#include "game/ui/UI_Windows_StandIn.h"

#include "game/placement/UI_Panel_AddCards.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CanvasGroup.h"

UI_Windows* UI_Windows::instance = nullptr;
eng::Event<> UI_Windows::openAnyPanelEvent;
eng::Event<> UI_Windows::closeAnyPanelEvent;

namespace {
void SetGroup(eng::CanvasGroup* _cg, bool _on) {
    if (!_cg) return;
    _cg->alpha = _on ? 1.0f : 0.0f;
    _cg->blocksRaycasts = _on;
    _cg->interactable = _on;
}
}  // namespace

void UI_Windows::Awake() { instance = this; }

// A newer manager may have taken over the pointer in Awake; destroying the older one must not
// clear it.
void UI_Windows::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Windows::Start() { LookUpPanels(); }

// Pointers already set are kept, and whatever is still null is looked up again at the next
// request.
void UI_Windows::LookUpPanels() {
    if (!panel_addCards) panel_addCards = UI_Panel_AddCards::Instance();
    if (!panel_replacetile) panel_replacetile = UI_Panel_ReplaceTile::Instance();
    if (panel_addCards && !cg_panel_addCards)
        cg_panel_addCards = panel_addCards->gameObject()->GetComponent<eng::CanvasGroup>();
    if (panel_replacetile && !cg_panel_replacetile)
        cg_panel_replacetile = panel_replacetile->gameObject()->GetComponent<eng::CanvasGroup>();
}

void UI_Windows::Record(std::string _call) {
    // With 64 entries held, the oldest goes before the new one is added.
    if (calls.size() >= 64) calls.erase(calls.begin());
    calls.push_back(std::move(_call));
}

bool UI_Windows::Shown(const eng::CanvasGroup* _cg) { return _cg && _cg->alpha > 0.0f; }

void UI_Windows::OpenAnyPanel(eng::CanvasGroup* _cg) {
    // A null group is skipped, but flag, background, effect and event still follow. The event
    // comes last, so listeners see the open state.
    SetGroup(_cg, true);
    anyFullscreenPanelOpened = true;
    if (windowBackground) windowBackground->blocksRaycasts = true;
    eng::Feedback::Default().Play(feedback_background_show);
    if (openAnyPanelEvent.SubscriberCount() > 0) openAnyPanelEvent.Raise();
}

void UI_Windows::CloseAnyPanel(eng::CanvasGroup* _cg) { eng::StartRoutine(this, HideAnyPanelCoroutine(_cg)); }

void UI_Windows::CloseAnyPanelInstant(eng::CanvasGroup* _cg) {
    SetGroup(_cg, false);
    if (windowBackground) windowBackground->blocksRaycasts = false;
    anyFullscreenPanelOpened = false;
    if (closeAnyPanelEvent.SubscriberCount() > 0) closeAnyPanelEvent.Raise();
}

eng::Routine UI_Windows::HideAnyPanelCoroutine(eng::CanvasGroup* _cg) {
    eng::Feedback::Default().Play(feedback_background_hide);
    // Nothing is switched off here before this wait ends: group, background blocking and open flag
    // keep their values.
    co_await eng::Seconds{1.0f};
    CloseAnyPanelInstant(_cg);
}

void UI_Windows::AddCards_Panel_Show() {
    Record("AddCards_Panel_Show");
    LookUpPanels();
    OpenAnyPanel(cg_panel_addCards);
    if (panel_addCards) panel_addCards->Openpanel();
    eng::Feedback::Default().Play(feedback_button_addTile);
}

void UI_Windows::AddCards_Panel_Hide() {
    Record("AddCards_Panel_Hide");
    LookUpPanels();
    CloseAnyPanel(cg_panel_addCards);
    // Does not wait for the hide routine, so the panel is told before its group disappears.
    if (panel_addCards) panel_addCards->ClosePanel();
}

void UI_Windows::UpgradeTiles_Panel_Show(int32_t _id) {
    Record("UpgradeTiles_Panel_Show(" + std::to_string(_id) + ")");
    LookUpPanels();
    if (panel_addCards) panel_addCards->OpenUpgradeTilesPanel(_id);
}

void UI_Windows::UpgradeTiles_Panel_Hide() {
    Record("UpgradeTiles_Panel_Hide");
    LookUpPanels();
    if (panel_addCards) panel_addCards->OpenAddTilesPanel();
}

void UI_Windows::ReplaceTile_Panel_Show() {
    Record("ReplaceTile_Panel_Show");
    LookUpPanels();
    OpenAnyPanel(cg_panel_replacetile);
    if (panel_replacetile) panel_replacetile->OpenPanel();
}

void UI_Windows::ReplaceTile_Panel_Hide(bool _cancel) {
    Record(std::string("ReplaceTile_Panel_Hide(") + (_cancel ? "1" : "0") + ")");
    LookUpPanels();
    CloseAnyPanel(cg_panel_replacetile);
    if (panel_replacetile) panel_replacetile->ClosePanel(_cancel);
}
