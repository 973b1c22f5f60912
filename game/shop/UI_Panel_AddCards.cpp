/*
 * Runs the tile-pack shop from opening to purchase. Opening fills the basic tab, creating one
 * button per entry the first time and refreshing the same buttons afterwards; the special tab is
 * filled the same way when switched to. Buttons reach back through their panel pointer for pack
 * sizes and titles, and ChooseGroup turns a choice into tiles in the stack, then closes the panel.
 * Balance changes drive two side jobs: the exclamation mark and a delayed check that hands free
 * tiles to a stuck player. Delayed hides and the reopening clock keep quick open, close and view
 * changes from overlapping.
 */
#include "game/shop/UI_Panel_AddCards.h"

#include <algorithm>
#include <cmath>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/lang/Texts.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

UI_Panel_AddCards* UI_Panel_AddCards::instance = nullptr;

namespace {

// The panel manager's animated hide switches a panel off this long after its closing.
constexpr double kManagerHideSeconds = 1.0;
// Rows of the tab pages: 347 apart, the first 228 below the top of the content.
constexpr float kRowStep = 347.0f;
constexpr float kFirstRow = 228.0f;
constexpr float kContentWidth = 1419.5f;
constexpr float kContentHeightBasic = 4257.8f;
constexpr float kContentHeightSpecial = 5337.8f;

// Visibility and input change together, so a group at alpha 0 cannot swallow taps meant for what
// lies behind it.
void SetGroup(eng::CanvasGroup* _cg, bool _on) {
    if (!_cg) return;
    _cg->alpha = _on ? 1.0f : 0.0f;
    _cg->blocksRaycasts = _on;
    _cg->interactable = _on;
}

// Without an engine the clock reads 0, which is already past the initial reopenAfter_ of -1, so a
// first opening is still allowed.
double Now() { return eng::Engine::current() ? eng::Time().time() : 0.0; }

}  // namespace

void UI_Panel_AddCards::Awake() {
    instance = this;
    Register(PanelId::addCards);
    // Whenever something is spent (an accepted tile spends a construction point), look a moment
    // later whether the player is left with no way on.
    stuckSub_ = eng::Subscription(DataContainer::balanceChanged, [this](DataContainer::BalanceChange) {
        // Dropping the pending look before setting a new one means a burst of changes ends in a
        // single look, 1.5 seconds after the last of them. The handler does not ask which balance
        // changed, so each reported change restarts the wait.
        eng::CancelInvoke(this, "HelpIfStuck");
        eng::Invoke(
            this, "HelpIfStuck", [this] { HelpIfStuck(); }, kStuckLookSeconds);
    });
    // The mark on the shop button follows what the player can afford.
    balanceSub_ = eng::Subscription(DataContainer::balanceChanged, [this](DataContainer::BalanceChange _c) {
        using B = DataContainer::Balance;
        if (_c.what == B::coins || _c.what == B::crowns || _c.what == B::gems || _c.what == B::archPoints)
            ShowOrHideExMarkLabel();
    });
    // The entries' names and descriptions follow the language.
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        // dataC stays null until the first lookup, and no button is created without it, so there
        // would be nothing to rename yet.
        if (!dataC) return;
        for (UI_Button_AddCards_normal* b : buttons_normal) b->SetButton(b->id);
        for (UI_Button_AddCards* b : buttons_special) b->SetButton(b->id);
    });
}

// The subscriptions' handlers capture this, so they must end with the panel. The instance pointer
// is cleared only if it still names this panel; a newer one that took it over in its Awake keeps
// it.
void UI_Panel_AddCards::OnDestroy() {
    Unregister();
    balanceSub_.Reset();
    stuckSub_.Reset();
    languageSub_.Reset();
    if (instance == this) instance = nullptr;
}

void UI_Panel_AddCards::Start() {
    // Done in Start rather than Awake because other components, such as the upgrade view, publish
    // their instance in their own Awake.
    LookUpReferences();
    ShowOrHideExMarkLabel();
    // A stored game may already stand at the dead end.
    eng::Invoke(
        this, "HelpIfStuck", [this] { HelpIfStuck(); }, kStuckLookSeconds);
}

