#include "game/persistence/SavingScript.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/lang/Texts.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SaveStore.h"
#include "platform/time/Scheduler.h"

SavingScript* SavingScript::instance = nullptr;
int SavingScript::savesThisRun = 0;
eng::Event<Dt&> SaveEvents::saveAllDataEvent_New;
eng::Event<const Dt&> SaveEvents::loadAllDataEvent_New;
eng::Event<SaveLimits&> SaveRequests::limits;
eng::Event<int32_t&> SaveRequests::mainTutorialDone;
eng::Event<> SaveRequests::landFlyingRewards;
eng::Event<const std::string&> SaveRequests::tellPlayer;
eng::Event<eng::SaveBatch&> SaveRequests::moreKeys;
eng::Event<> SaveRequests::loadingOver;

namespace {

// Held but not owned: whoever calls SetStore must keep the store alive while it is set here.
eng::SaveStore* g_store = nullptr;
unsigned g_driverSerial = 0;  // counts the save drivers created

// Every reward piece still in the air lands, so that a save keeps what was earned.
void LandFlyingPieces() { SaveRequests::landFlyingRewards.Raise(); }

// The main tutorial's flag: the game saves only once it is done (1); without a tutorial, 1.
int32_t MainTutorialDone() {
    int32_t done = 1;
    SaveRequests::mainTutorialDone.Raise(done);
    return done;
}

// Without a store of the front end's, each game scene saves into a store of its own that goes with
// it, so that one test's island never shows up in the next.
eng::SaveStore& SceneStore() {
    static eng::MemoryStore store;
    static unsigned owner = 0;
    // Awake raises the serial, so the first access after a new driver awakes empties the store.
    // With owner 0 and serial 1 it is replaced once, and later accesses under serial 1 keep what
    // was saved.
    if (owner != g_driverSerial) {
        store = eng::MemoryStore();
        owner = g_driverSerial;
    }
    return store;
}

}  // namespace

void SavingScript::SetStore(eng::SaveStore* _store) { g_store = _store; }

bool SavingScript::HasStore() { return g_store != nullptr; }

eng::SaveStore& SavingScript::Store() { return g_store ? *g_store : SceneStore(); }

SavingScript::Stored SavingScript::ReadStored(std::string_view _key) {
    // Three answers: a key the store could not read right now (busy, an I/O error) is never taken for
    // a missing one, so a new game is never written over an island that is still there.
    Stored s;
    eng::StoreRead r = Store().Read(_key);
    switch (r.status) {
        case eng::ReadStatus::Found:
            s.state = StoredState::found;
            s.text = std::move(r.value);
            break;
        case eng::ReadStatus::Missing: s.state = StoredState::missing; break;
        // Every status other than Found and Missing ends up here, so an unfamiliar answer blocks
        // saving in Load and is not mistaken for an absent game.
        default: s.state = StoredState::unreadable; break;
    }
    return s;
}

// ---- the new-game records and what a stored one is checked against ----

std::vector<int32_t> Dt::NewGameBuildingsUnlocked() {
    std::vector<int32_t> v(size_t(kUnlockSlots), 2);
    v[0] = 1;
    for (size_t i = 1; i <= 11; ++i) v[i] = 0;
    v[12] = v[13] = v[14] = 1;
    return v;
}

Dt Dt::NewGame() {
    Dt d;
    d.resources.assign(size_t(SaveLimits::kResourceSlots), 0.0);
    d.resources_targets_lvls.assign(size_t(SaveLimits::kResourceSlots), 0);
    d.coins = kNewGameCoins;
    d.crowns = 0;
    d.buildingsUnlocked = NewGameBuildingsUnlocked();
    d.maxGroupsSizeCreated.assign(size_t(SaveLimits::kResourceSlots), 0);
    d.nrOfGroupsOfTypeCreated.assign(size_t(SaveLimits::kResourceSlots), 0);
    d.buyedPacks.assign(size_t(SaveLimits::kCatalogueSlots), 0);
    d.firstTimeBuild = 1;
    d.gems = kNewGameGems;
    d.archPoints = kNewGameArchPoints;
    d.tiles_lvl.assign(size_t(SaveLimits::kCatalogueSlots), 0);
    d.tiles_buildCostLvl.assign(size_t(SaveLimits::kCatalogueSlots), 0);
    d.tiles_pack_lvl.assign(size_t(SaveLimits::kCatalogueSlots), 0);
    d.quest_buildGroupOfSize_lvl.assign(size_t(SaveLimits::kQuestSlots), 0);
    d.quest_achieveRes_lvl.assign(size_t(SaveLimits::kQuestSlots), 0);
    d.quest_buildNrOfGroups_lvl.assign(size_t(SaveLimits::kQuestSlots), 0);
    return d;
}

