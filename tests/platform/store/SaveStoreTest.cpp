// The behaviour every save store shares, run against each native backend.
#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

// One store type to run the shared tests on. The name becomes part of the test name; make gets a
// file path, which a store without a file may ignore.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<SaveStore>(const std::string& dir)> make;
};

// Each test gets a new, empty store. The folder is declared before the store, so the store is
// destroyed first and its file is no longer in use when the folder goes.
class SaveStoreContract : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { store_ = GetParam().make(dir_.File("save.db")); }
    test::TempDir dir_;
    std::unique_ptr<SaveStore> store_;
};

TEST_P(SaveStoreContract, SetGetHasDelete) {
    SaveStore& s = *store_;
    EXPECT_FALSE(s.Has("Dt_"));
    EXPECT_EQ(s.Get("Dt_", "default"), "default");
    EXPECT_FALSE(s.Find("Dt_").has_value());

    ASSERT_TRUE(s.Set("Dt_", "one"));
    ASSERT_TRUE(s.Set("Dt2_", ""));
    EXPECT_TRUE(s.Has("Dt_"));
    EXPECT_TRUE(s.Has("Dt2_"));  // an empty value is still a value
    EXPECT_EQ(s.Get("Dt2_", "default"), "");
    ASSERT_TRUE(s.Set("Dt_", "two"));
    EXPECT_EQ(s.Get("Dt_", ""), "two");

    EXPECT_TRUE(s.Delete("Dt_"));
    EXPECT_TRUE(s.Delete("Dt_"));  // already gone: still fine
    EXPECT_FALSE(s.Has("Dt_"));
    // Deleting one key leaves the other, whose empty value still wins over the default.
    EXPECT_EQ(s.Get("Dt2_", "x"), "");
}

TEST_P(SaveStoreContract, KeysAndValuesAreKeptByteForByte) {
    SaveStore& s = *store_;
    // 3 MiB, to show that large values are not cut. The text with a NUL below needs its length
    // given, or it would end after the a.
    const std::string big(3 << 20, 'x');
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(s.Set("金币 ", "值 "));
    ASSERT_TRUE(s.Set("big", big));
    ASSERT_TRUE(s.Set("nul", withNul));
    ASSERT_TRUE(s.Set("Dt", "short key"));
    EXPECT_EQ(s.Get("金币 ", ""), "值 ");
    // The stored key ends in a space, so the same key without it is a different one.
    EXPECT_EQ(s.Get("金币", "none"), "none");
    EXPECT_EQ(s.Get("big", ""), big);
    EXPECT_EQ(s.Get("nul", ""), withNul);
    EXPECT_FALSE(s.Has("Dt_"));  // keys are exact, not prefixes
}

TEST_P(SaveStoreContract, ABatchAppliesInOrder) {
    SaveStore& s = *store_;
    ASSERT_TRUE(s.Set("old", "1"));
    SaveBatch b;
    // Order decides the result: "gone" is set and then deleted, so it must not exist, and the
    // second write to Dt_ replaces "a" with "A".
    b.Set("Dt_", "a").Set("Dt2_", "b").Set("Dt2p_", "c").Delete("old").Set("gone", "x").Delete("gone").Set("Dt_", "A");
    ASSERT_TRUE(s.Commit(b));
    EXPECT_EQ(s.Get("Dt_", ""), "A");
    EXPECT_EQ(s.Get("Dt2_", ""), "b");
    EXPECT_EQ(s.Get("Dt2p_", ""), "c");
    EXPECT_FALSE(s.Has("old"));
    EXPECT_FALSE(s.Has("gone"));
    // An empty batch counts as a success.
    EXPECT_TRUE(s.Commit(SaveBatch()));
}

TEST_P(SaveStoreContract, RecordsRoundTrip) {
    SaveRecord r;
    r.SetDouble("coins", 29);
    r.SetIntList("resources_targets_lvls", std::vector<int32_t>(14, 0));
    ASSERT_TRUE(store_->SetRecord("Dt_", r));
    EXPECT_EQ(store_->GetRecord("Dt_", SaveRecord()), r);
    SaveRecord def;
    def.SetInt("default", 1);
    // A missing key gives back the caller's default as it is.
    EXPECT_EQ(store_->GetRecord("missing", def), def);
}

