// The sound mixer: buses and the master volume, the shortest interval, the voice caps, the peak
// budget, the pitch of quick repeats, the loops and the backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/feedback/SoundMixer.h"
#include "platform/services/Log.h"

namespace {

using eng::SoundBus;
using eng::SoundMixer;
using eng::SoundTone;
using eng::synth::Recipe;
using V = eng::synth::Voice;

struct Heard {
    std::string name;
    float gain, pitch;
};

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        mixer.SetTimeSource([this] { return now; });
        // A tick of about 0.2 s with a peak of -14 dBFS (0.2).
        mixer.Define("tick", {Recipe{V::Pluck, {96}, 0, 0.04f, 0.4f, -14}, 0.5f, 0.07f, 4});
        SoundMixer::Backend b;
        b.load = [this](const std::string& n, const std::vector<float>& s, int) {
            loaded.push_back(n);
            EXPECT_FALSE(s.empty()) << n;
        };
        b.play = [this](std::string_view n, float g, float p) { heard.push_back({std::string(n), g, p}); };
        b.loop = [this](std::string_view n, float g) { loops.push_back({std::string(n), g, 1}); };
        b.stopEffects = [this] { ++stops; };
        mixer.SetBackend(b);
    }
    void TearDown() override { eng::Log::SetStderrEnabled(true); }

    SoundMixer mixer;
    double now = 10;
    std::vector<std::string> loaded;
    std::vector<Heard> heard, loops;
    int stops = 0;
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

TEST_F(Mixer, GainsMultiplyAndSilenceIsCounted) {
    struct Case {
        float set, master;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{float(NAN), 1.0f}}) {
        mixer.SetMasterVolume(c.set);
        EXPECT_FLOAT_EQ(mixer.masterVolume(), c.master) << c.set;
    }
    mixer.SetMasterVolume(0.5f);
    mixer.SetBusGain(SoundBus::Effects, 0.8f);
    now += 1;
    mixer.Play("tick");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].gain, 0.5f * 0.5f * 0.8f);
    mixer.SetMasterVolume(0);
    now += 1;
    EXPECT_FALSE(mixer.Play("tick"));
    EXPECT_EQ(heard.size(), 1u);  // nothing sent to the device
    EXPECT_EQ(mixer.CountsOf("tick").silenced, 1);
}

TEST_F(Mixer, SwitchingEffectsOffSilencesAtOnceAndOnBringsThemBack) {
    EXPECT_TRUE(mixer.Play("tick"));
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    mixer.SetBusEnabled(SoundBus::Effects, false);
    EXPECT_EQ(stops, 1);  // what still sounded stops
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    now += 1;
    EXPECT_FALSE(mixer.Play("tick"));
    EXPECT_EQ(heard.size(), 1u);
    mixer.SetBusEnabled(SoundBus::Effects, true);
    EXPECT_TRUE(mixer.Play("tick"));
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Mixer, VoiceCapsHoldPerSoundAndOverall) {
    // No interval: only the caps stand between a burst and a noise.
    mixer.Define("drop", {Recipe{V::Pluck, {96}, 0, 0.04f, 0.4f, -30}, 1, 0, 2});
    mixer.Define("drip", {Recipe{V::Pluck, {91}, 0, 0.04f, 0.4f, -30}, 1, 0, 100});
    int drops = 0;
    for (int i = 0; i < 5; ++i) drops += mixer.Play("drop");
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(mixer.CountsOf("drop").capped, 3);
    int drips = 0;
    for (int i = 0; i < 20; ++i) drips += mixer.Play("drip");
    EXPECT_EQ(drips, SoundMixer::kMaxVoices - 2);
    EXPECT_EQ(mixer.ActiveVoices(), SoundMixer::kMaxVoices);
    // Once the sounds have ended their voices are free again; a clock set back (a new engine)
    // frees them too.
    now += 1;
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_TRUE(mixer.Play("drop"));
    now = 0.5;
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_TRUE(mixer.Play("drop"));
}