// ---- never stuck ----

bool UI_Panel_AddCards::PlayerStuck() {
    LookUpReferences();
    // With no data or no tile stack nothing can be judged, and during the tutorial the player is
    // led anyway, so these cases count as not stuck. The tests after this each look for one
    // remaining way on, and the first one found ends the search.
    if (!dataC || !ui_hexTiles_stack_new || InitTutorialDone() != 1) return false;
    if (ui_hexTiles_stack_new->TotalTiles() > 0) return false;  // a tile to place
    if (!dataC->coinPopups.empty()) return false;               // a closed group pays
    for (size_t i = 0; i < dataC->buildingsList.size(); ++i) {
        if (!OnSale(i)) continue;
        const Data_Building& e = dataC->buildingsList[i];
        // An entry priced in neither gems nor coins is measured against the crowns.
        const double have = e.currency == Data_Building::Currency::gem    ? dataC->gems
                            : e.currency == Data_Building::Currency::coin ? dataC->coins
                                                                          : dataC->crowns;
        if (IntegerSystem::CanPay(have, e.actualPrice)) return false;  // a pack to buy
    }
    return true;
}

void UI_Panel_AddCards::HelpIfStuck() {
    // The state is judged when the delay has run out, not when the balance changed, so tiles or a
    // coin popup that arrived in the meantime cancel the help. A true answer also guarantees that
    // the tile stack was found, which AddFreeTiles needs.
    if (!PlayerStuck()) return;
    ++rescues;
    eng::Log::Info("the player had no tile, no pack to afford and no group that pays: " + std::to_string(kRescueTiles) +
                   " free tiles");
    AddFreeTiles();
    if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance()) n->ShowNotificationKey(kRescueNotice);
}

// Fills only the pointers that are still null, so it is cheap to call at the top of each entry
// point and picks up objects that appear later. A pointer once found is kept and not looked up
// again.
void UI_Panel_AddCards::LookUpReferences() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!ui_hexTiles_stack_new) ui_hexTiles_stack_new = UI_HexTiles_Stack_New::Instance();
    if (!ui_windows) ui_windows = UI_Windows::Instance();
    if (!ui_panel_Upgrades) ui_panel_Upgrades = UI_Panel_UpgradeTiles::Instance();
}

int32_t UI_Panel_AddCards::InitTutorialDone() const {
    UI_Tutorial* t = UI_Tutorial::Instance();
    return t ? t->initTutorialDone : 1;
}

int32_t UI_Panel_AddCards::TutNr() const {
    UI_Tutorial* t = UI_Tutorial::Instance();
    return t ? t->tutNr : 0;
}

std::string UI_Panel_AddCards::TitleOf(int32_t _id) const {
    if (!dataC || _id < 0 || size_t(_id) >= dataC->buildingsList.size()) return "";
    const std::string& name = dataC->buildingsList[size_t(_id)].ShownName();
    if (_id != 12) return name;
    // The next tax collector covers the type with this index; past the producing types it covers
    // nothing new, and the title names the tax collector alone.
    const int32_t next = dataC->buyed_tax_collectors;
    // For example, with 2 tax collectors bought the title is filled with the name of entry 2,
    // provided that entry is of the normal type; otherwise the plain name is returned.
    if (next < 0 || size_t(next) >= dataC->buildingsList.size() ||
        dataC->buildingsList[size_t(next)].buildingType != Data_Building::BuildingType::normal)
        return name;
    return lang::Fill(lang::T("shop.taxTitle"), {name, dataC->buildingsList[size_t(next)].ShownName()});
}

// ---- opening and closing ----

eng::Routine UI_Panel_AddCards::ButtonBlock() {
    canClick = false;
    co_await eng::Seconds{1.0f};
    canClick = true;
}

// Two separate waits must both be over: canClick is false for one second after an opening, and
// reopenAfter_ lies 1.05 seconds after a closing. A panel closed at 10.0 can be opened again from
// 11.05.
bool UI_Panel_AddCards::CanOpen() const { return canClick && Now() >= reopenAfter_; }

