// Saving and loading the game through the store: what is written and when, what a restart brings
// back, the corrections made while loading, and what becomes of damaged records and failed writes.
#include <algorithm>
#include <limits>
#include <utility>

#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexCoordinates.h"
#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/game/persistence/SaveFixture.h"

// With initTutorialDone at 0 each way of saving is refused: the timer, the pause and the quit. One
// "cant save" line is expected from each, which makes the count of 3. The store stays empty, so
// the restart finds nothing and the 500 coins give way to the 29 of a new game.
TEST_F(SaveTest, NothingIsStoredDuringTheFirstTutorialAndTheNextStartIsANewGame) {
    PlayTile(0, 0, CastleNeighbour(0), {"R", "R", "R"});
    UI_Tutorial::Instance()->initTutorialDone = 0;  // the first tutorial still running
    data().coins = 500;
    eng::Log::Capture log;
    app.Advance(31);              // the autosave is refused
    app.engine().Pause(true);     // and so is the save on pause
    saver().OnApplicationQuit();  // and on quit
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(log.Count("cant save"), 3u);

    Restart();
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::newGame);
    EXPECT_EQ(data().coins, 29);
    EXPECT_EQ(data().gems, 10);
    EXPECT_EQ(data().archPoints, 25);
    EXPECT_TRUE(data().hexTiles.empty());
    EXPECT_EQ(saver().playerNotice, "");  // a new game is not news
}

// The record, the previous generation and the two stamps must change together, so that a stop
// between writes cannot leave a record with the stamp of another save. The commit count of 1 for
// four keys proves it. The previous key is present even after the very first save.
TEST_F(SaveTest, ASaveWritesTheRecordItsPreviousGenerationAndBothStampsInOneCommit) {
    PlayTile(0, 0, CastleNeighbour(0), {});
    SaveNow();
    EXPECT_EQ(store.CommitCount(), 1u);
    for (auto key :
         {SavingScript::kKeyData, SavingScript::kKeyPrevious, SavingScript::kKeyDate, SavingScript::kKeyDatePause})
        EXPECT_TRUE(store.Has(key)) << key;
    auto t2 = ReadDt2Text(Stored(SavingScript::kKeyDate));
    auto t2p = ReadDt2pText(Stored(SavingScript::kKeyDatePause));
    ASSERT_TRUE(t2 && t2p);
    EXPECT_EQ(t2->dateString, t2p->dateString_pause);
    // An exact comparison works because the fixture holds the wall clock still; app.Advance moves
    // game time only.
    EXPECT_EQ(eng::DateTime::ParseBinaryText(t2->dateString), eng::WallClock::Now());
    EXPECT_EQ(t2->dateString[0], '-');  // the local-time form
    // Kept as a copy, because the next save replaces the record under this key and moves this very
    // text to the previous one.
    const std::string first = Stored(SavingScript::kKeyData);

    // The next save keeps the first as the previous generation.
    PlayTile(0, 0, CastleNeighbour(3), {});
    SaveNow();
    EXPECT_EQ(Stored(SavingScript::kKeyPrevious), first);
    EXPECT_NE(Stored(SavingScript::kKeyData), first);
}

TEST_F(SaveTest, SavesAreAtMostOnePerSecondAndEveryThirtySecondsOnTheirOwn) {
    eng::Log::Capture log;
    app.Advance(29.8);  // the scene has run 0.1 s already
    EXPECT_EQ(store.CommitCount(), 0u);
    app.Advance(0.2);
    EXPECT_EQ(store.CommitCount(), 1u);  // the autosave
    saver().Save();                      // within the second after it
    EXPECT_EQ(saver().lastSaveResult, "refused");
    EXPECT_EQ(log.Count("cant save"), 1u);
    EXPECT_EQ(store.CommitCount(), 1u);
    // Moves past the one-second limit counted from the autosave, so the same call that was just
    // refused now commits.
    app.Advance(1.0);
    saver().Save();
    EXPECT_EQ(store.CommitCount(), 2u);
    app.Advance(29.0);
    EXPECT_EQ(store.CommitCount(), 3u);  // the autosave keeps its own beat
}