TEST_F(Mixer, ThePeaksOfEverythingSoundingStayUnderTheBudget) {
    // Loud sounds (-6 dBFS each): the second is turned down to fit, the third does not fit.
    mixer.Define("boom", {Recipe{V::Soft, {60}, 0, 0.3f, 0.3f, -6}, 1, 0, 10});
    EXPECT_TRUE(mixer.Play("boom"));
    EXPECT_TRUE(mixer.Play("boom"));
    EXPECT_FALSE(mixer.Play("boom"));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0].gain, 1.0f);
    EXPECT_LT(heard[1].gain, 1.0f);
    EXPECT_LE(mixer.PeakInUse(), SoundMixer::kPeakBudget + 1e-5f);
    EXPECT_EQ(mixer.CountsOf("boom").capped, 1);
    // As they die away there is room again, long before they have ended.
    now += 0.5;
    EXPECT_TRUE(mixer.Play("boom"));
    EXPECT_EQ(mixer.ActiveVoices("boom"), 3);
    EXPECT_LE(mixer.PeakInUse(), SoundMixer::kPeakBudget + 1e-5f);
}

TEST_F(Mixer, QuickRepeatsChangeTheirPitchSlightly) {
    mixer.Define("ping", {Recipe{V::Pluck, {84}, 0, 0.02f, 0.4f, -30}, 1, 0, 10, 0.03f});
    for (int i = 0; i < 4; ++i, now += 0.2) mixer.Play("ping");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[0].pitch, 1.0f);
    for (size_t i = 1; i < heard.size(); ++i) {
        EXPECT_NE(heard[i].pitch, heard[i - 1].pitch) << i;
        EXPECT_NEAR(heard[i].pitch, 1.0f, 0.031f) << i;
    }
    // After a pause the sound starts again at its own pitch.
    now += 5;
    mixer.Play("ping");
    EXPECT_FLOAT_EQ(heard.back().pitch, 1.0f);
}

TEST_F(Mixer, LoopsFollowTheirBusAndTheMasterVolume) {
    auto samples = std::make_shared<const std::vector<float>>(1000, 0.25f);
    int made = 0;
    mixer.DefineLoop("music", SoundBus::Music, 0.5f, 0.25f, [&] {
        ++made;
        return samples;
    });
    EXPECT_EQ(made, 1);  // a backend is there to load it
    mixer.DefineLoop("music", SoundBus::Music, 0.5f, 0.25f, [&] { return samples; });
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "music"), 1);  // the same samples: not again
    EXPECT_FALSE(mixer.LoopPlaying("music"));                         // defined, not yet wanted
    mixer.SetLoopWanted("music", true);
    EXPECT_TRUE(mixer.LoopPlaying("music"));
    ASSERT_FALSE(loops.empty());
    EXPECT_FLOAT_EQ(loops.back().gain, 0.5f);
    EXPECT_NEAR(mixer.PeakInUse(), 0.125f, 1e-5f);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
    };
    const Step steps[] = {
        {"effects off", [&] { mixer.SetBusEnabled(SoundBus::Effects, false); }, true},
        {"music off", [&] { mixer.SetBusEnabled(SoundBus::Music, false); }, false},
        {"music on", [&] { mixer.SetBusEnabled(SoundBus::Music, true); }, true},
        {"master 0", [&] { mixer.SetMasterVolume(0); }, false},
        {"master 1", [&] { mixer.SetMasterVolume(1); }, true},
        {"not wanted", [&] { mixer.SetLoopWanted("music", false); }, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(mixer.LoopPlaying("music"), s.playing) << s.what;
        EXPECT_EQ(loops.back().gain > 0, s.playing) << s.what;
    }
}

TEST_F(Mixer, UnknownNamesAreLoggedAndPlayNothing) {
    eng::Log::Capture log;
    EXPECT_FALSE(mixer.Play("boom"));
    EXPECT_TRUE(log.Contains("no sound named 'boom'"));
    mixer.SetLoopWanted("nothing", true);
    EXPECT_TRUE(log.Contains("no loop named 'nothing'"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(mixer.PlayCount("boom"), 0);
    EXPECT_FALSE(mixer.LoopPlaying("nothing"));
}

}  // namespace
