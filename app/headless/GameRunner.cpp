#include "app/headless/GameRunner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/headless/GameRunnerSave.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/SaveRunnerState.h"
#include "app/scene/CameraFraming.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/LabelsBehindPopups.h"
#include "app/scene/TutorialTextPlacement.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/UI_Indicator_circle.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/hud/UI_RewardPiece.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/progression/QuestsSystem.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_PanelShell.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

json Clock(HeadlessApp& app) {
    auto& c = app.engine().clock();
    return json{{"frame", c.frameCount()}, {"time", c.time()}};
}

const char* StateName(int s) {
    switch (s) {
        case HexCell::builded: return "builded";
        case HexCell::canBuild: return "canBuild";
        default: return "empty";
    }
}

// Indexes a request may name; what lies outside the board or the lists answers its own error.
constexpr long long kMaxIndex = 1000000;

std::string TextOf(const eng::Text* t) { return t ? t->text : std::string(); }
bool ShownText(const eng::Text* t) { return t && t->gameObject()->activeInHierarchy(); }

json ShopButtonState(UI_Button_AddCards_Base* b, const std::string& buyPath, const std::string& sidePath) {
    json j = {{"id", b->id},
              {"path", buyPath},
              {"title", TextOf(b->text_title)},
              {"price", TextOf(b->text_price)},
              {"nrOfTiles", TextOf(b->text_nrOfTiles)},
              {"unlocked", b->unlocked},
              {"locked", b->img_lock && b->img_lock->activeSelf()},
              {"description", ShownText(b->text_description)}};
    if (ShownText(b->text_unlock_price)) j["unlockPrice"] = TextOf(b->text_unlock_price);
    j["unlockShown"] = b->label_unlock && b->label_unlock->activeSelf();
    j["upgradeShown"] = b->label_upgrade && b->label_upgrade->activeSelf();
    if (!sidePath.empty()) j["sidePath"] = sidePath;
    return j;
}

json ShopState() {
    json j = json::object();
    UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
    if (!shop) return j;
    j["open"] = shop->panelOpened;
    j["shown"] = UI_Windows::Shown(shop->cg);
    j["tab"] = shop->panelBasicOpened ? "basic" : "special";
    j["upgradeView"] = shop->UpgradeViewShown();
    j["exMark"] = shop->label_exMark_addButton && shop->label_exMark_addButton->activeSelf();
    j["canClick"] = shop->canClick;
    j["firstTimeBuild"] = shop->dataC ? shop->dataC->firstTimeBuild : 1;
    json basic = json::array(), special = json::array();
    for (UI_Button_AddCards_normal* b : shop->buttons_normal) {
        const std::string p = b->gameObject()->Path();
        basic.push_back(ShopButtonState(b, p + "/Main", p + "/Side"));
    }
    for (UI_Button_AddCards* b : shop->buttons_special) {
        const std::string p = b->gameObject()->Path();
        json e = ShopButtonState(b, p + "/Main", b->button_lock ? b->button_lock->gameObject()->Path() : "");
        e["profit"] = ShownText(b->text_profit);
        special.push_back(std::move(e));
    }
    j["basic"] = std::move(basic);
    j["special"] = std::move(special);
    if (UI_Panel_UpgradeTiles* u = UI_Panel_UpgradeTiles::Instance()) {
        json cards = json::array();
        for (UI_Card_Upgrade* c : {u->card_0, u->card_1, u->card_2}) {
            if (!c) continue;
            cards.push_back({{"type", c->type},
                             {"path", c->gameObject()->Path() + "/Buy"},
                             {"title", TextOf(c->text_title)},
                             {"lvl", TextOf(c->text_lvl)},
                             {"value", TextOf(c->text_value)},
                             {"change", TextOf(c->text_value_change)},
                             {"price", TextOf(c->text_price)}});
        }
        j["upgrades"] = {{"id", u->id}, {"subtitle", TextOf(u->text_subtitle)}, {"cards", std::move(cards)}};
    }
    return j;
}

// Scrolls the shop's tab page so the button of catalogue entry `id` stands in the middle of its view.
bool ScrollShopTo(int id) {
    UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
    if (!shop) return false;
    eng::GameObject* button = nullptr;
    eng::RectTransform* content = nullptr;
    for (auto* b : shop->buttons_normal)
        if (b->id == id) button = b->gameObject(), content = shop->scrollRect_content_basic;
    for (auto* b : shop->buttons_special)
        if (b->id == id) button = b->gameObject(), content = shop->scrollRect_content_special;
    if (!button || !content) return false;
    auto* rect = button->GetComponent<eng::RectTransform>();
    eng::GameObject* page = content->gameObject()->parent();
    auto* view = page ? page->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !view) return false;
    if (auto* scroll = page->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
    const float viewH = view->rect().height;
    const float centreFromTop = -rect->anchoredPosition.y;
    const float maxScroll = std::max(0.0f, content->sizeDelta.y - viewH);
    const float scroll = std::clamp(centreFromTop - viewH * 0.5f, 0.0f, maxScroll);
    content->anchoredPosition = {content->anchoredPosition.x, -0.5f * content->sizeDelta.y + scroll};
    return true;
}

}  // namespace

