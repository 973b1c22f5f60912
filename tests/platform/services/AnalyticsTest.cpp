/*
 * Checks that design events are held in memory until initialisation, then reach a file of one JSON
 * object per line in the order they were sent, and that a failed write loses none of them. Tests
 * send events through one object and parse the file again to compare.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orvale-analytics-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart, but ids are reused, so leftovers of an earlier
        // run are cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "events.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        // A line that is not valid JSON throws, which fails the test. A missing file gives an
        // empty list.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    fs::path dir_;
    std::string path_;
    Analytics a_;
};

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreWrittenWhenItRuns) {
    a_.SetPath(path_);
    a_.DesignEvent("tutorial_start_0", 1);
    EXPECT_FALSE(fs::exists(path_));
    a_.Initialize();
    a_.DesignEvent("tutorial_start_1", 1);
    a_.Initialize();  // only once: nothing written twice
    a_.DesignEvent("tutorial_bank_2", 1);

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "tutorial_start_0");
    EXPECT_EQ(lines[1]["name"], "tutorial_start_1");
    EXPECT_EQ(lines[2]["name"], "tutorial_bank_2");
    EXPECT_EQ(lines[2]["value"], 1.0);
    EXPECT_EQ(lines[2]["type"], "design");
    ASSERT_EQ(a_.Events().size(), 3u);
    EXPECT_EQ(a_.Events()[1].name, "tutorial_start_1");
}

TEST_F(AnalyticsTest, AnUnwritableFileKeepsEventsInMemoryAndRetries) {
    fs::create_directories(path_);  // a folder where the file should be
    a_.SetPath(path_);
    Log::SetStderrEnabled(false);
    Log::Capture log;
    a_.Initialize();
    a_.DesignEvent("a", 1);
    a_.DesignEvent("b", 1);
    Log::SetStderrEnabled(true);
    // Both events stay unwritten, yet the failure is logged once instead of with each attempt.
    EXPECT_EQ(log.Count("analytics: cannot write"), 1u);
    EXPECT_EQ(a_.Events().size(), 2u);

    fs::remove(path_);
    // With the folder gone, this event triggers the retry, which has to write the two waiting
    // events ahead of it.
    a_.DesignEvent("c", 1);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "a");
    EXPECT_EQ(lines[2]["name"], "c");
}

}  // namespace
}  // namespace eng