TEST_F(SaveTest, PauseAndQuitAlwaysSaveAndLandFlyingPiecesEvenRightAfterASave) {
    eng::Log::Capture log;
    // Coins on their way to the counter when the phone sends the game away are kept.
    const double coins = data().coins;
    pieces().PopupsEffect(0, 40, {300, 400}, "coins_h");
    app.Step(1);
    ASSERT_GT(pieces().FlyingCount(), 0);
    app.engine().Pause(true);
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_EQ(pieces().FlyingCount(), 0);
    EXPECT_EQ(data().coins, coins + 40);
    EXPECT_EQ(ReadDtText(Stored(SavingScript::kKeyData), saver().Limits())->coins, coins + 40);
    app.engine().Pause(false);
    // A change half a second after that save, then the phone sends the game away again: the pause
    // is the last chance to keep it.
    app.Advance(0.5);
    data().coins = 4444;
    app.engine().Pause(true);
    EXPECT_EQ(store.CommitCount(), 2u);
    EXPECT_EQ(saver().lastSaveResult, "saved");
    EXPECT_EQ(ReadDtText(Stored(SavingScript::kKeyData), saver().Limits())->coins, 4444);
    app.engine().Pause(false);
    // Save() itself keeps its one-second limit.
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "refused");
    EXPECT_EQ(log.Count("cant save"), 1u);
    // Quitting right after a save still writes the newest state.
    PlayTile(0, 0, CastleNeighbour(0), {});
    saver().Save();
    app.Advance(0.2);
    data().coins = 77;
    pieces().PopupsEffect(0, 23, {300, 400}, "coins_h");
    app.Step(1);
    ASSERT_GT(pieces().FlyingCount(), 0);
    app.engine().Quit();
    EXPECT_EQ(pieces().FlyingCount(), 0);
    auto d = ReadDtText(Stored(SavingScript::kKeyData), saver().Limits());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->coins, 100);  // 77 and the 23 in the air
}

TEST_F(SaveTest, LoadingSetsTheDisplayPolicy) {
    // Both values are set to something other than what loading should leave, so the check cannot
    // pass on leftovers.
    app.engine().app().sleepTimeout = 0;
    app.engine().app().targetFrameRate = 30;
    Restart();
    EXPECT_EQ(app.engine().app().sleepTimeout, -1);
    EXPECT_EQ(app.engine().app().targetFrameRate, 60);
}

// Two corrections are made on load. A bank tutorial stored as 0 comes back as -1, while 1 and -1
// stay. The number of tax collectors bought is raised to the number built when it is lower: 2
// built and 1 bought gives 2, but 1 built and 3 bought stays 3.
TEST_F(SaveTest, StoredFlagsAndCountersComeBackWithTheLoadCorrections) {
    struct Case {
        int32_t storedBankTutorial, loadedBankTutorial;
        int32_t builtTax, boughtTax, loadedBoughtTax;
    };
    const Case cases[] = {
        {0, -1, 0, 0, 0},
        {1, 1, 2, 1, 2},
        {-1, -1, 1, 3, 3},
    };
    for (const Case& c : cases) {
        Dt d = Dt::NewGame();
        d.initTutorialDone = 1;
        d.bankTutorialDone = c.storedBankTutorial;
        d.builded_tax_collectors = c.builtTax;
        d.buyed_tax_collectors = c.boughtTax;
        d.builded_banks = 2;
        d.builded_archTowers = 1;
        Store(d);
        Restart();
        EXPECT_EQ(UI_Tutorial::Instance()->bankTutorialDone, c.loadedBankTutorial);
        EXPECT_EQ(data().buyed_tax_collectors, c.loadedBoughtTax);
        // The stored counters are used as they are; the rebuild raises none of them.
        EXPECT_EQ(data().builded_tax_collectors, c.builtTax);
        EXPECT_EQ(data().builded_banks, 2);
        EXPECT_EQ(data().builded_archTowers, 1);
    }
}

// Loads the scene by hand instead of through Restart, which would run well past the moment of
// interest. At 0.05 s the splash is still up; at 0.12 s it has been hidden once. The hour away is
// still counted in secondsDifference, though no welcome opens.
TEST_F(SaveTest, AStoredGameWithNoTilesHidesTheSplashAfterATenthOfASecondAndOpensNoWelcome) {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.coins = 40;
    Store(d, StampAgo(3600));
    app.LoadScene(1);
    app.Advance(0.05);
    EXPECT_EQ(splashHides(), 0);
    app.Advance(0.07);
    EXPECT_EQ(splashHides(), 1);
    EXPECT_FALSE(welcome().Shown());
    EXPECT_EQ(data().coins, 40);
    EXPECT_EQ(saver().secondsDifference, 3600);
}