bool GameRunner::CellScreenPoint(int index, eng::Vec2& out) {
    HexGrid* grid = HexGrid::Instance();
    eng::Camera* cam = eng::Camera::main();
    if (!grid || !cam) return false;
    HexCell* cell = grid->GetCell(index);
    if (!cell) return false;
    eng::Vec3 s = cam->WorldToScreenPoint(cell->transform().position());
    out = {s.x, s.y};
    return s.z > 0;
}

bool GameRunner::BringCellIntoView(int index) {
    HexGrid* grid = HexGrid::Instance();
    CameraFraming* framing = CameraFraming::Instance();
    if (!grid || !framing) return false;
    HexCell* cell = grid->GetCell(index);
    if (!cell) return false;
    framing->LookAt(cell->transform().position(), 0);
    return true;
}

namespace {

json TextJson(const eng::Text* t) {
    if (!t) return nullptr;
    return {{"text", t->text}, {"plain", t->plainText()}};
}

json Shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

json GameRunner::HudState() {
    json st = json::object();
    if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) {
        json labels = json::array();
        for (size_t p = 0; p < h->texts_resource.size(); ++p) {
            const UI_Label_Resource* l = h->texts_resource[p];
            labels.push_back({{"id", l->id},
                              {"path", l->gameObject()->Path()},
                              {"value", l->res_value},
                              {"needed", l->res_needed},
                              {"level", l->Level()},
                              {"active", l->active},
                              {"text_value", l->text_value ? l->text_value->plainText() : ""},
                              {"fill", l->res_needed > 0 ? l->res_value_actual / l->res_needed : 0.0}});
        }
        json coins = TextJson(h->text_coins);
        if (h->text_coins) coins["full"] = h->CoinsAtCap();
        st["hud"] = {{"coins", std::move(coins)},
                     {"crowns", TextJson(h->text_crowns)},
                     {"gems", TextJson(h->text_gems)},
                     {"shown", !h->cg || h->cg->alpha > 0},
                     {"resources", std::move(labels)},
                     {"buttons",
                      {{"shop", Shown(h->button_shop)},
                       {"AD_archpoints", Shown(h->button_AD_archpoints)},
                       {"settings", Shown(h->button_settings)},
                       {"quests", Shown(h->button_quests)},
                       {"x2_rev_ad", Shown(h->button_x2_rev_ad)}}},
                     {"revenueX2Shown", Shown(h->text_revenuex2)},
                     {"coinBurstsShowing", h->BurstsShowing()}};
    }
    if (UI_Windows* w = UI_Windows::Instance()) {
        json open = json::array(), panels = json::array();
        for (const UI_Windows::PanelEntry& e : w->Panels()) {
            const bool shown = e.cg && e.cg->alpha > 0;
            if (shown) open.push_back(e.panel->PanelName());
            panels.push_back({{"name", e.panel->PanelName()},
                              {"shown", shown},
                              {"hiding", w->IsHiding(e.cg)},
                              {"opened", e.panel->opened},
                              {"openCount", e.panel->openCount},
                              {"closeCount", e.panel->closeCount}});
        }
        st["panels"] = {{"open", std::move(open)},
                        {"anyFullscreenPanelOpened", w->anyFullscreenPanelOpened},
                        {"backgroundBlocks", w->windowBackground && w->windowBackground->blocksRaycasts},
                        {"hidesPending", w->HidesPending()},
                        {"all", std::move(panels)}};
    }
    if (CameraFraming* f = CameraFraming::Instance()) {
        const eng::UIRect free = f->FreeArea();
        json cam = {{"freeArea", {{"y", free.y}, {"height", free.height}}},
                    {"islandMin", {f->islandMin().x, f->islandMin().y}},
                    {"islandMax", {f->islandMax().x, f->islandMax().y}},
                    {"islandInView", f->IslandInView()},
                    {"recentreShown", Shown(f->recentreButton.get())}};
        if (eng::CameraController* cc = eng::CameraController::current())
            cam["bounds"] = {{"min", {cc->boundsMin().x, cc->boundsMin().y}},
                             {"max", {cc->boundsMax().x, cc->boundsMax().y}}};
        if (eng::Camera* c = eng::Camera::main()) cam["orthographicSize"] = c->orthographicSize;
        st["camera"] = std::move(cam);
    }
    return st;
}

