/*
 * Gives a headless runner its game commands and a JSON picture of the game's state. A typical
 * handler reads its arguments through Request and returns that object's answer when one is
 * invalid, looks up the scene object it needs through a static Instance(), acts on it, and steps
 * the app so that the change takes effect before it answers. Commands that touch the board or a
 * popup first move the view when their target is covered, then find its screen point again. State
 * starts from the HUD's values and lets one helper after another add its part.
 */
#include "app/headless/GameRunner.h"

#include <algorithm>
#include <string>

#include "app/headless/GameRunnerSave.h"
#include "app/headless/GameRunnerSettings.h"
#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/headless/RunnerState.h"
#include "app/headless/SaveRunnerState.h"
#include "app/scene/DeveloperMenu.h"
#include "game/economy/DataContainer.h"
#include "game/economy/Data_Building.h"
#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace orvale {
using nlohmann::json;

namespace {

// For failures found after the arguments were read, such as an absent scene or entry. Bad
// arguments are answered by Request itself.
json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

// Indexes a request may name; what lies outside the board or the lists answers its own error.
constexpr long long kMaxIndex = 1000000;

// Scrolls the shop's tab page so the button of catalogue entry `id` stands in the middle of its view.
bool ScrollShopTo(int id) {
    // Only moves the page's content: it neither opens the shop nor switches tabs. False when there
    // is no shop, no button with this id, or no view to scroll in.
    UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
    if (!shop) return false;
    eng::GameObject* button = nullptr;
    eng::RectTransform* content = nullptr;
    // The normal and the special buttons sit on separate pages, so the content to scroll is picked
    // together with the button.
    for (auto* b : shop->buttons_normal)
        if (b->id == id) button = b->gameObject(), content = shop->scrollRect_content_basic;
    for (auto* b : shop->buttons_special)
        if (b->id == id) button = b->gameObject(), content = shop->scrollRect_content_special;
    if (!button || !content) return false;
    auto* rect = button->GetComponent<eng::RectTransform>();
    // The content's parent is the window it slides behind: its height is what can be seen at once,
    // and it carries the ScrollRect.
    eng::GameObject* page = content->gameObject()->parent();
    auto* view = page ? page->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !view) return false;
    // Speed left over from an earlier drag would carry the page on from the position set below.
    if (auto* scroll = page->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
    const float viewH = view->rect().height;
    // Positions run downwards from the content's top as negative y, so the sign is turned to get a
    // distance.
    const float centreFromTop = -rect->anchoredPosition.y;
    // Never below 0, so content shorter than its view stays at the top and the clamp below gets a
    // valid range.
    const float maxScroll = std::max(0.0f, content->sizeDelta.y - viewH);
    const float scroll = std::clamp(centreFromTop - viewH * 0.5f, 0.0f, maxScroll);
    // Unscrolled content has y at minus half its height, and scrolling adds to that. A button at y
    // = -900 in content 2000 high, with a view of 800, gives scroll 900 - 400 = 500 within
    // 0..1200, and y = -1000 + 500 = -500.
    content->anchoredPosition = {content->anchoredPosition.x, -0.5f * content->sizeDelta.y + scroll};
    return true;
}

}  // namespace

json GameRunner::State() {
    using namespace runner_state;
    // Creates the object that the helpers below add to, so it has to come first.
    json st = HudState();
    AddBoard(st);
    AddStack(st);
    AddEconomy(st);
    AddPlacement(st);
    AddRewards(st);
    AddGuidance(st);
    AddOffers(st);
    AddShop(st);
    AddAchievements(st);
    AddAmbience(st);
    AddSettings(st);
    AddMap(st);
    AddLanguage(st);
    AddRender(st);
    // Assigned before AddSaveState: the other way round, this would replace what the save driver
    // had merged in.
    st["save"] = SaveState();
    AddSaveState(st);  // the save driver: merged into "save"
    return st;
}

