// A pack bought right after the first-run tutorial, the game quit and started again on the same
// data folder: the stored island comes back, whatever attached nodes the pack's tiles drew. And a
// dock of stored cards stands in a row from the first frames of the load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const std::string kRunner = std::string(ORVALE_BINARY_DIR) + "/app/headless/orvale_game_runner";

// Runs the game runner on `dir` with `seed` and the given request lines; the answers, one a line.
std::vector<json> RunGame(const std::filesystem::path& dir, int seed, const std::vector<json>& requests) {
    const std::filesystem::path in = dir / "requests.jsonl";
    {
        FILE* f = std::fopen(in.c_str(), "wb");
        for (const json& r : requests) std::fputs((r.dump() + "\n").c_str(), f);
        std::fclose(f);
    }
    const std::string cmd = "timeout 120 " + kRunner + " --data-dir " + (dir / "data").string() + " --seed " +
                            std::to_string(seed) + " <" + in.string() + " 2>/dev/null";
    std::vector<json> answers;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (p) pclose(p);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) answers.push_back(json::parse(line, nullptr, false));
    return answers;
}

json Stack(const json& state) {
    const json& s = state["stack"];
    return {s["aCards_groupNr"], s["aCards_tileNr"], s["aCards_r"], s["aCards_aid"], s["aCards_nrOfCards"]};
}

}  // namespace

TEST(BuyPackRestart, TheStoredIslandLoadsAfterAPackIsBoughtPastTheTutorialInEverySeed) {
    ASSERT_TRUE(std::filesystem::exists(kRunner)) << kRunner;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("orvale_buy_pack_" + std::to_string(::getpid()));
    int nodeTypesOnNoEdge = 0;  // cards that kept a drawn node type on edge -1: the case that broke saves
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::filesystem::path dir = root / std::to_string(seed);
        std::filesystem::create_directories(dir);
        const std::vector<json> first =
            RunGame(dir, seed,
                    {{{"cmd", "new_game"}, {"past_tutorial", true}},
                     {{"cmd", "advance"}, {"seconds", 1}},
                     {{"cmd", "tap_widget"}, {"path", "Canvas/Dock/Content/AddTiles"}},
                     {{"cmd", "advance"}, {"seconds", 0.5}},
                     {{"cmd", "tap_widget"}, {"path", "Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main"}},
                     {{"cmd", "advance"}, {"seconds", 1.2}},
                     {{"cmd", "state"}},
                     {{"cmd", "app_quit"}}});
        ASSERT_EQ(first.size(), 8u);
        const json& before = first[6];
        ASSERT_FALSE(before["stack"]["cards"].empty());  // the pack was bought
        EXPECT_EQ(before["save"]["lastSaveResult"] == "invalid", false);
        EXPECT_EQ(first[7]["ok"], true);
        for (size_t i = 0; i < before["stack"]["aCards_r"].size(); ++i)
            nodeTypesOnNoEdge += before["stack"]["aCards_r"][i] == -1 && before["stack"]["aCards_aid"][i] >= 0;

        const std::vector<json> second = RunGame(dir, seed, {{{"cmd", "advance"}, {"seconds", 2}}, {{"cmd", "state"}}});
        ASSERT_EQ(second.size(), 2u);
        const json& after = second[1];
        EXPECT_EQ(after["save"]["loadedFrom"], "stored");
        EXPECT_EQ(after["save"]["playerNotice"], "");
        EXPECT_EQ(after["economy"]["coins"], before["economy"]["coins"]);
        EXPECT_EQ(Stack(after), Stack(before));
        EXPECT_EQ(after["stack"]["cards"].size(), before["stack"]["cards"].size());
        EXPECT_EQ(after["cells"].size(), before["cells"].size());
    }
    EXPECT_GT(nodeTypesOnNoEdge, 0);
    std::filesystem::remove_all(root);
}

