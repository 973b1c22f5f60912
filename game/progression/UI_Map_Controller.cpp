/*
 * Lays out the island map from the stored record and then opens the game scene, by timer, at once
 * or on a tap. Start runs the steps in order: read the record, update the islands, set the hint,
 * then decide how to open. The islands read lvlsDone back from this controller, so the record has
 * to be read first. The timer and the taps all end in OpenScene.
 */
#include "game/progression/UI_Map_Controller.h"

#include "game/economy/DataContainer.h"
#include "game/lang/Texts.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/IslandProgress.h"
#include "game/progression/UI_Map_Island_Controller.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Text.h"

UI_Map_Controller* UI_Map_Controller::instance = nullptr;
double UI_Map_Controller::showSeconds = 0;
bool UI_Map_Controller::holdForTap = false;
int UI_Map_Controller::timesLaidOut = 0;

void UI_Map_Controller::Awake() { instance = this; }

void UI_Map_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Map_Controller::OnEnable() {
    // Sets the hint again when the language changes while the map is showing.
    langSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) { SetHint(); });
}

void UI_Map_Controller::OnDisable() { langSub_.Reset(); }

void UI_Map_Controller::ReadRecord() {
    IslandRecord record;
    storeState = "new";
    if (SavingScript::HasStore()) {
        const SavingScript::Stored s = SavingScript::ReadStored(IslandRecord::kStoreKey);
        std::string why;
        if (s.state == SavingScript::StoredState::unreadable) {
            storeState = "unreadable";
            eng::Log::Warning("map: the islands' record could not be read; the map starts at the first island");
        } else if (s.state == SavingScript::StoredState::found && !record.FromText(s.text, why)) {
            storeState = "damaged";
            record = IslandRecord{};
            eng::Log::Warning("map: the islands' record is damaged (" + why + "); the map starts at the first island");
        } else if (s.state == SavingScript::StoredState::found) {
            storeState = "stored";
        }
    }
    lvlsDone = record.lvlsDone;
    // Islands past the end of the record get 0 crowns: a record of 3, 1 gives those to the first
    // two islands and 0 to the others.
    for (size_t i = 0; i < islands.size(); ++i)
        if (islands[i]) islands[i]->crownsCollected = i < record.crownsCollected.size() ? record.crownsCollected[i] : 0;
}

void UI_Map_Controller::UpdateIslands() {
    for (size_t i = 0; i < islands.size(); ++i)
        if (islands[i]) islands[i]->SetIsland(int32_t(i));
}

void UI_Map_Controller::SetHint() {
    if (!text_hint) return;
    // With nine islands, lvlsDone 9 shows the all-done text, while lvlsDone 2 names island 3.
    if (lvlsDone >= int32_t(islands.size()) && !islands.empty()) text_hint->SetText(lang::T("map.hint.allDone"));
    else text_hint->SetText(lang::Fill(lang::T("map.hint"), {std::to_string(lvlsDone + 1)}));
}

void UI_Map_Controller::Start() {
    if (!dataC) dataC = DataContainer::Instance();
    ReadRecord();
    UpdateIslands();
    SetHint();
    ++timesLaidOut;
    waitingForTap = holdForTap;
    // Used up by this map, so the next one opens by itself unless the flag is set again.
    holdForTap = false;
    if (waitingForTap) return;
    if (showSeconds <= 0) OpenScene();
    else
        eng::Invoke(
            this, "OpenScene", [this] { OpenScene(); }, float(showSeconds));
}

void UI_Map_Controller::OpenScene() {
    // A tap can come before the timer fires; the flag keeps the scene from being loaded twice.
    if (opening) return;
    opening = true;
    eng::engine().LoadScene(1);
}

// With nine islands and lvlsDone 9, current is 8, so the last island still opens the game.
void UI_Map_Controller::IslandTapped(int32_t _id) {
    // The current island is the game; after the last one the last island stays open.
    const int32_t current = std::min(lvlsDone, int32_t(islands.size()) - 1);
    if (_id == current) OpenScene();
}
