#pragma once
// The game scene saving into a store of the test's own, with the wall clock held still, and
// helpers to restart the game the way a player does (a fresh game scene over the same store).
#include <string>
#include <vector>

#include "game/hud/UI_ResourcesPopupController.h"
#include "game/persistence/SavingScript.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Panel_Splash.h"
#include "game/ui/UI_Windows.h"
#include "platform/services/DateTime.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"
#include "tests/game/placement/PlacementFixture.h"

// The rebuild's clock, faked: every rebuilt tile costs `tileCost` seconds of work (sums of
// binary fractions, exact). Restores the loader's own clock and slice however the test ends.
struct FakeRebuildWork {
    static inline double now = 0;
    static double Now() { return now; }
    eng::Subscription costSub;
    FakeRebuildWork(double tileCost, double slice) {
        now = 0;
        DataContainer::rebuildClock = &FakeRebuildWork::Now;
        DataContainer::rebuildSliceSeconds = slice;
        costSub = eng::Subscription(DataContainer::rebuildStoredTile, [tileCost](int32_t) { now += tileCost; });
    }
    ~FakeRebuildWork() {
        DataContainer::rebuildClock = &DataContainer::SteadySeconds;
        DataContainer::rebuildSliceSeconds = DataContainer::kRebuildSliceSeconds;
    }
};

class SaveTest : public PlacementTest {
  protected:
    void SetUp() override {
        eng::WallClock::SetUtcOffset(eng::TimeSpan());
        eng::WallClock::Set(*eng::DateTime::FromUtc(2026, 5, 4, 12, 0, 0));
        SavingScript::SetStore(&store);
        PlacementTest::SetUp();
    }
    void TearDown() override {
        SavingScript::SetStore(nullptr);
        eng::WallClock::UseSystem();
        eng::WallClock::SetUtcOffset(std::nullopt);
        PlacementTest::TearDown();
    }

    SavingScript& saver() { return *SavingScript::Instance(); }
    UI_Windows& windows() { return *UI_Windows::Instance(); }
    int splashHides() { return UI_Panel_Splash::Instance()->closeCount; }
    UI_ResourcesPopupController& pieces() { return *UI_ResourcesPopupController::Instance(); }
    // Every line asked to show to the player.
    const std::vector<std::string>& notices() { return UI_Panel_Notifications::Instance()->messages; }
    UI_Panel_Welcome& welcome() { return *UI_Panel_Welcome::Instance(); }

    // A save now, past the one-second limit of the last one.
    void SaveNow() {
        app.Advance(1.1);
        if (saver().saving) app.Advance(1.1);  // an autosave came in between
        saver().Save();
        ASSERT_EQ(saver().lastSaveResult, "saved");
    }
    // Starts the game again over the same store, `away` seconds of wall-clock time later, and
    // waits until the stored board is rebuilt and the cards are back.
    void Restart(double away = 0) {
        eng::WallClock::Advance(eng::TimeSpan::FromSeconds(away));
        app.LoadScene(1);
        app.Advance(0.1);
        app.Advance(0.1 + app.frameTime() * double(data().hexTiles.size() + 2) + 0.7);
    }
    // Writes a game record straight into the store, as a stored game of an earlier run.
    void Store(const Dt& d, const std::string& stamp = "") {
        eng::SaveBatch b;
        b.SetRecord(SavingScript::kKeyData, ToRecord(d));
        Dt2 t2{stamp};
        Dt2p t2p{stamp};
        b.SetRecord(SavingScript::kKeyDate, ToRecord(t2));
        b.SetRecord(SavingScript::kKeyDatePause, ToRecord(t2p));
        ASSERT_TRUE(store.Commit(b));
    }
    std::string Stored(std::string_view key) { return store.Get(key, ""); }
    static std::string StampAgo(double seconds) {
        return (eng::WallClock::Now() - eng::TimeSpan::FromSeconds(seconds)).ToBinaryText();
    }

    eng::MemoryStore store;
};