void UI_Panel_AddCards::ShopButton() {
    if (panelOpened) return;
    if (!CanOpen()) {
        eng::Log::Info("shop: opening refused while the last opening or closing runs");
        return;
    }
    LookUpReferences();
    // Without a UI_Windows in the scene the panel opens itself directly.
    if (ui_windows) ui_windows->AddCards_Panel_Show();
    else Openpanel();
}

void UI_Panel_AddCards::Openpanel() {
    if (!canClick) return;
    // The click block starts before the panelOpened test, so a repeated call on an open panel also
    // blocks clicks for another second.
    buttonBlock_.Stop();
    buttonBlock_ = eng::StartRoutine(this, ButtonBlock());
    if (panelOpened) return;
    SetWindow_Basic();
    panelOpened = true;
    UI_PanelShell::OpenPanel();
    eng::Feedback::Default().Play(feedback_openWindow);
    ShowGroup(cg_addTiles);
    // A hide of the upgrade view may still be pending from before; it is dropped and the view goes
    // at once, so each opening begins with the pack list alone.
    hideUpgradeTiles_.Stop();
    SetGroup(cg_upgradeTiles, false);
}

void UI_Panel_AddCards::ClosePanel() {
    eng::Log::Info("panel closed");
    panelOpened = false;
    UI_PanelShell::ClosePanel();
    // The extra 0.05 seconds puts the earliest reopening just after the manager's hide has
    // switched the panel off; a panel reopened sooner would be switched off by that older hide.
    reopenAfter_ = Now() + kManagerHideSeconds + 0.05;
    // Returns to the basic tab now, because Openpanel only calls SetWindow_Basic, which sets
    // panelBasicOpened but leaves the tab groups, switches and indicators alone. Without this the
    // special tab would stay visible while the flag says basic.
    if (!panelBasicOpened) SwitchPanel();
    eng::Feedback::Default().Play(feedback_closeWindow);
    eng::Feedback::Default().Play(feedback_exitButton);
}

// ---- tabs ----

void UI_Panel_AddCards::SetWindow_Basic() {
    LookUpReferences();
    panelBasicOpened = true;
    // Leaving before numbersOpened_b is set lets the next call try again to build the buttons once
    // the data exists.
    if (!dataC) return;
    if (numbersOpened_b == 0) {
        numbersOpened_b = 1;
        for (size_t id = 0; id < dataC->buildingsList.size(); ++id) {
            if (dataC->buildingsList[id].buildingType != Data_Building::BuildingType::normal) continue;
            SpawnButton(int32_t(id), 1);
            // SpawnButton reads ny1 as the row of the new button, so it is raised only afterwards.
            // Rows count the normal entries, not the ids: normal entries 0, 1 and 4 would take
            // rows 0, 1 and 2.
            ny1 += 1;
        }
        UpdateScrollRect(1);
    } else {
        for (UI_Button_AddCards_normal* b : buttons_normal) b->SetButton(b->id);
    }
}

void UI_Panel_AddCards::SetWindow_Special() {
    LookUpReferences();
    panelBasicOpened = false;
    if (!dataC) return;
    if (numbersOpened_s == 0) {
        numbersOpened_s = 1;
        for (size_t id = 0; id < dataC->buildingsList.size(); ++id) {
            const Data_Building& e = dataC->buildingsList[id];
            // The special tab takes every type except normal, but the entry with this exact name
            // gets no button.
            if (e.buildingType == Data_Building::BuildingType::normal || e.name == "Architect's Tower") continue;
            SpawnButton(int32_t(id), 0);
            ny2 += 1;
        }
        UpdateScrollRect(0);
    } else {
        for (UI_Button_AddCards* b : buttons_special) b->SetButton(b->id);
    }
}

