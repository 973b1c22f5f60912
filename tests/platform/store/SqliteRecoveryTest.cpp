// The native store under damage, locks, read-only folders and a full disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
constexpr size_t kPage = 4096;

class SqliteRecovery : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override {
        Log::SetStderrEnabled(true);
        if (mounted_) umount2(mountDir_.c_str(), MNT_DETACH);
    }

    // A small tmpfs of its own, so the test can fill it or make it read only. Needs root.
    bool MountTmpfs(size_t bytes) {
        mountDir_ = dir_.File("mnt");
        fs::create_directories(mountDir_);
        const std::string opts = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", mountDir_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
        return mounted_;
    }
    bool RemountReadOnly() { return mount("tmpfs", mountDir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

    test::TempDir dir_;
    std::string path_ = dir_.File("save.db");
    std::string mountDir_;
    bool mounted_ = false;
};

std::string Value(const std::string& gen, const std::string& key) {
    // One row per leaf page: 3000 bytes of a text that names its generation and key.
    std::string v = gen + ":" + key + ":";
    while (v.size() < 3000) v += gen + key;
    return v.substr(0, 3000);
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys = {"Dt_", "Dt2_", "Dt2p_"};
    for (int i = 0; i < 30; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

void WriteGeneration(SqliteStore& s, const std::string& gen) {
    SaveBatch b;
    for (const auto& k : Keys()) b.Set(k, Value(gen, k));
    ASSERT_TRUE(s.Commit(b));
}

// Overwrites the one page of the file that holds `marker` with 0xFF bytes.
void DamagePageHolding(const std::string& file, const std::string& marker) {
    std::string bytes = test::ReadBytes(file);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    const size_t page = at / kPage;
    ASSERT_GT(page, 0u);  // never the header page
    std::fill(bytes.begin() + long(page * kPage), bytes.begin() + long((page + 1) * kPage), char(0xff));
    test::WriteBytes(file, bytes);
}

// One damaged page in the middle of the file: every row that still reads is salvaged, the rows it
// lost come from the newest backup generation, and nothing is taken from the backup that the
// damaged file still had.
struct PageDamage {
    const char* name;
    const char* damagedKey;
    bool keepBackup;
    const char* expectDt;  // generation of "Dt_" after recovery, "" = missing
    SqliteStore::Recovery recovery;
};

class SqliteDamagedPage : public SqliteRecovery, public ::testing::WithParamInterface<PageDamage> {};

TEST_P(SqliteDamagedPage, SalvagesTheFileThenTheBackup) {
    const PageDamage& c = GetParam();
    SqliteStoreOptions opts;
    opts.backupEvery = 1000;
    {
        SqliteStore s(path_, opts);
        WriteGeneration(s, "old");
        ASSERT_TRUE(s.Flush());
        fs::copy_file(s.BackupPath(), dir_.File("old.bak"));
        WriteGeneration(s, "new");
    }
    // The store wrote its newest generation on close; put the older one back, so what comes from
    // the backup can be told from what was salvaged.
    fs::copy_file(dir_.File("old.bak"), path_ + ".bak", fs::copy_options::overwrite_existing);
    if (!c.keepBackup) fs::remove(path_ + ".bak");
    DamagePageHolding(path_, "new:" + std::string(c.damagedKey) + ":");
    const std::string damaged = test::ReadBytes(path_);

    Log::Capture log;
    SqliteStore s(path_, opts);
    ASSERT_TRUE(s.IsOpen());
    ASSERT_FALSE(s.MovedAsidePath().empty());
    EXPECT_TRUE(test::ReadBytes(s.MovedAsidePath()) == damaged);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_EQ(s.RecoveryDone(), c.recovery);
    EXPECT_FALSE(s.Notice().empty());

    for (const auto& k : Keys()) {
        const StoreRead r = s.Read(k);
        if (k == c.damagedKey) {
            if (c.keepBackup) {
                EXPECT_EQ(r.value, Value("old", k)) << k;
            } else {
                EXPECT_EQ(r.status, ReadStatus::Missing) << k;
            }
        } else {
            EXPECT_EQ(r.value, Value("new", k)) << k;
        }
    }
    const std::string dt = c.expectDt;
    EXPECT_EQ(s.Get("Dt_", ""), dt.empty() ? "" : Value(dt, "Dt_"));
    // The recovered store is a sound one that takes the next save.
    EXPECT_TRUE(s.Set("Dt_", "next"));
    EXPECT_EQ(s.Get("Dt_", ""), "next");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SqliteDamagedPage,
    ::testing::Values(PageDamage{"IslandPageFromBackup", "Dt_", true, "old", SqliteStore::Recovery::FromBackup},
                      PageDamage{"OtherPageIslandSalvaged", "key17", true, "new", SqliteStore::Recovery::FromBackup},
                      PageDamage{"NoBackupIslandLost", "Dt_", false, "", SqliteStore::Recovery::Salvaged},
                      PageDamage{"NoBackupIslandSalvaged", "key3", false, "new", SqliteStore::Recovery::Salvaged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteRecovery, ADatabaseThatCannotBeOpenedNowIsUnreadableNotMissing) {
    {
        SqliteStore s(path_);
        ASSERT_TRUE(s.Set("Dt_", "island"));
    }
    // Another program holds the file locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteStoreOptions opts;
    opts.busyTimeoutMs = 20;
    SqliteStore s(path_, opts);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.IsReadOnly());  // busy is not read only
    EXPECT_EQ(s.Read("Dt_").status, ReadStatus::Unreadable);
    EXPECT_EQ(s.ReadRecord("Dt_", SaveRecord()).status, RecordStatus::Unreadable);
    EXPECT_FALSE(s.Set("Dt_", "new game"));

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.TryReopen());
    EXPECT_EQ(s.Get("Dt_", ""), "island");
    EXPECT_TRUE(s.Set("Dt_", "island 2"));
}

TEST_F(SqliteRecovery, APageLostWhileRunningMakesThatReadUnreadable) {
    const std::string island(20000, 'I');  // on a chain of overflow pages
    SqliteStore s(path_);
    ASSERT_TRUE(s.Set("Dt_", island));
    ASSERT_TRUE(s.Set("Dt2_", "stamp"));
    ASSERT_TRUE(s.Flush());
    // Lose one overflow page under the running store...
    std::string bytes = test::ReadBytes(path_);
    size_t page = 1;
    for (; (page + 1) * kPage <= bytes.size(); ++page)
        if (bytes.compare(page * kPage + 4, kPage - 4, std::string(kPage - 4, 'I')) == 0) break;
    ASSERT_LT((page + 1) * kPage, bytes.size());
    std::fill(bytes.begin() + long(page * kPage), bytes.begin() + long((page + 1) * kPage), char(0xff));
    {
        std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(long(page * kPage));
        f.write(bytes.data() + page * kPage, kPage);
    }
    // ...and let another connection write, so the store drops its cached pages.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO kv VALUES ('zz', 'x')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(s.Read("Dt_").status, ReadStatus::Unreadable);
    EXPECT_EQ(s.Read("Dt2_").value, "stamp");
    EXPECT_EQ(s.Read("Dt3_").status, ReadStatus::Missing);
}

TEST_F(SqliteRecovery, TheLogStaysSmallAndFlushPutsEverythingInTheFile) {
    SqliteStore s(path_);
    std::string island(60000, 'a');
    uintmax_t largestLog = 0;
    for (int i = 0; i < 300; ++i) {
        island[size_t(i)] = 'b';
        ASSERT_TRUE(s.Set("Dt_", island));
        std::error_code ec;
        largestLog = std::max(largestLog, fs::file_size(path_ + "-wal", ec));
    }
    // A checkpoint every 64 pages keeps the log near 256 KB; the default lets it grow past it.
    EXPECT_LT(largestLog, 400u * 1024) << largestLog;

    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
    // The database file alone, without its log, holds the last save.
    fs::copy_file(path_, dir_.File("copy.db"));
    SqliteStore copy(dir_.File("copy.db"));
    EXPECT_EQ(copy.Get("Dt_", ""), island);
    // And so does the backup generation.
    EXPECT_EQ(SalvageRows(s.BackupPath()).rows["Dt_"], island);
}

TEST_F(SqliteRecovery, AReadOnlyFolderOpensReadOnlyWithItsData) {
    std::string dir;
    if (MountTmpfs(4 << 20)) {
        dir = mountDir_;
    } else if (geteuid() != 0) {
        dir = dir_.File("ro");
        fs::create_directories(dir);
    } else {
        GTEST_SKIP() << "cannot mount a tmpfs to make read only";
    }
    const std::string path = dir + "/save.db";
    {
        SqliteStore s(path);
        ASSERT_TRUE(s.Commit(SaveBatch().Set("Dt_", "island").Set("Dt2_", "stamp")));
    }
    if (mounted_) ASSERT_TRUE(RemountReadOnly());
    else fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    SqliteStore s(path);
    if (!mounted_) fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_FALSE(s.Writable());
    EXPECT_EQ(s.Get("Dt_", ""), "island");
    EXPECT_EQ(s.Get("Dt2_", ""), "stamp");
    EXPECT_FALSE(s.Set("Dt_", "new"));
    EXPECT_NE(s.Notice().find("cannot be saved"), std::string::npos);
    EXPECT_TRUE(s.MovedAsidePath().empty());
}

TEST_F(SqliteRecovery, AFullDiskKeepsTheLastSaveAndRecoversWhenRoomReturns) {
    if (!MountTmpfs(1 << 20)) GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
    const std::string path = mountDir_ + "/save.db";
    const std::string filler = mountDir_ + "/filler";
    auto save = [](size_t seq) { return std::to_string(seq) + ":" + std::string(30000 + seq * 997 % 5000, 's'); };

    std::string lastGood;
    {
        SqliteStore s(path);
        ASSERT_TRUE(s.Set("Dt_", save(0)));
        lastGood = save(0);
        {
            // Fill the disk with what is left but a little.
            std::ofstream f(filler, std::ios::binary);
            const std::string chunk(4096, 'f');
            while (f.write(chunk.data(), long(chunk.size())) && f.flush()) {
            }
        }
        size_t seq = 1, failures = 0;
        for (; seq < 400 && failures < 3; ++seq) {
            if (s.Set("Dt_", save(seq))) lastGood = save(seq);
            else ++failures;
        }
        EXPECT_EQ(failures, 3u);  // the disk did fill
        EXPECT_EQ(s.Get("Dt_", ""), lastGood);
    }
    // Reopening on the full disk still works and reads the last confirmed save.
    {
        SqliteStore s(path);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.Get("Dt_", ""), lastGood);
        fs::remove(filler);
        // Room is back: saving works again.
        EXPECT_TRUE(s.Set("Dt_", "after"));
        EXPECT_TRUE(s.Flush());
    }
    SqliteStore s(path);
    EXPECT_EQ(s.Get("Dt_", ""), "after");
}

}  // namespace
}  // namespace eng