// The handlers keep references to `runner` and `app`, not copies, so both must live as long as
// commands can be called.
void GameRunner::AddCommands(Runner& runner, RunnerHost& app) {
    runner_state::AddSoundCommands(runner);
    runner.AddCommand("new_game", [&runner, &app](const json& j) {
        Request r(j);
        bool past = false;
        if (!r.OptionalBool("past_tutorial", past)) return r.Answer();
        // Stays in force for the scenes opened later (a restart starts past the tutorial too).
        UI_Tutorial::startPastTutorial = past;
        // The tutorial flag is set before this call, so the scene's objects find it when they
        // start. Without the argument it goes back to false, whatever an earlier new_game chose.
        app.LoadScene(0);
        app.Step(2);  // the start scene opens the game scene, whose objects start
        // Where the map shows for a moment first (the player's front ends), until the game is up.
        for (int i = 0; i < 1200 && !(app.scene() && app.scene()->buildIndex() == 1); ++i) app.Step(1);
        // Taken after the wait, so the clock includes the steps it used. The wait ends as soon as
        // the scene with build index 1 is up, and after 1200 steps at the latest.
        json a = runner.ClockAnswer();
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
        // The interface is asked only once a screen point exists, since `p` holds no point
        // otherwise. The single step lets the moved view take effect before the tap.
        if ((!CellScreenPoint(index, p) || (es && es->IsPointerOverUI(p))) && BringCellIntoView(index)) app.Step(1);
        // The point is looked up anew through the function handed over, because `p` may date from
        // before the view moved.
        return runner.TapFound([index](eng::Vec2& at) { return CellScreenPoint(index, at); },
                               "cell " + std::to_string(index));
    });
    runner.AddCommand("long_press_cell", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        double seconds = 0.3;
        if (!r.Int("index", -kMaxIndex, kMaxIndex, index) || !r.OptionalNumber("seconds", 0, 10, seconds))
            return r.Answer();
        // The finger goes where a player's would: on the screen, clear of the interface. A cell off
        // the screen or under the HUD or the dock is first brought into the free part of it.
        auto onScreen = [&app](eng::Vec2 p) {
            // The right and top borders are already outside: on a screen 1080 wide, x = 1079.5
            // counts and x = 1080 does not.
            const eng::Application& a = app.engine().app();
            return p.x >= 0 && p.y >= 0 && p.x < float(a.screenWidth) && p.y < float(a.screenHeight);
        };
        // Stricter than onScreen: the point must also have no interface above it. Without an event
        // system only the screen's borders count.
        auto clear = [&onScreen](eng::Vec2 p) {
            eng::EventSystem* es = eng::EventSystem::current();
            return onScreen(p) && !(es && es->IsPointerOverUI(p));
        };
        eng::Vec2 p;
        if ((!CellScreenPoint(index, p) || !clear(p)) && BringCellIntoView(index)) app.Step(1);
        // Looks the point up again, as the view may have moved. Now only the screen's borders
        // decide: a cell that still lies under the interface is pressed all the same.
        if (!CellScreenPoint(index, p) || !onScreen(p))
            return Error("cell " + std::to_string(index) + " is not on screen");
        return runner.TapAt(p, seconds);
    });
    runner.AddCommand("cell_point", [](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", -kMaxIndex, kMaxIndex, index)) return r.Answer();
        eng::Vec2 p;
        // Neither moves the view nor steps the game, unlike the tap commands, so the point holds
        // only until the camera moves.
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        return json{{"x", p.x}, {"y", p.y}};
    });
    runner.AddCommand("hold", [&runner, &app](const json& j) {
        Request r(j);
        double s = 0;
        if (!r.Number("seconds", 0, 1e6, s)) return r.Answer();
        app.Advance(s);
        return runner.ClockAnswer();
    });
    runner.AddCommand("free_tiles", [&runner, &app](const json&) {
        UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
        if (!shop) return Error("no game scene");
        shop->AddFreeTiles();
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("add_card", [&runner, &app](const json& j) {
        Request r(j);
        // -1 stands for "no attached node" in both `pos` and `id`. Without further arguments one
        // card of the entry's first shape is added.
        int g = 0, t = 0, pos = -1, id = -1, count = 1;
        if (!r.Int("groupNr", -kMaxIndex, kMaxIndex, g) || !r.OptionalInt("tileNr", -kMaxIndex, kMaxIndex, t) ||
            !r.OptionalInt("attachedNodePos", -kMaxIndex, kMaxIndex, pos) ||
            !r.OptionalInt("attachedNodeID", -kMaxIndex, kMaxIndex, id) || !r.OptionalInt("count", 1, 100, count))
            return r.Answer();
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        DataContainer* d = DataContainer::Instance();
        if (!stack || !d) return Error("no game scene");
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index.
        if (g < 0 || size_t(g) >= d->buildingsList.size()) return Error("no catalogue entry " + std::to_string(g));
        int shapes = int(d->buildingsList[size_t(g)].tiles_prefabs.size());
        if (t < 0 || t >= shapes) return Error("entry " + std::to_string(g) + " has no shape " + std::to_string(t));
        // Position and id come together or not at all: 3 with 5 passes, 3 alone fails, and so does
        // 1 with 5 because positions start at 2.
        if ((pos == -1) != (id == -1) || (pos != -1 && (pos < 2 || pos > 4 || id < 0 || id > 12)))
            return Error("an attached node needs attachedNodePos 2..4 and attachedNodeID 0..12");
        // The checks above are done before the first card, so a refused request adds none. The
        // dock is updated once after the loop, not for each of up to 100 cards.
        for (int i = 0; i < count; ++i) stack->AddNewCard(g, t, pos, id, false);
        stack->UpdateCardsInDock();
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("dev_menu", [&app](const json& j) {
        Request r(j);
        bool open = false;
        if (!r.OptionalBool("open", open)) return r.Answer();
        DeveloperMenu* m = DeveloperMenu::Instance();
        if (!m) return Error("no developer menu in this scene");
        // A missing "open" differs from false: {"open": false} closes the menu, while an empty
        // request flips it.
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
        // The range accepted above is fixed, while the list's length comes from the loaded data,
        // so it is checked separately.
        if (size_t(index) >= d->resources.size()) return Error("no resource " + std::to_string(index));
        // The HUD is optional here: without one the amount is still added.
        if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) h->AddOrUpdateResourceTxt(index);
        d->AddResource(index, amount);
        app.Step(1);
        return json{{"resource", d->resources[size_t(index)]}};
    });
    runner.AddCommand("wheel", [&runner, &app](const json& j) {
        Request r(j);
        const eng::Application& a = app.engine().app();
        // Arguments left out keep these values: one notch in the middle of the screen.
        double x = a.screenWidth * 0.5, y = a.screenHeight * 0.5, n = 1;
        if (!r.OptionalNumber("x", 0, a.screenWidth, x) || !r.OptionalNumber("y", 0, a.screenHeight, y) ||
            !r.OptionalNumber("notches", -100, 100, n))
            return r.Answer();
        runner.driver().Scroll({float(x), float(y)}, float(n));
        return runner.ClockAnswer();
    });
    runner.AddCommand("look_at_cell", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", 0, 1 << 24, index)) return r.Answer();
        if (!BringCellIntoView(index)) return Error("no cell " + std::to_string(index));
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("safe_area", [&app](const json& j) {
        Request r(j);
        eng::Application& a = app.engine().app();
        // Starts from the whole screen, so an empty request resets the safe area.
        double x = 0, y = 0, w = a.screenWidth, h = a.screenHeight;
        if (!r.OptionalNumber("x", 0, a.screenWidth, x) || !r.OptionalNumber("y", 0, a.screenHeight, y) ||
            !r.OptionalNumber("width", 1, a.screenWidth, w) || !r.OptionalNumber("height", 1, a.screenHeight, h))
            return r.Answer();
        // Each value may be in range while their sum is not: on a screen 1080 wide, x = 200 with
        // width 1000 ends at 1200. Giving x alone fails as well, because the width then stays
        // 1080.
        if (x + w > a.screenWidth || y + h > a.screenHeight) return Error("the safe area must lie inside the screen");
        a.safeArea = {float(x), float(y), float(w), float(h)};
        app.Step(1);
        return json{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
    });
    runner.AddCommand("tap_popup", [&runner, &app](const json& j) {
        Request r(j);
        int index = 0;
        if (!r.Int("index", 0, 1 << 24, index)) return r.Answer();
        // A popup under the HUD or the dock is first brought into the free part of the screen, as
        // a player's drag would (a tap there would reach the button above it instead).
        eng::Vec2 p;
        eng::EventSystem* es = eng::EventSystem::current();
        DataContainer* d = DataContainer::Instance();
        // The lookup comes first because the index is used on the popup list right below: only a
        // popup that was found may be read from it.
        if (d && CoinPopupScreenPoint(index, p) && es) {
            const World_CoinPopup* popup = d->coinPopups[size_t(index)];
            // The popup is itself a raycast target: the tap reaches it when the topmost target
            // there is the popup or a part of it.
            const eng::RaycastResult hit = es->Raycast(p);
            // With no raycast target at the point nothing covers the popup. Otherwise the walk
            // goes up from the object hit through its parents: meeting the popup means that it or
            // one of its parts is on top, and reaching the root without it means that something
            // else is.
            bool reaches = !hit;
            for (const eng::Transform* t = hit ? &hit.gameObject->transform() : nullptr; t && !reaches; t = t->parent())
                reaches = t->gameObject() == popup->gameObject();
            // After the step the popup has a new screen point, which the lookup handed to TapFound
            // then finds.
            if (!reaches && BringPointIntoView(popup->WorldPosition())) app.Step(1);
        }
        return runner.TapFound([index](eng::Vec2& at) { return CoinPopupScreenPoint(index, at); },
                               "coin popup " + std::to_string(index));
    });
    runner.AddCommand("add_coins", [&runner, &app](const json& j) {
        Request r(j);
        double v = 0;
        if (!r.Number("amount", -1e15, 1e15, v)) return r.Answer();
        DataContainer* d = DataContainer::Instance();
        if (!d) return Error("no game scene");
        // A negative amount is taken away as a positive one: -50 becomes RemoveCoins(50).
        if (v >= 0) d->AddCoins(v);
        else d->RemoveCoins(-v);
        app.Step(1);
        json a = runner.ClockAnswer();
        // Read after the step, so it is the balance the game holds now and not a sum worked out
        // here.
        a["coins"] = d->coins;
        return a;
    });
    runner.AddCommand("land_pieces", [&runner, &app](const json&) {
        UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance();
        if (!c) return Error("no game scene");
        c->LandAllPieces();
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("dev_show_buttons", [&runner, &app](const json&) {
        UI_Panel_HUD* h = UI_Panel_HUD::Instance();
        if (!h) return Error("no game scene");
        h->ShowAllButtons2();  // what reaching level 2 of a resource does
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("shop_scroll_to", [&runner, &app](const json& j) {
        Request r(j);
        int id = 0;
        if (!r.Int("id", -kMaxIndex, kMaxIndex, id)) return r.Answer();
        // One message for every reason ScrollShopTo can fail, including a scene without a shop.
        if (!ScrollShopTo(id)) return Error("the shop shows no button for entry " + std::to_string(id));
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("dock_scroll", [&runner, &app](const json& j) {
        Request r(j);
        // -1, the default, means the button behind the last card.
        int card = -1;
        if (!r.OptionalInt("card", -1, kMaxIndex, card)) return r.Answer();
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        // Both pointers are checked because the dock's parts may be unset even when the stack
        // exists.
        if (!stack || !stack->scrollRectcontent || !stack->button_addTiles) return Error("no game scene");
        eng::RectTransform* content = stack->scrollRectcontent;
        eng::GameObject* dock = content->gameObject()->parent();
        auto* view = dock ? dock->GetComponent<eng::RectTransform>() : nullptr;
        if (!view) return Error("the dock has no view");
        // As in the shop, a running scroll would move the dock away from the position set below.
        if (auto* scroll = dock->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
        // Where the card or the shop button is going (they glide after each change of the dock).
        if (card >= int(stack->cards.size())) return Error("no card " + std::to_string(card));
        const float w = view->rect().width;
        // Worked out from the dock's layout, 360 per card, not read from the moving objects. Card
        // 2 is centred at 720 + 220 = 940; with 3 cards the button is at 1080 + 197 = 1277.
        const float x = card >= 0 ? 360.0f * float(card) + 220.0f : 360.0f * float(stack->cards.size()) + 197.0f;
        // Moves the target to the middle of the view without leaving either end of the content.
        // With a view of 1000 and content of 1500 the range is -500..0: card 2 gives 500 - 940 =
        // -440, while card 0 gives 280 and is held at 0. The min keeps the lower bound from
        // passing 0 when the content is narrower than the view.
        content->anchoredPosition = eng::Vec2{std::clamp(w * 0.5f - x, std::min(0.0f, w - content->sizeDelta.x), 0.0f),
                                              content->anchoredPosition.y};
        app.Step(1);
        return runner.ClockAnswer();
    });
    runner.AddCommand("set_economy", [&runner, &app](const json& j) {
        Request r(j);
        DataContainer* d = DataContainer::Instance();
        if (!d) return Error("no game scene");
        // The present values are only placeholders for arguments left out; Has decides below what
        // is changed.
        double coins = d->coins, crowns = d->crowns, gems = d->gems, arch = d->archPoints;
        // All four are read before any is applied, so one bad value leaves the whole economy as it
        // was.
        if (!r.OptionalNumber("coins", 0, 1e30, coins) || !r.OptionalNumber("crowns", 0, 1e30, crowns) ||
            !r.OptionalNumber("gems", 0, 1e30, gems) || !r.OptionalNumber("archPoints", 0, 1e30, arch))
            return r.Answer();
        // The request names a final balance but the container takes changes, so the difference is
        // passed on: 200 wanted with 500 in hand gives -300.
        if (r.Has("coins")) d->AddCoins(coins - d->coins);
        if (r.Has("crowns")) d->AddCrowns(crowns - d->crowns);
        if (r.Has("gems")) d->AddGems(gems - d->gems);
        if (r.Has("archPoints")) d->AddArchPoints(arch - d->archPoints);
        app.Step(1);
        return runner.ClockAnswer();
    });
    // Takes no step, so asking for the state does not change it.
    runner.AddCommand("state", [](const json&) { return State(); });
    AddSaveCommands(runner, app);
    AddAchievementCommands(runner, app);
    AddSaveDriverCommands(runner, app);
    AddAmbienceCommands(runner);
    AddSettingsCommands(runner, app);
    AddMapCommands(runner, app);
    AddRenderCommands(runner, app);
}

}  // namespace orvale