TEST_P(SaveStoreContract, AnUnreadableRecordGivesTheDefaultAndIsKeptAside) {
    // The text is cut off in the middle, as a broken write might leave it.
    ASSERT_TRUE(store_->Set("Dt_", "{\"coins\": 12, trunc"));
    SaveRecord def;
    def.SetDouble("coins", 29);
    Log::SetStderrEnabled(false);
    Log::Capture log;
    const RecordRead got = store_->ReadRecord("Dt_", def);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(got.status, RecordStatus::Damaged);
    EXPECT_EQ(got.record, def);
    EXPECT_TRUE(log.Contains("\"Dt_\" is unreadable"));
    // The damaged text is copied unchanged to a second key, so a later save under Dt_ does not
    // destroy the only copy.
    EXPECT_EQ(store_->Get("Dt_.unreadable", ""), "{\"coins\": 12, trunc");
}

std::unique_ptr<SaveStore> MakeMemory(const std::string&) { return std::make_unique<MemoryStore>(); }
std::unique_ptr<SaveStore> MakeSqlite(const std::string& path) { return std::make_unique<SqliteStore>(path); }

// GoogleTest pairs tests and backends when it starts up, so the TEST_P below this line also runs
// on both. The last argument names the runs Memory and Sqlite instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreContract,
                         ::testing::Values(Backend{"Memory", MakeMemory}, Backend{"Sqlite", MakeSqlite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SaveStoreContract, AMissingKeyIsMissingAndAStoredOneFound) {
    EXPECT_EQ(store_->Read("Dt_").status, ReadStatus::Missing);
    EXPECT_EQ(store_->ReadRecord("Dt_", SaveRecord()).status, RecordStatus::Missing);
    SaveRecord r;
    r.SetInt("seq", 5);
    ASSERT_TRUE(store_->SetRecord("Dt_", r));
    const StoreRead got = store_->Read("Dt_");
    EXPECT_EQ(got.status, ReadStatus::Found);
    // A record is stored as exactly its ToText form, so Read and ReadRecord see the same data.
    EXPECT_EQ(got.value, r.ToText());
    const RecordRead rec = store_->ReadRecord("Dt_", SaveRecord());
    EXPECT_EQ(rec.status, RecordStatus::Found);
    EXPECT_EQ(rec.record, r);
}

TEST(MemoryStore, AFailingReadIsUnreadableNotMissing) {
    MemoryStore s;
    SaveRecord r;
    r.SetInt("seq", 5);
    ASSERT_TRUE(s.SetRecord("Dt_", r));
    s.SetReadsFail(true);
    Log::SetStderrEnabled(false);
    SaveRecord def;
    def.SetInt("seq", 0);
    const RecordRead got = s.ReadRecord("Dt_", def);
    Log::SetStderrEnabled(true);
    // Unreadable is kept apart from Missing so that a caller does not take existing data for a
    // fresh start and save over it. Both give the default record.
    EXPECT_EQ(got.status, RecordStatus::Unreadable);
    EXPECT_EQ(got.record, def);
    EXPECT_FALSE(s.Has("Dt_.unreadable"));  // nothing to keep aside: the text was never seen
    // Even while reads fail, a key that was not stored is reported as missing.
    EXPECT_EQ(s.Read("other").status, ReadStatus::Missing);
}

TEST(MemoryStore, FailingWritesChangeNothing) {
    MemoryStore s;
    ASSERT_TRUE(s.Set("Dt_", "old"));
    s.SetWritesFail(true);
    EXPECT_FALSE(s.Set("Dt_", "new"));
    // The batch would add one key and delete another; the checks below show that neither half was
    // applied.
    EXPECT_FALSE(s.Commit(SaveBatch().Set("a", "1").Delete("Dt_")));
    EXPECT_FALSE(s.Delete("Dt_"));
    EXPECT_EQ(s.Get("Dt_", ""), "old");
    EXPECT_FALSE(s.Has("a"));
    // The switch leaves no lasting effect: once it is off, the same write succeeds.
    s.SetWritesFail(false);
    EXPECT_TRUE(s.Set("Dt_", "new"));
    EXPECT_EQ(s.Get("Dt_", ""), "new");
}

}  // namespace
}  // namespace eng
