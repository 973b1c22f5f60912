/*
 * Runs a real SqliteStore on a file in a temporary folder and checks what it returns, logs and
 * leaves on disk. One parameterized suite builds a damaged file before the store opens it; the
 * other makes writes fail on an open store, then lifts the cause and expects the same store to
 * work again. Where a test needs a store closed before it goes on, that store lives in an inner
 * block. State the store does not expose is read or changed through its native SQLite handle.
 */
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "platform/services/Log.h"
#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A failed assertion returns from this helper only: the test is marked as failed, but the caller
// runs on.
void ExecSql(SqliteStore& s, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(s.NativeHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Counts pages as this connection sees them. The value is read before the finalize, which ends the
// statement and its row.
int64_t PageCountOf(SqliteStore& s) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.NativeHandle(), "PRAGMA page_count", -1, &st, nullptr);
    sqlite3_step(st);
    const int64_t n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    // These tests provoke errors on purpose, so stderr is silenced. The switch is static and would
    // outlast the test, hence the TearDown.
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Files in the folder whose names start with "save.db.corrupt-".
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.Path())) {
            const std::string n = e.path().filename().string();
            // rfind from position 0 can match only at the start, so this is a prefix test.
            // Skipping the -wal and -shm companions makes one damaged database count as one entry.
            if (n.rfind("save.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos)
                out.push_back(e.path().string());
        }
        return out;
    }

    // Must stay declared before path_, whose initializer uses it.
    test::TempDir dir_;
    std::string path_ = dir_.File("save.db");
};

TEST_F(SqliteStoreTest, DataSurvivesReopening) {
    {
        SqliteStore s(path_);
        ASSERT_TRUE(s.IsOpen());
        ASSERT_TRUE(s.Commit(SaveBatch().Set("Dt_", "game").Set("Dt2_", "date")));
    }
    // The first store is closed by now, so these values can come only from disk.
    SqliteStore s(path_);
    EXPECT_EQ(s.Get("Dt_", ""), "game");
    EXPECT_EQ(s.Get("Dt2_", ""), "date");
    EXPECT_TRUE(s.MovedAsidePath().empty());
}

TEST_F(SqliteStoreTest, UsesWriteAheadLogging) {
    SqliteStore s(path_);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.NativeHandle(), "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    SqliteStore s(dir_.File("a/b/save.db"));
    ASSERT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.Set("k", "v"));
    EXPECT_TRUE(fs::exists(dir_.File("a/b/save.db")));
}

// A damaged file is moved aside untouched, logged, and the game gets a working empty store.
struct Damage {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The standard fixes the output of mt19937, so the same size and seed give the same bytes. Tests
// rebuild the expected content this way instead of keeping a copy.
std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xff);
    return s;
}

// Random bytes as text that a store keeps exactly.
std::string RandomBytesText(size_t n, uint32_t seed) {
    std::string s = RandomBytes(n, seed);
    // The unsigned cast keeps the remainder in 0 to 25: byte 200 gives 18, an 's'. As a signed
    // char it would be -56, whose remainder -4 falls below 'a'.
    for (char& c : s) c = char('a' + (uint8_t(c) % 26));
    return s;
}

void MakeTruncated(const std::string& path) {
    {
        SqliteStore s(path);
        // Enough data for many pages, so cutting the file loses pages the tree points to.
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(s.Set("key" + std::to_string(i), RandomBytesText(3000, uint32_t(i))));
    }
    // A log left behind could bring back pages that the cut below removes.
    ASSERT_FALSE(fs::exists(path + "-wal"));  // checkpointed on close
    const auto size = fs::file_size(path);
    // For example, 122880 bytes are cut to 61540, which is 100 bytes past a 4096-byte boundary.
    fs::resize_file(path, size / 2 + 100);  // also off a page boundary
}

// The test with two damaged files rebuilds these bytes from the same size and seed, so change both
// together.
void MakeRandom(const std::string& path) { test::WriteBytes(path, RandomBytes(8192, 7)); }

