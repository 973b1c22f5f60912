// The game in a phone browser: WebGL2 on a full-page canvas, touch through the browser's touch
// events (each handler returns true, so the browser neither scrolls, zooms nor also reports a
// mouse click for the same tap), the mouse and wheel for desktop browsers.
//
// Hooks for the page and for browser tests: Module.orvaleTapCount (presses the game's input has
// seen), Module.orvaleSoundCount (sounds started), Module.orvaleStats (frame time and draw calls),
// and the exported functions below (orvale_tap_count, orvale_recorded_tile_count, the screen
// positions of board cells and widgets, the buildable cells, the developer menu).
// "?scene=gallery", "?scene=demo" or "?scene=bench" in the address picks another scene than the
// game. The asset folder (atlas, font, data files) is preloaded where eng::AssetDir() says.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/native/Frontend.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/economy/Data_Building.h"
#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/persistence/SavingScript.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/audio/Audio.h"
#include "platform/core/AssetDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/store/LocalStorageStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Page-side hooks. Their bodies are JavaScript: the formatter, which reads them as C++, keeps away.
// clang-format off
EM_JS(void, js_set_tap_count, (int n), { Module.orvaleTapCount = n; });
EM_JS(void, js_set_stats, (double frameMs, int drawCalls, int instances, int culled, int quads, int w, int h,
                           int frames), {
    var before = Module.orvaleStats ? Module.orvaleStats.frames : 0;
    Module.orvaleStats = {frameMs: frameMs, drawCalls: drawCalls, meshInstances: instances,
                          culledInstances: culled, uiQuads: quads, width: w, height: h, frames: before + frames};
});
EM_JS(void, js_set_sound_count, (int n), { Module.orvaleSoundCount = n; });
EM_JS(void, js_scene_param, (char* buf, int len), {
    var s = new URLSearchParams(location.search).get("scene") || "";
    stringToUTF8(s, buf, len);
});
EM_JS(int, js_tutorial_done_param, (), {
    return new URLSearchParams(location.search).get("tutorial") === "done" ? 1 : 0;
});
EM_JS(int, js_dev_param, (), { return new URLSearchParams(location.search).get('dev') == '1' ? 1 : 0; });
EM_JS(void, js_ready, (), {
    Module.orvaleTapCount = 0;
    if (Module.orvaleReady) Module.orvaleReady();
});
EM_JS(void, js_show_notice, (const char* text), {
    if (Module.orvaleShowNotice) Module.orvaleShowNotice(UTF8ToString(text));
});
EM_JS(void, js_failed, (const char* why), {
    if (Module.orvaleFailed) Module.orvaleFailed(UTF8ToString(why));
});
// clang-format on

namespace {

struct Web {
    std::unique_ptr<eng::LocalStorageStore> store;
    std::unique_ptr<orvale::Frontend> fe;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    int width = 0, height = 0;  // drawing buffer pixels
    double cssW = 1, cssH = 1;
    double lastMs = 0;
    int shownTaps = -1;
    int shownSounds = -1;
    std::string shownNotice;
    int noticeCheck = 0;
    bool audioResumed = false;
    bool mouseDown = false;
    std::vector<eng::Touch> touches;
    // Frame statistics for the page.
    double frameMsSum = 0;
    int framesSum = 0;
};
Web g;

const char* kCanvas = "#canvas";

float PixelRatio() { return float(g.width) / float(std::max(1.0, g.cssW)); }

// Canvas-relative CSS pixels (y down) -> screen points (drawing-buffer pixels, y up).
eng::Vec2 ToScreen(double cssX, double cssY) {
    float k = PixelRatio();
    return {float(cssX) * k, float(g.height) - float(cssY) * k};
}

void ResumeAudioOnce() {
    if (g.audioResumed) return;
    g.audioResumed = true;
    eng::Audio::Resume();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    ResumeAudioOnce();
    const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    g.touches.clear();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        if (ending && p.isChanged) continue;  // this finger just left
        eng::Touch t;
        t.fingerId = int(p.identifier);
        t.position = ToScreen(double(p.targetX), double(p.targetY));
        g.touches.push_back(t);
    }
    if (g.fe) g.fe->engine().input().SetTouches(g.touches.data(), int(g.touches.size()));
    return EM_TRUE;  // no scrolling, no zoom, no synthesized mouse click
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g.fe || !g.touches.empty()) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        ResumeAudioOnce();
        if (e->button != 0) return EM_TRUE;
        g.mouseDown = true;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button != 0) return EM_TRUE;
        g.mouseDown = false;
    }
    g.fe->engine().input().SetPointer(g.mouseDown, ToScreen(double(e->targetX), double(e->targetY)));
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    if (!g.fe) return EM_TRUE;
    // Pixel deltas of about 100 make one notch; line deltas of 3 likewise.
    double d = e->deltaY;
    if (e->deltaMode == DOM_DELTA_LINE) d *= 33.0;
    if (e->deltaMode == DOM_DELTA_PAGE) d *= 400.0;
    g.fe->engine().input().SetPointer(g.mouseDown, ToScreen(double(e->mouse.targetX), double(e->mouse.targetY)));
    g.fe->engine().input().AddScroll(float(-d / 100.0));
    return EM_TRUE;
}

void Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (dpr > 2.0) dpr = 2.0;  // sharp enough on phones, and half the fill work of 3x
    int pw = std::max(1, int(std::lround(w * dpr))), ph = std::max(1, int(std::lround(h * dpr)));
    g.cssW = std::max(1.0, w);
    g.cssH = std::max(1.0, h);
    if (pw != g.width || ph != g.height) {
        g.width = pw;
        g.height = ph;
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
    }
}

void Frame() {
    Resize();
    double now = emscripten_get_now();
    double dt = g.lastMs > 0 ? (now - g.lastMs) / 1000.0 : 1.0 / 60.0;
    g.lastMs = now;
    if (dt > 0.25) dt = 0.25;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    double t0 = emscripten_get_now();
    g.fe->Frame(dt, g.width, g.height);
    g.frameMsSum += emscripten_get_now() - t0;
    ++g.framesSum;
    if (g.fe->tapCount() != g.shownTaps) {
        g.shownTaps = g.fe->tapCount();
        js_set_tap_count(g.shownTaps);
    }
    if (eng::Audio::playCount() != g.shownSounds) {
        g.shownSounds = eng::Audio::playCount();
        js_set_sound_count(g.shownSounds);
    }
    // The store's word to the player changes while the game runs (another tab took the game over, the
    // browser refused a save): the page shows the new one.
    if (g.store && ++g.noticeCheck >= 60) {
        g.noticeCheck = 0;
        std::string notice = g.store->Notice();
        if (notice != g.shownNotice) {
            g.shownNotice = notice;
            js_show_notice(g.shownNotice.c_str());
        }
    }
    if (g.framesSum >= 30) {
        const eng::RenderStats& s = g.fe->renderer().stats();
        js_set_stats(g.frameMsSum / g.framesSum, s.drawCalls, s.meshInstances, s.culledInstances, s.uiQuads, g.width,
                     g.height, g.framesSum);
        g.frameMsSum = 0;
        g.framesSum = 0;
    }
}

std::string SceneParam() {
    char buf[32] = {};
    js_scene_param(buf, int(sizeof buf));
    return buf;
}

// A screen point (drawing-buffer pixels, y up) as JSON for the page, with the same point in CSS
// pixels from the canvas's top-left corner (what a page's touch or click needs).
const char* PointJson(eng::Vec2 p) {
    static char buf[160];
    float k = PixelRatio();
    std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"cssX\":%.2f,\"cssY\":%.2f}", double(p.x), double(p.y),
                  double(p.x / k), double((float(g.height) - p.y) / k));
    return buf;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int orvale_tap_count() { return g.fe ? g.fe->tapCount() : 0; }

// Where the main camera shows the centre of board cell `index` now; "null" when there is no
// board, no such cell or the camera cannot see it.
EMSCRIPTEN_KEEPALIVE const char* orvale_cell_screen_pos(int index) {
    HexGrid* grid = HexGrid::Instance();
    eng::Camera* cam = eng::Camera::main();
    HexCell* cell = grid ? grid->GetCell(index) : nullptr;
    if (!cell || !cam) return "null";
    eng::Vec3 s = cam->WorldToScreenPoint(cell->transform().position());
    if (s.z <= 0) return "null";
    return PointJson({s.x, s.y});
}

