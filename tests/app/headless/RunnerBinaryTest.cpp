// The two runner programs as a script drives them: options checked before anything starts, and
// requests answered line by line through the real standard input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The code stays -1 when the program could not be started or did not end by a normal exit, so it
// can't be mistaken for a real exit status, which runs from 0 to 255.
struct Outcome {
    int code = -1;
    std::string out;
};

std::string Exe(const char* name) { return std::string(ORVALE_BINARY_DIR) + "/app/headless/" + name; }

// Runs `command` with `input` on its standard input (stderr dropped).
Outcome Shell(const std::string& command, const std::string& input) {
    // The process id keeps test processes running side by side off each other's input file. Calls
    // within one process share the name, which works because each call removes the file before it
    // returns.
    const std::string in = std::filesystem::temp_directory_path() / ("orvale_runner_in_" + std::to_string(::getpid()));
    {
        FILE* f = std::fopen(in.c_str(), "wb");
        // Writing by length keeps a zero byte inside the input, and the close that follows flushes
        // the file before the shell opens it.
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    }
    Outcome o;
    // The shell splits the command, so "--width 1e20" arrives as two arguments. A run that hangs
    // is ended by timeout, whose own exit status 124 matches neither the 0 nor the 2 the tests
    // expect.
    FILE* p = popen(("timeout 120 " + command + " <" + in + " 2>/dev/null").c_str(), "r");
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
    const int status = p ? pclose(p) : -1;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(in);
    return o;
}

TEST(RunnerPrograms, RefuseBadOptionsWithExitCode2) {
    for (const char* exe : {"orvale_runner", "orvale_game_runner"}) {
        if (!std::filesystem::exists(Exe(exe))) GTEST_SKIP() << exe << " is not built";
        // 4294967360 is 2^32 + 64, so a parser that narrowed it to 32 bits would see an acceptable
        // 64.
        for (const char* args : {"--width 1e20", "--height 4294967360", "--width 0", "--width 12abc",
                                 "--frame-time nan", "--frame-time 1e300", "--frame-time -1", "--bogus"}) {
            const Outcome o = Shell(Exe(exe) + " " + args, "");
            EXPECT_EQ(o.code, 2) << exe << " " << args;
        }
    }
    EXPECT_EQ(Shell(Exe("orvale_game_runner") + " --seed -5", "").code, 2);
    EXPECT_EQ(Shell(Exe("orvale_game_runner") + " --seed x", "").code, 2);
}

TEST(RunnerPrograms, GameRunnerAnswersHostileLinesAndGoesOn) {
    if (!std::filesystem::exists(Exe("orvale_game_runner"))) GTEST_SKIP() << "orvale_game_runner is not built";
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Six lines, each due one answer. The fifth is built with its length, 20, because a plain
    // literal would end at the zero byte: 14 characters of JSON, the zero, "junk" and the newline.
    const std::string script =
        "{\"cmd\":\"load\",\"scene\":999}\n"
        "{\"cmd\":\"tap\",\"x\":1e20,\"y\":500}\n"
        "{\"cmd\":\"step\",\"id\":" +
        deep +
        "}\n"
        "{\"cmd\":\"add_card\",\"groupNr\":0,\"cmd\":\"state\"}\n" +
        std::string("{\"cmd\":\"step\"}\0junk\n", 20) + "{\"cmd\":\"state\",\"id\":9}\n";
    const Outcome o = Shell(Exe("orvale_game_runner") + " --seed 3", script);
    EXPECT_EQ(o.code, 0);
    std::istringstream lines(o.out);
    std::vector<nlohmann::json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(answers.size(), 6u) << o.out.substr(0, 400);
    // The expected results follow the order of the script. A tap far off the screen is a valid
    // request, while an object that names "cmd" twice is refused.
    const bool ok[] = {false, true, false, false, false, true};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(answers[i]["ok"], ok[i]) << i << ": " << answers[i].dump().substr(0, 200);
    EXPECT_EQ(answers[5]["id"], 9);
    EXPECT_TRUE(answers[5].contains("cells")) << "still the game scene";
}

}  // namespace
