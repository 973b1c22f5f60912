// The sound mixer: master volume, the shortest interval between plays of one sound, the backend.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/feedback/SoundMixer.h"
#include "platform/services/Log.h"

namespace {

struct Heard {
    std::string name;
    float gain;
};

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        mixer.SetTimeSource([this] { return now; });
        mixer.Define("tick", {2000, 2400, 0.03f, 0.5f, 0.07f});
        eng::SoundMixer::Backend b;
        b.load = [this](const std::string& n, const eng::SoundTone&) { loaded.push_back(n); };
        b.play = [this](std::string_view n, float g) { heard.push_back({std::string(n), g}); };
        mixer.SetBackend(b);
    }
    void TearDown() override { eng::Log::SetStderrEnabled(true); }

    eng::SoundMixer mixer;
    double now = 10;
    std::vector<std::string> loaded;
    std::vector<Heard> heard;
};

TEST_F(Mixer, ABurstOfRequestsPlaysAsSpacedTicks) {
    EXPECT_EQ(loaded, std::vector<std::string>{"tick"});  // defined before the backend came
    // Thirty coins landing over half a second: one tick every 70 ms at most.
    int played = 0;
    for (int i = 0; i < 30; ++i, now += 1.0 / 60) played += mixer.Play("tick");
    EXPECT_EQ(played, 6);  // every fifth frame
    EXPECT_EQ(mixer.PlayCount("tick"), 6);
    EXPECT_EQ(mixer.SkippedCount("tick"), 24);
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_FLOAT_EQ(heard[0].gain, 0.5f);
    // A clock that went back (a new engine) does not silence the sound.
    now = 0;
    EXPECT_TRUE(mixer.Play("tick"));
}

TEST_F(Mixer, TheMasterVolumeScalesEverySoundAndSilenceStillCounts) {
    struct Case {
        float set, master;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{float(NAN), 1.0f}}) {
        mixer.SetMasterVolume(c.set);
        EXPECT_FLOAT_EQ(mixer.masterVolume(), c.master) << c.set;
    }
    mixer.SetMasterVolume(0.5f);
    now += 1;
    mixer.Play("tick");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].gain, 0.25f);
    mixer.SetMasterVolume(0);
    now += 1;
    EXPECT_TRUE(mixer.Play("tick"));
    EXPECT_EQ(heard.size(), 1u);  // nothing sent to the device
    EXPECT_EQ(mixer.PlayCount("tick"), 2);
}

TEST_F(Mixer, AnUnknownSoundIsLoggedAndPlaysNothing) {
    eng::Log::Capture log;
    EXPECT_FALSE(mixer.Play("boom"));
    EXPECT_TRUE(log.Contains("no sound named 'boom'"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(mixer.PlayCount("boom"), 0);
}

}  // namespace
