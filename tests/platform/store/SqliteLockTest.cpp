// One copy of the game writes a store at a time; a second one reads, never writes, and takes
// over once the first has gone (closed or killed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

constexpr const char* kOpenElsewhere = "The game is already open in another window; progress made here is not saved.";

class SqliteLock : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // The second copy: reads what the first stored, writes nothing, says why.
    void ExpectLockedOut(SqliteStore& second, const std::string& expectDt) {
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_FALSE(second.Writable());
        EXPECT_EQ(second.Notice(), kOpenElsewhere);
        EXPECT_EQ(second.Get("Dt_", ""), expectDt);
        EXPECT_FALSE(second.Set("Dt_", "second copy"));
        EXPECT_FALSE(second.Commit(SaveBatch().Delete("Dt_")));
    }

    test::TempDir dir_;
    std::string path_ = dir_.File("save.db");
};

TEST_F(SqliteLock, ASecondStoreInTheSameProcessIsLockedOutThenTakesOver) {
    auto first = std::make_unique<SqliteStore>(path_);
    ASSERT_TRUE(first->Set("Dt_", "island 1"));
    Log::Capture log;
    SqliteStore second(path_);
    ExpectLockedOut(second, "island 1");
    EXPECT_TRUE(log.Contains("in use by another copy"));
    EXPECT_FALSE(second.TakeChangedElsewhere());

    first.reset();
    ASSERT_TRUE(second.Set("Dt_", "island 2"));
    EXPECT_FALSE(second.HeldElsewhere());
    EXPECT_TRUE(second.Writable());
    EXPECT_FALSE(second.TakeChangedElsewhere());  // nothing was saved elsewhere since it read
    EXPECT_EQ(second.Notice(), "The game is no longer open in another window; your progress is saved again.");
    // Now it is the second one that holds the store.
    SqliteStore third(path_);
    ExpectLockedOut(third, "island 2");
}

// The first copy went on saving while the second waited: the second's game is older than what is
// stored, so its first write after the take-over is refused and it is told to read the store again.
TEST_F(SqliteLock, ACopyThatTakesOverAfterTheOtherSavedMustReadFirst) {
    auto first = std::make_unique<SqliteStore>(path_);
    ASSERT_TRUE(first->Set("Dt_", "island 1"));
    SqliteStore second(path_);
    ExpectLockedOut(second, "island 1");
    ASSERT_TRUE(first->Set("Dt_", "island 2"));
    EXPECT_EQ(second.Get("Dt_", ""), "island 2");  // reads stay live
    first.reset();

    EXPECT_FALSE(second.Set("Dt_", "stale island 1 and more"));
    EXPECT_EQ(second.Get("Dt_", ""), "island 2");
    EXPECT_TRUE(second.TakeChangedElsewhere());
    EXPECT_FALSE(second.TakeChangedElsewhere());  // told once
    EXPECT_EQ(second.Notice(), "Your island was played in another window; here it is as it was saved there.");
    // Having read it again, the copy saves as the store's only writer.
    EXPECT_TRUE(second.Writable());
    ASSERT_TRUE(second.Set("Dt_", "island 2 and more"));
    EXPECT_EQ(second.Get("Dt_", ""), "island 2 and more");
}

// The lock belongs to a process as much as to a store: a forked copy is locked out, and a copy
// killed with SIGKILL lets go of it.
TEST_F(SqliteLock, ACopyInAnotherProcessIsLockedOutAndAKilledOneLetsGo) {
    {
        SqliteStore first(path_);
        ASSERT_TRUE(first.Set("Dt_", "parent island"));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetStderrEnabled(false);
            int code = 0;
            {
                SqliteStore child(path_);
                if (!child.HeldElsewhere() || child.Writable()) code |= 1;
                if (child.Get("Dt_", "") != "parent island") code |= 2;
                if (child.Set("Dt_", "child island")) code |= 4;
            }
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(first.Get("Dt_", ""), "parent island");
    }

    // Now the child holds the store until it is killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Log::SetStderrEnabled(false);
        close(ready[0]);
        SqliteStore child(path_);
        const char ok = child.Set("Dt_", "child island") ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    ASSERT_EQ(ok, 'y');
    SqliteStore parent(path_);
    ExpectLockedOut(parent, "child island");
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(parent.Set("Dt_", "parent again"));
    EXPECT_TRUE(parent.Writable());
    EXPECT_EQ(parent.Get("Dt_", ""), "parent again");
}

}  // namespace
}  // namespace eng
