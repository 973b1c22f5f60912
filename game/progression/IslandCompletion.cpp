#include "game/progression/IslandCompletion.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/lang/Texts.h"
#include "game/persistence/SaveEvents.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/UI_Map_Controller.h"
#include "game/progression/UI_Panel_Won.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Text.h"

IslandCompletion* IslandCompletion::instance = nullptr;

namespace {

bool MainTutorialDone() {
    int32_t done = 1;
    SaveRequests::mainTutorialDone.Raise(done);
    return done == 1;
}

// The levels as they stand, read in place (the standing is looked at a few times a second).
const std::vector<int32_t>& LevelsNow() {
    static const std::vector<int32_t> none;
    const DataContainer* d = DataContainer::Instance();
    return d ? d->resources_targets_lvls : none;
}

}  // namespace

void IslandCompletion::Awake() { instance = this; }

void IslandCompletion::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void IslandCompletion::ReadStored() {
    record = IslandRecord{};
    tookStartLevels_ = false;
    if (!SavingScript::HasStore()) {
        storeState = "new";
        return;
    }
    const SavingScript::Stored s = SavingScript::ReadStored(IslandRecord::kStoreKey);
    // No record, or one left from a game that was deleted since: the first island, from the start.
    if (s.state == SavingScript::StoredState::missing ||
        SavingScript::ReadStored(SavingScript::kKeyData).state == SavingScript::StoredState::missing) {
        storeState = "new";
        tookStartLevels_ = true;
        return;
    }
    if (s.state == SavingScript::StoredState::unreadable) {
        storeState = "unreadable";
        eng::Log::Warning("islands: \"" + std::string(IslandRecord::kStoreKey) +
                          "\" could not be read; the islands start again from the first");
        return;
    }
    std::string why;
    if (!record.FromText(s.text, why)) {
        storeState = "damaged";
        record = IslandRecord{};
        eng::Log::Warning("islands: the stored \"" + std::string(IslandRecord::kStoreKey) + "\" is damaged (" + why +
                          "); the islands start again from the first");
        return;
    }
    storeState = "stored";
    tookStartLevels_ = true;
}

void IslandCompletion::TakeStartLevels(const std::vector<int32_t>& _levels) {
    // Without a sound record (damaged, unreadable) the current island counts from the levels the
    // game has now, so that a lost record never finishes an island at once.
    if (tookStartLevels_) return;
    record.startLevels.clear();
    for (int32_t l : _levels) record.startLevels.push_back(std::clamp(l, 0, IslandRecord::kMaxLevel));
    tookStartLevels_ = true;
}

void IslandCompletion::OnEnable() {
    ReadStored();
    loadSub_ = eng::Subscription(SaveEvents::loadAllDataEvent_New,
                                 [this](const Dt& _d) { TakeStartLevels(_d.resources_targets_lvls); });
    // Written with every save, in its commit.
    saveSub_ = eng::Subscription(SaveRequests::moreKeys, [this](eng::SaveBatch& _batch) {
        if (!tookStartLevels_) TakeStartLevels(LevelsNow());
        // Nothing to keep while the first island counts from the game's start; a damaged record
        // is replaced at once.
        const bool initial = record.lvlsDone == 0 && std::all_of(record.startLevels.begin(), record.startLevels.end(),
                                                                 [](int32_t l) { return l == 0; });
        if (!initial || storeState == "damaged" || storeState == "unreadable" || storeState == "stored")
            _batch.Set(IslandRecord::kStoreKey, record.ToText());
    });
    langSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        labelSet_ = false;
        UpdateLabel();
    });
}

void IslandCompletion::OnDisable() {
    saveSub_.Reset();
    loadSub_.Reset();
    langSub_.Reset();
}

IslandStanding IslandCompletion::Standing() const { return StandingOf(record, LevelsNow(), rules); }

void IslandCompletion::UpdateLabel() {
    const IslandStanding s = Standing();
    if (labelSet_ && s.island == shown_.island && s.levelUps == shown_.levelUps && s.crowns == shown_.crowns &&
        s.allDone == shown_.allDone)
        return;
    shown_ = s;
    labelSet_ = true;
    if (text_progress) {
        if (s.allDone) text_progress->SetText(lang::T("map.progress.allDone"));
        else
            text_progress->SetText(lang::Fill(
                lang::T("map.progress"),
                {std::to_string(s.island + 1), std::to_string(std::min(s.levelUps, s.goal)), std::to_string(s.goal)}));
    }
    if (text_crowns) text_crowns->SetText(s.allDone ? "" : "<sprite=10>" + std::to_string(s.crowns) + "/3");
}

void IslandCompletion::Start() {
    // The stored game was loaded before the objects' first frame (its levels taken then); a new
    // game begins its first island from the levels it starts with.
    if (!tookStartLevels_) TakeStartLevels(LevelsNow());
}

void IslandCompletion::Update() {
    const double now = eng::Time().time();
    if (now - lastLook_ < lookSeconds) return;
    lastLook_ = now;
    UpdateLabel();
    const IslandStanding s = Standing();
    UI_Panel_Won* won = UI_Panel_Won::Instance();
    UI_Windows* w = UI_Windows::Instance();
    if (!s.met() || !won || won->panelOpened || !w || !tookStartLevels_) return;
    if (w->anyFullscreenPanelOpened || w->SplashCovering() || !MainTutorialDone()) return;
    won->Fill(s.island, s.crowns);
    won->Show();
}

void IslandCompletion::IslandDone() {
    const IslandStanding s = Standing();
    if (!s.met()) return;
    record.crownsCollected.push_back(s.crowns);
    record.lvlsDone += 1;
    record.startLevels.clear();
    for (int32_t l : LevelsNow()) record.startLevels.push_back(std::clamp(l, 0, IslandRecord::kMaxLevel));
    ++acceptedThisScene;
    eng::Log::Info("islands: island " + std::to_string(s.island + 1) + " finished with " + std::to_string(s.crowns) +
                   " crowns");
    UpdateLabel();
    eng::Invoke(
        this, "IslandSaved", [this] { SaveThenShowMap(0); }, mapDelay);
}

void IslandCompletion::ShowMap() {
    eng::CancelInvoke(this, "IslandSaved");
    SaveThenShowMap(0);
}

void IslandCompletion::SaveThenShowMap(int _tries) {
    SavingScript* saver = SavingScript::Instance();
    if (!saver) return;
    saver->Save();
    if (saver->lastSaveResult == "saved") {
        UI_Map_Controller::holdForTap = true;
        eng::engine().LoadScene(0);
        return;
    }
    // Too soon after another save: once more a little later. A store that takes nothing keeps the
    // player on the island (the record goes with the next save that succeeds).
    if (_tries < 3 && saver->lastSaveResult == "refused") {
        eng::Invoke(
            this, "IslandSaved", [this, _tries] { SaveThenShowMap(_tries + 1); }, 1.1f);
        return;
    }
    eng::Log::Warning("islands: the finished island could not be saved yet; the map waits for the next save");
}
