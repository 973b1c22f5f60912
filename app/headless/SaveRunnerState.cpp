/*
 * Reports saving and the welcome-back panel in the runner's state answer, and adds the
 * "show_welcome" and "save" commands. AddSaveState reads the live singletons and leaves out the
 * parts whose owner does not exist. The commands change those same singletons and then step the
 * host one frame, so the next state answer shows their effect.
 */
#include "app/headless/SaveRunnerState.h"

#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/persistence/SavingScript.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Panel_Splash.h"
#include "game/ui/UI_Windows.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;

namespace {

// A value without a case of its own reads as "none", so a new load source needs a line here to be
// told apart.
const char* SourceName(SavingScript::LoadSource s) {
    switch (s) {
        case SavingScript::LoadSource::newGame: return "new game";
        case SavingScript::LoadSource::stored: return "stored";
        case SavingScript::LoadSource::previous: return "previous";
        default: return "none";
    }
}

// Null for a missing text. "shown" follows the whole hierarchy, so a text that is switched on
// under a switched-off parent still reads false.
json TextOf(const eng::Text* t) {
    if (!t) return nullptr;
    return json{{"text", t->text}, {"shown", t->gameObject()->activeInHierarchy()}};
}

}  // namespace

// The three blocks stand alone: "save" and "laterParts" need a SavingScript, "welcome" needs only
// its panel. A block that is skipped adds no key, so a reader has to allow for its absence.
void AddSaveState(json& st) {
    if (SavingScript* s = SavingScript::Instance()) {
        eng::SaveStore& store = SavingScript::Store();
        // "storedKeys" asks the store whether each key exists and does not read the values, so it
        // tells a missing save from one that was stored but not loaded.
        const json driver = {{"canSave", s->canSave},
                             {"saving", s->saving},
                             {"secondsDifference", s->secondsDifference},
                             {"dateString", s->data2.dateString},
                             {"dateString_pause", s->data2p.dateString_pause},
                             {"storedKeys",
                              {{"Dt_", store.Has(SavingScript::kKeyData)},
                               {"Dt2_", store.Has(SavingScript::kKeyDate)},
                               {"Dt2p_", store.Has(SavingScript::kKeyDatePause)},
                               {"previous", store.Has(SavingScript::kKeyPrevious)},
                               {"rejected", store.Has(SavingScript::kKeyRejected)}}},
                             {"lastSaveResult", s->lastSaveResult},
                             {"saveCount", s->saveCount},
                             {"savesThisRun", SavingScript::savesThisRun},
                             {"loadedFrom", SourceName(s->loadedFrom)},
                             {"storeBlocked", s->storeBlocked},
                             {"playerNotice", s->playerNotice}};
        // Merges into a "save" object that may already be there: keys of the same name are
        // overwritten and others stay. The check comes first because update() throws on a value
        // that is not an object, including the null that st["save"] creates for a new key.
        if (!st["save"].is_object()) st["save"] = json::object();
        st["save"].update(driver);
    }
    if (SavingScript::Instance()) {
        const UI_Tutorial* t = UI_Tutorial::Instance();
        const UI_Windows* w = UI_Windows::Instance();
        const UI_Panel_Notifications* n = UI_Panel_Notifications::Instance();
        const UI_Panel_Splash* splash = UI_Panel_Splash::Instance();
        const UI_Panel_Welcome* welcome = UI_Panel_Welcome::Instance();
        const UI_ResourcesPopupController* pieces = UI_ResourcesPopupController::Instance();
        // Each part has a fallback for when its object is missing. The two tutorial fields differ:
        // without a tutorial initTutorialDone reads 1 and bankTutorialDone reads -1.
        st["laterParts"] = {{"initTutorialDone", t ? t->initTutorialDone : 1},
                            {"bankTutorialDone", t ? t->bankTutorialDone : -1},
                            {"notifications", n ? n->messages : std::vector<std::string>{}},
                            {"splashShown", w && w->SplashCovering()},
                            {"splashHides", splash ? splash->closeCount : 0},
                            {"welcomeShows", welcome ? welcome->openCount : 0},
                            {"piecesFlying", pieces ? pieces->FlyingCount() : 0}};
    }
    if (UI_Panel_Welcome* w = UI_Panel_Welcome::Instance()) {
        // The offer has two flags because a button can be visible while it takes no input. The two
        // paths are fixed text, not looked up from the panel, so they must be changed together
        // with the scene's object names.
        st["welcome"] = {{"open", w->Shown()},
                         {"reward", w->reward},
                         {"reward_all", w->reward_all},
                         {"reward_ad", w->reward_ad},
                         {"canClick", w->canClick},
                         {"buttonCoroutineStarted", w->buttonCoroutineStarted},
                         {"text_reward_all", TextOf(w->text_reward_all)},
                         {"text_reward", TextOf(w->text_reward)},
                         {"text_collect_only", TextOf(w->text_collect_only)},
                         {"text_button_ad", TextOf(w->text_button_ad)},
                         {"text_rate", TextOf(w->text_rate)},
                         {"offerShown", w->button_ad && w->button_ad->gameObject()->activeInHierarchy()},
                         {"offerInteractable", w->button_ad && w->button_ad->interactable},
                         {"collectPath", "Canvas/WelcomePanel/Card/Collect"},
                         {"offerPath", "Canvas/WelcomePanel/Card/Offer"}};
    }
}