json GameRunner::State() {
    json st = HudState();
    if (HexGrid* grid = HexGrid::Instance()) {
        json cells = json::array();
        for (HexCell* c : grid->cells) {
            if (!c || c->hexState == HexCell::empty) continue;
            cells.push_back({{"index", c->index},
                             {"state", StateName(c->hexState)},
                             {"nodes_values", c->nodes_values},
                             {"tileRotation", c->tileRotation},
                             {"hasTile", c->hexMeshController != nullptr}});
        }
        st["cells"] = std::move(cells);
        st["board"] = {{"tempIndex", grid->tempIndex}, {"firstBuild", grid->firstBuild}};
    }
    if (HexGridInput* in = HexGridInput::Instance()) {
        st["input"] = {{"dragged", in->dragged},
                       {"timerStarted", in->timerStarted},
                       {"circleFillStarted", in->circleFillStarted},
                       {"uiTouched", in->uiTouched},
                       {"longPressesCompleted", in->longPressesCompleted},
                       {"lastLongPressIndex", in->lastLongPressIndex},
                       {"seaDoubleTaps", in->seaDoubleTaps}};
        if (HexGrid* grid = HexGrid::Instance(); grid && grid->ind_circle)
            st["input"]["circleShowing"] = grid->ind_circle->IsShowing();
    }
    if (HexNodeGroupsManager* m = HexNodeGroupsManager::Instance()) {
        json nodes = json::array();
        for (const Node& n : m->nodes)
            nodes.push_back({{"groupNr", n.groupNr},
                             {"productionType", n.productionType},
                             {"hexIndex", n.hexIndex},
                             {"posInHex", n.posInHex},
                             {"hasNeigbour", n.hasNeigbour},
                             {"closedGroup", n.closedGroup},
                             {"wrongGroup", n.wrongGroup}});
        st["nodes"] = std::move(nodes);
    }
    if (HexNodeGroupsLabelsManager* lm = HexNodeGroupsLabelsManager::Instance()) {
        json labels = json::array();
        for (UI_NodeGroupLabel* l : lm->activeLabels) {
            if (!l || !l->gameObject()->activeInHierarchy() || l->closed) continue;
            labels.push_back({{"groupNr", l->groupNr},
                              {"productionRate", l->productionRate},
                              {"productionType", l->productionType},
                              {"text", l->text},
                              {"wrong", l->crossShown()},
                              {"hiddenByPopup", LabelsBehindPopups::HiddenByPopup(l)}});
        }
        st["labels"] = std::move(labels);
    }
    if (UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance()) {
        json cards = json::array();
        for (UI_Card_Tile* c : s->cards)
            cards.push_back({{"id", c->id},
                             {"path", c->gameObject()->Path()},
                             {"groupNr", c->groupNr},
                             {"tileNr", c->tileNr},
                             {"nrOfCards", c->nrOfCards},
                             {"attachedNodeID", c->attachedNodeID},
                             {"attachedNodePos", c->attachedNodePos},
                             {"badge", c->BadgeShown()}});
        st["stack"] = {{"cards", std::move(cards)},
                       {"activeGroupNr", s->activeGroupNr},
                       {"activeTileNr", s->activeTileNr},
                       {"active_attachedNodePos", s->active_attachedNodePos},
                       {"active_attachedNodeID", s->active_attachedNodeID},
                       {"aCards_groupNr", s->aCards_groupNr},
                       {"aCards_tileNr", s->aCards_tileNr},
                       {"aCards_r", s->aCards_r},
                       {"aCards_aid", s->aCards_aid},
                       {"aCards_nrOfCards", s->aCards_nrOfCards}};
    }
    if (DataContainer* d = DataContainer::Instance()) {
        json tiles = json::array();
        for (const HexTile& t : d->hexTiles)
            tiles.push_back({{"hexPos", {t.hexPos.x, t.hexPos.y}},
                             {"groupNr", t.groupNr},
                             {"tileNr", t.tileNr},
                             {"attachedNodePos", t.attachedNodePos},
                             {"attachedNodeID", t.attachedNodeID},
                             {"rotation", t.rotation}});
        json types = json::array();
        for (size_t i = 0; i < d->buildingsList.size(); ++i) {
            const Data_Building& e = d->buildingsList[i];
            types.push_back({{"id", int(i)},
                             {"unlocked", i < d->buildingsUnlocked.size() ? d->buildingsUnlocked[i] : 0},
                             {"buyedPacks", e.buyedPacks},
                             {"actualPrice", e.actualPrice},
                             {"lvl", e.lvl},
                             {"actualProd", e.actualProd},
                             {"buildCostLvl", e.buildCostLvl},
                             {"tilesPackLvl", e.tilesPackLvl}});
        }
        st["economy"] = {{"coins", d->coins},
                         {"coins_max", d->coins_max},
                         {"crowns", d->crowns},
                         {"gems", d->gems},
                         {"archPoints", d->archPoints},
                         {"builded_banks", d->builded_banks},
                         {"builded_tax_collectors", d->builded_tax_collectors},
                         {"buyed_tax_collectors", d->buyed_tax_collectors},
                         {"builded_archTowers", d->builded_archTowers},
                         {"buildingsUnlocked_count", d->buildingsUnlocked_count},
                         {"types", std::move(types)},
                         {"hexTiles", std::move(tiles)}};
    }
    if (HexTilesBuilder* b = HexTilesBuilder::Instance()) {
        json c = {{"buildingMode", b->buildingMode},
                  {"placedTileMode", b->placedTileMode},
                  {"pickTileBlocked", b->pickTileBlocked},
                  {"canPlace", b->canPlace},
                  {"canRotate", b->canRotate},
                  {"rotation_Y", b->rotation_Y},
                  {"tileStanding", b->tileStanding()},
                  {"acceptedTiles", b->acceptedTiles()},
                  {"actualCell", b->actualCell ? b->actualCell->index : -1},
                  {"possibleConnections", b->ActivePossibleConnections()},
                  {"possibleConnectionsPool", int(b->list_possibleConnections.size())}};
        if (b->uiPanelBuildButtons) c["buildButtonsShown"] = b->uiPanelBuildButtons->IsShown();
        c["replaceMode"] = b->replaceMode();
        st["controller"] = std::move(c);
    }
    AddRewardState(st);
    AddOfferState(st);
    if (UI_Panel_AddCards::Instance()) st["shop"] = ShopState();
    if (UI_Panel_ReplaceTile* r = UI_Panel_ReplaceTile::Instance()) {
        st["replacePanel"] = {{"open", r->panelOpened},
                              {"shown", UI_Windows::Shown(r->gameObject()->GetComponent<eng::CanvasGroup>())},
                              {"price", r->price},
                              {"priceText", TextOf(r->text_price)},
                              {"buttonActive", r->buttonActive}};
    }
    st["save"] = SaveState();
    AddSaveState(st);  // the save driver: merged into "save"
    return st;
}