// Creates one button under the content of its tab and places it in the row given by ny1 or ny2,
// which the caller advances. A missing template or content is logged and the entry skipped.
void UI_Panel_AddCards::SpawnButton(int32_t _id, int32_t _basic) {
    const bool basic = _basic == 1;
    const eng::Template& prefab = basic ? prefab_button_normal : prefab_button_special;
    eng::RectTransform* content = basic ? scrollRect_content_basic : scrollRect_content_special;
    if (!prefab || !content) {
        eng::Log::Error("shop: no button template or tab content; entry " + std::to_string(_id) + " not shown");
        return;
    }
    eng::GameObject* obj = gameObject()->scene()->Instantiate(prefab, content->gameObject(),
                                                              (basic ? "Basic" : "Special") + std::to_string(_id));
    const int32_t n = basic ? ny1 : ny2;
    UI_Button_AddCards_Base* button = nullptr;
    if (basic) {
        buttonsSpawned_basic += 1;
        auto* b = obj->GetComponent<UI_Button_AddCards_normal>();
        if (b) buttons_normal.push_back(b);
        button = b;
    } else {
        buttonsSpawned_special += 1;
        auto* b = obj->GetComponent<UI_Button_AddCards>();
        if (b) buttons_special.push_back(b);
        button = b;
    }
    if (!button) {
        eng::Log::Error("shop: the button template has no shop button; entry " + std::to_string(_id) + " not shown");
        return;
    }
    // The back pointer is set before SetButton so that the button can already ask the panel for
    // its title and pack size while it fills itself.
    button->ui_panel_addCards = this;
    button->SetButton(_id);
    obj->transform().localScale = {1, 1, 1};
    // Rows run downwards, hence the negative y: row 0 sits at -228, row 1 at -575 and row 2 at
    // -922.
    if (auto* r = obj->GetComponent<eng::RectTransform>()) r->anchoredPosition = {0, -kRowStep * float(n) - kFirstRow};
}

void UI_Panel_AddCards::UpdateScrollRect(int32_t _basic) {
    const bool basic = _basic == 1;
    eng::RectTransform* content = basic ? scrollRect_content_basic : scrollRect_content_special;
    const int32_t count = basic ? buttonsSpawned_basic : buttonsSpawned_special;
    if (content) {
        float h = content->sizeDelta.y;
        // From five buttons on the tab gets its fixed height; with fewer it keeps the height it
        // already had.
        if (count >= 5) h = basic ? kContentHeightBasic : kContentHeightSpecial;
        content->sizeDelta = {kContentWidth, h};
    }
    // Both contents are moved to minus half their height, whichever tab was just built. The basic
    // content at 4257.8 goes to -2128.9.
    for (eng::RectTransform* c : {scrollRect_content_basic, scrollRect_content_special})
        if (c) c->anchoredPosition = {0, -0.5f * c->sizeDelta.y};
}

void UI_Panel_AddCards::SwitchPanel() {
    // Read first, because SetWindow_Special and SetWindow_Basic below overwrite panelBasicOpened.
    // Only the switch of the tab not being shown stays tappable.
    const bool toSpecial = panelBasicOpened;
    if (switch_basic) switch_basic->interactable = toSpecial;
    if (switch_special) switch_special->interactable = !toSpecial;
    if (indicator_basic) indicator_basic->SetActive(!toSpecial);
    if (indicator_special) indicator_special->SetActive(toSpecial);
    SetGroup(cg_rect_basic, !toSpecial);
    SetGroup(cg_rect_special, toSpecial);
    if (toSpecial) SetWindow_Special();
    else SetWindow_Basic();
}

// ---- pack list and upgrade view ----

eng::Routine UI_Panel_AddCards::SetCanvasFalseWithDelay(eng::CanvasGroup* _cg) {
    co_await eng::Seconds{0.5f};
    SetGroup(_cg, false);
}

void UI_Panel_AddCards::ShowGroup(eng::CanvasGroup* _cg) {
    // A group shown again stays shown: its pending hide is dropped.
    if (_cg == cg_addTiles) hideAddTiles_.Stop();
    if (_cg == cg_upgradeTiles) hideUpgradeTiles_.Stop();
    SetGroup(_cg, true);
}