TEST_F(SaveTest, AStoredBoardComesBackTheSameWhenTheFirstFramesAreLong) {
    // A browser's first frames after loading can each be a quarter of a second long: the castle's
    // seating and the first stored tile then come due in the same frame.
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    const int target = CastleNeighbour(0);
    // Taken from the cell itself, so the stored position is exactly the one the rebuild has to
    // match to a cell.
    const eng::Vec3 p = cell(target).transform().position();
    d.hexTiles.push_back(HexTile{{p.x, p.z}, 0, 0, -1, -1, 0});
    Store(d);
    Restart();
    // The board after a restart with normal frames is the reference for the runs with long ones.
    const BoardState smooth = Board();
    // Without these two checks an empty reference could equal an equally empty board and the
    // comparison would prove nothing.
    ASSERT_EQ(smooth.values.count(HexGrid::kCastleCellIndex), 1u);
    ASSERT_EQ(smooth.values.count(target), 1u);

    for (double first : {0.1, 0.25}) {
        SCOPED_TRACE(first);
        app.LoadScene(1);
        // Eight long frames cover 0.8 s or 2 s; the second of normal frames after them lets
        // whatever is still moving come to rest.
        for (int i = 0; i < 8; ++i) app.StepDt(first);
        app.Advance(1.0);
        EXPECT_EQ(Board(), smooth);
        // Equal board values do not show where the meshes stand, so both are also checked against
        // the centre of their cell, in x and z only.
        for (int index : {HexGrid::kCastleCellIndex, target}) {
            SCOPED_TRACE(index);
            HexCell& c = cell(index);
            ASSERT_NE(c.hexMeshController, nullptr);
            const eng::Vec3 at = c.hexMeshController->transform().position();
            EXPECT_NEAR(at.x, c.transform().position().x, 1e-3);
            EXPECT_NEAR(at.z, c.transform().position().z, 1e-3);
        }
        // The castle cell must hold the castle's own mesh, even though a tile came due in the same
        // frame.
        EXPECT_EQ(cell(HexGrid::kCastleCellIndex).hexMeshController->gameObject()->name, "Castle");
    }
}

TEST_F(SaveTest, ANewGameHidesTheSplashThroughItsOwnRoutine) {
    Restart();
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::newGame);
    EXPECT_EQ(splashHides(), 1);
}

// ---- damaged records ----

TEST_F(SaveTest, ARecordThatCannotBeReadAsAGameIsKeptAsideAndThePreviousGenerationLoadsWithALineToThePlayer) {
    PlayTile(0, 0, CastleNeighbour(0), {"R", "R", "R"});
    data().coins = 111;
    SaveNow();
    PlayTile(0, 0, CastleNeighbour(3), {});
    data().coins = 222;
    SaveNow();
    const std::string good = Stored(SavingScript::kKeyData);
    ASSERT_FALSE(good.empty());

    auto withField = [&](const std::string& field, const std::string& value) {
        auto rec = eng::SaveRecord::FromText(good);
        auto j = rec->json();
        j[field] = eng::SaveRecord::Json::parse(value);
        return j.dump();
    };
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x7f\x45garbage\xff"},
        {"not a record", "[1,2,3]"},
        {"NUL inside", good + std::string("\0junk", 5)},
        {"coins not finite", withField("coins", "\"nan\"")},
        {"no island", withField("hexTiles", "{}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = eng::MemoryStore();
        ASSERT_TRUE(
            store.Commit(eng::SaveBatch().Set(SavingScript::kKeyData, c.text).Set(SavingScript::kKeyPrevious, good)));
        Restart();
        EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::previous);
        EXPECT_FALSE(saver().playerNotice.empty());
        EXPECT_EQ(data().coins, 222);
        EXPECT_EQ(data().hexTiles.size(), 2u);
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        // Play goes on and saves; the damaged record stays where it was put.
        SaveNow();
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        EXPECT_EQ(Stored(SavingScript::kKeyPrevious), good);
    }
}

