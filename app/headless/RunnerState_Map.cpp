/*
 * Reports the island map and the progress towards finishing the current island, and registers the
 * commands that drive them. AddMap merges two sources, the map controller and IslandCompletion,
 * into one "map" object. The commands work through the runner and its host: map_show loads the map
 * scene, map_enter taps the current island on it, and dev_island_complete raises resource levels
 * in the game scene until the goal is met.
 */
#include <algorithm>
#include <string>

#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/headless/RunnerState.h"
#include "app/headless/TestDriver.h"
#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/progression/IslandCompletion.h"
#include "game/progression/UI_Map_Controller.h"
#include "game/progression/UI_Map_Island_Controller.h"
#include "game/progression/UI_Panel_Won.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;

namespace {

// The common form of a refused command: "ok" is false and "error" holds the reason.
json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

const char* StateName(UI_Map_Island_Controller::State _s) {
    switch (_s) {
        case UI_Map_Island_Controller::State::done: return "done";
        case UI_Map_Island_Controller::State::current: return "current";
        case UI_Map_Island_Controller::State::locked: return "locked";
    }
    // Reached only by a value outside the three named states. Having no default case in the switch
    // lets a compiler warn when a new state is added without a name here.
    return "locked";
}

// Crowns an island's images show earned: those drawn in the earned crown's colour.
int CrownsShown(const UI_Map_Island_Controller& _i, const UI_Map_Controller& _m) {
    int n = 0;
    const eng::Color y = eng::Color::FromHex(_m.sprite_crown_y.colour);
    // Red, green and blue must match exactly, and alpha is ignored, so a half-transparent earned
    // crown still counts. Missing images are skipped, which keeps the result between 0 and 3.
    for (const eng::Image* c : {_i.img_crown_0, _i.img_crown_1, _i.img_crown_2})
        if (c && c->color.r == y.r && c->color.g == y.g && c->color.b == y.b) ++n;
    return n;
}

}  // namespace

namespace runner_state {

// The "map" object is written even when neither the map nor the island record exists; it then
// holds "shown" as false and the layout count.
void AddMap(json& st) {
    json m = json::object();
    m["shown"] = false;
    if (const UI_Map_Controller* map = UI_Map_Controller::Instance()) {
        json islands = json::array();
        for (const UI_Map_Island_Controller* i : map->islands) {
            if (!i) continue;
            // "crowns" is the stored number and "crownsShown" is counted from the image colours,
            // so a difference between them means the drawing does not match the data.
            islands.push_back({{"id", i->id},
                               {"label", Plain(i->text_nr)},
                               {"state", StateName(i->state)},
                               {"crowns", i->crownsCollected},
                               {"crownsShown", CrownsShown(*i, *map)},
                               {"path", i->gameObject()->Path()}});
        }
        m["shown"] = true;
        m["islands"] = islands;
        m["lvlsDone"] = map->lvlsDone;
        m["record"] = map->storeState;
        m["waitingForTap"] = map->waitingForTap;
        m["hint"] = Plain(map->text_hint);
    }
    // A static counter, so it can be read while no map exists.
    m["timesLaidOut"] = UI_Map_Controller::timesLaidOut;
    if (const IslandCompletion* c = IslandCompletion::Instance()) {
        const IslandStanding s = c->Standing();
        // lvlsDone and record may already have been set from the map above. When both sources
        // exist, IslandCompletion's values win because they are written last.
        m["lvlsDone"] = c->record.lvlsDone;
        m["crownsCollected"] = c->record.crownsCollected;
        m["record"] = c->storeState;
        // The island index counts from 0 inside the game and from 1 in the answer: island 0 is
        // reported as 1.
        m["progress"] = {{"island", s.island + 1}, {"levelUps", s.levelUps},
                         {"goal", s.goal},         {"types", s.types},
                         {"crowns", s.crowns},     {"met", s.met()},
                         {"allDone", s.allDone},   {"label", Plain(c->text_progress)}};
    }
    if (const UI_Panel_Won* w = UI_Panel_Won::Instance())
        m["wonPanel"] = {{"open", w->panelOpened}, {"accepts", w->accepts}, {"title", Plain(w->text_title)}};
    st["map"] = m;
}

}  // namespace runner_state

