/*
 * Drives GameService against a MemoryStore: progress is reported by achievement id, saved in the
 * store, and read back by a second service on the same store. Answers arrive through callbacks,
 * which the tests expect to have run by the time the call returns, so results land in locals
 * captured by reference. The store's failure switches then show what stays in memory and in the
 * store when reading or saving fails.
 */
#include "platform/services/GameService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

namespace eng {
namespace {

// The store is declared before the service that is given its address, so the service is destroyed
// first.
class GameServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        service_.SetStore(&store_);
        service_.SetDescriptions({{"CgkI_lvl_wheat_0", "Farmer", "Reach level 3", "Reached level 3"},
                                  {"CgkI_build_group0", "Builder", "Build a group of 5", "Built"}});
    }
    // Turns the callback's answer into a return value. The lambda writes to locals of this call,
    // so it must run before ReportProgress returns; the called flag tells a real refusal from a
    // callback that did not run.
    bool Report(const std::string& id, double percent) {
        bool result = false, called = false;
        service_.ReportProgress(id, percent, [&](bool ok) {
            called = true;
            result = ok;
        });
        EXPECT_TRUE(called);
        return result;
    }
    MemoryStore store_;
    GameService service_;
};

TEST_F(GameServiceTest, SignsInAndLoadsDescriptions) {
    service_.Activate();
    bool signedIn = false;
    service_.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(service_.IsAuthenticated());
    size_t count = 0;
    service_.LoadAchievementDescriptions([&](const auto& list) {
        count = list.size();
        EXPECT_EQ(list[0].title, "Farmer");
    });
    EXPECT_EQ(count, 2u);

    service_.SetSimulateFailure(true);
    // signedIn is true and count is 2 at this point, so the false and the 0 below can only come
    // from callbacks that ran.
    service_.Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn);
    service_.LoadAchievementDescriptions([&](const auto& list) { count = list.size(); });
    EXPECT_EQ(count, 0u);
}

TEST_F(GameServiceTest, ProgressIsStoredUnderItsOwnKeyAndOnlyRises) {
    EXPECT_TRUE(Report("CgkI_lvl_wheat_0", 40));
    EXPECT_TRUE(Report("CgkI_lvl_wheat_0", 100));
    EXPECT_TRUE(Report("CgkI_lvl_wheat_0", 100));  // again: harmless
    EXPECT_TRUE(Report("CgkI_lvl_wheat_0", 10));   // lower: kept at 100
    EXPECT_TRUE(store_.Has(GameService::kStoreKey));
    EXPECT_EQ(store_.Size(), 1u);

    GameService later;  // next start, same store
    later.SetStore(&store_);
    std::vector<Achievement> got;
    later.LoadAchievements([&](const auto& list) { got = list; });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "CgkI_lvl_wheat_0");
    // Reports of 40, 100, 100 and 10 leave the highest value, and reaching 100 also marks the
    // achievement completed.
    EXPECT_EQ(got[0].percentCompleted, 100);
    EXPECT_TRUE(got[0].completed);
}

TEST_F(GameServiceTest, RefusedReportsChangeNothing) {
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(Report("not-an-id", 100));
    EXPECT_FALSE(Report("", 100));
    EXPECT_FALSE(Report("CgkI_build_group0", std::nan("")));
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(store_.Has(GameService::kStoreKey));

    ASSERT_TRUE(Report("CgkI_build_group0", 50));
    store_.SetWritesFail(true);
    // The first refused report would raise the existing entry, the second would add a new one. The
    // list read afterwards still has one entry at 50, so neither stayed in memory.
    EXPECT_FALSE(Report("CgkI_build_group0", 100));
    EXPECT_FALSE(Report("CgkI_lvl_wheat_0", 100));
    std::vector<Achievement> got;
    service_.LoadAchievements([&](const auto& list) { got = list; });
    ASSERT_EQ(got.size(), 1u);  // memory agrees with the store
    EXPECT_EQ(got[0].percentCompleted, 50);
}

TEST_F(GameServiceTest, AchievementsThatCouldNotBeReadAreNeverSavedOver) {
    ASSERT_TRUE(Report("CgkI_build_group0", 50));
    const std::string stored = store_.Get(GameService::kStoreKey, "");
    store_.SetReadsFail(true);
    GameService later;
    later.SetStore(&store_);
    Log::SetStderrEnabled(false);
    // Starts as true so that only the callback can make it false.
    bool ok = true;
    later.ReportProgress("CgkI_lvl_wheat_0", 100, [&](bool r) { ok = r; });
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(ok);
    // Reads must work again here, or the comparison would see a failed read instead of the stored
    // text.
    store_.SetReadsFail(false);
    EXPECT_EQ(store_.Get(GameService::kStoreKey, ""), stored);
}

TEST_F(GameServiceTest, DamagedStoredAchievementsStartEmpty) {
    ASSERT_TRUE(store_.Set(GameService::kStoreKey, "{\"achievements\":[{\"id\":5},"));
    Log::SetStderrEnabled(false);
    GameService s;
    s.SetStore(&store_);
    Log::SetStderrEnabled(true);
    // Starts at 99 so that a callback that does not run is not taken for an empty list.
    size_t count = 99;
    s.LoadAchievements([&](const auto& list) { count = list.size(); });
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(store_.Has(std::string(GameService::kStoreKey) + ".unreadable"));
}

TEST_F(GameServiceTest, AchievementsScreenRequestsAreCounted) {
    service_.ShowAchievementsUI();
    service_.ShowAchievementsUI();
    EXPECT_EQ(service_.AchievementsUIRequests(), 2);
}

}  // namespace
}  // namespace eng
