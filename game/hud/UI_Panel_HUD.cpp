/*
 * Keeps the heads-up display in step with the economy. Awake subscribes to balance changes, and
 * each change redraws just the counter or label it concerns. Start draws the first values, makes
 * the first resource label and schedules a pass that adds the others. The label row lives in two
 * parallel lists, one of labels and one of resource indexes, which must grow together in the same
 * order. The rest switches buttons and groups for the tutorial and hands out coin bursts from a
 * fixed pool.
 */
#include "game/hud/UI_Panel_HUD.h"

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_Panel_HUD* UI_Panel_HUD::instance = nullptr;

namespace {

// The three settings go together: a group with alpha 0 alone would be invisible but could still
// catch taps meant for the board.
void SetGroup(eng::CanvasGroup* _cg, bool _on) {
    if (!_cg) return;
    _cg->alpha = _on ? 1.0f : 0.0f;
    _cg->blocksRaycasts = _on;
    _cg->interactable = _on;
}

void SetShown(eng::GameObject* _obj, bool _on) {
    if (_obj) _obj->SetActive(_on);
}

void Play(const std::string& _name) {
    // An empty name turns a feedback off.
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}

}  // namespace

void UI_Panel_HUD::Awake() {
    instance = this;
    // The counters follow the economy state's balances.
    balanceSub_ = eng::Subscription(DataContainer::balanceChanged, [this](DataContainer::BalanceChange _c) {
        switch (_c.what) {
            case DataContainer::Balance::coins:
            // The coin counter prints the balance and the cap, so a change of either redraws it.
            case DataContainer::Balance::coinsCap: UpdateCoinsTxt(); break;
            case DataContainer::Balance::crowns: UpdateCrownsTxt(); break;
            case DataContainer::Balance::gems: UpdateGemsTxt(); break;
            case DataContainer::Balance::archPoints: UpdateArchPointsTxt(); break;
            case DataContainer::Balance::resource: UpdateResourceTxt(_c.resource); break;
            case DataContainer::Balance::everything: UpdateEveryTxt(); break;
        }
    });
    // Whoever raises this event passes in a list and gets back a copy of the resource indexes that
    // have labels.
    labelsSub_ = eng::Subscription(DataContainer::resourceLabelsShownAsked,
                                   [this](std::vector<int32_t>& _shown) { _shown = resources_showed; });
    cg = gameObject()->GetComponent<eng::CanvasGroup>();
    UI_Windows::hudGroup = cg;
    resources_showed.clear();
}

void UI_Panel_HUD::OnDestroy() {
    // Cleared only while it still points at this HUD's group, so a HUD that has since taken over
    // keeps its own; the instance pointer below follows the same rule.
    if (UI_Windows::hudGroup == cg) UI_Windows::hudGroup = nullptr;
    balanceSub_.Reset();
    labelsSub_.Reset();
    // The label pass and the burst timers capture this object, so pending ones are dropped with
    // it.
    eng::CancelInvoke(this);
    if (instance == this) instance = nullptr;
}

DataContainer* UI_Panel_HUD::Data() {
    // Looked up on first need and then kept; while no economy exists the lookup is tried again on
    // each call, and callers must handle null.
    if (!dataC) dataC = DataContainer::Instance();
    return dataC;
}

void UI_Panel_HUD::Start() {
    Data();
    UpdateCoinsTxt();
    UpdateCrownsTxt();
    UpdateGemsTxt();
    UpdateArchPointsTxt();
    // Resource 0 gets its label at once, whatever its amount; the others wait for the pass one
    // second later.
    if (!FindIfResourceShowed(0)) SpawnNewResourceText(0);
    eng::Invoke(
        this, "UpdateResourcesTxts_All", [this] { UpdateResourcesTxts_All(); }, 1.0f);
    SpawnParticlesCoinCollect();
    HideSomeButtonsOnEarlyGame();
}

// ---- counters ----

namespace {

// The counters' texts are written into strings kept from one update to the next, so that a
// counter changing every frame allocates nothing.
std::string& CounterText() {
    static std::string s;
    return s;
}
// The cap needs a string of its own, because the coin counter holds both texts at the same time
// while joining them.
std::string& CapText() {
    static std::string s;
    return s;
}

}  // namespace

bool UI_Panel_HUD::CoinsAtCap() const {
    // A const method cannot store the lookup as Data() does, so it falls back to the global
    // economy each time.
    const DataContainer* d = dataC ? dataC : DataContainer::Instance();
    return d && d->coins >= d->coins_max;
}