TEST_F(SaveTest, DamagedEntriesAreRepairedOnLoadTheRestOfTheIslandStaysAndThePlayerIsToldOnce) {
    PlayTile(0, 0, CastleNeighbour(0), {"R"});
    PlayTile(0, 0, CastleNeighbour(3), {});
    AddCards(2, 1, 4);
    data().coins = 222;
    SaveNow();
    const std::string good = Stored(SavingScript::kKeyData);
    const auto j0 = eng::SaveRecord::FromText(good)->json();
    auto damaged = [&](void (*damage)(eng::SaveRecord::Json&)) {
        auto j = j0;
        damage(j);
        return j.dump();
    };
    const struct {
        const char* what;
        std::string text;
        size_t tiles;  // placed tiles that come back
        size_t cards;
        const char* line;  // the one line to the player
    } cases[] = {
        {"a tile of an unknown kind", damaged([](auto& j) { j["hexTiles"][1]["groupNr"] = 99; }), 1, 1,
         "Your island is back; 1 damaged tile could not be restored."},
        {"a card count beyond bound", damaged([](auto& j) { j["aCards_nrOfCards"][0] = 2147483647; }), 2, 1,
         "Your island is back; 2147473647 tiles of your stack could not be restored."},
        {"a card of an unknown kind and a tile twice", damaged([](auto& j) {
             j["aCards_groupNr"][0] = 99;
             j["hexTiles"].push_back(j["hexTiles"][0]);
         }),
         2, 0, "Your island is back; 1 damaged tile and 4 tiles of your stack could not be restored."},
        {"a short resource list", damaged([](auto& j) {
             j["resources"] = {1, 2, 3};
         }),
         2, 1, "Your island is back; a few damaged values of your save were repaired."},
        {"a negative counter and a list of the wrong type", damaged([](auto& j) {
             j["builded_banks"] = -4;
             j["tiles_lvl"] = "lots";
         }),
         2, 1, "Your island is back; a few damaged values of your save were repaired."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store = eng::MemoryStore();
        ASSERT_TRUE(store.Commit(eng::SaveBatch().Set(SavingScript::kKeyData, c.text)));
        Restart();
        EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
        EXPECT_EQ(saver().playerNotice, c.line);
        EXPECT_EQ(notices(), std::vector<std::string>{c.line});
        EXPECT_EQ(data().coins, 222);
        EXPECT_EQ(data().hexTiles.size(), c.tiles);
        EXPECT_EQ(stack().cards.size(), c.cards);
        // The record as it was found is kept aside; the repaired island saves and loads as it is.
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        SaveNow();
        SaveRepairs again;
        ASSERT_TRUE(ReadDtText(Stored(SavingScript::kKeyData), saver().Limits(), nullptr, &again));
        EXPECT_TRUE(again.empty()) << again.Joined();
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        Restart();
        EXPECT_EQ(saver().playerNotice, "");
        EXPECT_EQ(data().hexTiles.size(), c.tiles);
    }
}

TEST_F(SaveTest, ASavedGameThatClaimsItsFirstTutorialUnfinishedPlaysPastItAndSaves) {
    PlayTile(0, 0, CastleNeighbour(0), {});
    PlayTile(0, 0, CastleNeighbour(3), {});
    SaveNow();
    auto j = eng::SaveRecord::FromText(Stored(SavingScript::kKeyData))->json();
    j["initTutorialDone"] = 0;
    ASSERT_TRUE(store.Set(SavingScript::kKeyData, j.dump()));
    UI_Tutorial::startPastTutorial = false;  // started as a player's game is, from what is stored
    Restart();
    EXPECT_EQ(UI_Tutorial::Instance()->initTutorialDone, 1);
    EXPECT_EQ(data().hexTiles.size(), 2u);
    PlayTile(0, 0, CastleNeighbour(1), {});
    SaveNow();  // asserts "saved"
    Restart();
    EXPECT_EQ(data().hexTiles.size(), 3u);
    EXPECT_EQ(UI_Tutorial::Instance()->initTutorialDone, 1);
}

TEST_F(SaveTest, AGameThatFailsItsOwnCheckIsSavedRepairedNeverAsItIs) {
    PlayTile(0, 0, CastleNeighbour(0), {});
    SaveNow();
    const std::string before = Stored(SavingScript::kKeyData);
    // State the loader would not take: a resource below zero and a card of no known kind.
    data().coins = 999;
    data().resources[2] = -5;
    stack().aCards_groupNr.push_back(99);
    stack().aCards_tileNr.push_back(0);
    stack().aCards_r.push_back(-1);
    stack().aCards_aid.push_back(-1);
    stack().aCards_nrOfCards.push_back(2);
    eng::Log::Capture log;
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("aCards[0] is of unknown kind 99/0"), 1u);
    EXPECT_EQ(log.Count("resources[2]"), 1u);
    EXPECT_EQ(saver().lastSaveResult, "saved");
    const std::string after = Stored(SavingScript::kKeyData);
    SaveRepairs rep;
    auto d = ReadDtText(after, saver().Limits(), nullptr, &rep);
    ASSERT_TRUE(d);
    EXPECT_TRUE(rep.empty()) << rep.Joined();
    EXPECT_EQ(d->resources[2], 0);
    EXPECT_TRUE(d->aCards_groupNr.empty());
    EXPECT_EQ(d->coins, 999);
    EXPECT_EQ(d->hexTiles.size(), 1u);
    EXPECT_EQ(Stored(SavingScript::kKeyPrevious), before);
}

// Here the main record is cut short and there is no previous one. A new game follows as with an
// empty store, but this time the player gets a notice.
TEST_F(SaveTest, WithNoGoodGenerationLeftTheDamagedRecordIsKeptAndANewIslandBegins) {
    const std::string bad = "{\"coins\":";
    ASSERT_TRUE(store.Set(SavingScript::kKeyData, bad));
    Restart();
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::newGame);
    EXPECT_FALSE(saver().playerNotice.empty());
    EXPECT_EQ(Stored(SavingScript::kKeyRejected), bad);
    // A second damaged record goes to a slot of its own; the first stays.
    ASSERT_TRUE(store.Set(SavingScript::kKeyData, "{}"));
    Restart();
    EXPECT_EQ(Stored(SavingScript::kKeyRejected), bad);
    EXPECT_EQ(Stored(std::string(SavingScript::kKeyRejected) + ".1"), "{}");
}

