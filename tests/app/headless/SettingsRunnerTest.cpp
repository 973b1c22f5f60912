// The player's settings across a real restart of the game runner on one data folder, switched by
// taps on the settings panel, with the device's language at the first start.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The built runner is started as a process of its own, so nothing but the data folder can carry a
// setting from one run to the next.
const std::string kRunner = std::string(ORVALE_BINARY_DIR) + "/app/headless/orvale_game_runner";

// Runs the runner on `dir` under the locale `env` ("LANG=..." and the like); the answers.
std::vector<json> RunGame(const std::filesystem::path& dir, const std::string& env, const std::vector<json>& requests) {
    const std::filesystem::path in = dir / "requests.jsonl";
    {
        // One request goes on each line. The file has to be closed before the runner starts, since
        // closing writes out what is still buffered.
        FILE* f = std::fopen(in.c_str(), "wb");
        for (const json& r : requests) std::fputs((r.dump() + "\n").c_str(), f);
        std::fclose(f);
    }
    // The tester's own locale variables are removed first, because LC_ALL and LC_MESSAGES would
    // take precedence over the LANG under test. The time limit ends a runner that hangs, and
    // dropping stderr keeps log lines out of the answers.
    const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + env + " timeout 120 " + kRunner + " --data-dir " +
                            (dir / "data").string() + " <" + in.string() + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    // If the process couldn't be opened, the loop doesn't run and the answers stay empty, which
    // the callers' size checks then report.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (p) pclose(p);
    std::vector<json> answers;
    std::istringstream lines(out);
    // A line that isn't JSON becomes a discarded value instead of an exception. It still takes its
    // place in the list, so the size checks notice stray output.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) answers.push_back(json::parse(line, nullptr, false));
    return answers;
}

class SettingsRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kRunner)) << kRunner;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. Anything left under the same name is removed before the test begins.
        root = std::filesystem::temp_directory_path() /
               ("orvale_settings_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The same name gives the same folder again with its contents kept. Running twice on one
    // folder is a restart; a new name is a first start.
    std::filesystem::path Dir(const std::string& name) {
        std::filesystem::create_directories(root / name);
        return root / name;
    }
    std::filesystem::path root;
};

const json kState = {{"cmd", "state"}};
const json kQuit = {{"cmd", "app_quit"}};

TEST_F(SettingsRunner, SettingsTappedOnThePanelAreBackAfterARestart) {
    const auto dir = Dir("roundtrip");
    const std::vector<json> first =
        RunGame(dir, "LANG=en_US.UTF-8",
                {{{"cmd", "new_game"}, {"past_tutorial", true}},
                 {{"cmd", "advance"}, {"seconds", 1.5}},
                 {{"cmd", "settings_open"}, {"direct", true}},
                 {{"cmd", "settings_toggle"}, {"setting", "music"}},
                 {{"cmd", "settings_toggle"}, {"setting", "reducedMotion"}},
                 {{"cmd", "settings_toggle"}, {"setting", "language"}},
                 {{"cmd", "settings_toggle"}, {"setting", "haptics"}},  // no haptics here: refused
                 kState,
                 kQuit});
    // Answers come in the order of the requests, one for each: 2 to 5 open the panel and switch
    // three settings, 6 is the refused haptics, 7 the state and 8 the quit.
    ASSERT_EQ(first.size(), 9u);
    for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(first[i]["ok"].get<bool>()) << first[i].dump();
    EXPECT_FALSE(first[6]["ok"].get<bool>());
    const json& s = first[7]["settings"];
    EXPECT_EQ(s["panel"]["title"], "设置");  // the tap switched the texts at once
    // The settings are already stored while the game runs, before the quit is handled.
    EXPECT_TRUE(s["stored"].is_string());

    const std::vector<json> second = RunGame(dir, "LANG=en_US.UTF-8", {kState});
    ASSERT_EQ(second.size(), 1u);
    const json& after = second[0]["settings"];
    EXPECT_EQ(after["music"], false);
    EXPECT_EQ(after["soundEffects"], true);
    EXPECT_EQ(after["reducedMotion"], true);
    // The factor is a float widened to double, about 0.3000000119, so it is compared with 0.3f;
    // the double 0.3 would not be equal.
    EXPECT_EQ(after["motionFactor"].get<double>(), 0.3f);
    EXPECT_EQ(after["language"], "zh");  // the player's choice, over the device's English
    EXPECT_EQ(after["textsLanguage"], "zh");
    EXPECT_EQ(after["panel"]["rows"]["music"]["label"], "音乐");
}

TEST_F(SettingsRunner, TheDevicesLanguageAtTheFirstStart) {
    struct Case {
        const char* env;
        const char* language;
    };
    const Case cases[] = {{"LANG=zh_CN.UTF-8", "zh"}, {"LANG=en_US", "en"}, {"LANG=C", "en"}, {"LANG=", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // Three cases expect "en", so the language alone would make them share a folder and the
        // later two would no longer be first starts. The index, taken from the element's address,
        // keeps them apart: first_zh0, first_en1, first_en2, first_en3.
        const auto dir = Dir(std::string("first_") + c.language + std::to_string(&c - cases));
        const std::vector<json> a = RunGame(dir, c.env, {kState});
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0]["settings"]["language"], c.language);
        EXPECT_EQ(a[0]["settings"]["textsLanguage"], c.language);
        EXPECT_EQ(a[0]["settings"]["panel"]["title"], std::string(c.language) == "zh" ? "设置" : "Settings");
    }
}

TEST_F(SettingsRunner, ADamagedStoredValueGivesTheDefaultsAndLeavesTheSavedIslandAlone) {
    const auto dir = Dir("damaged");
    // The order matters: Chinese is chosen first and the stored settings are then overwritten with
    // JSON cut off after "music". English after the restart thus shows that the choice was lost,
    // not that it was never made.
    const std::vector<json> first =
        RunGame(dir, "LANG=en_US",
                {{{"cmd", "new_game"}, {"past_tutorial", true}},
                 {{"cmd", "advance"}, {"seconds", 31}},  // the autosave
                 {{"cmd", "set_language"}, {"language", "zh"}},
                 {{"cmd", "store_set"}, {"key", "Orvale_Settings"}, {"value", "{\"music\":"}},
                 kState,
                 kQuit});
    ASSERT_EQ(first.size(), 6u);
    ASSERT_TRUE(first[3]["ok"].get<bool>());
    // The whole entry for the island is kept from the first run and compared after the restart, so
    // damage to the settings key must leave every reported detail of the save unchanged.
    const json island = first[4]["save"]["keys"]["Dt_"];
    ASSERT_EQ(island["status"], "found");
    const std::vector<json> second = RunGame(dir, "LANG=en_US", {kState});
    ASSERT_EQ(second.size(), 1u);
    const json& s = second[0]["settings"];
    EXPECT_EQ(s["language"], "en");  // the device's, the choice being unreadable
    EXPECT_EQ(s["music"], true);
    EXPECT_EQ(s["reducedMotion"], false);
    EXPECT_EQ(second[0]["save"]["keys"]["Dt_"], island);
    EXPECT_EQ(second[0]["save"]["loadedFrom"], "stored");
}

}  // namespace