void UI_Panel_AddCards::HideGroupLater(eng::CanvasGroup* _cg) {
    if (!_cg) return;
    // Nothing of the hidden half takes taps while it fades.
    _cg->interactable = false;
    _cg->blocksRaycasts = false;
    // Each of the two views has its own handle, so hiding one does not cancel the hide of the
    // other. Stopping the old routine first leaves at most one pending hide per view.
    eng::RoutineHandle& h = _cg == cg_addTiles ? hideAddTiles_ : hideUpgradeTiles_;
    h.Stop();
    h = eng::StartRoutine(this, SetCanvasFalseWithDelay(_cg));
}

void UI_Panel_AddCards::OpenUpgradeTilesPanel(int32_t _id) {
    LookUpReferences();
    // The pack list stays visible for another half second under the upgrade view, but it no longer
    // takes input.
    HideGroupLater(cg_addTiles);
    ShowGroup(cg_upgradeTiles);
    if (ui_panel_Upgrades) {
        // SetWindow takes the entry from id, so id has to be set first.
        ui_panel_Upgrades->id = _id;
        ui_panel_Upgrades->SetWindow();
    }
    eng::Feedback::Default().Play(feedback_closePanel_addTiles);
    eng::Feedback::Default().Play(feedback_openPanel_upgradeTiles);
}

void UI_Panel_AddCards::OpenAddTilesPanel() {
    ShowGroup(cg_addTiles);
    HideGroupLater(cg_upgradeTiles);
    // Refreshes the pack buttons, since a raised tilesPackLvl changes the pack size they show.
    SetWindow_Basic();
    eng::Feedback::Default().Play(feedback_closePanel_upgradeTiles);
    eng::Feedback::Default().Play(feedback_openPanel_addTiles);
    eng::Feedback::Default().Play(feedback_exitButton_upgrades);
}

// HideGroupLater clears interactable at once and alpha only half a second later, so testing both
// makes a view that is on its way out count as not shown.
bool UI_Panel_AddCards::UpgradeViewShown() const {
    return cg_upgradeTiles && cg_upgradeTiles->alpha > 0 && cg_upgradeTiles->interactable;
}

// ---- buying ----

namespace {
// Must equal the number of cards ChooseGroup adds in its tutorial branch.
constexpr int32_t kTutorialPackTiles = 3;
}

int32_t UI_Panel_AddCards::TilesInPack(int32_t _id) const {
    if (!dataC || _id < 0 || size_t(_id) >= dataC->buildingsList.size()) return 0;
    if (InitTutorialDone() != 1 && _id == 0) return kTutorialPackTiles;
    const Data_Building& e = dataC->buildingsList[size_t(_id)];
    if (e.buildingType != Data_Building::BuildingType::normal) return 1;
    // With tilesPackLvl 2 and firstTimeBuild 1 the pack holds 2 + 5 + 5 = 12 tiles; once
    // firstTimeBuild is 0 it holds 7.
    return e.tilesPackLvl + 5 * dataC->firstTimeBuild + 5;
}

// Puts the chosen pack into the stack, then closes the shop and updates the mark. No price is
// checked or charged in here. An unknown id or a missing stack returns early and leaves the panel
// open.
void UI_Panel_AddCards::ChooseGroup(int32_t _id) {
    LookUpReferences();
    if (!dataC || !ui_hexTiles_stack_new) return;
    if (_id < 0 || size_t(_id) >= dataC->buildingsList.size()) return;
    const bool tutorialDone = InitTutorialDone() == 1;
    const Data_Building& e = dataC->buildingsList[size_t(_id)];
    if (tutorialDone) {
        if (e.buildingType != Data_Building::BuildingType::normal) {
            ui_hexTiles_stack_new->AddNewCard(_id, 0, -1, -1, false);
        } else {
            const int32_t n = TilesInPack(_id);
            // Shapes are drawn from the first five prefabs at most. An entry without prefabs has
            // no shape to draw, and the loop condition then adds nothing.
            const int32_t shapes = std::min(5, int32_t(e.tiles_prefabs.size()));
            for (int32_t i = 0; i < n && shapes > 0; ++i)
                ui_hexTiles_stack_new->CreateCardWithAttachedNodes(_id, eng::Random::Default().Range(0, shapes));
        }
    } else {
        // The tutorial pack is fixed and ignores _id: two tiles of entry 0 in shape 0 and one in
        // shape 1.
        ui_hexTiles_stack_new->AddNewCard(0, 0, -1, -1, false);
        ui_hexTiles_stack_new->AddNewCard(0, 0, -1, -1, false);
        ui_hexTiles_stack_new->AddNewCard(0, 1, -1, -1, false);
    }
    ui_hexTiles_stack_new->UpdateCardsInDock();
    if (ui_windows) ui_windows->AddCards_Panel_Hide();
    else ClosePanel();
    ShowOrHideExMarkLabel();
    // Cleared last, because TilesInPack above still needs it for the extra five tiles. The
    // tutorial pack does not use it up, so the bonus waits for the first pack after the tutorial.
    // A special or bonus pack clears it too.
    if (tutorialDone) dataC->firstTimeBuild = 0;
}