TEST_F(SaveTest, ARecordThatCannotBeKeptAsideIsNeverSavedOverUntilItIsKept) {
    const std::string bad = "{\"coins\":";
    ASSERT_TRUE(store.Set(SavingScript::kKeyData, bad));
    store.SetWritesFail(true);
    Restart();
    EXPECT_TRUE(saver().storeBlocked);
    EXPECT_FALSE(saver().playerNotice.empty());
    EXPECT_EQ(saver().playerNotice.find("until you restart"), std::string::npos);
    eng::Log::Capture log;
    app.Advance(31);
    saver().OnApplicationQuit();
    EXPECT_EQ(Stored(SavingScript::kKeyData), bad);
    EXPECT_GE(log.Count("cant save"), 2u);
    // The store takes writes again: the record is kept aside first, then saving goes on.
    store.SetWritesFail(false);
    app.Advance(31);
    EXPECT_FALSE(saver().storeBlocked);
    EXPECT_EQ(Stored(SavingScript::kKeyRejected), bad);
    EXPECT_EQ(saver().lastSaveResult, "saved");
    EXPECT_EQ(saver().playerNotice, "Your progress is saved again.");
}

namespace {
// A store with little room (a browser's full quota): writes of more than `room` bytes fail.
class SmallStore : public eng::MemoryStore {
  public:
    size_t room = 8192;
    bool Commit(const eng::SaveBatch& _batch) override {
        for (const auto& op : _batch.Ops())
            if (op.value && op.value->size() > room) return false;
        return eng::MemoryStore::Commit(_batch);
    }
};
}  // namespace

TEST_F(SaveTest, ADamagedRecordTooLargeToKeepIsKeptAsItsHeadAndSavingGoesOn) {
    SmallStore small;
    // Damaged beyond reading and large: a record cut off after a long list.
    std::string bad = "{\"resources\":[";
    while (bad.size() < 20000) bad += "1,";
    ASSERT_TRUE(small.eng::MemoryStore::Commit(eng::SaveBatch().Set(SavingScript::kKeyData, bad)));
    SavingScript::SetStore(&small);
    Restart();
    EXPECT_FALSE(saver().storeBlocked);
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::newGame);
    const std::string kept = small.Get(SavingScript::kKeyRejected, "");
    EXPECT_NE(kept.find("20000 bytes"), std::string::npos) << kept.substr(0, 200);
    EXPECT_NE(kept.find(bad.substr(0, 1000)), std::string::npos);
    EXPECT_LE(kept.size(), small.room);
    PlayTile(0, 0, CastleNeighbour(0), {});
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "saved");
    Restart();
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
    EXPECT_EQ(data().hexTiles.size(), 1u);
    SavingScript::SetStore(&store);
}

TEST_F(SaveTest, AFailedWriteKeepsThePreviousSaveAndTellsThePlayerOnce) {
    PlayTile(0, 0, CastleNeighbour(0), {});
    SaveNow();
    const std::string saved = Stored(SavingScript::kKeyData);
    const std::string stamp = Stored(SavingScript::kKeyDate);
    PlayTile(0, 0, CastleNeighbour(3), {});
    store.SetWritesFail(true);
    eng::Log::Capture log;
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "failed");
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("to the player"), 1u);
    EXPECT_FALSE(saver().playerNotice.empty());
    // Told once (whatever else the player was told meanwhile, a first red edge explained).
    EXPECT_EQ(std::count(notices().begin(), notices().end(), saver().playerNotice), 1);
    EXPECT_EQ(Stored(SavingScript::kKeyData), saved);
    EXPECT_EQ(Stored(SavingScript::kKeyDate), stamp);
    // Space comes back: the next save goes through and says so; a later failure is told again.
    store.SetWritesFail(false);
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "saved");
    EXPECT_EQ(saver().playerNotice, "Your progress is saved again.");
    EXPECT_EQ(notices().back(), "Your progress is saved again.");
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("to the player"), 2u);  // said once
    store.SetWritesFail(true);
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("to the player"), 3u);
    store.SetWritesFail(false);
    Restart();
    EXPECT_EQ(data().hexTiles.size(), 2u);
}

TEST_F(SaveTest, ResetDeletesTheGameAndStopsSaving) {
    SaveNow();
    saver().Reset();
    EXPECT_FALSE(store.Has(SavingScript::kKeyData));
    EXPECT_FALSE(store.Has(SavingScript::kKeyDate));
    EXPECT_FALSE(store.Has(SavingScript::kKeyDatePause));
    EXPECT_FALSE(store.Has(SavingScript::kKeyPrevious));
    // With the one-second limit over, the refusal can only be due to the reset. A save now would
    // bring the deleted game back.
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "refused");
    EXPECT_EQ(store.Size(), 0u);
}

