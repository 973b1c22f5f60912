// A long seeded stream of runner lines against the game, as orvale_game_runner sets it up, in a game
// past its first-run tutorial: mostly commands that play (taps on cards, cells and buttons, the
// developer menu, tiles added, coins given), mixed with any numbers, any strings, any nesting and
// plain garbage. The game must answer every line and reach the end (under the sanitizers: without
// one report), and every state it answers must hold together: the edge groups are what a flood fill
// over matching edges of the built cells finds, and the balances are sound and shown as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/IntegerSystem.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexMetrics.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "tests/game/groups/EdgeGroupOracle.h"

namespace {

using nlohmann::json;

class Stream {
  public:
    explicit Stream(uint64_t seed) : rng_(seed) {}

    std::string Line() {
        if (!queued_.empty()) {
            std::string l = queued_.front();
            queued_.pop_front();
            return l;
        }
        if (Chance(1)) return "{\"cmd\":\"set_economy\",\"coins\":" + std::to_string(Pick(5000)) + "}";
        if (Chance(6)) {  // a whole placement, as a player taps it, for junk to land in between
            // A cell up to three rows and columns from the castle's (1275 on the 50-wide board).
            const int cellIndex = 1275 + (Pick(7) - 3) * 50 + Pick(7) - 3;
            const std::string cell = std::to_string(cellIndex);
            queued_ = {"{\"cmd\":\"tap_cell\",\"index\":" + cell + "}", "{\"cmd\":\"advance\",\"seconds\":0.5}",
                       Chance(70) ? "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/BuildButtons/Accept\"}"
                                  : "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/BuildButtons/Right\"}",
                       "{\"cmd\":\"advance\",\"seconds\":1.05}"};
            return "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/Dock/Content/Card" + std::to_string(Pick(3)) + "\"}";
        }
        const int kind = Pick(100);
        if (kind < 78) return Command();
        if (kind < 86) return Value(0);
        if (kind < 94) return Bytes(Pick(60));
        // A command cut short.
        std::string c = Command();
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

// The edge groups of a state answer against a flood fill over its `cells`: the edges of one set
// joined by equal neighbouring values (round one tile, and across to the facing edge of the
// neighbouring tile) carry one group number that no other set carries; a set with an edge facing an
// empty cell is open, one with an edge facing another value is wrong, else it is closed.
class FloodFill {
  public:
    // Neighbour of every cell across each of its edges (-1 off the board), from the board itself.
    FloodFill() {
        const HexGrid* grid = HexGrid::Instance();
        if (!grid) return;
        across_.resize(grid->cells.size());
        for (size_t i = 0; i < grid->cells.size(); ++i)
            for (int e = 0; e < 6; ++e)
                across_[i][size_t(e)] =
                    grid->cells[i] ? grid->cells[i]->indexes[size_t(HexMetrics::slotOfEdge[size_t(e)])] : -1;
    }
    bool Ready() const { return !across_.empty(); }

    // Checks one state answer; `where` names it in failures. Answers the number of records checked.
    int Check(const json& st, const std::string& where) {
        SCOPED_TRACE(where);
        std::map<int32_t, std::array<int32_t, 6>> values;
        std::set<int32_t> built;
        for (const json& c : st["cells"]) {
            const int32_t index = c["index"].get<int32_t>();
            std::array<int32_t, 6> v{};
            for (size_t e = 0; e < 6; ++e) v[e] = c["nodes_values"][e].get<int32_t>();
            values[index] = v;
            if (c["state"] == "builded") built.insert(index);
        }
        // A tile standing on its cell before it is accepted counts with its edges already.
        const int32_t pending = st["board"]["tempIndex"].get<int32_t>();
        const bool standing = pending >= 0 && values.count(pending) && !built.count(pending);
        if (standing) built.insert(pending);
        auto value = [&](int32_t cell, int32_t edge) {
            auto it = values.find(cell);
            return it == values.end() ? 0 : it->second[size_t(edge)];
        };
        auto facing = [&](int32_t cell, int32_t edge) {
            if (cell < 0 || size_t(cell) >= across_.size()) return 0;
            const int32_t n = across_[size_t(cell)][size_t(edge)];
            return n < 0 ? 0 : value(n, HexMetrics::OppositeEdge(edge));
        };

        // Every record stands on an edge of a built cell that carries its type.
        std::set<int32_t> registered;
        for (const json& n : st["nodes"]) {
            const int32_t cell = n["hexIndex"].get<int32_t>(), edge = n["posInHex"].get<int32_t>();
            EXPECT_TRUE(edge >= 0 && edge < 6 && built.count(cell)) << "a record off the built cells: " << n.dump();
            if (edge < 0 || edge >= 6) return 0;
            EXPECT_EQ(n["productionType"].get<int32_t>(), value(cell, edge)) << n.dump();
            EXPECT_TRUE(registered.insert(cell * 6 + edge).second) << "two records for one edge: " << n.dump();
        }
        // ... and every edge of a built tile that produces has its record.
        for (int32_t cell : built)
            for (int32_t e = 0; e < 6; ++e)
                if (value(cell, e) > 0) {
                    EXPECT_TRUE(registered.count(cell * 6 + e)) << "cell " << cell << " edge " << e << " has no record";
                }

        EdgeGroupOracle oracle(registered, value, [&](int32_t cell, int32_t edge) {
            return cell < 0 || size_t(cell) >= across_.size() ? -1 : across_[size_t(cell)][size_t(edge)];
        });
        std::map<int32_t, int32_t>& comp = oracle.comp;
        const std::vector<int>& verdict = oracle.verdict;  // 0 open, 1 closed, 2 wrong

        // A tile turned while it stands is parted from its neighbours' groups at once and joined
        // again a moment later (PlacementTiming::kRejoinAfterTurn): until then the sets through its
        // edges may carry the numbers of the parts.
        std::set<int32_t> throughStanding;
        if (standing)
            for (int32_t e = 0; e < 6; ++e)
                if (comp.count(pending * 6 + e)) throughStanding.insert(comp[pending * 6 + e]);
        std::map<int32_t, int32_t> numberOfComp, compOfNumber, count;
        std::map<int32_t, std::set<int32_t>> cellsOfComp;
        int checked = 0;
        for (const json& n : st["nodes"]) {
            const int32_t cell = n["hexIndex"].get<int32_t>(), edge = n["posInHex"].get<int32_t>();
            const int32_t nr = n["groupNr"].get<int32_t>();
            const int32_t c = comp[cell * 6 + edge];
            const int v = verdict[size_t(c)];
            const std::string at = "cell " + std::to_string(cell) + " edge " + std::to_string(edge);
            if (!throughStanding.count(c)) {
                EXPECT_EQ(numberOfComp.emplace(c, nr).first->second, nr)
                    << "a connected set carries two numbers (" << at << ")";
                EXPECT_EQ(compOfNumber.emplace(nr, c).first->second, c) << "two separate sets share number " << nr;
            }
            EXPECT_EQ(n["hasNeigbour"].get<int32_t>(), facing(cell, edge)) << at;
            // Groups are judged closed or wrong once the tile that decides it is accepted, not while
            // it only stands on its cell; a group closed before stays closed all round.
            if (standing) {
                if (n["closedGroup"].get<bool>()) {
                    EXPECT_EQ(v, 1) << "closed but not closed all round: " << at;
                }
            } else {
                EXPECT_EQ(n["wrongGroup"].get<bool>(), v == 2) << at;
                EXPECT_EQ(n["closedGroup"].get<bool>(), v == 1) << at;
            }
            ++count[nr];
            ++checked;
            cellsOfComp[c].insert(cell);
        }
        // A group's label counts the group's edges.
        for (const json& l : st["labels"]) {
            const int32_t nr = l["groupNr"].get<int32_t>();
            EXPECT_TRUE(count.count(nr)) << "a label for a group without records: " << l.dump();
            if (count.count(nr)) {
                EXPECT_EQ(l["productionRate"].get<int32_t>(), count[nr]) << l.dump();
            }
        }
        for (const auto& [c, cells] : cellsOfComp) joined += cells.size() > 1;
        return checked;
    }
    int joined = 0;  // groups seen that reach over more than one tile

  private:
    std::vector<std::array<int32_t, 6>> across_;
};

// The balances of a state answer: finite, never below zero, and the HUD shows them.
void CheckBalances(const json& st, const std::string& where) {
    SCOPED_TRACE(where);
    const json& e = st["economy"];
    for (const char* k : {"coins", "coins_max", "crowns", "gems", "archPoints"}) {
        ASSERT_TRUE(e[k].is_number()) << k << " is " << e[k].dump();
        const double v = e[k].get<double>();
        // Every accepted tile spends an arch point, with nothing to stop them going below zero;
        // the others are only spent when they cover the price.
        EXPECT_TRUE(std::isfinite(v) && (v >= 0 || std::string(k) == "archPoints")) << k << " = " << v;
    }
    // The heads-up display is filled in the first frames of a game, with the castle.
    if (st["board"]["firstBuild"] == true) return;
    const json& hud = st["hud"];
    // Whole coins of the balance and its cap, as the player reads them (cut down, never up).
    EXPECT_EQ(hud["coins"]["text"], IntegerSystem::Balance_LargeFormat(e["coins"].get<double>(), "coin") + "/" +
                                        IntegerSystem::Balance_LargeFormat(e["coins_max"].get<double>(), "none"));
    EXPECT_EQ(hud["coins"]["full"], e["coins"].get<double>() >= e["coins_max"].get<double>());
    EXPECT_EQ(hud["crowns"]["text"],
              IntegerSystem::Double_ShortFormat(e["crowns"].get<double>(), "crown", false, false));
    EXPECT_EQ(hud["gems"]["text"], IntegerSystem::Double_ShortFormat(e["gems"].get<double>(), "gem", false, false));
}

TEST(RandomRunnerStream, TwelveThousandLinesAllAnsweredToTheEndWithEveryStateSound) {
    eng::Log::SetStderrEnabled(false);
    eng::Random::Default().Seed(7);
    // As orvale_game_runner: the developer menu is built in every build type.
    const bool devMenuWas = DeveloperMenuEnabled();
    SetDeveloperMenuEnabled(true);
    // Coarse frames (1/15 s): the stream is about what the commands do, not about smooth motion, and
    // the sanitizer build pays for every frame.
    orvale::HeadlessApp app(1080, 1920, 1.0 / 15.0);
    RegisterGameScenes(app.engine());
    app.LoadScene(0);
    app.Step(2);
    orvale::Runner runner(app);
    orvale::GameRunner::AddCommands(runner, app);

    // Other streams: ORVALE_STREAM_SEED=<n>.
    const char* seedText = std::getenv("ORVALE_STREAM_SEED");
    Stream gen(seedText ? std::strtoull(seedText, nullptr, 10) : 20261224);
    // A game past the tutorial (so the games the stream loads are too), with coins to spend.
    std::string script = "{\"cmd\":\"new_game\",\"past_tutorial\":true}\n{\"cmd\":\"set_economy\",\"coins\":2000}\n";
    int expected = 2;
    for (int i = 0; i < 12000; ++i) {
        const std::string line = gen.Line();
        script += line + "\n";
        expected += !Blank(line);
    }
    script += "{\"cmd\":\"state\",\"id\":\"last\"}\n";
    ++expected;

    // The board's shape, read while the first game stands (the stream may end between scenes).
    FloodFill oracle;
    ASSERT_TRUE(oracle.Ready());
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(runner.Run(in, out), 0);
    EXPECT_FALSE(runner.quitRequested());
    UI_Tutorial::startPastTutorial = false;
    SetDeveloperMenuEnabled(devMenuWas);

    std::istringstream lines(out.str());
    int answers = 0, ok = 0, states = 0, pastTutorial = 0, records = 0, castleComing = 0;
    size_t mostTiles = 0;
    json last;
    for (std::string l; std::getline(lines, l);) {
        ++answers;
        last = json::parse(l, nullptr, false);
        ASSERT_TRUE(last.is_object()) << "answer " << answers << ": " << l.substr(0, 200);
        ASSERT_TRUE(last.contains("ok") && last["ok"].is_boolean()) << l.substr(0, 200);
        ok += last["ok"].get<bool>();
        if (!last["ok"].get<bool>()) {
            ASSERT_TRUE(last.contains("error") && last["error"].is_string()) << l.substr(0, 200);
        }
        if (!last.contains("cells")) continue;  // not a state answer
        ++states;
        const std::string where = "state answer " + std::to_string(answers);
        // In the first frames of a game the castle is still being set down: its records are there
        // before its cell counts as built.
        if (last["board"]["firstBuild"] == true) ++castleComing;
        else records += oracle.Check(last, where);
        CheckBalances(last, where);
        if (last["board"]["firstBuild"] != true) pastTutorial += last["tutorial"]["initTutorialDone"] == 1;
        mostTiles = std::max(mostTiles, last["economy"]["hexTiles"].size());
        if (::testing::Test::HasFailure()) {  // the lines that led there
            std::istringstream req(script);
            int k = 0;
            for (std::string r; std::getline(req, r);) {
                if (Blank(r)) continue;
                if (++k > answers - 8 && k <= answers) std::printf("line %d: %s\n", k, r.substr(0, 200).c_str());
            }
        }
        if (::testing::Test::HasFailure()) break;  // the first state that goes wrong tells the story
    }
    if (!::testing::Test::HasFailure()) {
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(last["id"], "last");
        EXPECT_EQ(last["ok"], true);
    }
    // The stream played as well as it refused, past the tutorial, and built an island.
    EXPECT_GT(ok, 0);
    EXPECT_LT(ok, answers);
    EXPECT_GT(states, 100);
    EXPECT_LT(castleComing, states / 10);
    EXPECT_EQ(pastTutorial, states - castleComing);
    EXPECT_GE(mostTiles, size_t(5));
    EXPECT_GT(records, 0);
    EXPECT_GT(oracle.joined, 0);
    std::printf(
        "%d answers, %d ok; %d state answers checked (%d edge records, %d groups over more than one tile), up to "
        "%zu tiles stored\n",
        answers, ok, states, records, oracle.joined, mostTiles);
    eng::Log::SetStderrEnabled(true);
}

}  // namespace