// The commands capture runner and app by reference, so both must live for as long as the commands
// can be called.
void AddMapCommands(Runner& runner, RunnerHost& app) {
    // The map, waiting for a tap (the game scene goes).
    runner.AddCommand("map_show", [&runner, &app](const json&) {
        // Set before the scene is loaded, so the flag is already true when the map's objects start
        // during the step that follows.
        UI_Map_Controller::holdForTap = true;
        app.LoadScene(0);
        app.Step(1);
        return runner.ClockAnswer();
    });
    // Taps the current island on the map; the game scene opens.
    runner.AddCommand("map_enter", [&runner, &app](const json&) {
        const UI_Map_Controller* map = UI_Map_Controller::Instance();
        if (!map) return Error("the map is not shown");
        for (const UI_Map_Island_Controller* i : map->islands) {
            // Only the first island marked current is used; null entries and the others are passed
            // over.
            if (!i || i->state != UI_Map_Island_Controller::State::current) continue;
            eng::Vec2 p;
            // The tap goes through the screen point of the island's widget, as a player's would.
            // If no such point can be found, the driver's own message is returned and nothing is
            // tapped.
            if (!runner.driver().WidgetTapPoint(i->gameObject()->Path(), p)) return Error(runner.driver().lastError());
            json a = runner.TapAt(p);
            app.Step(1);  // the game scene's objects start
            // The scene's build index lets the caller check that the game scene really opened; -1
            // means there is no scene.
            a["scene"] = app.scene() ? app.scene()->buildIndex() : -1;
            return a;
        }
        return Error("no island is current");
    });
    // Developer: levels resources up until the current island's goal is met, spread over `types`
    // resource types (1..14, default 6), and lets the won panel open.
    runner.AddCommand("dev_island_complete", [&runner, &app](const json& j) {
        Request r(j);
        int types = 6;
        // A value that is not accepted ends the command here with the request's own answer, before
        // any level is changed. If "types" is left out, it stays 6.
        if (!r.OptionalInt("types", 1, 14, types)) return r.Answer();
        IslandCompletion* c = IslandCompletion::Instance();
        DataContainer* d = DataContainer::Instance();
        if (!c || !d) return Error("no game scene");
        IslandStanding s = c->Standing();
        if (s.allDone) return Error("every island is finished");
        const int n = std::min(types, int(d->resources_targets_lvls.size()));
        // Raises one level per pass, taking the resource types in turn, until the goal is met and
        // enough types are covered. With types 3 the passes raise indexes 0, 1, 2, 0, 1 and so on.
        // Since both conditions must hold, the loop can go past the goal to reach the number of
        // types.
        for (int k = 0; s.levelUps < s.goal || s.types < n; ++k) {
            const int32_t idx = k % n;
            d->resources_targets_lvls[size_t(idx)] += 1;
            // The target is updated after its level has been raised, and the HUD label last, so
            // that the label is refreshed with the new target in place.
            d->UpdateResourceTarget(idx);
            if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) h->AddOrUpdateResourceTxt(idx);
            // The loop's condition reads s, so it has to be taken again after each raise.
            s = c->Standing();
        }
        // Lets game time run past the completion's look interval so that it can notice the goal:
        // with lookSeconds 0.5 this advances 0.55 seconds, with 0.1 it advances the minimum of
        // 0.3.
        app.Advance(std::max(0.3, double(c->lookSeconds) + 0.05));
        json a = runner.ClockAnswer();
        a["levelUps"] = s.levelUps;
        a["crowns"] = s.crowns;
        return a;
    });
}

}  // namespace orvale