void UI_Panel_HUD::UpdateCoinsTxt() {
    DataContainer* d = Data();
    if (!d) return;
    if (text_coins) {
        // Whole coins, rounded down as the shop charges (IntegerSystem::Whole).
        std::string& t = CounterText();
        IntegerSystem::Balance_LargeFormat(t, d->coins, "coin");
        IntegerSystem::Balance_LargeFormat(CapText(), d->coins_max, "none");
        t += '/';
        t += CapText();
        text_coins->SetText(t);
        // The colour is chosen from the raw balances, not from the rounded text: 99.5 coins
        // against a cap of 100 is not yet full.
        text_coins->color = CoinsAtCap() ? color_coins_full : color_coins_normal;
    }
    // Plays even when no text is attached, as with the other counters.
    Play(feedback_updateCoin_txt);
}

void UI_Panel_HUD::UpdateCrownsTxt() {
    DataContainer* d = Data();
    if (!d) return;
    if (text_crowns) {
        IntegerSystem::Balance_ShortFormat(CounterText(), d->crowns, "crown");
        text_crowns->SetText(CounterText());
    }
    Play(feedback_updateCrown_txt);
}

void UI_Panel_HUD::UpdateGemsTxt() {
    DataContainer* d = Data();
    if (!d) return;
    if (text_gems) {
        IntegerSystem::Balance_ShortFormat(CounterText(), d->gems, "gem");
        text_gems->SetText(CounterText());
    }
    Play(feedback_updateGem_txt);
}

void UI_Panel_HUD::UpdateAllHUDTxts() {
    UpdateCoinsTxt();
    UpdateCrownsTxt();
    UpdateGemsTxt();
}

void UI_Panel_HUD::UpdateEveryTxt() {
    UpdateAllHUDTxts();
    UpdateArchPointsTxt();
    // Runs over every resource, but UpdateResourceTxt only touches those that already have a
    // label, so nothing is added to the row here.
    if (DataContainer* d = Data())
        for (size_t i = 0; i < d->resources.size(); ++i) UpdateResourceTxt(int32_t(i));
}

// Every tile placed takes one construction point: the balance stays in sight over the board.
void UI_Panel_HUD::UpdateArchPointsTxt() {
    DataContainer* d = Data();
    if (!d) return;
    if (text_archPoints) {
        IntegerSystem::Balance_ShortFormat(CounterText(), d->archPoints, "archPoint");
        text_archPoints->SetText(CounterText());
    }
    Play(feedback_updateArchPoint_txt);
}

void UI_Panel_HUD::CantCollectArchPointsTxt() {}

std::string UI_Panel_HUD::TaxIncomeText(double _coinsPerMin, bool _banksFull) {
    // With full banks the rate is left out, whatever its value.
    if (_banksFull) return "Tax waits: banks full";
    return "Tax +" + IntegerSystem::Balance_ShortFormat(_coinsPerMin, "none") + "<sprite=6>/min";
}

void UI_Panel_HUD::UpdateTaxIncomeTxt(int32_t _taxCollectors, double _coinsPerMin, bool _banksFull) {
    const bool shown = _taxCollectors > 0;
    // The active state is written only when it changes, so repeated calls with the same outcome
    // leave the badge's object alone.
    if (taxIncome && taxIncome->activeSelf() != shown) taxIncome->SetActive(shown);
    if (shown && text_taxIncome) text_taxIncome->text = TaxIncomeText(_coinsPerMin, _banksFull);
}

// ---- resource labels ----

bool UI_Panel_HUD::FindIfResourceShowed(int32_t _resIDX) const {
    for (int32_t r : resources_showed)
        if (r == _resIDX) return true;
    return false;
}

// Adds a label at the end of the row. It does not look for an existing one, so callers must ask
// FindIfResourceShowed first or the resource would appear twice. An index outside any of the three
// economy lists read below is ignored.
void UI_Panel_HUD::SpawnNewResourceText(int32_t _idx) {
    DataContainer* d = Data();
    if (!d || _idx < 0 || size_t(_idx) >= d->resources.size() || size_t(_idx) >= d->buildingsList.size() ||
        size_t(_idx) >= d->resources_targets.size())
        return;
    // The target is refreshed before the label reads it further down.
    d->UpdateResourceTarget(_idx);

    eng::GameObject* parent = rect_scroll_content ? rect_scroll_content->gameObject() : gameObject();
    eng::GameObject* obj = nullptr;
    if (prefab_resource_txt) {
        obj = gameObject()->scene()->Instantiate(prefab_resource_txt, parent, "Resource" + std::to_string(_idx));
    } else {
        obj = parent->CreateChild("Resource" + std::to_string(_idx));
    }
    obj->transform().localScale = {1, 1, 1};
    auto* label = obj->GetComponent<UI_Label_Resource>();
    if (!label) label = obj->AddComponent<UI_Label_Resource>();
    label->UpdateLabel(d->resources[size_t(_idx)], d->resources_targets[size_t(_idx)],
                       d->buildingsList[size_t(_idx)].icon_ID, _idx, false);

    texts_resource.push_back(label);
    auto* rt = obj->GetComponent<eng::RectTransform>();
    if (!rt) rt = obj->AddComponent<eng::RectTransform>();
    // The label is already in the list, so the count starts at 1: the first stands at 280 - 100 =
    // 180, the second at 460.
    rt->anchoredPosition = {float(texts_resource.size()) * kLabelSpacing - 100.0f, 0.0f};
    // Pushed in the same call as the label, so one position in both lists means the same resource.
    resources_showed.push_back(_idx);
    UpdateRectContent();
}

