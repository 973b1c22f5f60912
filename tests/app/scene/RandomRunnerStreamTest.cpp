// A long seeded stream of runner lines against the game, as orvale_game_runner sets it up: mostly
// commands that play (taps on cards, cells and buttons, the developer menu, tiles added), mixed
// with any numbers, any strings, any nesting and plain garbage. The game must answer every line
// and reach the end (under the sanitizers: without one report).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

using nlohmann::json;

// Makes the lines one at a time. Each choice draws from rng_, so the same seed gives the same
// stream again from the same build, and a failing run can be repeated.
class Stream {
  public:
    explicit Stream(uint64_t seed) : rng_(seed) {}

    // Queued lines go out before anything new is drawn, so a placement comes as five lines in a
    // row: card, cell, 0.5 s, button, 1.05 s.
    std::string Line() {
        if (!queued_.empty()) {
            std::string l = queued_.front();
            queued_.pop_front();
            return l;
        }
        if (Chance(6)) {  // a whole placement, as a player taps it, for junk to land in between
            // Indexes around 1275, the number that Field also centres its cell indexes on; 1275
            // itself is left out.
            static const int nearCastle[] = {1274, 1276, 1224, 1225, 1226, 1324, 1325, 1326, 1273, 1277, 1175, 1375};
            const std::string cell = std::to_string(nearCastle[Pick(int(std::size(nearCastle)))]);
            // The first wait gives the tile time to stand before a button is tapped, and the last
            // one outlasts the one-second block after an accept. In 30 of 100 placements Right is
            // tapped in place of Accept, so the tile is turned and left unaccepted.
            queued_ = {"{\"cmd\":\"tap_cell\",\"index\":" + cell + "}", "{\"cmd\":\"advance\",\"seconds\":0.5}",
                       Chance(70) ? "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/BuildButtons/Accept\"}"
                                  : "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/BuildButtons/Right\"}",
                       "{\"cmd\":\"advance\",\"seconds\":1.05}"};
            return "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/Dock/Content/Card" + std::to_string(Pick(3)) + "\"}";
        }
        // Of 100 such lines about 78 are commands, 8 a bare JSON value without a command around
        // it, 8 raw bytes and 6 a command cut short.
        const int kind = Pick(100);
        if (kind < 78) return Command();
        if (kind < 86) return Value(0);
        if (kind < 94) return Bytes(Pick(60));
        // A command cut short.
        std::string c = Command();
        // The length runs from 0 to the full size, so the cut can leave an empty line or the whole
        // command.
        return c.substr(0, size_t(Pick(int(c.size()) + 1)));
    }