// The centre of the widget at `path` (e.g. "Canvas/BuildButtons/Accept"); "null" when it is
// missing, inactive or has no screen rectangle.
EMSCRIPTEN_KEEPALIVE const char* orvale_widget_screen_pos(const char* path) {
    eng::Scene* scene = g.fe ? g.fe->engine().scene() : nullptr;
    eng::GameObject* obj = scene && path ? scene->Find(path) : nullptr;
    if (!obj || !obj->activeInHierarchy()) return "null";
    auto* rt = obj->GetComponent<eng::RectTransform>();
    eng::UIRect r;
    if (!rt || !rt->GetScreenRect(r)) return "null";
    return PointJson(r.center());
}

// The cells a tile may go on now, as a JSON array of indices.
EMSCRIPTEN_KEEPALIVE const char* orvale_buildable_cells() {
    static std::string out;
    out = "[";
    if (HexGrid* grid = HexGrid::Instance())
        for (HexCell* c : grid->cells)
            if (c && c->hexState == HexCell::canBuild) out += (out.size() > 1 ? "," : "") + std::to_string(c->index);
    out += "]";
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE void orvale_toggle_dev_menu() { ToggleDeveloperMenu(); }

// Puts one tile of catalogue entry `groupNr`, shape `tileNr`, into the stack (tests and bots that
// need a particular tile; the developer menu draws the shape).
EMSCRIPTEN_KEEPALIVE int orvale_add_card(int groupNr, int tileNr) {
    UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
    DataContainer* d = DataContainer::Instance();
    if (!stack || !d || groupNr < 0 || size_t(groupNr) >= d->buildingsList.size()) return 0;
    if (tileNr < 0 || size_t(tileNr) >= d->buildingsList[size_t(groupNr)].tiles_prefabs.size()) return 0;
    stack->AddNewCard(groupNr, tileNr, -1, -1, false);
    stack->UpdateCardsInDock();
    return 1;
}

// Coins held now (-1 without a game scene).
EMSCRIPTEN_KEEPALIVE double orvale_coins() {
    DataContainer* d = DataContainer::Instance();
    return d ? d->coins : -1;
}

// A currency held now, by name ("coins", "crowns", "gems", "archPoints"); -1 without a game scene
// or for another name.
EMSCRIPTEN_KEEPALIVE double orvale_currency(const char* name) {
    DataContainer* d = DataContainer::Instance();
    const std::string n = name ? name : "";
    if (!d) return -1;
    if (n == "coins") return d->coins;
    if (n == "crowns") return d->crowns;
    if (n == "gems") return d->gems;
    if (n == "archPoints") return d->archPoints;
    return -1;
}

// Sets a balance ("coins", "crowns", "gems", "archPoints") to `value` through the economy's own add
// operations, as the game runner's set_economy does (test set-ups: a player who has earned that
// much). 1 when set; 0 without a game scene, for another name or a value outside 0..1e30.
EMSCRIPTEN_KEEPALIVE int orvale_set_balance(const char* name, double value) {
    DataContainer* d = DataContainer::Instance();
    const std::string n = name ? name : "";
    if (!d || !std::isfinite(value) || value < 0 || value > 1e30) return 0;
    if (n == "coins") d->AddCoins(value - d->coins);
    else if (n == "crowns") d->AddCrowns(value - d->crowns);
    else if (n == "gems") d->AddGems(value - d->gems);
    else if (n == "archPoints") d->AddArchPoints(value - d->archPoints);
    else return 0;
    return 1;
}

// What a player earns and spends, as JSON: the cap and the special-tile counters, per catalogue
// entry its lock state and levels, the dock's cards in order (widget path, type, shape, count),
// the coin popups in creation order (group, type, amount offered, state, whether shown, the amount
// text and the page point in CSS pixels), the pieces in the air and the notification showing.
// "null" without a game scene.
EMSCRIPTEN_KEEPALIVE const char* orvale_play_state() {
    static std::string out;
    DataContainer* d = DataContainer::Instance();
    if (!d) return "null";
    nlohmann::json types = nlohmann::json::array();
    for (size_t i = 0; i < d->buildingsList.size(); ++i) {
        const Data_Building& b = d->buildingsList[i];
        types.push_back({{"unlocked", i < d->buildingsUnlocked.size() ? d->buildingsUnlocked[i] : 0},
                         {"buyedPacks", b.buyedPacks},
                         {"actualPrice", b.actualPrice},
                         {"lvl", b.lvl},
                         {"actualProd", b.actualProd},
                         {"tilesPackLvl", b.tilesPackLvl}});
    }
    nlohmann::json popups = nlohmann::json::array();
    const float k = PixelRatio();
    for (const World_CoinPopup* p : d->coinPopups) {
        if (!p) continue;
        const char* state = p->phase() == World_CoinPopup::Phase::producing ? "producing"
                            : p->phase() == World_CoinPopup::Phase::ended   ? "ended"
                            : p->waitForCollect                             ? "waiting_for_cap"
                                                                            : "offering";
        const bool labelShown = p->label && p->label->activeInHierarchy() && p->text_amount;
        const eng::Vec2 s = p->ScreenPosition();
        popups.push_back({{"groupNr", p->nodeGroupNr},
                          {"type", p->id},
                          {"automatic", p->IsAutomatic()},
                          {"amount", p->amount},
                          {"state", state},
                          {"shown", p->shown()},
                          {"text", labelShown ? p->text_amount->plainText() : ""},
                          {"cssX", s.x / k},
                          {"cssY", (float(g.height) - s.y) / k}});
    }
    nlohmann::json note = nullptr;
    if (const UI_Panel_Notifications* n = UI_Panel_Notifications::Instance())
        note = {{"showing", n->opened}, {"text", n->text()}, {"dropped", n->dropped()}};
    nlohmann::json cards = nlohmann::json::array();
    if (const UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance())
        for (const UI_Card_Tile* c : stack->cards)
            if (c)
                cards.push_back({{"path", c->gameObject()->Path()},
                                 {"groupNr", c->groupNr},
                                 {"tileNr", c->tileNr},
                                 {"nrOfCards", c->nrOfCards}});
    const UI_ResourcesPopupController* pieces = UI_ResourcesPopupController::Instance();
    nlohmann::json st = {{"coins", d->coins},
                         {"coins_max", d->coins_max},
                         {"crowns", d->crowns},
                         {"gems", d->gems},
                         {"builded_banks", d->builded_banks},
                         {"builded_tax_collectors", d->builded_tax_collectors},
                         {"types", std::move(types)},
                         {"cards", std::move(cards)},
                         {"coinPopups", std::move(popups)},
                         {"piecesFlying", pieces ? pieces->FlyingCount() : 0},
                         {"notification", std::move(note)}};
    out = st.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The text the label at `path` shows (or, when that object has none, the first label under it),
// as JSON {"text": with markup, "plain": without, sprites as U+FFFC}; "null" when there is no
// such object, it is not shown or it has no label.
EMSCRIPTEN_KEEPALIVE const char* orvale_widget_text(const char* path) {
    static std::string out;
    eng::Scene* scene = g.fe ? g.fe->engine().scene() : nullptr;
    eng::GameObject* obj = scene && path ? scene->Find(path) : nullptr;
    if (!obj || !obj->activeInHierarchy()) return "null";
    const eng::Text* t = obj->GetComponent<eng::Text>();
    if (!t) {
        std::vector<eng::Text*> all;
        obj->GetComponentsInChildren<eng::Text>(all, false);
        if (!all.empty()) t = all.front();
    }
    if (!t) return "null";
    out = nlohmann::json{{"text", t->text}, {"plain", t->plainText()}}.dump(-1, ' ', false,
                                                                            nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The page was hidden (1: visibilitychange to hidden, pagehide) or shown again (0). Phones end
// background tabs without any unload event, so a hidden page is a paused application: the game
// saves and the store is flushed.
EMSCRIPTEN_KEEPALIVE void orvale_app_pause(int paused) {
    if (g.fe) g.fe->SetPaused(paused != 0);
}

// The page is going away for good (pagehide of a page not kept for going back, beforeunload): the
// game saves as it does on quitting, with no one-second limit of repeated saves. The store starts
// its durable write before this returns.
EMSCRIPTEN_KEEPALIVE void orvale_app_leaving() {
    if (SavingScript* s = SavingScript::Instance()) s->OnApplicationQuit();
    if (g.store) g.store->Flush();
}

// What the store says to the player ("" when nothing): open elsewhere, no storage, storage full.
EMSCRIPTEN_KEEPALIVE const char* orvale_store_notice() {
    static std::string notice;
    notice = g.store ? g.store->Notice() : std::string();
    return notice.c_str();
}

// The saves as JSON: `saveCount` (saves the store took), `lastSaveResult`, `playerNotice`, the
// store's `writable`, `generation` and `fromDatabase` (the game went on from the database copy).
EMSCRIPTEN_KEEPALIVE const char* orvale_save_state() {
    static std::string out;
    SavingScript* s = SavingScript::Instance();
    out = nlohmann::json{{"saveCount", s ? s->saveCount : 0},
                         {"lastSaveResult", s ? s->lastSaveResult : std::string()},
                         {"playerNotice", s ? s->playerNotice : std::string()},
                         {"writable", g.store && g.store->Writable()},
                         {"generation", g.store ? g.store->Generation() : 0},
                         {"fromDatabase", g.store && g.store->LoadedFromDurable()}}
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// Developer pages only (?dev=1): a key of the save store written, deleted or read as the game does
// (1 when the store took the write; the value or null as JSON for a read).
EMSCRIPTEN_KEEPALIVE int orvale_store_set(const char* key, const char* value) {
    if (!DeveloperMenuEnabled() || !g.store || !key) return 0;
    return value ? g.store->Set(key, value) : g.store->Delete(key);
}

EMSCRIPTEN_KEEPALIVE const char* orvale_store_get(const char* key) {
    static std::string out;
    if (!DeveloperMenuEnabled() || !g.store || !key) return "null";
    const eng::StoreRead r = g.store->Read(key);
    out = r.found() ? nlohmann::json(r.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                    : std::string("null");
    return out.c_str();
}

// Hooks for browser tests of the guides and the reward offers: reading what the player is shown,
// and set-ups that stand for play a test does not need to repeat.

// The first-run and bank tutorials as JSON: `running`, `tutNr`, `tutNr8_nr`, `initTutorialDone`,
// `bankTutNr`, `bankTutorialDone`, `layerShown`, `text` (the text box's text while it shows);
// "null" without a game scene.
EMSCRIPTEN_KEEPALIVE const char* orvale_tutorial_state() {
    static std::string out;
    UI_Tutorial* t = UI_Tutorial::Instance();
    if (!t) return "null";
    const bool textShown = t->text_tutorial && t->text_tutorial->gameObject()->activeInHierarchy();
    out =
        nlohmann::json{
            {"running", t->Running()},       {"tutNr", t->tutNr},
            {"tutNr8_nr", t->tutNr8_nr},     {"initTutorialDone", t->initTutorialDone},
            {"bankTutNr", t->bankTutNr},     {"bankTutorialDone", t->bankTutorialDone},
            {"layerShown", t->LayerShown()}, {"text", textShown ? t->text_tutorial->plainText() : std::string()}}
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The doubled-income bonus as JSON: `level` (the next ladder step), `secondsLeft`, `multiplier`
// and `hudTimer` (the HUD's countdown text); "null" without a game scene.
EMSCRIPTEN_KEEPALIVE const char* orvale_bonus_state() {
    static std::string out;
    Ads_Controller* a = Ads_Controller::Instance();
    if (!a) return "null";
    std::string hudTimer;
    if (UI_Panel_HUD* h = UI_Panel_HUD::Instance(); h && h->timer_revenue_x2)
        if (auto* t = h->timer_revenue_x2->GetComponent<eng::Text>()) hudTimer = t->plainText();
    out = nlohmann::json{{"level", a->revX2Lvl},
                         {"secondsLeft", a->timer_rev_x2_ad},
                         {"multiplier", a->actualrevX2Value},
                         {"hudTimer", hudTimer}}
              .dump();
    return out.c_str();
}

// Test set-up: raises resource `index` to `amount` (never lowers it) through the economy, as
// closing groups of that type would. Returns the amount held after, -1 without a game scene or
// for an index or amount out of range.
EMSCRIPTEN_KEEPALIVE double orvale_set_resource(int index, double amount) {
    DataContainer* d = DataContainer::Instance();
    if (!d || index < 0 || size_t(index) >= d->resources.size() || !(amount >= 0 && amount <= 1e9)) return -1;
    const double have = d->resources[size_t(index)];
    if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) h->AddOrUpdateResourceTxt(index);
    if (amount > have) d->AddResource(index, amount - have);
    return d->resources[size_t(index)];
}

// Test set-up: adds `amount` coins (a negative amount spends) as a reward or a purchase would, so
// popups waiting for room below the cap try again. Returns the coins held after, -1 without a
// game scene or for an amount out of range.
EMSCRIPTEN_KEEPALIVE double orvale_add_coins(double amount) {
    DataContainer* d = DataContainer::Instance();
    if (!d || !(amount >= -1e15 && amount <= 1e15)) return -1;
    if (amount >= 0) d->AddCoins(amount);
    else d->RemoveCoins(-amount);
    return d->coins;
}

// What the economy earns and holds beyond the currencies, as JSON: `coins_max`, `coinsPerMin`
// (the offline income), `builded_banks`, `builded_tax_collectors`, `secondsAway` (the offline
// seconds of the last load or resume) and `welcomeShown`; "null" without a game scene.
EMSCRIPTEN_KEEPALIVE const char* orvale_economy_state() {
    static std::string out;
    DataContainer* d = DataContainer::Instance();
    if (!d) return "null";
    SavingScript* s = SavingScript::Instance();
    out = nlohmann::json{{"coins_max", d->coins_max},
                         {"coinsPerMin", d->coinsPerMin},
                         {"builded_banks", d->builded_banks},
                         {"builded_tax_collectors", d->builded_tax_collectors},
                         {"secondsAway", s ? s->secondsDifference : 0},
                         {"welcomeShown", UI_Panel_Welcome::Instance() && UI_Panel_Welcome::Instance()->Shown()}}
              .dump();
    return out.c_str();
}

}  // extern "C"

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // page screenshots see the last frame
    g.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (g.gl <= 0) {
        eng::Log::Error("web: this browser gives no WebGL2 context");
        js_failed("WebGL2 is not available in this browser.");
        return 1;
    }
    emscripten_webgl_make_context_current(g.gl);
    Resize();

    g.store = std::make_unique<eng::LocalStorageStore>();
    g.shownNotice = g.store->Notice();  // the page shows it once the game is up
    if (!g.shownNotice.empty()) eng::Log::Warning("save store: " + g.shownNotice);
    g.fe = std::make_unique<orvale::Frontend>();
    g.fe->engine().app().saveStore = g.store.get();
    if (!g.fe->Init(eng::AssetDir(), g.width, g.height)) {
        js_failed("The renderer could not start.");
        return 1;
    }
    // The developer menu only behind ?dev=1: players never see it.
    SetDeveloperMenuEnabled(js_dev_param() == 1);
    orvale::StartScene scene = orvale::StartScene::Game;
    std::string asked = SceneParam();
    if (!asked.empty() && !orvale::ParseStartScene(asked, scene))
        eng::Log::Warning("web: no scene '" + asked + "' (game, gallery, demo or bench); opening the game");
    // A developer start (?tutorial=done): the game as it stands right after the first-run tutorial.
    UI_Tutorial::startPastTutorial = js_tutorial_done_param() != 0;
    std::string error;
    if (!g.fe->Open(scene, error)) {
        eng::Log::Error(std::string("web: the ") + orvale::StartSceneName(scene) + " cannot start: " + error);
        js_failed(("The game could not start: " + error).c_str());
        return 1;
    }

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);

    js_ready();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