void UI_Panel_AddCards::AddFreeTiles() {
    LookUpReferences();
    if (!ui_hexTiles_stack_new) {
        eng::Log::Warning("free tiles: no tile stack in the scene");
        return;
    }
    for (int i = 0; i < kRescueTiles; ++i)
        ui_hexTiles_stack_new->AddNewCard(0, eng::Random::Default().Range(0, 5), -1, -1, false);
    ui_hexTiles_stack_new->UpdateCardsInDock();
}

// ---- exclamation mark ----

// A pack the player can buy now: an unlocked entry whose price its own currency covers (coins for
// a coin pack, gems for a gem pack; a crown-priced pack is never bought). Comparing every entry's
// price with the coins, locked ones and gem prices too, put the mark up with nothing to buy.
bool UI_Panel_AddCards::OnSale(size_t _id) const {
    if (!dataC || _id >= dataC->buildingsList.size() || _id >= dataC->buildingsUnlocked.size()) return false;
    // 1 means unlocked, 2 means tied to another type, and 0 is what CheckIfCanUnlock offers for
    // crowns.
    const int32_t v = dataC->buildingsUnlocked[_id];
    if (v == 1) return true;
    if (v != 2) return false;
    // Sold once the type it goes with is unlocked.
    const int32_t type = DataContainer::ChangeBuildingNameToID(
        Data_Building::BonusBuildingTypeName(dataC->buildingsList[_id].bonusBuildingType));
    // The linked type must itself hold 1; a 2 there is not followed further. A negative id or one
    // past the list means not on sale.
    return type >= 0 && size_t(type) < dataC->buildingsUnlocked.size() && dataC->buildingsUnlocked[size_t(type)] == 1;
}

bool UI_Panel_AddCards::CheckIfCanBuy() {
    if (!dataC) return false;
    for (size_t i = 0; i < dataC->buildingsList.size(); ++i) {
        if (!OnSale(i)) continue;
        const Data_Building& e = dataC->buildingsList[i];
        if (e.currency == Data_Building::Currency::coin && IntegerSystem::CanPay(dataC->coins, e.actualPrice))
            return true;
        if (e.currency == Data_Building::Currency::gem && IntegerSystem::CanPay(dataC->gems, e.actualPrice))
            return true;
    }
    return false;
}

bool UI_Panel_AddCards::CheckIfCanUnlock() {
    if (!dataC) return false;
    // The three lists may differ in length, so only the entries present in all of them are
    // compared: sizes 20, 20 and 15 give entries 0 to 14.
    const size_t n =
        std::min({dataC->buildingsList.size(), dataC->buildingsUnlocked.size(), dataC->buildings_unlockCost.size()});
    for (size_t i = 0; i < n; ++i)
        if (dataC->buildingsUnlocked[i] == 0 && IntegerSystem::CanPay(dataC->crowns, dataC->buildings_unlockCost[i]))
            return true;
    return false;
}

void UI_Panel_AddCards::ShowOrHideExMarkLabel() {
    LookUpReferences();
    // Without data both checks answer false, which hides the mark.
    const bool show = CheckIfCanBuy() || CheckIfCanUnlock();
    if (label_exMark_addButton) label_exMark_addButton->SetActive(show);
}
