// The runner programs' command line: what each program takes, what it refuses, and that a refusal
// names the option.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless/RunnerOptions.h"

using orvale::RunnerOptions;

namespace {

// Fields not named here keep their defaults; the refusal cases below rely on --demo being off for
// this program.
const RunnerOptions::Accepts kGame{.seed = true, .dataDir = true};
const RunnerOptions::Accepts kScripted{.demo = true};

struct Parsed {
    bool ok = false;
    RunnerOptions opt;
    std::string err;
};

// The list is taken by value so the program name can go in at index 0, where argv has it. Messages
// go to a string stream, which lets the tests compare the text without capturing the real stderr.
Parsed Parse(std::vector<const char*> args, RunnerOptions::Accepts accepts) {
    args.insert(args.begin(), "prog");
    Parsed p;
    std::ostringstream err;
    p.ok = RunnerOptions::Parse(int(args.size()), args.data(), "prog", accepts, p.opt, err);
    p.err = err.str();
    return p;
}

TEST(RunnerOptions, ReadsEveryOptionAProgramTakes) {
    const Parsed g = Parse(
        {"--width", "390", "--height", "844", "--frame-time", "0.5", "--seed", "7", "--data-dir", "/tmp/x"}, kGame);
    // A failed parse ends the test here and shows the parser's message, since the option values
    // below would mean nothing.
    ASSERT_TRUE(g.ok) << g.err;
    EXPECT_EQ(g.opt.width, 390);
    EXPECT_EQ(g.opt.height, 844);
    EXPECT_DOUBLE_EQ(g.opt.frameTime, 0.5);
    EXPECT_EQ(g.opt.seed, 7);
    EXPECT_EQ(g.opt.dataDir, "/tmp/x");
    EXPECT_FALSE(g.opt.demo);

    const Parsed s = Parse({"--demo"}, kScripted);
    ASSERT_TRUE(s.ok) << s.err;
    EXPECT_TRUE(s.opt.demo);
    // -1 marks "no seed", so a run without --seed can be told from one with a seed of 0.
    EXPECT_EQ(s.opt.seed, -1) << "no seed given";
    EXPECT_EQ(s.opt.width, 1080);
}

TEST(RunnerOptions, RefusesBadValuesMissingValuesAndOptionsOfTheOtherProgram) {
    struct Case {
        std::vector<const char*> args;
        RunnerOptions::Accepts accepts;
        const char* says;  // part of the one line written
    };
    // The cases sit at the edges: 16385 is one above the largest size, the long seed does not fit
    // in 64 bits, and an empty folder name counts as a missing one. An option of the other program
    // gets the same usage line as an unknown word.
    const Case cases[] = {
        {{"--width"}, kGame, "--width needs a whole number"},
        {{"--height", "-3"}, kScripted, "--height needs a whole number"},
        {{"--width", "16385"}, kGame, "from 1 to 16384"},
        {{"--frame-time"}, kScripted, "--frame-time needs"},
        {{"--frame-time", "inf"}, kGame, "--frame-time needs"},
        {{"--frame-time", "0"}, kGame, "--frame-time needs"},
        {{"--seed", "99999999999999999999"}, kGame, "--seed needs"},
        {{"--seed"}, kGame, "--seed needs"},
        {{"--data-dir"}, kGame, "--data-dir needs a folder"},
        {{"--data-dir", ""}, kGame, "--data-dir needs a folder"},
        {{"--seed", "3"}, kScripted, "usage: prog"},
        {{"--data-dir", "/tmp"}, kScripted, "usage: prog"},
        {{"--demo"}, kGame, "usage: prog"},
        {{"--width", "10", "extra"}, kGame, "usage: prog"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args, c.accepts);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_FALSE(p.ok) << line;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << line << "-> " << p.err;
        // The first newline must be the last character, which means exactly one line. With an
        // empty message both sides would wrap to npos and agree; the check before this one catches
        // that case.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
    }
}

TEST(RunnerOptions, UsageListsOnlyWhatTheProgramTakes) {
    // An unknown option brings out the usage line, and comparing the whole text also catches an
    // option listed for the wrong program.
    const Parsed g = Parse({"--bogus"}, kGame);
    EXPECT_EQ(g.err, "usage: prog [--width W] [--height H] [--frame-time S] [--seed N] [--data-dir DIR]\n");
    const Parsed s = Parse({"--bogus"}, kScripted);
    EXPECT_EQ(s.err, "usage: prog [--width W] [--height H] [--frame-time S] [--demo]\n");
}

}  // namespace
