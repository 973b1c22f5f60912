/*
 * Reports what the player sees around the island: the HUD's counters and buttons, the window
 * panels and the camera's framing. AddHud fills three independent sections, "hud", "panels" and
 * "camera", each only when its singleton exists. GameRunner::HudState calls the same function on
 * an empty object, so the short answer and the full state cannot differ in form.
 */
#include "app/headless/RunnerState.h"

#include "app/headless/GameRunner.h"
#include "app/scene/CameraFraming.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/ui/UI_PanelShell.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;
using namespace runner_state;

namespace runner_state {

// The HUD's counters, labels and buttons, the panels and the camera framing.
void AddHud(json& st) {
    if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) {
        json labels = json::array();
        // Labels are reported in the order of texts_resource; the resource is named by "id", not
        // by the position.
        for (size_t p = 0; p < h->texts_resource.size(); ++p) {
            // "value" is res_value, but "fill" is computed from res_value_actual, so the two need
            // not agree at a given moment. When res_needed is 0 or less the fill is 0.0, which
            // avoids a division by zero.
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
        // "full" is added only when the coin text exists; otherwise the value stays exactly as
        // TextJson returned it.
        if (h->text_coins) coins["full"] = h->CoinsAtCap();
        // A HUD without a canvas group counts as shown, since nothing can fade it; with one, an
        // alpha above 0 is enough, so a half-faded HUD is still shown.
        st["hud"] = {{"coins", std::move(coins)},
                     {"crowns", TextJson(h->text_crowns)},
                     {"gems", TextJson(h->text_gems)},
                     {"archPoints", TextJson(h->text_archPoints)},
                     {"taxIncome", {{"shown", Shown(h->taxIncome)}, {"text", TextJson(h->text_taxIncome)}}},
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
            // Here a missing canvas group means not shown, the opposite of the HUD's rule above. A
            // panel that is fading out is still shown until its alpha reaches 0.
            const bool shown = e.cg && e.cg->alpha > 0;
            if (shown) open.push_back(e.panel->PanelName());
            // "shown" follows the alpha, "opened" and the two counts are the panel's own records,
            // and "hiding" comes from UI_Windows. Kept apart, they let a reader tell a panel that
            // is closing from one that is open.
            panels.push_back({{"name", e.panel->PanelName()},
                              {"shown", shown},
                              {"hiding", w->IsHiding(e.cg)},
                              {"opened", e.panel->opened},
                              {"openCount", e.panel->openCount},
                              {"closeCount", e.panel->closeCount}});
        }
        // "open" holds only the names of the panels shown now, in the same order as "all". With no
        // window background, backgroundBlocks is false.
        st["panels"] = {{"open", std::move(open)},
                        {"anyFullscreenPanelOpened", w->anyFullscreenPanelOpened},
                        {"backgroundBlocks", w->windowBackground && w->windowBackground->blocksRaycasts},
                        {"hidesPending", w->HidesPending()},
                        {"all", std::move(panels)}};
    }
    if (CameraFraming* f = CameraFraming::Instance()) {
        const eng::UIRect free = f->FreeArea();
        // Only the vertical extent of the free area is reported. The island's corners are given as
        // [x, y] pairs.
        json cam = {{"freeArea", {{"y", free.y}, {"height", free.height}}},
                    {"islandMin", {f->islandMin().x, f->islandMin().y}},
                    {"islandMax", {f->islandMax().x, f->islandMax().y}},
                    {"islandInView", f->IslandInView()},
                    {"recentreShown", Shown(f->recentreButton.get())}};
        // The controller and the main camera are looked up separately from the framing, so
        // "bounds" and "orthographicSize" can each be missing.
        if (eng::CameraController* cc = eng::CameraController::current())
            cam["bounds"] = {{"min", {cc->boundsMin().x, cc->boundsMin().y}},
                             {"max", {cc->boundsMax().x, cc->boundsMax().y}}};
        if (eng::Camera* c = eng::Camera::main()) cam["orthographicSize"] = c->orthographicSize;
        st["camera"] = std::move(cam);
    }
}

}  // namespace runner_state

// Returns the HUD, panel and camera sections alone, without the cost of gathering the whole state.
json GameRunner::HudState() {
    json st = json::object();
    runner_state::AddHud(st);
    return st;
}

}  // namespace orvale