namespace {

json Plain(const eng::Text* t) { return t ? json(t->plainText()) : json(nullptr); }
bool Ready(const eng::Button* b) { return b && b->interactable; }
bool Active(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }

}  // namespace

// The doubled-income bonus, the offers granted and the offer panels' contents.
void GameRunner::AddOfferState(json& st) {
    json o = json::object();
    if (Ads_Controller* a = Ads_Controller::Instance()) {
        std::string hudTimer;
        if (UI_Panel_HUD* h = UI_Panel_HUD::Instance(); h && h->timer_revenue_x2)
            if (auto* t = h->timer_revenue_x2->GetComponent<eng::Text>()) hudTimer = t->plainText();
        o["bonus"] = {{"level", a->revX2Lvl},
                      {"secondsLeft", a->timer_rev_x2_ad},
                      {"multiplier", a->actualrevX2Value},
                      {"running", a->x2coroutineStarted},
                      {"offlineTimeWithx2Bonus", a->offlineTimeWithx2Bonus},
                      {"hudTimer", hudTimer}};
        o["placements"] = {{"granted", a->instantRewards}, {"unknown", a->unknownPlacements}};
    }
    if (UI_Panel_Reward* r = UI_Panel_Reward::Instance())
        o["reward"] = {{"reward_type", r->reward_type},
                       {"reward_value", r->reward_value},
                       {"popupType", r->popupType},
                       {"text_reward", Plain(r->text_reward)},
                       {"text_description", Plain(r->text_description)},
                       {"canClick", r->canClick},
                       {"lastClaimKind", r->lastClaimKind},
                       {"lastClaimValue", r->lastClaimValue}};
    if (UI_Panel_AD* p = UI_Panel_AD::Instance())
        o["ad"] = {{"reward", p->reward},
                   {"text_reward", Plain(p->text_reward)},
                   {"ready", Ready(p->button_ad)},
                   {"freeShown", Active(p->text_free)},
                   {"pending", p->buttonCoroutineStarted}};
    if (UI_Panel_X2_AD* p = UI_Panel_X2_AD::Instance()) {
        json steps = json::array();
        for (int i = 0; i < UI_Panel_X2_AD::kSteps; ++i) {
            const size_t s = size_t(i);
            const char* look = p->icons_claimed[s] && p->icons_claimed[s]->activeSelf() ? "taken"
                               : Ready(p->buttons_AD[s])                                ? "ready"
                               : Active(p->animsDots[s])                                ? "waiting"
                                                                                        : "later";
            steps.push_back({{"look", look}, {"freeShown", Active(p->texts_free[s])}});
        }
        o["x2"] = {{"steps", std::move(steps)}, {"checkRunning", p->adcoroutineStarted}};
    }
    if (UI_Panel_Shop* p = UI_Panel_Shop::Instance()) {
        json packs = json::array();
        for (int i = 0; i < UI_Panel_Shop::kPacks; ++i) {
            const size_t s = size_t(i);
            packs.push_back({{"value", p->packValues[s]},
                             {"text_value", Plain(p->text_coinsPack_value[s])},
                             {"price", p->coinsPack_prices[s]},
                             {"text_price", Plain(p->text_coinsPack_price[s])}});
        }
        o["shop"] = {{"coinsPerMin", p->coinsPerMinShown}, {"packs", std::move(packs)}};
    }
    st["offers"] = std::move(o);
}

