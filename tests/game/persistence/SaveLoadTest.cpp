// Saving and loading the game through the store: what is written and when, what a restart brings
// back, the corrections made while loading, and what becomes of damaged records and failed writes.
#include <limits>

#include "game/board/HexCoordinates.h"
#include "game/placement/UI_Tutorial.h"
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

// A pause obeys the one-second limit, a quit does not, since nothing can be saved after it.
// Landing the flying pieces does not depend on whether the save goes through.
TEST_F(SaveTest, PauseLandsFlyingPiecesAndSavesPausingTwiceInASecondIsRefusedQuitAlwaysSaves) {
    eng::Log::Capture log;
    app.engine().Pause(true);
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_EQ(pieceLandings(), 1);
    app.engine().Pause(false);
    app.Advance(0.5);
    app.engine().Pause(true);
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_EQ(log.Count("cant save"), 1u);
    // Quitting right after a save still writes the newest state.
    PlayTile(0, 0, CastleNeighbour(0), {});
    saver().Save();
    app.Advance(0.2);
    // Changed after the last save by hand, so 77 can be in the store only if the quit itself
    // wrote.
    data().coins = 77;
    app.engine().Quit();
    // Three landings: the first pause, the second pause although its save was refused, and the
    // quit.
    EXPECT_EQ(pieceLandings(), 3);
    auto d = ReadDtText(Stored(SavingScript::kKeyData), saver().Limits());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->coins, 77);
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

