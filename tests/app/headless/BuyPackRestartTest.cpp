// A pack bought right after the first-run tutorial, the game quit and started again on the same
// data folder: the stored island comes back, whatever attached nodes the pack's tiles drew.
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
