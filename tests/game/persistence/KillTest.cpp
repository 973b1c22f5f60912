// The game saving a growing island into the SQLite store as fast as it can, killed with SIGKILL
// at random moments: after every kill the next start loads a sound island no older than the last
// save the store confirmed. The game plays past its first-run tutorial (where it does not save), so
// saves are confirmed and the islands loaded carry their tiles. ORVALE_KILLS sets the number of
// kills (20 by default).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/headless/HeadlessApp.h"
#include "app/scene/GameScene.h"
#include "game/economy/DataContainer.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexCoordinates.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

namespace {

// The child: a game scene over the store at `path`, saving again and again. Each save adds one
// tile to the island and sets the coins to the save's number; after each confirmed save the
// number goes down the pipe.
[[noreturn]] void SaveForever(const std::string& path, int fd) {
    eng::Log::SetStderrEnabled(false);
    UI_Tutorial::startPastTutorial = true;
    auto store = std::make_unique<eng::SqliteStore>(path);
    SavingScript::SetStore(store.get());
    orvale::HeadlessApp app;
    RegisterGameScenes(app.engine());
    app.LoadScene(1);
    app.Advance(0.05);
    DataContainer* data = DataContainer::Instance();
    SavingScript* saver = SavingScript::Instance();
    int32_t n = int32_t(data->coins);
    int cell = int(data->hexTiles.size());
    if (cell >= 1275) ++cell;  // the castle's cell is never used
    for (;; ++cell) {
        if (cell == 1275) continue;
        if (cell >= 2500) _exit(0);
        const eng::Vec3 c = HexCoordinates::CellCentre(cell % 50, cell / 50);
        data->hexTiles.push_back(HexTile{{c.x, c.z}, cell % 12, cell % 5, -1, -1, 0});
        data->coins = ++n;
        saver->SetSaveStateFalse();  // as fast as the store takes them, past the one-second limit
        saver->Save();
        if (saver->lastSaveResult == "saved" && write(fd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

}  // namespace

TEST(KillTest, EveryStartAfterAKillLoadsTheLastConfirmedSaveOrANewerOne) {
    const char* env = std::getenv("ORVALE_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) : 20;
    eng::test::TempDir dir;
    const std::string path = dir.File("save.db");
    eng::Random rng(99);
    // A new island (the first, and one after a full board) starts as right after the tutorial.
    UI_Tutorial::startPastTutorial = true;
    int32_t confirmed = 0;  // the newest save the child saw confirmed, over all runs
    int stored = 0, newer = 0, islands = 1, killsAfterASave = 0, totalSaves = 0;
    size_t mostTiles = 0;
    bool full = false;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(testing::Message() << "kill " << k);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(path, fds[1]);
        }
        close(fds[1]);
        // Let it start and save for a while, then kill it mid-save. The start (loading the island
        // so far) takes longer on a slow or busy machine and under the sanitizers: the kill's
        // moment is counted from its first confirmed save, so every build kills a saving game.
        int32_t v;
        int savesThisRun = 0;
        pollfd first{fds[0], POLLIN, 0};
        if (poll(&first, 1, 30000) == 1 && read(fds[0], &v, sizeof v) == sizeof v) {
            confirmed = std::max(confirmed, v);
            ++savesThisRun;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(rng.Range(0, 400)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &v, sizeof v) == sizeof v) {
            confirmed = std::max(confirmed, v);
            ++savesThisRun;
        }
        close(fds[0]);
        killsAfterASave += savesThisRun > 0;
        totalSaves += savesThisRun;

        eng::Log::SetStderrEnabled(false);
        auto store = std::make_unique<eng::SqliteStore>(path);
        SavingScript::SetStore(store.get());
        {
            orvale::HeadlessApp app;
            RegisterGameScenes(app.engine());
            app.LoadScene(1);
            app.Advance(0.05);
            SavingScript* saver = SavingScript::Instance();
            ASSERT_NE(saver, nullptr);
            ASSERT_NE(UI_Tutorial::Instance(), nullptr);
            EXPECT_EQ(UI_Tutorial::Instance()->initTutorialDone, 1);
            if (confirmed > 0) {
                EXPECT_NE(saver->loadedFrom, SavingScript::LoadSource::newGame);
                stored += saver->loadedFrom == SavingScript::LoadSource::stored;
            }
            const DataContainer& data = *DataContainer::Instance();
            EXPECT_GE(int32_t(data.coins), confirmed);
            newer += int32_t(data.coins) > confirmed;
            // The record is whole: one tile per save.
            EXPECT_EQ(data.hexTiles.size(), size_t(data.coins - 29));
            EXPECT_EQ(saver->playerNotice, "");
            full = data.hexTiles.size() > 2000;
            mostTiles = std::max(mostTiles, data.hexTiles.size());
        }
        SavingScript::SetStore(nullptr);
        store.reset();
        if (full) {  // a new island in a fresh store
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directories(dir.Path());
            confirmed = 0;
            ++islands;
        }
        eng::Log::SetStderrEnabled(true);
    }
    UI_Tutorial::startPastTutorial = false;
    // The checks above ran on stored islands: saves were confirmed before most kills, the loads
    // found them, and the islands grew.
    EXPECT_GT(totalSaves, 0) << "no save was ever confirmed";
    EXPECT_GE(killsAfterASave, kills / 2);
    EXPECT_GE(stored, killsAfterASave / 2);
    EXPECT_GE(mostTiles, size_t(std::min(kills, 10)));
    RecordProperty("kills", kills);
    RecordProperty("confirmedSaves", totalSaves);
    RecordProperty("loadedFromTheNewestRecord", stored);
    RecordProperty("newerThanConfirmed", newer);
    std::printf(
        "kills %d on %d islands, %d saves confirmed (%d runs with one, up to %zu tiles): loaded the newest record %d "
        "times, a save newer than the last confirmed one %d times\n",
        kills, islands, totalSaves, killsAfterASave, mostTiles, stored, newer);
}