bool GameRunner::CoinPopupScreenPoint(int index, eng::Vec2& out) {
    DataContainer* d = DataContainer::Instance();
    if (!d || index < 0 || size_t(index) >= d->coinPopups.size() || !d->coinPopups[size_t(index)]) return false;
    const World_CoinPopup* p = d->coinPopups[size_t(index)];
    eng::Camera* cam = d->mainCam ? d->mainCam : eng::Camera::main();
    if (!cam) return false;
    eng::Vec3 s = cam->WorldToScreenPoint(p->WorldPosition());
    out = {s.x, s.y};
    return s.z > 0;
}

// Coin popups, the pieces in the air, the notification showing and the sounds played.
void GameRunner::AddRewardState(json& st) {
    if (DataContainer* d = DataContainer::Instance()) {
        json popups = json::array();
        for (size_t i = 0; i < d->coinPopups.size(); ++i) {
            const World_CoinPopup* p = d->coinPopups[i];
            if (!p) continue;
            const char* state = p->phase() == World_CoinPopup::Phase::producing ? "producing"
                                : p->phase() == World_CoinPopup::Phase::ended   ? "ended"
                                : p->waitForCollect                             ? "waiting_for_cap"
                                                                                : "offering";
            eng::Vec2 at{};
            const bool onScreen = CoinPopupScreenPoint(int(i), at);
            popups.push_back({{"index", i},
                              {"groupNr", p->nodeGroupNr},
                              {"type", p->id},
                              {"automatic", p->IsAutomatic()},
                              {"amount", p->amount},
                              {"state", state},
                              {"shown", p->shown()},
                              {"firstTime", p->firstTime},
                              {"coolDown", p->coolDown},
                              {"x", at.x},
                              {"y", at.y},
                              {"onScreen", onScreen}});
        }
        st["coinPopups"] = std::move(popups);
        st["economy"]["coins_max"] = d->coins_max;
        st["economy"]["builded_banks"] = d->builded_banks;
        st["economy"]["builded_tax_collectors"] = d->builded_tax_collectors;
        st["economy"]["resources"] = d->resources;
    }
    if (UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance()) {
        json pieces = json::array();
        c->ForEachFlying([&pieces](UI_ResourcesPopupController::Kind k, eng::GameObject* g) {
            const auto* piece = g->GetComponent<UI_RewardPiece>();
            if (!piece || piece->finished) return;
            const eng::Vec3 p = g->transform().position();
            static constexpr const char* kStages[] = {"scattering", "waiting", "flying"};
            pieces.push_back({{"kind", UI_ResourcesPopupController::KindName(k)},
                              {"amount", piece->amount},
                              {"x", p.x},
                              {"y", p.y},
                              {"stage", kStages[piece->stage()]}});
        });
        st["rewardPieces"] = {{"flying", std::move(pieces)}, {"pendingAmount", c->PendingAmount()}};
    }
    if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance())
        st["notification"] = {{"showing", n->opened}, {"text", n->text()}, {"dropped", n->dropped()}};
    AddGuidanceState(st);
    eng::SoundMixer& m = eng::SoundMixer::Default();
    json sounds = json::object();
    for (const char* n : {"coin_tap", "coin_tick", "refuse", "bank_built", "reward_claim", "offer_take"})
        if (m.Has(n)) sounds[n] = {{"plays", m.PlayCount(n)}, {"skipped", m.SkippedCount(n)}};
    st["sounds"] = std::move(sounds);
}

