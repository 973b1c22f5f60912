// The native store never rolls an island back silently: an emptied file, a lost or damaged log,
// an older copy put back, a backup that would be replaced by nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

void RemoveLog(const std::string& file) {
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(file + suffix);
}

class SqliteRollback : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        options_.guardKey = "Dt_";
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // A store that saved the island `n` times ("island 1" ... "island n") and was closed.
    void SaveIsland(int n) {
        SqliteStore s(path_, options_);
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(s.Commit(SaveBatch().Set("Dt_", "island " + std::to_string(i)).Set("Dt2_", "stamp")));
    }
    std::string BackupDt() { return SalvageRows(path_ + ".bak").rows["Dt_"]; }

    test::TempDir dir_;
    std::string path_ = dir_.File("save.db");
    SqliteStoreOptions options_;
};

// A store found empty while its backup holds the island gets the island back, says so, and keeps
// the backup; the next start finds the island in the file itself.
struct Emptying {
    const char* name;
    std::function<void(const std::string& path)> empty;
};

class SqliteEmptied : public SqliteRollback, public ::testing::WithParamInterface<Emptying> {};

TEST_P(SqliteEmptied, RestoresTheBackupAndKeepsIt) {
    SaveIsland(3);
    ASSERT_EQ(BackupDt(), "island 3");
    GetParam().empty(path_);
    {
        Log::Capture log;
        SqliteStore s(path_, options_);
        EXPECT_EQ(s.Get("Dt_", ""), "island 3");
        EXPECT_EQ(s.Get("Dt2_", ""), "stamp");
        EXPECT_EQ(s.RecoveryDone(), SqliteStore::Recovery::EmptyFromBackup);
        EXPECT_EQ(s.Notice(), "Your save file was empty; your island is back from its backup.");
        EXPECT_TRUE(log.Contains("found empty"));
    }
    EXPECT_EQ(BackupDt(), "island 3");
    SqliteStore s(path_, options_);
    EXPECT_EQ(s.Get("Dt_", ""), "island 3");
    EXPECT_EQ(s.Notice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SqliteEmptied,
    ::testing::Values(Emptying{"ZeroBytes",
                               [](const std::string& p) {
                                   RemoveLog(p);
                                   fs::resize_file(p, 0);
                               }},
                      Emptying{"Removed",
                               [](const std::string& p) {
                                   RemoveLog(p);
                                   fs::remove(p);
                               }},
                      Emptying{"TableDropped", [](const std::string& p) { Sql(p, "DROP TABLE kv"); }},
                      Emptying{"RowsDeleted", [](const std::string& p) { Sql(p, "DELETE FROM kv"); }},
                      // A store written before it kept its own count: no record of a deliberate emptying.
                      Emptying{"RowsDeletedNoCount",
                               [](const std::string& p) { Sql(p, "DELETE FROM kv; DROP TABLE store_meta"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteRollback, AGameDeletedThroughCommitStaysDeletedButTheBackupKeepsIt) {
    SaveIsland(2);
    {
        SqliteStore s(path_, options_);
        ASSERT_TRUE(s.Commit(SaveBatch().Delete("Dt_").Delete("Dt2_")));
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(BackupDt(), "island 2");
    {
        SqliteStore s(path_, options_);
        EXPECT_EQ(s.Read("Dt_").status, ReadStatus::Missing);
        EXPECT_EQ(s.RecoveryDone(), SqliteStore::Recovery::None);
        EXPECT_EQ(s.Notice(), "");
        // The new game's first save is a game again: the backup follows it.
        ASSERT_TRUE(s.Set("Dt_", "new island"));
        ASSERT_TRUE(s.Flush());
    }
    EXPECT_EQ(BackupDt(), "new island");
}

// With a guard key, a backup holding it is never replaced by one without it; without one, only a
// backup of rows is kept from one of none.
struct GuardCase {
    const char* name;
    const char* guard;
    SaveBatch after;  // applied to a store holding "Dt_" = "island 1", "Dt2_" = "stamp"
    const char* backupDt;
};

class SqliteGuard : public SqliteRollback, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SqliteGuard, DecidesWhetherTheBackupIsReplaced) {
    options_.guardKey = GetParam().guard;
    SaveIsland(1);
    {
        SqliteStore s(path_, options_);
        ASSERT_TRUE(s.Commit(GetParam().after));
        s.Flush();
    }
    EXPECT_EQ(BackupDt(), GetParam().backupDt);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteGuard,
                         ::testing::Values(GuardCase{"GuardKept", "Dt_", SaveBatch().Delete("Dt_"), "island 1"},
                                           GuardCase{"GuardFollowed", "Dt_", SaveBatch().Set("Dt_", "b"), "b"},
                                           GuardCase{"NoGuardRowsFollowed", "", SaveBatch().Delete("Dt_"), ""},
                                           GuardCase{"NoGuardEmptyKept", "", SaveBatch().Delete("Dt_").Delete("Dt2_"),
                                                     "island 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lost or damaged log never takes a confirmed save away: the files as a crash would leave them
// (copied while the store is open), then the log damaged.
struct LogDamage {
    const char* name;
    std::function<void(const std::string& wal)> damage;
};

class SqliteLogDamage : public SqliteRollback, public ::testing::WithParamInterface<LogDamage> {};

TEST_P(SqliteLogDamage, KeepsTheLastConfirmedSave) {
    const std::string crashed = dir_.File("crashed");
    fs::create_directories(crashed);
    {
        SqliteStore s(path_, options_);
        for (int i = 1; i <= 6; ++i) ASSERT_TRUE(s.Set("Dt_", "island " + std::to_string(i)));
        for (const char* suffix : {"", "-wal", ".gen"})
            if (fs::exists(path_ + suffix)) fs::copy_file(path_ + suffix, crashed + "/save.db" + suffix);
    }
    const std::string wal = crashed + "/save.db-wal";
    if (fs::exists(wal)) GetParam().damage(wal);
    SqliteStore s(crashed + "/save.db", options_);
    EXPECT_EQ(s.Get("Dt_", ""), "island 6");
    EXPECT_EQ(s.Notice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SqliteLogDamage,
    ::testing::Values(LogDamage{"Removed", [](const std::string& w) { fs::remove(w); }},
                      LogDamage{"CutShort", [](const std::string& w) { fs::resize_file(w, fs::file_size(w) / 2); }},
                      LogDamage{"Garbage",
                                [](const std::string& w) { test::WriteBytes(w, std::string(3 * 4096, '\x5a')); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteRollback, AnOlderDatabaseSaysHowManySavesItIsBehind) {
    SaveIsland(3);
    fs::copy_file(path_, dir_.File("older.db"));
    {
        SqliteStore s(path_, options_);
        ASSERT_TRUE(s.Set("Dt_", "island 4"));
        ASSERT_TRUE(s.Set("Dt_", "island 5"));
    }
    fs::copy_file(dir_.File("older.db"), path_, fs::copy_options::overwrite_existing);
    {
        Log::Capture log;
        SqliteStore s(path_, options_);
        EXPECT_EQ(s.Get("Dt_", ""), "island 3");
        EXPECT_EQ(s.SavesBehind(), 2);
        EXPECT_EQ(s.RecoveryDone(), SqliteStore::Recovery::Behind);
        EXPECT_EQ(s.Notice(), "Your last saves could not be read; your island is back as it was 2 saves earlier.");
        EXPECT_TRUE(log.Contains("2 saves earlier are lost"));
        // Saving goes on past the confirmed generation, so the next start has nothing to tell.
        ASSERT_TRUE(s.Set("Dt_", "island 3b"));
        EXPECT_EQ(s.Generation(), 6);
    }
    SqliteStore s(path_, options_);
    EXPECT_EQ(s.Get("Dt_", ""), "island 3b");
    EXPECT_EQ(s.Notice(), "");
}

// A reader that never lets go keeps the last saves in the log; when that log is then lost, the
// store still knows it is behind.
TEST_F(SqliteRollback, SavesLeftInTheLogAndLostAreNoticed) {
    options_.busyTimeoutMs = 10;
    const std::string crashed = dir_.File("crashed");
    fs::create_directories(crashed);
    {
        SqliteStore s(path_, options_);
        ASSERT_TRUE(s.Set("Dt_", "island 1"));
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int i = 2; i <= 4; ++i) ASSERT_TRUE(s.Set("Dt_", "island " + std::to_string(i)));
        ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
        for (const char* suffix : {"", ".gen"}) fs::copy_file(path_ + suffix, crashed + "/save.db" + suffix);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    SqliteStore s(crashed + "/save.db", options_);
    EXPECT_EQ(s.Get("Dt_", ""), "island 1");
    EXPECT_EQ(s.SavesBehind(), 3);
    EXPECT_EQ(s.Notice(), "Your last saves could not be read; your island is back as it was 3 saves earlier.");
}

TEST_F(SqliteRollback, AGenerationFileThatHoldsNoNumberIsIgnored) {
    for (const std::string& bad :
         std::vector<std::string>{"", "-5\n", "12x\n", "99999999999999999999999\n", std::string(4096, '7')}) {
        SCOPED_TRACE(bad.substr(0, 30));
        SaveIsland(1);
        test::WriteBytes(path_ + ".gen", bad);
        Log::Capture log;
        SqliteStore s(path_, options_);
        EXPECT_EQ(s.Get("Dt_", ""), "island 1");
        EXPECT_EQ(s.Notice(), "");
        EXPECT_TRUE(log.Contains("does not hold a generation number"));
        EXPECT_TRUE(s.Set("Dt_", "island 2"));
    }
}

}  // namespace
}  // namespace eng