// ---- time away ----

TEST_F(SaveTest, OfflineSecondsAreWholeNeverNegativeAndZeroForStampsThatCannotBeRead) {
    const eng::DateTime now = eng::WallClock::Now();
    const eng::TimeSpan span = eng::TimeSpan::FromParts(1, 2, 3, 4, 900);
    struct Case {
        const char* what;
        std::string dt2;  // stored record text under "Dt2_"; "" for none
        int32_t seconds;
    };
    auto rec = [](const std::string& stamp) { return ToRecord(Dt2{stamp}).ToText(); };
    const std::vector<Case> cases = {
        {"1 d 2 h 3 min 4.9 s", rec((now - span).ToBinaryText()), 93'784},
        {"no stamp record", "", 0},
        {"an empty stamp", rec(""), 0},
        {"a clock set back", rec((now + eng::TimeSpan::FromSeconds(500)).ToBinaryText()), 0},
        {"a malformed stamp", rec("-12ab"), 0},
        {"a stamp that is no date", rec("42"), 0},
        {"a record that is not one", "{\"dateString\":", 0},
        {"a stamp of the wrong type", "{\"dateString\":12}", 0},
        {"the first moment of the calendar", rec(eng::DateTime().ToBinaryText()), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = eng::MemoryStore();
        if (!c.dt2.empty()) {
            ASSERT_TRUE(store.Set(SavingScript::kKeyDate, c.dt2));
        }
        // Clears the stamp of the case before, which could otherwise stand in where this case has
        // none to read.
        saver().data2 = {};
        EXPECT_EQ(saver().OfflineTime_New(), c.seconds);
        EXPECT_EQ(saver().secondsDifference, c.seconds);
    }
}

// Both limits must be passed. Away 31 s after 60 s of play restarts, exactly 30 s does not, and
// 100 s away after only 10 s of play does not either.
TEST_F(SaveTest, ResumingRestartsTheGameOnlyAfterMoreThanThirtySecondsAwayAndThirtySecondsOfPlay) {
    struct Case {
        double playedBefore, away;
        bool restarts;
    };
    const Case cases[] = {
        {60, 20, false}, {60, 31, true},     {10, 100, false},  // within the first 30 s after the start: never
        {60, 30, false}, {60, -3600, false},                    // the clock set back while paused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playedBefore << " s played, " << c.away << " s away");
        orvale::HeadlessApp fresh;  // a fresh application: its time since start begins at 0
        RegisterGameScenes(fresh.engine());
        // Starts from scene 0, as a real launch does; the game scene must have followed by the
        // time SavingScript is looked for below.
        fresh.LoadScene(0);
        fresh.Advance(c.playedBefore);
        ASSERT_NE(fresh.scene()->Find("SavingScript"), nullptr);
        // An object no scene creates on its own. It vanishes when the scene is loaded again, which
        // is how the restart is detected.
        fresh.scene()->CreateObject("Marker");
        fresh.Advance(1.1);
        fresh.engine().Pause(true);
        // Only the wall clock moves while the game is paused, so the time away does not add to the
        // time played.
        eng::WallClock::Advance(eng::TimeSpan::FromSeconds(c.away));
        fresh.engine().Pause(false);
        fresh.Advance(0.1);
        EXPECT_EQ(fresh.scene()->Find("Marker") == nullptr, c.restarts);
        EXPECT_NE(fresh.scene()->Find("SavingScript"), nullptr);  // back in the game
        // Also holds for the case where the clock went back an hour.
        EXPECT_GE(SavingScript::Instance()->secondsDifference, 0);
    }
}

TEST_F(SaveTest, WhileAStoredBoardIsRebuiltTheCoverTakesEveryTap) {
    // Four hundred tiles in rows below the castle (twenty-five frames of rebuild at sixteen tiles
    // a slice), and a card in the stack.
    FakeRebuildWork work(1.0 / 1024, 16.0 / 1024);
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    for (int i = 0; i < 400; ++i) {
        const eng::Vec3 c = HexCoordinates::CellCentre(5 + i % 20, 10 + i / 20);
        d.hexTiles.push_back(HexTile{{c.x, c.z}, 0, 0, -1, -1, 0});
    }
    d.aCards_groupNr = {1};
    d.aCards_tileNr = {0};
    d.aCards_r = {-1};
    d.aCards_aid = {-1};
    d.aCards_nrOfCards = {2};
    Store(d);
    app.LoadScene(1);
    app.Advance(0.3);  // the card is back, the board is half rebuilt
    ASSERT_EQ(stack().cards.size(), 1u);
    EXPECT_TRUE(windows().SplashCovering());
    TapCard(0);
    EXPECT_FALSE(builder().buildingMode);
    app.Advance(1.0);
    EXPECT_FALSE(windows().SplashCovering());
    ASSERT_TRUE(TapCard(0));
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_EQ(data().hexTiles.size(), 400u);
}

// A failed read must not be taken for an empty store. Otherwise the new game played meanwhile
// would be saved over an island that is still there.
TEST_F(SaveTest, AnIslandTheStoreCannotReadIsNeverSavedOver) {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.coins = 777;
    const eng::Vec3 p = cell(CastleNeighbour(0)).transform().position();
    d.hexTiles.push_back(HexTile{{p.x, p.z}, 0, 0, -1, -1, 0});
    Store(d);
    const std::string stored = Stored(SavingScript::kKeyData);

    // A busy or failing device: the island is there but cannot be read this run.
    store.SetReadsFail(true);
    Restart();
    EXPECT_TRUE(saver().storeBlocked);
    EXPECT_TRUE(data().hexTiles.empty());  // played as a new game meanwhile
    // Reads work again, but the block lasts for the rest of the run, because the game in memory is
    // still the substitute and not the stored island.
    store.SetReadsFail(false);
    app.Advance(1.1);
    saver().Save();
    EXPECT_NE(saver().lastSaveResult, "saved");
    app.Advance(31);  // an autosave would come now
    EXPECT_EQ(Stored(SavingScript::kKeyData), stored);

    // Readable again on the next start: the island comes back.
    Restart();
    EXPECT_FALSE(saver().storeBlocked);
    EXPECT_EQ(data().coins, 777);
    EXPECT_EQ(data().hexTiles.size(), 1u);
}

namespace {
// A store that opened with something to tell (a salvaged file, read-only storage).
class TellingStore : public eng::MemoryStore {
  public:
    std::string Notice() const override { return "Your progress cannot be saved: the save folder is read only."; }
};
}  // namespace

TEST_F(SaveTest, WhatTheStoreHasToTellReachesThePlayerOnceAtLoad) {
    TellingStore telling;
    SavingScript::SetStore(&telling);
    Restart();
    EXPECT_EQ(saver().playerNotice, telling.Notice());
    EXPECT_EQ(notices(), std::vector<std::string>{telling.Notice()});
    // Also when the load itself had something to say.
    ASSERT_TRUE(telling.Set(SavingScript::kKeyData, "{\"coins\":"));
    Restart();
    EXPECT_EQ(notices().back(), telling.Notice());
    EXPECT_EQ(notices().size(), 2u);
    SavingScript::SetStore(&store);
}

namespace {
// A store another copy of the game holds: reads work, writes fail, until the other copy lets go.
// Then the first write is refused when the other copy saved meanwhile, and the game must read
// the store again.
class SharedStore : public eng::MemoryStore {
  public:
    bool heldElsewhere = true;
    bool savedElsewhere = false;
    bool changed = false;
    bool Writable() const override { return !heldElsewhere; }
    std::string Notice() const override {
        if (heldElsewhere) return "The game is already open in another window; progress made here is not saved.";
        if (changed) return "Your island was played in another window; here it is as it was saved there.";
        return "The game is no longer open in another window; your progress is saved again.";
    }
    bool Commit(const eng::SaveBatch& _batch) override {
        if (heldElsewhere) return false;
        if (savedElsewhere) {
            savedElsewhere = false;
            changed = taken = true;
            return false;
        }
        return MemoryStore::Commit(_batch);
    }
    bool TakeChangedElsewhere() override { return std::exchange(taken, false); }

  private:
    bool taken = false;
};
}  // namespace

// In Chinese the player reads the lines about the save in Chinese, the store's own as well as the
// game's; the record of what was said (and the log) stays in English.
TEST_F(SaveTest, LinesAboutTheSaveAreShownInThePlayersLanguage) {
    lang::Texts::Get().SetLanguage(lang::Language::Chinese);
    struct Back {
        ~Back() { lang::Texts::Get().SetLanguage(lang::Language::English); }
    } back;
    SharedStore shared;
    Dt theirs = Dt::NewGame();
    theirs.initTutorialDone = 1;
    ASSERT_TRUE(shared.MemoryStore::Commit(eng::SaveBatch().SetRecord(SavingScript::kKeyData, ToRecord(theirs))));
    SavingScript::SetStore(&shared);
    Restart();
    EXPECT_EQ(saver().playerNotice, shared.Notice());
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), lang::T("save.store.openElsewhere"));
    SavingScript::SetStore(&store);
    Restart();
    // A start takes the player's stored language (none here: the device's); the player picks Chinese.
    lang::Texts::Get().SetLanguage(lang::Language::Chinese);
    store.SetWritesFail(true);
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "failed");
    EXPECT_EQ(saver().playerNotice, "Your progress could not be saved. Your last saved island is safe.");
    EXPECT_EQ(notices().back(), "你的进度没能保存。上次保存的小岛安然无恙。");
}