// Makes the label if it is missing; one already in the row is left as it stands.
void UI_Panel_HUD::AddOrUpdateResourceTxt(int32_t _id) {
    if (!FindIfResourceShowed(_id)) SpawnNewResourceText(_id);
}

// The position counts labels in the row, not resources: if the third label shows resource 7,
// position 2 refreshes resource 7.
void UI_Panel_HUD::UpdateLabelAt(size_t _p, bool _all) {
    DataContainer* d = Data();
    if (!d || _p >= texts_resource.size() || _p >= resources_showed.size()) return;
    // A negative index would turn into a huge unsigned value and fail the range check on the next
    // line.
    const size_t r = size_t(resources_showed[_p]);
    if (r >= d->resources.size() || r >= d->resources_targets.size() || r >= d->buildingsList.size()) return;
    texts_resource[_p]->UpdateLabel(d->resources[r], d->resources_targets[r], d->buildingsList[r].icon_ID, int32_t(r),
                                    _all);
}

void UI_Panel_HUD::UpdateResourceTxt(int32_t _idx) {
    for (size_t p = 0; p < texts_resource.size(); ++p)
        if (texts_resource[p]->id == _idx) UpdateLabelAt(p, false);
}

void UI_Panel_HUD::UpdateResourcesTxts_All() {
    DataContainer* d = Data();
    if (!d) return;
    for (size_t i = 0; i < d->resources.size(); ++i) {
        // A resource the player has none of earns a label only if its building is unlocked and of
        // the normal type; one with any other amount gets a label regardless.
        if (d->resources[i] == 0) {
            const bool unlockedNormal = i < d->buildingsUnlocked.size() && d->buildingsUnlocked[i] == 1 &&
                                        i < d->buildingsList.size() &&
                                        d->buildingsList[i].buildingType == Data_Building::BuildingType::normal;
            if (!unlockedNormal) continue;
        }
        if (!FindIfResourceShowed(int32_t(i))) SpawnNewResourceText(int32_t(i));
    }
    // Runs after the spawning loop, so labels made just now are refreshed along with the old ones.
    for (size_t p = 0; p < texts_resource.size(); ++p) UpdateLabelAt(p, true);
}

void UI_Panel_HUD::UpdateRectContent() {
    if (!rect_scroll_content) return;
    const size_t n = texts_resource.size();
    const float oldWidth = rect_scroll_content->sizeDelta.x;
    if (n > size_t(kLabelsWithoutScroll)) {
        // Six labels give 6 * 280 + 100 = 1780, seven give 2060.
        const float width = float(n) * kLabelSpacing + 100.0f;
        rect_scroll_content->sizeDelta = eng::Vec2{width, rect_scroll_content->sizeDelta.y};
        // Scales the scroll offset with the width so the row keeps its relative position: growing
        // from 1780 to 2060 moves an offset of -500 to about -579. An old width of zero would
        // divide by zero, so the offset then stays.
        if (oldWidth > 0)
            rect_scroll_content->anchoredPosition = eng::Vec2{
                rect_scroll_content->anchoredPosition.x * (width / oldWidth), rect_scroll_content->anchoredPosition.y};
    } else if (rect_parent) {
        // With five labels or fewer the content is just as wide as the visible part; with a
        // canvas, its pixel-adjusted width is used.
        const float width = canvas_hud ? canvas_hud->PixelAdjustRect(*rect_parent).width : rect_parent->rect().width;
        rect_scroll_content->sizeDelta = eng::Vec2{width, rect_scroll_content->sizeDelta.y};
    }
}