  private:
    // Gives 0 to n - 1, and 0 for an n of zero or less, which also avoids a division by zero. The
    // plain remainder is used because the standard distributions may give other numbers with
    // another library, while the engine's own output is fixed.
    int Pick(int n) { return n <= 0 ? 0 : int(rng_() % uint64_t(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Any number, as text: whole, fractional, at and beyond every integer and float limit, and a
    // few that are no JSON at all.
    std::string Number(int smallMax) {
        // The list mixes limits of 32-bit and 64-bit integers, of float and of double with
        // spellings that JSON does not allow, such as NaN, 0x10 or 01. They are kept as text
        // because a number type could not hold them all.
        static const char* const edges[] = {"0",
                                            "-0",
                                            "-1",
                                            "1",
                                            "2147483647",
                                            "2147483648",
                                            "-2147483649",
                                            "4294967301",
                                            "9007199254740993",
                                            "9223372036854775807",
                                            "-9223372036854775808",
                                            "18446744073709551615",
                                            "18446744073709551616",
                                            "1e20",
                                            "-1e20",
                                            "1e39",
                                            "-1e39",
                                            "3.4028235e38",
                                            "1e308",
                                            "1e-320",
                                            "-0.0",
                                            "2.0",
                                            "1e400",
                                            "NaN",
                                            "Infinity",
                                            "0x10",
                                            "+1",
                                            ".5",
                                            "1.",
                                            "01"};
        const int k = Pick(100);
        // Small whole numbers from -2 to smallMax: with 30, Pick(33) gives 0 to 32, less 2. The
        // negative ones try indexes just below the valid range.
        if (k < 50) return std::to_string(Pick(smallMax + 3) - 2);
        // Fractions from -0.5 to 1.499 in steps of a thousandth.
        if (k < 75) return json(double(Pick(2000)) / 1000.0 - 0.5).dump();
        return edges[Pick(int(std::size(edges)))];
    }

    // Any bytes but the line break.
    std::string Bytes(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            char c = char(Pick(256));
            // A line break would split one line into two, and the test's count of expected answers
            // would no longer match.
            if (c == '\n') c = ' ';
            s.push_back(c);
        }
        return s;
    }

    // 60 in 100 are known widget paths and 10 are menu entries from Add-1 to Add28, both written
    // by the JSON library and so correctly quoted. The other 30 are raw and may not parse.
    std::string String() {
        static const char* const paths[] = {"Canvas/Dock/Content/Card0",
                                            "Canvas/Dock/Content/Card1",
                                            "Canvas/Dock/Content/Card2",
                                            "Canvas/Dock/Content/AddTiles",
                                            "Canvas/BuildButtons/Accept",
                                            "Canvas/BuildButtons/Cancel",
                                            "Canvas/BuildButtons/Left",
                                            "Canvas/BuildButtons/Right",
                                            "Canvas/DevMenu/FreeTiles",
                                            "Canvas/DevMenu/Close",
                                            "Canvas/DevCorner",
                                            "Canvas",
                                            "",
                                            "Canvas/DevMenu/Add3"};
        const int k = Pick(100);
        if (k < 60) return json(paths[Pick(int(std::size(paths)))]).dump();
        if (k < 70) return json("Canvas/DevMenu/Add" + std::to_string(Pick(30) - 1)).dump();
        // Raw bytes between quotes: escapes, quotes, control characters, broken UTF-8, NUL.
        std::string s = "\"";
        // About 70 in 100 inner quotes are escaped. The others end the string early and leave the
        // rest of the bytes as garbage behind it.
        for (char c : Bytes(Pick(24))) s += (c == '"' && Chance(70)) ? std::string("\\\"") : std::string(1, c);
        return s + "\"";
    }

    // Builds nested JSON by calling itself with depth + 1. Below the top levels the nesting stops
    // by itself, because from depth 7 on only numbers come out.
    std::string Value(int depth) {
        const int k = Pick(100);
        if (depth > 6 || k < 35) return Number(30);
        if (k < 55) return String();
        if (k < 62) return Chance(50) ? "true" : (Chance(50) ? "false" : "null");
        if (k < 66) {  // deep, sometimes far deeper than anything the game reads
            const int n = Chance(80) ? Pick(60) : Pick(6000);
            // The brackets are repeated as text, not by recursion, so thousands of levels cost
            // this generator no stack. Value(7) is past the depth limit and puts a plain number in
            // the middle: n = 3 gives something like [[[5]]].
            return std::string(size_t(n), '[') + Value(7) + std::string(size_t(n), ']');
        }
        if (k < 83) {
            std::string s = "[";
            // The length, 0 to 4, is drawn once in the loop's first part. Drawn in the condition,
            // it would change at each pass.
            for (int i = 0, n = Pick(5); i < n; ++i) s += (i ? "," : "") + Value(depth + 1);
            return s + "]";
        }
        std::string s = "{";
        for (int i = 0, n = Pick(5); i < n; ++i) s += (i ? "," : "") + Key() + ":" + Value(depth + 1);
        return s + "}";
    }

    std::string Key() {
        static const char* const keys[] = {"cmd",    "x",     "y",    "index", "seconds", "frames", "path",  "groupNr",
                                           "tileNr", "count", "open", "all",   "scene",   "id",     "width", "height"};
        // Mostly a name that commands use, so that random objects can get past the first checks;
        // the rest are any strings. Nothing stops a key from coming twice in one object.
        return Chance(85) ? json(keys[Pick(int(std::size(keys)))]).dump() : String();
    }

    // A field's value: mostly of the right kind and in a playing range, else anything.
    std::string Field(const std::string& name) {
        // Comes before the rules by name, so any field can get a value of the wrong kind.
        if (Chance(15)) return Value(1);
        // Gives 1175 to 1374, a band of cells around the middle where the placements happen.
        if (name == "index") return std::to_string(1275 + Pick(200) - 100);
        // At most 0.499 s at a time in the usual case, which keeps the number of frames to run
        // small.
        if (name == "seconds") return Chance(80) ? json(double(Pick(500)) / 1000.0).dump() : Number(2);
        if (name == "frames") return Chance(80) ? std::to_string(Pick(20)) : Number(20);
        if (name == "x") return Chance(80) ? std::to_string(Pick(1080)) : Number(2000);
        if (name == "y") return Chance(80) ? std::to_string(Pick(1920)) : Number(2000);
        if (name == "width" || name == "height") return Chance(80) ? std::to_string(300 + Pick(1800)) : Number(20000);
        // Gives -1 to 27, so one value lies below the first group; tileNr and scene start at -1
        // for the same reason.
        if (name == "groupNr") return std::to_string(Pick(29) - 1);
        if (name == "tileNr") return std::to_string(Pick(7) - 1);
        if (name == "count") return std::to_string(Pick(4));
        if (name == "open" || name == "all") return Chance(50) ? "true" : "false";
        if (name == "scene") return std::to_string(Pick(4) - 1);
        if (name == "path") return String();
        return Value(1);
    }

    // Draws a command by weight, then damages it now and then: a wrong name, a field left out, an
    // extra key or any value as id. Most lines stay close enough to a real command to be carried
    // out.
    std::string Command() {
        struct Cmd {
            const char* name;
            std::vector<const char*> fields;
            int weight;
        };
        // Weights per 1000 lines; "tree" and "load" are slow (every object listed, the scene rebuilt).
        static const Cmd cmds[] = {{"tap_widget", {"path"}, 190},
                                   {"tap_cell", {"index"}, 120},
                                   {"advance", {"seconds"}, 50},
                                   {"step", {"frames"}, 35},
                                   {"hold", {"seconds"}, 25},
                                   {"tap", {"x", "y"}, 70},
                                   {"press", {"x", "y"}, 35},
                                   {"move", {"x", "y"}, 35},
                                   {"release", {"x", "y"}, 35},
                                   {"add_card", {"groupNr", "tileNr", "count"}, 110},
                                   {"free_tiles", {}, 30},
                                   {"dev_menu", {"open"}, 25},
                                   {"state", {}, 25},
                                   {"cell_point", {"index"}, 20},
                                   {"text", {"path"}, 15},
                                   {"widget", {"path"}, 15},
                                   {"tree", {"all"}, 1},
                                   {"screen", {"width", "height"}, 8},
                                   {"load", {"scene"}, 2},
                                   {"fly", {}, 10}};
        // The sum is taken from the table, so a weight can change or a row be added without
        // another edit.
        int total = 0;
        for (const Cmd& c : cmds) total += c.weight;
        int r = Pick(total);
        const Cmd* cmd = &cmds[0];
        for (const Cmd& c : cmds) {
            // Walks the table, taking each weight off r until r fits. For r = 200, tap_widget
            // takes off 190, and the 10 left is below the 120 of tap_cell, which is chosen.
            if (r < c.weight) {
                cmd = &c;
                break;
            }
            r -= c.weight;
        }
        // In 3 of 100 lines the name is replaced by any value, so cmd may be a number, an array or
        // even broken JSON.
        std::string s = "{\"cmd\":" + (Chance(97) ? json(cmd->name).dump() : Value(1));
        for (const char* f : cmd->fields)
            if (Chance(92)) s += ",\"" + std::string(f) + "\":" + Field(f);
        if (Chance(8)) s += "," + Key() + ":" + Value(1);  // an extra or repeated key
        if (Chance(20)) s += ",\"id\":" + Value(2);
        return s + "}";
    }

    // One more or one less draw anywhere shifts all later lines, so a seed noted from a failing
    // run fits only an unchanged generator.
    std::mt19937_64 rng_;
    // The rest of a placement, filled only while it is empty and used up from the front.
    std::deque<std::string> queued_;
};

// True for an empty line and for one of only spaces, tabs and line ends. The runner is expected to
// give no answer to these, so they are not counted.
bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// Writes the whole script first, runs it in one go and then reads the answers back, so a missing
// or surplus answer shows in the count.
TEST(RandomRunnerStream, TwentyThousandLinesAllAnsweredToTheEnd) {
    // The stream provokes refusals by the thousand, so the log stays off the error output until
    // the end of the test.
    eng::Log::SetStderrEnabled(false);
    // The game's own random numbers are seeded apart from the stream's, so that both sides of a
    // run repeat.
    eng::Random::Default().Seed(7);
    // Coarse frames (1/15 s): the stream is about what the commands do, not about smooth motion, and
    // the sanitizer build pays for every frame.
    orvale::HeadlessApp app(1080, 1920, 1.0 / 15.0);
    // The scenes must be registered before one can be loaded by number. Two frames then run before
    // the first command arrives.
    RegisterGameScenes(app.engine());
    app.LoadScene(0);
    app.Step(2);
    orvale::Runner runner(app);
    orvale::GameRunner::AddCommands(runner, app);

    // Other streams: ORVALE_STREAM_SEED=<n>.
    const char* seedText = std::getenv("ORVALE_STREAM_SEED");
    // The variable is read as a decimal number; text that is no number gives the seed 0.
    Stream gen(seedText ? std::strtoull(seedText, nullptr, 10) : 20261224);
    std::string script;
    int expected = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = gen.Line();
        script += line + "\n";
        expected += !Blank(line);
    }
    // A closing line with a known id. If its answer comes last and is ok, the game still worked
    // after all the lines before it, and its state also supplies the tile count printed below.
    script += "{\"cmd\":\"state\",\"id\":\"last\"}\n";
    ++expected;

    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(runner.Run(in, out), 0);
    // Shows that the run ended because the input was used up, not because a line asked to quit.
    EXPECT_FALSE(runner.quitRequested());

    std::istringstream lines(out.str());
    int answers = 0, ok = 0;
    json last;
    for (std::string l; std::getline(lines, l);) {
        ++answers;
        // With exceptions off, a broken answer gives a discarded value that is no object, so the
        // assert below can print the line in question.
        last = json::parse(l, nullptr, false);
        ASSERT_TRUE(last.is_object()) << "answer " << answers << ": " << l.substr(0, 200);
        // The contains check comes first because reading a missing key with [] would add it to the
        // object as null.
        ASSERT_TRUE(last.contains("ok") && last["ok"].is_boolean()) << l.substr(0, 200);
        ok += last["ok"].get<bool>();
        if (!last["ok"].get<bool>()) {
            ASSERT_TRUE(last.contains("error") && last["error"].is_string()) << l.substr(0, 200);
        }
    }
    // One answer for each line that is not blank, whether it was carried out, refused or could not
    // be parsed.
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(last["id"], "last");
    EXPECT_EQ(last["ok"], true);
    // The stream played as well as it refused.
    EXPECT_GT(ok, 0);
    // With no refusals at all the junk would not have reached the checks, and with no successes
    // the game would not have been played.
    EXPECT_LT(ok, answers);
    std::printf("%d answers, %d ok; %zu tiles stored\n", answers, ok,
                last.contains("economy") ? last["economy"]["hexTiles"].size() : size_t(0));
    eng::Log::SetStderrEnabled(true);
}

}  // namespace
