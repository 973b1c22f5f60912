// The real window: GLFW + GL ES 3.0 under X. Without a display the test starts its own Xvfb on a
// free display number (and stops it afterwards); without Xvfb either, it skips.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frontend/Frontend.h"
#include "platform/render/GlfwWindow.h"
#include "platform/render/RenderTarget.h"

// Checks the game's window twice: once by driving a Frontend inside this process and reading its
// pixels back, once by running the built binary through the shell. Both need an X display, so a
// global test environment sets one up before the first test and ends it after the last. The tests
// learn of it through the DISPLAY variable, while the server's process id is kept in one global
// that start and teardown share.
extern char** environ;

namespace {

// Zero means there is no server of our own to stop, as when DISPLAY was already set.
pid_t g_xvfb = 0;

bool StartXvfb() {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return false;
    // Xvfb picks a free display itself and tells us its number (safe when tests run in parallel).
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::string fd = std::to_string(fds[1]);
    // The child inherits the pipe's write end, so its descriptor number is passed as text for the
    // server to write to.
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    if (posix_spawn(&g_xvfb, "/usr/bin/Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        close(fds[0]);
        close(fds[1]);
        g_xvfb = 0;
        return false;
    }
    // With our copy of the write end closed, the read loop below ends if the server exits without
    // reporting; otherwise it would block forever.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
        return false;
    }
    // A reported 99 becomes ":99"; programs started later through the shell inherit it too.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

class XvfbEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { StartXvfb(); }
    void TearDown() override {
        if (g_xvfb > 0) {
            kill(g_xvfb, SIGTERM);
            waitpid(g_xvfb, nullptr, 0);
            g_xvfb = 0;
        }
    }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace

TEST(Window, OpensAnEs3WindowAndDrawsTheScene) {
    auto win = eng::GlfwWindow::Create("Orvale test", 270, 480, true);
    if (!win) GTEST_SKIP() << "no X display and no Xvfb";
    EXPECT_NE(win->description().find("OpenGL ES 3"), std::string::npos) << win->description();
    int fw = 0, fh = 0;
    win->FramebufferSize(fw, fh);
    ASSERT_GT(fw, 0);
    {
        orvale::Frontend fe;
        ASSERT_TRUE(fe.Init(ORVALE_ASSET_DIR, fw, fh));
        std::string error;
        ASSERT_TRUE(fe.Open(orvale::StartScene::Game, error)) << error;
        eng::PixelImage img;
        for (int i = 0; i < 5; ++i) {
            win->PollEvents(fe.engine().input());
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            fe.Frame(1.0 / 60.0, fw, fh);
            // Read before the swap, since the back buffer's contents are undefined afterwards.
            if (i == 4) img = eng::ReadFramebuffer(fw, fh);
            win->SwapBuffers();
        }
        EXPECT_EQ(eng::gl::CheckErrors("window frames"), 0);
        EXPECT_GT(fe.renderer().stats().drawCalls, 1);
        // Something other than one flat colour reached the window.
        int differing = 0;
        // Compares every 97th pixel with the first one: a 270x480 framebuffer gives about 1336
        // samples, of which more than 20 must differ.
        for (size_t i = 4; i < img.rgba.size(); i += 4 * 97)
            if (img.rgba[i] != img.rgba[0] || img.rgba[i + 1] != img.rgba[1] || img.rgba[i + 2] != img.rgba[2])
                ++differing;
        EXPECT_GT(differing, 20);
    }
}

TEST(Window, GameExecutableRunsFramesInAWindowAndExits) {
    const std::string exe = std::string(ORVALE_BINARY_DIR) + "/app/native/orvale";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "orvale is not built";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display and no Xvfb";
    auto png = std::filesystem::temp_directory_path() / ("orvale-window-" + std::to_string(getpid()) + ".png");
    std::string cmd = exe + " --window --size 270x480 --frames 5 --screenshot " + png.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove(png);
    // A bad option is refused with a usage line, not a crash.
    EXPECT_NE(std::system((exe + " --size 12 >/dev/null 2>&1").c_str()), 0);
}