eng::Vec3 UI_Panel_HUD::FindResTextByType(int32_t _type) const {
    for (size_t p = 0; p < texts_resource.size() && p < resources_showed.size(); ++p)
        if (resources_showed[p] == _type - 1) {
            if (auto* rt = texts_resource[p]->gameObject()->GetComponent<eng::RectTransform>()) return rt->position();
            return texts_resource[p]->transform().position();
        }
    return {0, 0, 0};
}

void UI_Panel_HUD::ResetRectToInitPos() {
    // Only the horizontal offset is reset; the vertical one is kept.
    if (rect_scroll_bottom_content)
        rect_scroll_bottom_content->anchoredPosition =
            eng::Vec2{-1000.0f, rect_scroll_bottom_content->anchoredPosition.y};
}

// ---- buttons and the tutorial ----

void UI_Panel_HUD::HideAllButtonsOnTutorial() {
    for (eng::GameObject* b : {button_shop, button_AD_archpoints, button_settings, button_quests, button_x2_rev_ad})
        SetShown(b, false);
    // The groups are made invisible and untouchable rather than deactivated, so the HUD object
    // stays active and its counters keep following the economy. ShowTopResPanel and ShowTopPanel
    // bring the two groups back separately.
    SetGroup(cg, false);
    SetGroup(cg_topPanel, false);
}

void UI_Panel_HUD::ShowTopResPanel() { SetGroup(cg, true); }
void UI_Panel_HUD::ShowTopPanel() { SetGroup(cg_topPanel, true); }

// Of the buttons hidden for the tutorial, only the quest button returns here; shop, settings and
// doubled income come back through ShowAllButtons2.
void UI_Panel_HUD::ShowAllButtonsOnTutorialOver() {
    SetShown(button_quests, true);
    Revenue_X2_Hide();
}

void UI_Panel_HUD::HideSomeButtonsOnEarlyGame() {
    DataContainer* d = Data();
    // The check below reads three levels, so with fewer the buttons stay as they are.
    if (!d || d->resources_targets_lvls.size() < 3) return;
    for (size_t i = 0; i < 3; ++i)
        if (d->resources_targets_lvls[i] > 1) return;
    for (eng::GameObject* b : {button_shop, button_settings, button_x2_rev_ad}) SetShown(b, false);
}

void UI_Panel_HUD::ShowAllButtons2() {
    for (eng::GameObject* b : {button_shop, button_settings, button_x2_rev_ad}) SetShown(b, true);
}

void UI_Panel_HUD::Revenue_X2_Show() {
    SetShown(text_revenuex2, true);
    SetShown(timer_revenue_x2, true);
}

void UI_Panel_HUD::Revenue_X2_Hide() {
    SetShown(text_revenuex2, false);
    SetShown(timer_revenue_x2, false);
}

// ---- coin bursts ----

void UI_Panel_HUD::SpawnParticlesCoinCollect() {
    // Calling this again would add another ten bursts to the pool, so it belongs in Start alone.
    for (int i = 0; i < kCoinBursts; ++i) {
        eng::GameObject* obj = gameObject()->scene()->CreateObject("CoinCollectBurst" + std::to_string(i));
        if (prefab_particle_coinCollect) prefab_particle_coinCollect(*obj);
        auto* ps = obj->GetComponent<eng::ParticleSystem>();
        if (!ps) ps = obj->AddComponent<eng::ParticleSystem>();
        particles_coinCollect.push_back(ps);
        // Inactive marks a burst as free, so each one starts out available.
        obj->SetActive(false);
    }
}

void UI_Panel_HUD::ShowParticelCoinCollect(eng::Vec3 _pos) {
    for (eng::ParticleSystem* ps : particles_coinCollect) {
        eng::GameObject* obj = ps->gameObject();
        if (obj->activeSelf()) continue;
        obj->transform().SetPosition(_pos);
        // Activating the object also claims the burst, so the next call passes over it.
        obj->SetActive(true);
        ps->Play();
        eng::Invoke(
            this, [this, ps] { HideParticleCoinCollect(ps); }, kCoinBurstSeconds);
        return;
    }
}

void UI_Panel_HUD::HideParticleCoinCollect(eng::ParticleSystem* _burst) {
    if (!_burst) return;
    // Particles still alive are removed before the object is switched off, so they do not reappear
    // at the next position when the burst is reused.
    _burst->Clear();
    _burst->gameObject()->SetActive(false);
}

int UI_Panel_HUD::BurstsShowing() const {
    int n = 0;
    // Each active burst adds 1, as true converts to 1.
    for (const eng::ParticleSystem* ps : particles_coinCollect) n += ps->gameObject()->activeSelf();
    return n;
}
