/*
 * Checks which links Links agrees to open and how it hands them to the system's opener. In Record
 * mode an accepted link is only added to the Opened list; in System mode the configured opener
 * program is started with it. Mode, opener and list are static and outlive a test, so the fixture
 * resets them around each one.
 */
#include "platform/services/Links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class LinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Links::ClearOpened();
        Links::SetMode(Links::Mode::Record);
    }
    void TearDown() override {
        Links::SetMode(Links::Mode::Record);
        Links::SetOpener("xdg-open");
        Links::ClearOpened();
    }
};

TEST_F(LinksTest, OnlyWebAndMailLinksAreOpened) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://discord.gg/abc", true},
        {"http://example.com/a?b=c&d=e", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com?subject=Orvale%20v0.1", true},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"example.com", false},
        {"https://example.com\nX-Injected: 1", false},
        {"https://exa\tmple.com", false},
        {"mailtox:someone", false},
    };
    Log::SetStderrEnabled(false);
    // Open must agree with IsAllowed on each link. Four rows are allowed, so the four recorded
    // entries below show that refused links leave no trace.
    for (const auto& c : cases) {
        EXPECT_EQ(Links::IsAllowed(c.url), c.allowed) << c.url;
        EXPECT_EQ(Links::Open(c.url), c.allowed) << c.url;
    }
    Log::SetStderrEnabled(true);
    EXPECT_EQ(Links::Opened().size(), 4u);
    EXPECT_EQ(Links::Opened()[0], "https://discord.gg/abc");
}

TEST_F(LinksTest, TheSystemOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
    const fs::path dir = fs::temp_directory_path() / ("orvale-links-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string script = (dir / "opener").string();
    const std::string out = (dir / "args").string();
    {
        // Writes the number of arguments and each argument on its own line.
        std::ofstream f(script);
        // The script writes to a temporary name and renames it when done, so the wait loop below
        // cannot find a half-written file.
        f << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" << out << ".tmp\"\n"
          << "mv \"" << out << ".tmp\" \"" << out << "\"\n";
    }
    // The script needs the execute bit, and the scope above has already closed it: Linux refuses
    // to run a file that is still open for writing.
    fs::permissions(script, fs::perms::owner_all);
    Links::SetOpener(script);
    Links::SetMode(Links::Mode::System);

    // A shell would split this at the space, run touch after the semicolon and expand the $( )
    // part. One argument equal to the whole link, and no new file, show that none of that
    // happened.
    const std::string url = "https://example.com/?q=a b;touch " + (dir / "pwned").string() + "&x=$(id)'\"`";
    ASSERT_TRUE(Links::Open(url));
    // The opener runs detached; wait for its output.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends after 500 rounds of 10 ms, about 5 seconds. If the file is not there by then,
    // count stays empty and the check fails instead of hanging.
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    Links::SetOpener((dir / "missing-program").string());
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(Links::Open("https://example.com"));  // exec fails: reported, not crashed
    Log::SetStderrEnabled(true);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
