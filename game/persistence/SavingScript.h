#pragma once
// The save driver: owns the three save records, writes them to the save store and reads them back.
// It does not know the game's objects: before writing it raises saveAllDataEvent_New with `data`
// and every stateful object copies its fields into it; after reading it raises
// loadAllDataEvent_New with it and every stateful object copies them back and rebuilds. What it
// needs of the game (SaveEvents.h) it asks through requests that others answer. It also measures the time away, saves
// every 30 s, on pause and on quit, and restarts the game after a long pause.
//
// A stored record is outside input. It is read and repaired field by field before anything is
// applied (SaveData.h: one description of a game serves the saver and the loader); what a repair
// dropped is told to the player in one line, and the record as it was found is kept aside under
// "Dt_.rejected…". Only a record that cannot be read as a game at all is refused: it is kept aside
// too and the previous generation (under "Dt_.previous", written in the same commit as every
// save) loads instead. A record the store could not read is never saved over. Every save is
// brought inside what the loader takes before it is written; pause and quit always save.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/persistence/SaveEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class SaveStore;
}

class SavingScript : public eng::Component {
  public:
    static constexpr std::string_view kKeyData = "Dt_";
    static constexpr std::string_view kKeyDate = "Dt2_";
    static constexpr std::string_view kKeyDatePause = "Dt2p_";
    static constexpr std::string_view kKeyPrevious = "Dt_.previous";
    static constexpr std::string_view kKeyRejected = "Dt_.rejected";
    static constexpr int kRejectedSlots = 10;
    // A damaged record the store cannot hold whole is kept as its head, length and digest.
    static constexpr size_t kShortCopyBytes = 4096;
    static constexpr const char* kBlockedLine = "save.blocked";  // its key in the text tables
    static constexpr float kAutosaveSeconds = 30.0f;
    static constexpr double kResumeAfterSeconds = 30.0;

    static SavingScript* instance;
    static SavingScript* Instance() { return instance; }
    static inline eng::Event<Dt&>& saveAllDataEvent_New = SaveEvents::saveAllDataEvent_New;
    static inline eng::Event<const Dt&>& loadAllDataEvent_New = SaveEvents::loadAllDataEvent_New;

    // The store the game saves in; the front end sets it before the game scene loads (and keeps
    // it as long as the game runs). Without one, each game scene saves into memory of its own.
    static void SetStore(eng::SaveStore* _store);
    static bool HasStore();
    static eng::SaveStore& Store();

    Dt data = Dt::NewGame();
    Dt2 data2;
    Dt2p data2p;
    bool canSave = true;
    bool saving = false;
    int32_t secondsDifference = 0;
    eng::DateTime currentDate;
    eng::DateTime oldDate;
    eng::TimeSpan normalTimeDifference;

    // What happened, for the player and the game runner.
    enum class LoadSource { none, newGame, stored, previous };
    LoadSource loadedFrom = LoadSource::none;
    // "none", "saved", "refused" (not now: too soon, in the tutorial, after Reset), "failed" (the
    // store refused the write), "invalid" (the game fails its own check: nothing written), "stale"
    // (another copy of the game saved meanwhile: nothing written, the game reads the store again).
    std::string lastSaveResult = "none";
    int saveCount = 0;  // saves that reached the store
    // Saves that reached the store since the program started, over every load of the game scene
    // (a long absence restarts the scene, and with it saveCount).
    static int savesThisRun;
    // The last line told to the player about the save (through the notifications), "" for none.
    std::string playerNotice;
    // Set when a stored game could not be read or kept aside: nothing is saved over it this run.
    bool storeBlocked = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;
    void OnSceneLoaded(int _sceneIndex);

    void Save();
    void Load();
    void Reset();
    void SetSaveStateFalse();

    int32_t OfflineTime_New();
    int32_t OfflineTime_New_Pause();
    void SaveDateTime_New();
    void SaveDateTime_New_Pause();
    eng::Routine SavingTimer();
    eng::Routine SplashCoroutine();

    // What the game's record is checked against (the running catalogue and board).
    SaveLimits Limits() const;

    // The answer of one read of the store. Every read of the store goes through ReadStored, so
    // that a store which can tell a missing key from a failed read plugs in here.
    enum class StoredState { missing, found, unreadable };
    struct Stored {
        StoredState state = StoredState::missing;
        std::string text;
    };
    static Stored ReadStored(std::string_view _key);

  private:
    bool SaveNow(bool _ignoreRateLimit);
    // Reads the time record under `key` into `out` when it is sound, then the seconds since it.
    int32_t OfflineSeconds(std::string_view _key, std::string& _stamp, bool _pause);
    std::optional<Dt> ReadGame(const Stored& _stored, std::string* _why, SaveRepairs* _repairs);
    // After a stored record was read into `data`: keeps a repaired one's original aside and makes
    // the sound text the next save's fallback. True when nothing needed repair.
    bool TakeRepaired(const Stored& _stored, const SaveRepairs& _repairs);
    bool KeepAside(const std::string& _text);
    static std::string ShortCopy(std::string_view _text);
    // A line for the player: in English for the record (`playerNotice`, the log), in the player's
    // language on screen.
    struct Said {
        std::string record, shown;
    };
    static Said Say(const char* _key);
    static Said Join(const Said& _first, const Said& _second);
    void TellPlayer(Said _line);
    // The store's own line (in English): shown in the player's language when the tables know it.
    void TellPlayer(std::string _storeLine);
    // Tells the player the store's own line when it is new (opened read only, taken over from
    // another copy, restored from its backup); true when it told one.
    bool TellStoreNotice();

    eng::EventToken sceneLoadedToken_ = 0;
    eng::RoutineHandle autosave_;
    std::string lastGoodText_;     // the newest record known sound: the next save's previous generation
    bool failureTold_ = false;     // a failed write is told to the player once until a save succeeds
    std::string storeNoticeTold_;  // the store's line last told to the player
    std::string pendingAside_;     // a damaged record still to be kept aside before its key is saved over
};