// Cards of five kinds and an island, the game quit and started again: while the stored island is
// rebuilt, every frame shows the dock's cards side by side in their order and the shop button
// after the last one, none of them over another.
TEST(DockRestart, TheStoredCardsStandInARowFromTheFirstFramesOfTheLoad) {
    ASSERT_TRUE(std::filesystem::exists(kRunner)) << kRunner;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvale_dock_restart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<json> setUp = {{{"cmd", "new_game"}, {"past_tutorial", true}}};
    // An island first (each tile from its own card), then the cards the dock keeps.
    int made = 0;  // the dock names its cards in the order they are made
    for (int cell : {1226, 1274, 1276, 1325}) {
        setUp.push_back({{"cmd", "add_card"}, {"groupNr", 0}});
        setUp.push_back({{"cmd", "advance"}, {"seconds", 1.1}});
        setUp.push_back({{"cmd", "tap_widget"}, {"path", "Canvas/Dock/Content/Card" + std::to_string(made++)}});
        setUp.push_back({{"cmd", "tap_cell"}, {"index", cell}});
        setUp.push_back({{"cmd", "advance"}, {"seconds", 0.5}});
        setUp.push_back({{"cmd", "tap_widget"}, {"path", "Canvas/BuildButtons/Accept"}});
        setUp.push_back({{"cmd", "advance"}, {"seconds", 1.1}});
    }
    for (int kind : {0, 1, 2, 3, 4}) setUp.push_back({{"cmd", "add_card"}, {"groupNr", kind}, {"count", 2}});
    setUp.push_back({{"cmd", "advance"}, {"seconds", 2}});
    setUp.push_back({{"cmd", "state"}});
    setUp.push_back({{"cmd", "app_quit"}});
    const std::vector<json> first = RunGame(dir, 1, setUp);
    ASSERT_EQ(first.size(), setUp.size());
    ASSERT_EQ(first[first.size() - 2]["economy"]["hexTiles"].size(), 4u);
    ASSERT_EQ(first[first.size() - 2]["stack"]["cards"].size(), 5u);

    std::vector<json> looks;
    for (int frames : {0, 1, 2, 4, 8, 30}) {
        if (frames > 0) looks.push_back({{"cmd", "step"}, {"frames", frames}});
        for (int i = 0; i < 5; ++i)
            looks.push_back({{"cmd", "widget"}, {"path", "Canvas/Dock/Content/Card" + std::to_string(i)}});
        looks.push_back({{"cmd", "widget"}, {"path", "Canvas/Dock/Content/AddTiles"}});
    }
    looks.push_back({{"cmd", "state"}});
    const std::vector<json> second = RunGame(dir, 1, looks);
    ASSERT_EQ(second.size(), looks.size());
    EXPECT_EQ(second.back()["save"]["loadedFrom"], "stored");
    EXPECT_EQ(second.back()["stack"]["cards"].size(), 5u);
    int frame = 0, looksWithCards = 0;
    for (size_t i = 0; i + 1 < second.size();) {
        SCOPED_TRACE(testing::Message() << "look " << frame++);
        if (looks[i]["cmd"] == "step") ++i;
        double right = -1e9;
        int cards = 0;
        for (int k = 0; k < 6; ++k, ++i) {
            const json& w = second[i];
            if (k < 5 && !w["ok"].get<bool>()) continue;  // the load has not made this card yet
            ASSERT_TRUE(w["ok"].get<bool>()) << w.dump();
            cards += k < 5;
            if (!w["on_screen"].get<bool>()) continue;  // scrolled out of the dock's view
            const json& r = w["screen_rect"];
            EXPECT_GE(r["x"].get<double>(), right - 0.5) << w["path"];
            right = r["x"].get<double>() + r["width"].get<double>();
        }
        looksWithCards += cards == 5;
    }
    EXPECT_GE(looksWithCards, 3);  // the cards came during the looks, not after them
    std::filesystem::remove_all(dir);
}