TEST_F(SaveTest, ADamagedRecordIsKeptAsideAndThePreviousGenerationLoadsWithALineToThePlayer) {
    PlayTile(0, 0, CastleNeighbour(0), {"R", "R", "R"});
    // The two saves carry different coins, 111 and 222, so the loaded value tells which generation
    // was used.
    data().coins = 111;
    SaveNow();
    PlayTile(0, 0, CastleNeighbour(3), {});
    data().coins = 222;
    SaveNow();
    const std::string good = Stored(SavingScript::kKeyData);
    ASSERT_FALSE(good.empty());

    // Changes one field of the good record and leaves the others sound, so the refusal can only
    // come from that field. The value is given as JSON text, which allows a wrong type as well as
    // a wrong number.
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
        {"tile of an unknown kind",
         withField("hexTiles", R"([{"hexPos":{"x":1,"y":2},"groupNr":99,"tileNr":0,"attachedNodePos":-1,)"
                               R"("attachedNodeID":-1,"rotation":0}])")},
        {"card count beyond bound", withField("aCards_nrOfCards", "[2147483647]")},
        {"short resource list", withField("resources", "[1,2,3]")},
        {"negative counter", withField("builded_banks", "-4")},
        {"catalogue index out of range", withField("buyed_tax_collectors", "27")},
        {"list of the wrong type", withField("tiles_lvl", "\"lots\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a new store empties it in place. The object keeps its address, so the pointer
        // given to SavingScript stays valid.
        store = eng::MemoryStore();
        ASSERT_TRUE(
            store.Commit(eng::SaveBatch().Set(SavingScript::kKeyData, c.text).Set(SavingScript::kKeyPrevious, good)));
        Restart();
        EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::previous);
        EXPECT_FALSE(saver().playerNotice.empty());
        EXPECT_EQ(data().coins, 222);
        EXPECT_EQ(data().hexTiles.size(), 2u);
        // Kept byte for byte, including the case with a NUL in the middle, since std::string
        // compares by length.
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        // Play goes on and saves; the damaged record stays where it was put.
        SaveNow();
        EXPECT_EQ(Stored(SavingScript::kKeyRejected), c.text);
        // The save after a fallback must not move the damaged text into the previous slot, or the
        // only good generation would be lost.
        EXPECT_EQ(Stored(SavingScript::kKeyPrevious), good);
    }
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

TEST_F(SaveTest, ARecordThatCannotBeKeptAsideIsNeverSavedOver) {
    const std::string bad = "{\"coins\":";
    ASSERT_TRUE(store.Set(SavingScript::kKeyData, bad));
    // The failing writes make it impossible to copy the damaged record aside, so the text under
    // the main key is the only one there is and saving is blocked.
    store.SetWritesFail(true);
    Restart();
    // Writes work again from here on, so the refusals that follow come from the block and not from
    // the store.
    store.SetWritesFail(false);
    EXPECT_TRUE(saver().storeBlocked);
    EXPECT_FALSE(saver().playerNotice.empty());
    eng::Log::Capture log;
    app.Advance(31);
    // Quitting gets round the one-second limit but not the block.
    saver().OnApplicationQuit();
    EXPECT_EQ(Stored(SavingScript::kKeyData), bad);
    EXPECT_GE(log.Count("cant save"), 2u);
}

// The notice works like a switch: the first failure tells the player, further failures stay
// silent, and a successful save arms it again. Hence one line after two failures and two lines
// after the failure that follows the good save.
TEST_F(SaveTest, AFailedWriteKeepsThePreviousSaveAndTellsThePlayerOnce) {
    PlayTile(0, 0, CastleNeighbour(0), {});
    SaveNow();
    const std::string saved = Stored(SavingScript::kKeyData);
    const std::string stamp = Stored(SavingScript::kKeyDate);
    PlayTile(0, 0, CastleNeighbour(3), {});
    store.SetWritesFail(true);
    eng::Log::Capture log;
    // Each wait of 1.1 s clears the one-second limit; otherwise the result would be "refused" and
    // the store would not be tried at all.
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "failed");
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("to the player"), 1u);
    EXPECT_FALSE(saver().playerNotice.empty());
    EXPECT_EQ(notices(), std::vector<std::string>{saver().playerNotice});
    EXPECT_EQ(Stored(SavingScript::kKeyData), saved);
    // The stamp must stay with the old record, or the time away would be counted from a save that
    // never happened.
    EXPECT_EQ(Stored(SavingScript::kKeyDate), stamp);
    // Space comes back: the next save goes through; a later failure is told again.
    store.SetWritesFail(false);
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(saver().lastSaveResult, "saved");
    store.SetWritesFail(true);
    app.Advance(1.1);
    saver().Save();
    EXPECT_EQ(log.Count("to the player"), 2u);
    store.SetWritesFail(false);
    Restart();
    // Both tiles are there because the save between the failures wrote them; the failed one after
    // it lost nothing.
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
    // Four hundred tiles in rows below the castle (some twenty-five frames of rebuild), and a card
    // in the stack.
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    for (int i = 0; i < 400; ++i) {
        // Columns 5 to 24 and rows 10 to 29: each tile gets a cell of its own, and none falls on
        // the castle at column 25, row 25.
        const eng::Vec3 c = HexCoordinates::CellCentre(5 + i % 20, 10 + i / 20);
        d.hexTiles.push_back(HexTile{{c.x, c.z}, 0, 0, -1, -1, 0});
    }
    d.aCards_groupNr = {1};
    d.aCards_tileNr = {0};
    d.aCards_r = {-1};
    d.aCards_aid = {-1};
    d.aCards_nrOfCards = {2};
    Store(d);
    // Restart would wait until the whole board is rebuilt, and the point here is to tap in the
    // middle of it.
    app.LoadScene(1);
    app.Advance(0.3);  // the card is back, the board is half rebuilt
    ASSERT_EQ(stack().cards.size(), 1u);
    EXPECT_TRUE(windows().SplashCovering());
    TapCard(0);
    EXPECT_FALSE(builder().buildingMode);
    app.Advance(1.0);
    EXPECT_FALSE(windows().SplashCovering());
    // The same tap now works, which shows that the cover stopped the first one and not something
    // about the card.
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
    // The list holds this one line and no other, so the notice is shown once and no second message
    // joins it.
    EXPECT_EQ(notices(), std::vector<std::string>{telling.Notice()});
    // The other store is a local of this test and is gone before TearDown runs, so the script must
    // be pointed back at the fixture's store first.
    SavingScript::SetStore(&store);
}
