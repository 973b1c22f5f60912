/*
 * Checks how the game's data folder is chosen and made ready. An absolute XDG_DATA_HOME wins, then
 * .local/share under an absolute HOME; with neither, the path is empty, and PrepareDataDir refuses
 * an empty path with an error. The environment belongs to the whole process, so changes to it are
 * undone after each case.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/platform/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The value is copied because setenv may overwrite or release what getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // An unset variable is unset again rather than set to an empty text. The name is kept as a
    // pointer, so it must outlive this object.
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expect;
    } cases[] = {
        {"/data/home", "/home/p", "/data/home/orvale"},
        {nullptr, "/home/p", "/home/p/.local/share/orvale"},
        {"relative/dir", "/home/p", "/home/p/.local/share/orvale"},  // a relative value is ignored
        {"", "/home/p", "/home/p/.local/share/orvale"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto& c : cases) {
        EnvVar x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DefaultDataDir("orvale"), c.expect) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST(DataDir, CreatesTheGamesFolderForTheUserAlone) {
    test::TempDir tmp;
    const std::string dir = tmp.File("share/orvale");
    std::string error;
    ASSERT_TRUE(PrepareDataDir(dir, error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask keeps only the permission bits: read, write and enter for the owner, nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(PrepareDataDir(dir, error)) << error;  // an existing folder is fine
}

TEST(DataDir, RefusesWhatCannotHoldTheGamesFiles) {
    test::TempDir tmp;
    test::WriteBytes(tmp.File("file"), "x");
    // An empty path, a path taken by a regular file, and a path below a regular file.
    const std::string cases[] = {"", tmp.File("file"), tmp.File("file/sub")};
    for (const auto& dir : cases) {
        std::string error;
        EXPECT_FALSE(PrepareDataDir(dir, error)) << dir;
        EXPECT_FALSE(error.empty()) << dir;
    }
}

}  // namespace
}  // namespace eng