// The commands keep a reference to the host, so it must outlive the runner that holds them.
void AddSaveDriverCommands(Runner& runner, RunnerHost& app) {
    // Developer command: opens the welcome-back panel as a load does after `seconds` away, with
    // the income per minute given (or the board's own).
    runner.AddCommand("show_welcome", [&app](const json& r) {
        SavingScript* s = SavingScript::Instance();
        DataContainer* d = DataContainer::Instance();
        if (!s || !d || !UI_Panel_Welcome::Instance()) return json{{"ok", false}, {"error", "no game scene"}};
        const double seconds = r.value("seconds", 600.0);
        // The board's: worked out from the groups as they stand, as a load does.
        if (!r.contains("coinsPerMin"))
            if (HexNodeGroupsManager* g = HexNodeGroupsManager::Instance()) d->CalculateCoinsPerMin(g->nodes);
        // A figure in the request wins. Without one, this reads the value just recalculated, or
        // the one already there when there is no groups manager.
        const double perMin = r.value("coinsPerMin", d->coinsPerMin);
        // The tests ask for "in range" and negate it, so a NaN, which fails every comparison, is
        // refused as well. The limit of 1e9 also keeps the cast below within int32_t, whose
        // largest value is 2147483647. The cast drops the fraction: 90.9 seconds become 90.
        if (!(seconds >= 0 && seconds <= 1e9) || !(perMin >= 0 && perMin <= 1e15))
            return json{{"ok", false}, {"error", "'seconds' must be 0..1e9 and 'coinsPerMin' 0..1e15"}};
        s->secondsDifference = int32_t(seconds);
        d->coinsPerMin = perMin;
        UI_Windows* w = UI_Windows::Instance();
        if (!w) return json{{"ok", false}, {"error", "no panel manager"}};
        // The time away and the income are set before this call, so they are in place when the
        // panel opens.
        w->Welcome_Panel_Show();
        // One frame runs before the answer is made. The panel is then looked up again instead of
        // relying on a pointer from before the frame.
        app.Step(1);
        return json{{"open", UI_Panel_Welcome::Instance() && UI_Panel_Welcome::Instance()->Shown()}};
    });
    runner.AddCommand("save", [&app](const json&) {
        SavingScript* s = SavingScript::Instance();
        if (!s) return json{{"ok", false}, {"error", "no game scene"}};
        s->Save();
        // The result is copied before the frame runs, so nothing that happens during the step can
        // change what this command answers.
        json a{{"result", s->lastSaveResult}};
        app.Step(1);
        return a;
    });
}

}  // namespace orvale