// The store's line about saves it could not read carries a count: it is shown in the player's
// language with the count in it; a line the tables do not know is shown as the store wrote it.
TEST_F(SaveTest, AStoresLineWithACountIsShownInThePlayersLanguage) {
    // A player who chose Chinese: each start below keeps it (the scenes here have no settings store).
    const PlayerSettingsValues before = PlayerSettings::Get().values();
    PlayerSettingsValues chinese = before;
    chinese.language = lang::Language::Chinese;
    chinese.languageChosen = true;
    PlayerSettings::Get().Set(chinese);
    struct Back {
        PlayerSettingsValues values;
        ~Back() {
            PlayerSettings::Get().Set(values);
            lang::Texts::Get().SetLanguage(values.language);
        }
    } back{before};
    struct NoticeStore : eng::MemoryStore {
        std::string line;
        std::string Notice() const override { return line; }
    };
    const std::string behind = "Your last saves could not be read; your island is back as it was ";
    struct Case {
        std::string line, shown;
    };
    for (const Case& c : {
             Case{behind + "1 save earlier.", "你最近的存档无法读取；你的小岛已回到 1 次存档之前的样子。"},
             Case{behind + "12 saves earlier.", "你最近的存档无法读取；你的小岛已回到 12 次存档之前的样子。"},
             Case{behind + "some saves earlier.", behind + "some saves earlier."},
             Case{behind + " saves earlier.", behind + " saves earlier."},
         }) {
        SCOPED_TRACE(c.line);
        NoticeStore store;
        store.line = c.line;
        SavingScript::SetStore(&store);
        Restart();
        ASSERT_FALSE(notices().empty());
        EXPECT_EQ(notices().back(), c.shown);
        SavingScript::SetStore(&this->store);  // this case's store goes at the end of the loop
    }
}