void MakeHeaderOnly(const std::string& path) {
    // The explicit length of 16 keeps the zero byte that ends the signature; conversion from a
    // plain C string would stop at 15. The signature is right, but random bytes follow it.
    test::WriteBytes(path, std::string("SQLite format 3\0", 16) + RandomBytes(500, 3));
}

// A sound SQLite file whose kv table has the wrong columns, so the damage is in the schema and not
// in the pages.
void MakeForeignTable(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (a INTEGER, b BLOB); INSERT INTO kv VALUES (1, x'00')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class SqliteDamage : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteDamage, IsMovedAsideAndOnlyExactRowsAreSalvaged) {
    GetParam().make(path_);
    // An assertion that fails inside make does not end this test, so it is checked here.
    if (HasFatalFailure()) return;
    // Taken before the store opens, because opening moves the file away.
    const std::string damaged = test::ReadBytes(path_);

    // Has to exist before the store, which logs the damage while it opens.
    Log::Capture log;
    SqliteStore s(path_);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_TRUE(log.Contains("is damaged")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(log.Contains(s.MovedAsidePath()));
    ASSERT_FALSE(s.MovedAsidePath().empty());
    EXPECT_NE(s.MovedAsidePath().find("save.db.corrupt-"), std::string::npos);
    EXPECT_TRUE(test::ReadBytes(s.MovedAsidePath()) == damaged);  // kept byte for byte

    // Whatever was salvaged is exactly what was stored; nothing else comes back.
    for (int i = 0; i < 40; ++i) {
        const StoreRead r = s.Read("key" + std::to_string(i));
        // How many rows survive depends on the kind of damage, so a missing key is fine but a
        // changed value is not.
        if (r.found()) {
            EXPECT_TRUE(r.value == RandomBytesText(3000, uint32_t(i))) << i;
        }
    }
    // No damage case writes this key, so finding it would mean that recovery made up a row.
    EXPECT_FALSE(s.Has("Dt_"));
    EXPECT_EQ(s.Get("Dt_", "new game"), "new game");
    ASSERT_TRUE(s.Set("Dt_", "fresh"));
    EXPECT_EQ(s.Get("Dt_", ""), "fresh");
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteDamage,
                         ::testing::Values(Damage{"Truncated", MakeTruncated}, Damage{"RandomBytes", MakeRandom},
                                           Damage{"HeaderOnly", MakeHeaderOnly},
                                           Damage{"ForeignTable", MakeForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ASecondDamagedFileNeverOverwritesTheFirst) {
    MakeRandom(path_);
    { SqliteStore s(path_); }
    // The first store left a new database at this path. Another size and seed make the second
    // damage distinct from the first.
    test::WriteBytes(path_, RandomBytes(4096, 99));
    { SqliteStore s(path_); }
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    const std::string a = test::ReadBytes(aside[0]), b = test::ReadBytes(aside[1]);
    EXPECT_NE(a, b);
    // Directory iteration has no fixed order, so either entry may be the first file.
    EXPECT_TRUE(a == RandomBytes(8192, 7) || b == RandomBytes(8192, 7));
}

TEST_F(SqliteStoreTest, AnEmptyFileIsANewDatabaseNotDamage) {
    test::WriteBytes(path_, "");
    SqliteStore s(path_);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.MovedAsidePath().empty());
    EXPECT_TRUE(s.Set("Dt_", "x"));
}

TEST_F(SqliteStoreTest, APathThatCannotBeOpenedIsLeftAloneAndWritesFail) {
    // SQLite cannot open a folder as a database. This is not damage, so the folder must stay in
    // place and nothing may be moved aside.
    fs::create_directories(path_);  // a folder where the file should be
    Log::Capture log;
    SqliteStore s(path_);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(log.Contains("cannot open"));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(s.Has("Dt_"));
    EXPECT_EQ(s.Get("Dt_", "def"), "def");
    EXPECT_FALSE(s.Set("Dt_", "x"));
    EXPECT_FALSE(s.Delete("Dt_"));
}

// A write that cannot be stored reports failure, and the whole batch is undone.
struct WriteFailure {
    const char* name;
    // Runs on the open store after the old values are committed. lift must undo it fully, since
    // the same store then has to accept the batch.
    std::function<void(SqliteStore&)> cause;
    std::function<void(SqliteStore&)> lift;
};

class SqliteWriteFailure : public SqliteStoreTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(SqliteWriteFailure, KeepsThePreviousValues) {
    SqliteStore s(path_);
    ASSERT_TRUE(s.Commit(SaveBatch().Set("Dt_", "old game").Set("Dt2_", "old date").Set("Dt2p_", "old pause")));
    GetParam().cause(s);

    Log::Capture log;
    // Needs about 49 pages of 4096 bytes, far more than the small old values leave free.
    const std::string bigGame(200000, 'g');
    EXPECT_FALSE(s.Set("Dt_", bigGame));
    // The first two writes of the batch would fit; the last one does not.
    EXPECT_FALSE(s.Commit(SaveBatch().Set("Dt2_", "new date").Delete("Dt2p_").Set("Dt_", bigGame)));
    // The save may fail at its start or part-way, so either message will do. The values afterwards
    // must be the same in both cases.
    EXPECT_TRUE(log.Contains("rolled back") || log.Contains("cannot start a save")) << log.Lines().size();
    EXPECT_EQ(s.Get("Dt_", ""), "old game");
    EXPECT_EQ(s.Get("Dt2_", ""), "old date");
    // The batch deleted this key before it failed, so the delete has to be undone too.
    EXPECT_EQ(s.Get("Dt2p_", ""), "old pause");

    GetParam().lift(s);
    // Also shows that the failed saves left no transaction open on the connection.
    EXPECT_TRUE(s.Commit(SaveBatch().Set("Dt2_", "new date").Set("Dt_", bigGame)));
    EXPECT_EQ(s.Get("Dt_", ""), bigGame);
    EXPECT_EQ(s.Get("Dt2_", ""), "new date");
}

// The page limit is read when the cause runs, so it equals the size after the first commit.
// query_only makes this connection refuse writes while the file itself stays writable.
INSTANTIATE_TEST_SUITE_P(
    Causes, SqliteWriteFailure,
    ::testing::Values(WriteFailure{"DiskFull",
                                   [](SqliteStore& s) {
                                       // No page beyond the ones in use: the next page the big record needs
                                       // fails.
                                       ExecSql(s, "PRAGMA max_page_count=" + std::to_string(PageCountOf(s)));
                                   },
                                   [](SqliteStore& s) { ExecSql(s, "PRAGMA max_page_count=1000000"); }},
                      WriteFailure{"ReadOnly", [](SqliteStore& s) { ExecSql(s, "PRAGMA query_only=1"); },
                                   [](SqliteStore& s) { ExecSql(s, "PRAGMA query_only=0"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ABatchIsOneTransaction) {
    SqliteStore s(path_);
    // Count commits through the commit hook: one save of three records is one transaction.
    int commits = 0;
    // A C callback cannot capture, so the counter travels through the void pointer.
    sqlite3_commit_hook(
        s.NativeHandle(),
        [](void* n) {
            ++*static_cast<int*>(n);
            // Zero lets the commit go on; any other value would turn it into a rollback.
            return 0;
        },
        &commits);
    ASSERT_TRUE(s.Commit(SaveBatch().Set("Dt_", "a").Set("Dt2_", "b").Set("Dt2p_", "c")));
    EXPECT_EQ(commits, 1);
    // commits is destroyed before s, so the hook must be gone before the store closes and might
    // commit again.
    sqlite3_commit_hook(s.NativeHandle(), nullptr, nullptr);
}

}  // namespace
}  // namespace eng
