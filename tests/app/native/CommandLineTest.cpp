// The game binary's command line, run as a player's shell would run it: every bad argument is
// refused with a message and exit code 2 before anything opens.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

std::string Quoted(const std::string& a) {
    std::string q = "'";
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the game with the arguments (stdout and stderr together); a run that hangs is cut off.
Outcome RunGame(const std::vector<std::string>& args) {
    std::string cmd = "timeout 60 " + Quoted(std::string(ORVALE_BINARY_DIR) + "/app/native/orvale");
    for (const std::string& a : args) cmd += " " + Quoted(a);
    cmd += " </dev/null 2>&1";
    Outcome o;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.output.append(buf, n);
    const int status = pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

TEST(CommandLine, BadArgumentsAreRefusedWithExitCode2) {
    if (!std::filesystem::exists(std::string(ORVALE_BINARY_DIR) + "/app/native/orvale"))
        GTEST_SKIP() << "orvale is not built";
    const std::string png =
        (std::filesystem::temp_directory_path() / ("orvale_cli_" + std::to_string(::getpid()) + ".png")).string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        // 4294967360 is 2^32 + 64: read into an int it used to wrap to 64.
        {{"--size", "4294967360x64", "--screenshot", png}, "--size wants WxH"},
        {{"--size", "64x4294967360", "--screenshot", png}, "--size wants WxH"},
        {{"--size", "64x64x", "--screenshot", png}, "--size wants WxH"},
        {{"--size", "-64x64", "--screenshot", png}, "--size wants WxH"},
        {{"--size", "16385x64", "--screenshot", png}, "--size wants WxH"},
        {{"--screenshot", ""}, "--screenshot wants a file name"},
        {{"--screenshot"}, "usage: orvale"},
        // An endless script used to be read line by line until memory ran out.
        {{"--script", "/dev/zero", "--screenshot", png}, "--script is larger than"},
        {{"--script", png + ".missing", "--screenshot", png}, "--script cannot be read"},
        {{"--script", "", "--screenshot", png}, "--script wants a file name"},
        {{"--frames", "0"}, "--frames wants a positive number"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + Quoted(a);
        const Outcome o = RunGame(c.args);
        EXPECT_EQ(o.code, 2) << shown << "\n" << o.output;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << shown << "\n" << o.output;
        EXPECT_FALSE(std::filesystem::exists(png)) << shown << ": nothing may be drawn";
        std::filesystem::remove(png);
    }
}

}  // namespace

namespace {

// A script run with --data-dir saves into that folder's store, as the window does: a second run on
// the same folder finds the island the first one saved.
TEST(CommandLine, AScriptedRunSavesIntoTheDataFolder) {
    if (!std::filesystem::exists(std::string(ORVALE_BINARY_DIR) + "/app/native/orvale"))
        GTEST_SKIP() << "orvale is not built";
    const auto base = std::filesystem::temp_directory_path() / ("orvale_cli_data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    const std::string dir = (base / "data").string(), png = (base / "shot.png").string();
    auto script = [&](const std::string& name, const std::string& text) {
        const std::string file = (base / name).string();
        FILE* f = std::fopen(file.c_str(), "w");
        if (f) {
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
        return file;
    };
    const std::string first = script("first.jsonl",
                                     "{\"cmd\":\"new_game\",\"past_tutorial\":true}\n"
                                     "{\"cmd\":\"set_economy\",\"coins\":777}\n"
                                     "{\"cmd\":\"advance\",\"seconds\":1.1}\n"
                                     "{\"cmd\":\"app_quit\"}\n");
    const std::string second = script("second.jsonl", "{\"cmd\":\"advance\",\"seconds\":0.5}\n{\"cmd\":\"state\"}\n");
    const Outcome a = RunGame({"--data-dir", dir, "--script", first, "--screenshot", png});
    ASSERT_EQ(a.code, 0) << a.output;
    EXPECT_NE(a.output.find("\"lastSaveResult\":\"saved\""), std::string::npos) << a.output;
    const Outcome b = RunGame({"--data-dir", dir, "--script", second, "--screenshot", png});
    ASSERT_EQ(b.code, 0) << b.output;
    EXPECT_NE(b.output.find("\"loadedFrom\":\"stored\""), std::string::npos) << b.output.substr(0, 2000);
    EXPECT_NE(b.output.find("\"coins\":777"), std::string::npos);
    std::filesystem::remove_all(base);
}

}  // namespace