// Two copies of the game on one save: the one locked out keeps the store's line (not a generic
// failure), and when the other lets go it either saves (nothing changed meanwhile) or reads the
// other's newer island instead of writing its own older one over it.
TEST_F(SaveTest, ACopyLockedOutKeepsTheStoresLineAndOnTakeOverNeverWritesAnOlderIsland) {
    for (const bool otherSaved : {false, true}) {
        SCOPED_TRACE(otherSaved ? "the other copy saved meanwhile" : "nothing saved meanwhile");
        SharedStore shared;
        Dt theirs = Dt::NewGame();
        theirs.initTutorialDone = 1;
        theirs.coins = 4242;
        ASSERT_TRUE(shared.MemoryStore::Commit(eng::SaveBatch().SetRecord(SavingScript::kKeyData, ToRecord(theirs))));
        SavingScript::SetStore(&shared);
        Restart();
        ASSERT_EQ(data().coins, 4242);
        EXPECT_EQ(saver().playerNotice, shared.Notice());
        data().coins = 5000;  // played here, not saved
        app.Advance(1.1);
        saver().Save();
        EXPECT_EQ(saver().lastSaveResult, "failed");
        EXPECT_EQ(saver().playerNotice, "The game is already open in another window; progress made here is not saved.");

        if (otherSaved) {
            theirs.coins = 9000;  // the other copy went on and saved before it closed
            shared.heldElsewhere = false;
            shared.savedElsewhere = true;
            ASSERT_TRUE(
                shared.MemoryStore::Commit(eng::SaveBatch().SetRecord(SavingScript::kKeyData, ToRecord(theirs))));
        } else {
            shared.heldElsewhere = false;
        }
        app.Advance(1.1);
        saver().Save();
        if (!otherSaved) {
            EXPECT_EQ(saver().lastSaveResult, "saved");
            EXPECT_EQ(saver().playerNotice,
                      "The game is no longer open in another window; your progress is saved again.");
            Restart();
            EXPECT_EQ(data().coins, 5000);
        } else {
            EXPECT_EQ(saver().lastSaveResult, "stale");
            EXPECT_EQ(saver().playerNotice,
                      "Your island was played in another window; here it is as it was saved there.");
            // The game starts again from the store: the other copy's island, never this one's.
            app.Advance(0.1);
            app.Advance(0.5);
            ASSERT_NE(SavingScript::Instance(), nullptr);
            EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
            EXPECT_EQ(data().coins, 9000);
            app.Advance(1.1);
            saver().Save();
            EXPECT_EQ(saver().lastSaveResult, "saved");
            EXPECT_EQ(ReadDtText(shared.Get(SavingScript::kKeyData, ""), saver().Limits())->coins, 9000);
        }
        SavingScript::SetStore(&store);
    }
}