SaveLimits SavingScript::Limits() const {
    SaveLimits L;
    L.newGame = Dt::NewGame();
    SaveRequests::limits.Raise(L);
    return L;
}

// ---- lifecycle ----

void SavingScript::Awake() {
    instance = this;
    // Must change for each driver, because SceneStore compares it to decide when the in-memory
    // store starts afresh.
    ++g_driverSerial;
    data = Dt::NewGame();
    data2 = {};
    data2p = {};
}

void SavingScript::OnEnable() {
    if (eng::Engine* e = eng::Engine::current())
        sceneLoadedToken_ = e->sceneLoaded.Subscribe([this](int index) { OnSceneLoaded(index); });
}

void SavingScript::OnDisable() {
    // The engine may already be gone during shutdown, so it is asked for again and not assumed.
    if (eng::Engine* e = eng::Engine::current(); e && sceneLoadedToken_ != 0)
        e->sceneLoaded.Unsubscribe(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
}

void SavingScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SavingScript::OnSceneLoaded(int /*_sceneIndex*/) {
    OfflineTime_New();
    Load();
    // What the store itself has to say (its backup restored, read only, open in another tab): told
    // as well as anything the load had to say.
    TellStoreNotice();
    if (eng::Engine* e = eng::Engine::current()) {
        e->app().sleepTimeout = -1;  // the screen never dims while the game runs
        e->app().targetFrameRate = 60;
    }
    autosave_.Stop();
    autosave_ = eng::StartRoutine(this, SavingTimer());
}

void SavingScript::OnApplicationPause(bool _paused) {
    if (_paused) {
        if (canSave) {
            LandFlyingPieces();
            // On a phone the pause is the last chance before the app may be killed in the
            // background: the one-second limit of repeated saves does not apply to it.
            SaveNow(true);
        }
        return;
    }
    if (eng::Time().realtimeSinceStartup() <= kResumeAfterSeconds) return;
    OfflineTime_New_Pause();
    if (secondsDifference > kResumeAfterSeconds) {
        // A long absence is paid through a full load of the game. The scene may not be unloaded
        // from inside the engine's pause notice: ask for it in the next frame.
        eng::Log::Info("save: back after " + std::to_string(secondsDifference) + " s; restarting the game");
        eng::Engine* e = eng::Engine::current();
        if (e && e->inFrame()) e->LoadScene(0);
        else if (e)
            eng::Invoke(
                nullptr, [] { eng::engine().LoadScene(0); }, 0.0f);
    }
}

void SavingScript::OnApplicationQuit() {
    LandFlyingPieces();
    // The last chance to keep the newest play: the one-second limit of repeated saves does not
    // apply to this save.
    SaveNow(true);
}

// ---- saving ----

void SavingScript::Save() { SaveNow(false); }

bool SavingScript::SaveNow(bool _ignoreRateLimit) {
    // A damaged record that could not be kept aside at load is tried again: once it is kept, its
    // key is free and saving goes on.
    if (storeBlocked && !pendingAside_.empty() && !(saving && !_ignoreRateLimit) && KeepAside(pendingAside_)) {
        eng::Log::Info("save: the damaged record is kept aside now; saving goes on");
        pendingAside_.clear();
        storeBlocked = false;
        failureTold_ = true;  // the player was told progress could not be saved: tell them it is again
    }
    if (!canSave || MainTutorialDone() != 1 || (saving && !_ignoreRateLimit) || storeBlocked) {
        eng::Log::Info("cant save");
        lastSaveResult = "refused";
        return false;
    }
    saving = true;
    saveAllDataEvent_New.Raise(data);
    const Dt2 before2 = data2;
    const Dt2p before2p = data2p;
    SaveDateTime_New();
    SaveDateTime_New_Pause();

    // The record is brought inside what the loader takes before it is written: a save is never
    // one the next start would refuse.
    const SaveLimits limits = Limits();
    SaveRepairs fixed = RepairDt(data, limits);
    if (!fixed.empty())
        eng::Log::Error("save: the game being saved needed repairs before it was written: " + fixed.Joined());
    // A record the repair left unchanged is one the loader takes; a repaired one is checked again.
    if (std::string fault = fixed.empty() ? std::string() : ValidateDt(data, limits); !fault.empty()) {
        // Not a record the loader takes even after its repair: nothing is written over the last save.
        eng::Log::Error("save: the game being saved fails its own check (" + fault + "); nothing is written");
        data2 = before2;
        data2p = before2p;
        lastSaveResult = "invalid";
        eng::Invoke(
            this, "SetSaveStateFalse", [this] { SetSaveStateFalse(); }, 1.0f);
        return false;
    }
    const std::string text = ToRecordText(data);
    // The new record, then the previous good generation, then the two stamps: all or nothing.
    eng::SaveBatch batch;
    batch.Set(kKeyData, text);
    batch.Set(kKeyPrevious, lastGoodText_.empty() ? text : lastGoodText_);
    batch.SetRecord(kKeyDate, ToRecord(data2));
    batch.SetRecord(kKeyDatePause, ToRecord(data2p));
    SaveRequests::moreKeys.Raise(batch);
    const bool ok = Store().Commit(batch);
    if (ok) {
        ++saveCount;
        ++savesThisRun;
        lastSaveResult = "saved";
        lastGoodText_ = text;
        // A store that could not be written before (another copy held it) says itself that
        // saving is back; otherwise the game does.
        if (!TellStoreNotice() && failureTold_) TellPlayer(Say("save.savedAgain"));
        failureTold_ = false;
    } else if (Store().TakeChangedElsewhere()) {
        // Another copy of the game saved while this one could not: this island is older than the
        // stored one. Nothing of it is written; the game starts again from the store.
        data2 = before2;
        data2p = before2p;
        lastSaveResult = "stale";
        canSave = false;
        eng::Log::Warning("save: the island was saved by another copy of the game; it is read again");
        TellStoreNotice();
        eng::Engine* e = eng::Engine::current();
        if (e && e->inFrame()) e->LoadScene(0);
        else if (e)
            eng::Invoke(
                nullptr, [] { eng::engine().LoadScene(0); }, 0.0f);
    } else {
        // The store kept the previous save; so do the stamps the next offline time counts from.
        data2 = before2;
        data2p = before2p;
        lastSaveResult = "failed";
        eng::Log::Error("save: the store refused the write; the previous save stays");
        if (!failureTold_) {
            failureTold_ = true;
            // A store that cannot be written has told the player why already (read only, open in
            // another window); that line stays.
            if (Store().Writable() || Store().Notice().empty()) TellPlayer(Say("save.notSaved"));
        }
    }
    eng::Invoke(
        this, "SetSaveStateFalse", [this] { SetSaveStateFalse(); }, 1.0f);
    return ok;
}

void SavingScript::SetSaveStateFalse() { saving = false; }

void SavingScript::Reset() {
    eng::SaveBatch batch;
    // Copies under the rejected keys are not deleted, only the current game, its fallback and the
    // two stamps.
    batch.Delete(kKeyData).Delete(kKeyDate).Delete(kKeyDatePause).Delete(kKeyPrevious);
    if (!Store().Commit(batch)) eng::Log::Error("save: the stored game could not be deleted");
    lastGoodText_.clear();
    // Without this the next autosave or the save on quit would write the game still in memory back
    // into the store.
    canSave = false;
}

eng::Routine SavingScript::SavingTimer() {
    for (;;) {
        // The wait comes first, so the earliest autosave is 30 seconds after the scene loads. A
        // refused save is simply tried again on the next round.
        co_await eng::Seconds{kAutosaveSeconds};
        Save();
    }
}

eng::Routine SavingScript::SplashCoroutine() {
    co_await eng::Seconds{0.1f};
    SaveRequests::loadingOver.Raise();
}

// ---- loading ----

std::optional<Dt> SavingScript::ReadGame(const Stored& _stored, std::string* _why, SaveRepairs* _repairs) {
    if (_stored.state != StoredState::found) return std::nullopt;
    return ReadDtText(_stored.text, Limits(), _why, _repairs);
}

namespace {

// FNV-1a, 64 bits: enough to tell one kept record from another.
std::string Digest(std::string_view _text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : _text) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

std::string SavingScript::ShortCopy(std::string_view _text) {
    return "damaged record of " + std::to_string(_text.size()) + " bytes, FNV-1a " + Digest(_text) + "; its first " +
           std::to_string(std::min(_text.size(), kShortCopyBytes)) + " bytes follow\n" +
           std::string(_text.substr(0, kShortCopyBytes));
}

bool SavingScript::KeepAside(const std::string& _text) {
    const std::string shortCopy = _text.size() > kShortCopyBytes ? ShortCopy(_text) : _text;
    for (int slot = 0; slot < kRejectedSlots; ++slot) {
        std::string key(kKeyRejected);
        if (slot > 0) key += "." + std::to_string(slot);
        Stored s = ReadStored(key);
        if (s.state == StoredState::found && (s.text == _text || s.text == shortCopy)) return true;  // kept already
        if (s.state != StoredState::missing) continue;
        if (Store().Set(key, _text)) {
            eng::Log::Warning("save: the damaged record is kept under \"" + key + "\"");
            return true;
        }
        // Too large for the store (a full browser quota): its head, length and digest are kept,
        // and the record's own key is free to save in again.
        if (shortCopy != _text && Store().Set(key, shortCopy)) {
            eng::Log::Warning("save: the damaged record is too large to keep; its first " +
                              std::to_string(kShortCopyBytes) + " bytes, length and digest are kept under \"" + key +
                              "\"");
            return true;
        }
        eng::Log::Error("save: the damaged record could not be kept aside");
        return false;
    }
    eng::Log::Warning("save: " + std::to_string(kRejectedSlots) +
                      " refused records are kept already; this one is not kept");
    return true;
}

bool SavingScript::TellStoreNotice() {
    std::string notice = Store().Notice();
    if (notice.empty() || notice == storeNoticeTold_) return false;
    storeNoticeTold_ = notice;
    if (notice != playerNotice) TellPlayer(std::move(notice));
    return true;
}

SavingScript::Said SavingScript::Say(const char* _key) {
    return {lang::Texts::Get().In(_key, lang::Language::English), lang::T(_key)};
}

SavingScript::Said SavingScript::Join(const Said& _first, const Said& _second) {
    return {
        lang::Fill(lang::Texts::Get().In("save.twoLines", lang::Language::English), {_first.record, _second.record}),
        lang::Fill(lang::T("save.twoLines"), {_first.shown, _second.shown})};
}

void SavingScript::TellPlayer(std::string _storeLine) {
    const lang::Texts& texts = lang::Texts::Get();
    std::string key = texts.KeyOf("save.store.", _storeLine, lang::Language::English);
    std::string number;  // a line with a count in it ("... 3 saves earlier.")
    if (key.empty()) key = texts.KeyOfNumbered("save.store.", _storeLine, lang::Language::English, number);
    if (key.empty()) eng::Log::Warning("save: the store's line has no text in the tables: " + _storeLine);
    std::string shown = key.empty() ? _storeLine : number.empty() ? lang::T(key) : lang::Fill(lang::T(key), {number});
    TellPlayer(Said{std::move(_storeLine), std::move(shown)});
}

void SavingScript::TellPlayer(Said _line) {
    eng::Log::Warning("save, to the player: " + _line.record);
    SaveRequests::tellPlayer.Raise(_line.shown);
    playerNotice = std::move(_line.record);
}

bool SavingScript::TakeRepaired(const Stored& _stored, const SaveRepairs& _repairs) {
    if (_repairs.empty()) {
        lastGoodText_ = _stored.text;
        return true;
    }
    eng::Log::Warning("save: the stored game needed repairs: " + _repairs.Joined());
    // The record as it was found stays aside; the repaired one is the next save's fallback.
    if (!KeepAside(_stored.text)) {
        storeBlocked = true;
        pendingAside_ = _stored.text;
    }
    lastGoodText_ = ToRecordText(data);
    return false;
}

void SavingScript::Load() {
    Stored primary = ReadStored(kKeyData);
    const bool primaryThere = primary.state != StoredState::missing;
    if (primaryThere) {
        std::string why;
        SaveRepairs repairs;
        if (auto d = ReadGame(primary, &why, &repairs)) {
            data = std::move(*d);
            loadedFrom = LoadSource::stored;
            if (!TakeRepaired(primary, repairs)) {
                Said line{repairs.PlayerLine(lang::Language::English),
                          repairs.PlayerLine(lang::Texts::Get().Current())};
                if (storeBlocked) line = line.record.empty() ? Say(kBlockedLine) : Join(line, Say(kBlockedLine));
                if (!line.record.empty()) TellPlayer(std::move(line));
            }
            loadAllDataEvent_New.Raise(data);
            return;
        }
        if (primary.state == StoredState::unreadable) {
            eng::Log::Error("save: the stored game could not be read; nothing will be saved over it");
            storeBlocked = true;
        } else {
            eng::Log::Error("save: the stored game is refused: " + why);
            if (!KeepAside(primary.text)) {
                storeBlocked = true;
                pendingAside_ = primary.text;
            }
        }
    }

    // The previous generation.
    Stored previous = ReadStored(kKeyPrevious);
    std::string prevWhy;
    SaveRepairs prevRepairs;
    if (auto d = ReadGame(previous, &prevWhy, &prevRepairs)) {
        data = std::move(*d);
        loadedFrom = LoadSource::previous;
        TakeRepaired(previous, prevRepairs);
        Said line = Say(primaryThere ? "save.backFromPrevious" : "save.backFromBackup");
        if (storeBlocked) line = Join(line, Say(kBlockedLine));
        TellPlayer(std::move(line));
        loadAllDataEvent_New.Raise(data);
        return;
    }
    if (previous.state == StoredState::found) {
        eng::Log::Error("save: the previous generation is refused too: " + prevWhy);
        KeepAside(previous.text);
    }

    loadedFrom = LoadSource::newGame;
    if (primaryThere) TellPlayer(storeBlocked ? Join(Say("save.unreadable"), Say(kBlockedLine)) : Say("save.putAside"));
    eng::StartRoutine(this, SplashCoroutine());
}

// ---- offline time ----

int32_t SavingScript::OfflineSeconds(std::string_view _key, std::string& _stamp, bool _pause) {
    // A stamp found in the store replaces the one in memory. If the key is missing or cannot be
    // read, the stamp already in memory is used, and an empty one gives 0 seconds.
    Stored s = ReadStored(_key);
    if (s.state == StoredState::found) {
        std::string why;
        if (_pause) {
            if (auto r = ReadDt2pText(s.text, &why)) _stamp = r->dateString_pause;
            else {
                eng::Log::Warning("save: the time record \"" + std::string(_key) + "\" is refused (" + why +
                                  "); no time away is counted");
                return 0;
            }
        } else {
            if (auto r = ReadDt2Text(s.text, &why)) _stamp = r->dateString;
            else {
                eng::Log::Warning("save: the time record \"" + std::string(_key) + "\" is refused (" + why +
                                  "); no time away is counted");
                return 0;
            }
        }
    }
    currentDate = eng::DateTime::Now();
    if (_stamp.empty()) return 0;
    std::string why;
    auto old = eng::DateTime::ParseBinaryText(_stamp, &why);
    if (!old) {
        eng::Log::Warning("save: the stamp of the last save is malformed (" + why + "); no time away is counted");
        return 0;
    }
    oldDate = *old;
    normalTimeDifference = currentDate - oldDate;
    const int64_t secs = normalTimeDifference.WholeSeconds();
    // A clock set back would give a negative absence; it counts as 0.
    if (secs < 0) {
        eng::Log::Warning("save: the clock is " + std::to_string(-secs) +
                          " s behind the last save; no time away is counted");
        return 0;
    }
    // Clamped before the narrowing below, which could otherwise turn a gap of more than about 68
    // years into a negative number.
    if (secs > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return int32_t(secs);
}

int32_t SavingScript::OfflineTime_New() {
    secondsDifference = OfflineSeconds(kKeyDate, data2.dateString, false);
    return secondsDifference;
}

int32_t SavingScript::OfflineTime_New_Pause() {
    // Writes to the same secondsDifference as OfflineTime_New, so the later of the two calls
    // determines what readers see.
    secondsDifference = OfflineSeconds(kKeyDatePause, data2p.dateString_pause, true);
    return secondsDifference;
}

// Changes only the record in memory; the stamp reaches the store with the commit in SaveNow.
void SavingScript::SaveDateTime_New() { data2.dateString = eng::DateTime::Now().ToBinaryText(); }

void SavingScript::SaveDateTime_New_Pause() { data2p.dateString_pause = eng::DateTime::Now().ToBinaryText(); }