// The tutorials and their gates, the level-up offer and the active quest.
void GameRunner::AddGuidanceState(json& st) {
    if (UI_Tutorial* t = UI_Tutorial::Instance()) {
        auto shown = [](const eng::GameObject* g) { return g && g->activeInHierarchy(); };
        json gates = json::array();
        if (eng::Scene* sc = t->gameObject()->scene()) {
            std::vector<UI_Tutorial_ButtonBlock*> all;
            for (const auto& root : sc->roots()) root->GetComponentsInChildren<UI_Tutorial_ButtonBlock>(all, true);
            for (UI_Tutorial_ButtonBlock* g : all)
                gates.push_back({{"path", g->gameObject()->Path()},
                                 {"steps", {g->canClickNumber, g->canClickNumber2, g->canClickNumber3}},
                                 {"bankStep", g->canClickNumber_b},
                                 {"open", g->WouldAccept()},
                                 {"shown", g->gameObject()->activeInHierarchy()}});
        }
        st["tutorial"] = {
            {"tutNr", t->tutNr},
            {"tutNr8_nr", t->tutNr8_nr},
            {"running", t->Running()},
            {"initTutorialDone", t->initTutorialDone},
            {"bankTutNr", t->bankTutNr},
            {"bankTutorialDone", t->bankTutorialDone},
            {"layerShown", t->LayerShown()},
            {"text", t->text_tutorial && shown(t->text_tutorial->gameObject()) ? t->text_tutorial->plainText() : ""},
            {"okShown", shown(t->button_ok)},
            {"hands",
             {{"down", shown(t->img_hand_down)},
              {"right", shown(t->img_hand_right)},
              {"top", shown(t->img_hand_top)},
              {"world", t->img_hand_world && shown(t->img_hand_world->gameObject())}}},
            {"lvlUpHandShown", t->lvlUpHandShown},
            {"gates", std::move(gates)}};
        if (t->rect_textArea) {
            // Where the text box stands, and how often it was moved off what it would have covered.
            const eng::UIRect r = t->rect_textArea->screenRect();
            const auto* placement = t->gameObject()->GetComponent<TutorialTextPlacement>();
            st["tutorial"]["textBox"] = {{"x", r.x},
                                         {"y", r.y},
                                         {"width", r.width},
                                         {"height", r.height},
                                         {"moves", placement ? placement->moves : 0}};
        }
    }
    if (UI_Panel_LevelUp* l = UI_Panel_LevelUp::Instance()) {
        json offer = {{"opened", l->panelOpened},
                      {"idOfLabel", l->idOfLabel},
                      {"reward", l->reward},
                      {"canClick", l->canClick},
                      {"offerReady", l->button_ad && l->button_ad->interactable}};
        if (Ads_Controller* a = Ads_Controller::Instance()) offer["instantRewards"] = a->instantRewards;
        st["levelUp"] = std::move(offer);
    }
    if (UI_Panel_Quest* q = UI_Panel_Quest::Instance()) {
        json quest = {{"drawn", q->hasQuest},      {"kind", q->activegroupID},
                      {"type", q->activeQuestID},  {"target", q->actualValueTarget},
                      {"progress", q->Progress()}, {"reward", q->reward},
                      {"done", q->done},           {"description", q->Description()},
                      {"lastPaid", q->lastPaid}};
        if (QuestsSystem* qs = QuestsSystem::Instance())
            quest["levels"] = {{"buildGroupOfSize", qs->quest_buildGroupOfSize_lvl},
                               {"achieveRes", qs->quest_achieveRes_lvl},
                               {"buildNrOfGroups", qs->quest_buildNrOfGroups_lvl},
                               {"unlockTile", qs->quest_unlockTile}};
        st["quest"] = std::move(quest);
    }
    if (DataContainer* d = DataContainer::Instance()) {
        st["economy"]["resources_targets_lvls"] = d->resources_targets_lvls;
        st["economy"]["resources_targets"] = d->resources_targets;
    }
}

void GameRunner::AddCommands(Runner& runner, HeadlessApp& app) {
    runner.AddCommand("new_game", [&app](const json& j) {
        Request r(j);
        bool past = false;
        if (!r.OptionalBool("past_tutorial", past)) return r.Answer();
        // Stays in force for the scenes opened later (a restart starts past the tutorial too).
        UI_Tutorial::startPastTutorial = past;
        app.LoadScene(0);
        app.Step(2);  // the start scene opens the game scene, whose objects start
        json a = Clock(app);
        a["past_tutorial"] = past;
        return a;
    });
    runner.AddCommand("tap_cell", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", -kMaxIndex, kMaxIndex, index)) return r.Answer();
        eng::Vec2 p;
        // A cell under the interface is first brought into the free part of the screen.
        eng::EventSystem* es = eng::EventSystem::current();
        if ((!CellScreenPoint(index, p) || (es && es->IsPointerOverUI(p))) && BringCellIntoView(index)) app.Step(1);
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        runner.driver().Tap(p);
        json a = Clock(app);
        a["x"] = p.x;
        a["y"] = p.y;
        return a;
    });
    runner.AddCommand("long_press_cell", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        double seconds = 0.3;
        if (!r.Int("index", -kMaxIndex, kMaxIndex, index) || !r.OptionalNumber("seconds", 0, 10, seconds))
            return r.Answer();
        eng::Vec2 p;
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        runner.driver().Press(p);
        app.Advance(seconds);
        runner.driver().Release();
        json a = Clock(app);
        a["x"] = p.x;
        a["y"] = p.y;
        return a;
    });
    runner.AddCommand("cell_point", [](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", -kMaxIndex, kMaxIndex, index)) return r.Answer();
        eng::Vec2 p;
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        return json{{"x", p.x}, {"y", p.y}};
    });
    runner.AddCommand("hold", [&app](const json& j) {
        Request r(j);
        double s = 0;
        if (!r.Number("seconds", 0, 1e6, s)) return r.Answer();
        app.Advance(s);
        return Clock(app);
    });
    runner.AddCommand("free_tiles", [&app](const json&) {
        UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
        if (!shop) return Error("no game scene");
        shop->AddFreeTiles();
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("add_card", [&app](const json& j) {
        Request r(j);
        int g = 0, t = 0, pos = -1, id = -1, count = 1;
        if (!r.Int("groupNr", -kMaxIndex, kMaxIndex, g) || !r.OptionalInt("tileNr", -kMaxIndex, kMaxIndex, t) ||
            !r.OptionalInt("attachedNodePos", -kMaxIndex, kMaxIndex, pos) ||
            !r.OptionalInt("attachedNodeID", -kMaxIndex, kMaxIndex, id) || !r.OptionalInt("count", 1, 100, count))
            return r.Answer();
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        DataContainer* d = DataContainer::Instance();
        if (!stack || !d) return Error("no game scene");
        if (g < 0 || size_t(g) >= d->buildingsList.size()) return Error("no catalogue entry " + std::to_string(g));
        int shapes = int(d->buildingsList[size_t(g)].tiles_prefabs.size());
        if (t < 0 || t >= shapes) return Error("entry " + std::to_string(g) + " has no shape " + std::to_string(t));
        if ((pos == -1) != (id == -1) || (pos != -1 && (pos < 2 || pos > 4 || id < 0 || id > 12)))
            return Error("an attached node needs attachedNodePos 2..4 and attachedNodeID 0..12");
        for (int i = 0; i < count; ++i) stack->AddNewCard(g, t, pos, id, false);
        stack->UpdateCardsInDock();
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("dev_menu", [&app](const json& j) {
        Request r(j);
        bool open = false;
        if (!r.OptionalBool("open", open)) return r.Answer();
        DeveloperMenu* m = DeveloperMenu::Instance();
        if (!m) return Error("no developer menu in this scene");
        if (r.Has("open")) m->Show(open);
        else m->Toggle();
        app.Step(1);
        return json{{"open", m->IsOpen()}};
    });
    runner.AddCommand("dev_resource", [&app](const json& j) {
        Request r(j);
        int index = 0;
        double amount = 1;
        if (!r.Int("index", 0, 13, index) || !r.OptionalNumber("amount", 0, 1e9, amount)) return r.Answer();
        DataContainer* d = DataContainer::Instance();
        if (!d) return Error("no game scene");
        if (size_t(index) >= d->resources.size()) return Error("no resource " + std::to_string(index));
        if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) h->AddOrUpdateResourceTxt(index);
        d->AddResource(index, amount);
        app.Step(1);
        return json{{"resource", d->resources[size_t(index)]}};
    });
    runner.AddCommand("wheel", [&runner, &app](const json& j) {
        Request r(j);
        const eng::Application& a = app.engine().app();
        double x = a.screenWidth * 0.5, y = a.screenHeight * 0.5, n = 1;
        if (!r.OptionalNumber("x", 0, a.screenWidth, x) || !r.OptionalNumber("y", 0, a.screenHeight, y) ||
            !r.OptionalNumber("notches", -100, 100, n))
            return r.Answer();
        runner.driver().Scroll({float(x), float(y)}, float(n));
        return Clock(app);
    });
    runner.AddCommand("look_at_cell", [&app](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", 0, 1 << 24, index)) return r.Answer();
        if (!BringCellIntoView(index)) return Error("no cell " + std::to_string(index));
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("safe_area", [&app](const json& j) {
        Request r(j);
        eng::Application& a = app.engine().app();
        double x = 0, y = 0, w = a.screenWidth, h = a.screenHeight;
        if (!r.OptionalNumber("x", 0, a.screenWidth, x) || !r.OptionalNumber("y", 0, a.screenHeight, y) ||
            !r.OptionalNumber("width", 1, a.screenWidth, w) || !r.OptionalNumber("height", 1, a.screenHeight, h))
            return r.Answer();
        if (x + w > a.screenWidth || y + h > a.screenHeight) return Error("the safe area must lie inside the screen");
        a.safeArea = {float(x), float(y), float(w), float(h)};
        app.Step(1);
        return json{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
    });
    runner.AddCommand("tap_popup", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", 0, 1 << 24, index)) return r.Answer();
        eng::Vec2 p;
        if (!CoinPopupScreenPoint(index, p)) return Error("coin popup " + std::to_string(index) + " is not on screen");
        runner.driver().Tap(p);
        json a = Clock(app);
        a["x"] = p.x;
        a["y"] = p.y;
        return a;
    });
    runner.AddCommand("add_coins", [&app](const json& j) {
        Request r(j);
        double v = 0;
        if (!r.Number("amount", -1e15, 1e15, v)) return r.Answer();
        DataContainer* d = DataContainer::Instance();
        if (!d) return Error("no game scene");
        if (v >= 0) d->AddCoins(v);
        else d->RemoveCoins(-v);
        app.Step(1);
        json a = Clock(app);
        a["coins"] = d->coins;
        return a;
    });
    runner.AddCommand("land_pieces", [&app](const json&) {
        UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance();
        if (!c) return Error("no game scene");
        c->LandAllPieces();
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("dev_show_buttons", [&app](const json&) {
        UI_Panel_HUD* h = UI_Panel_HUD::Instance();
        if (!h) return Error("no game scene");
        h->ShowAllButtons2();  // what reaching level 2 of a resource does
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("shop_scroll_to", [&app](const json& j) {
        Request r(j);
        int id = 0;
        if (!r.Int("id", -kMaxIndex, kMaxIndex, id)) return r.Answer();
        if (!ScrollShopTo(id)) return Error("the shop shows no button for entry " + std::to_string(id));
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("dock_scroll", [&app](const json& j) {
        Request r(j);
        int card = -1;
        if (!r.OptionalInt("card", -1, kMaxIndex, card)) return r.Answer();
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        if (!stack || !stack->scrollRectcontent || !stack->button_addTiles) return Error("no game scene");
        eng::RectTransform* content = stack->scrollRectcontent;
        eng::GameObject* dock = content->gameObject()->parent();
        auto* view = dock ? dock->GetComponent<eng::RectTransform>() : nullptr;
        if (!view) return Error("the dock has no view");
        if (auto* scroll = dock->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
        // Where the card or the shop button is going (they glide after each change of the dock).
        if (card >= int(stack->cards.size())) return Error("no card " + std::to_string(card));
        const float w = view->rect().width;
        const float x = card >= 0 ? 360.0f * float(card) + 220.0f : 360.0f * float(stack->cards.size()) + 197.0f;
        content->anchoredPosition.x = std::clamp(w * 0.5f - x, std::min(0.0f, w - content->sizeDelta.x), 0.0f);
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("set_economy", [&app](const json& j) {
        Request r(j);
        DataContainer* d = DataContainer::Instance();
        if (!d) return Error("no game scene");
        double coins = d->coins, crowns = d->crowns, gems = d->gems, arch = d->archPoints;
        if (!r.OptionalNumber("coins", 0, 1e30, coins) || !r.OptionalNumber("crowns", 0, 1e30, crowns) ||
            !r.OptionalNumber("gems", 0, 1e30, gems) || !r.OptionalNumber("archPoints", 0, 1e30, arch))
            return r.Answer();
        if (r.Has("coins")) d->AddCoins(coins - d->coins);
        if (r.Has("crowns")) d->AddCrowns(crowns - d->crowns);
        if (r.Has("gems")) d->AddGems(gems - d->gems);
        if (r.Has("archPoints")) d->AddArchPoints(arch - d->archPoints);
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("state", [](const json&) { return State(); });
    AddSaveCommands(runner, app);
    AddSaveDriverCommands(runner, app);
}

}  // namespace orvale
