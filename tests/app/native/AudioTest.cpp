// Sound plumbing without a sound card: the null driver (ALSOFT_DRIVERS=null) or no device at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/services/Log.h"

TEST(Audio, PlaysByNameAndNeverFailsWithoutADevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    eng::Audio::Init();  // with or without a device: start-up goes on
    EXPECT_TRUE(eng::Audio::Has("blip"));
    EXPECT_TRUE(eng::Audio::Play("blip"));
    EXPECT_TRUE(eng::Audio::Play("blip", 0.5f));
    EXPECT_EQ(eng::Audio::playCount(), 2);
    {
        eng::Log::Capture log;
        EXPECT_FALSE(eng::Audio::Play("no such sound"));
        EXPECT_TRUE(log.Contains("no such sound"));
    }
    EXPECT_EQ(eng::Audio::playCount(), 2);
    eng::Audio::Register("tone", eng::Audio::SynthBlip(8000, 440, 440, 0.05f), 8000);
    EXPECT_TRUE(eng::Audio::Play("tone"));
    eng::Audio::Shutdown();
    EXPECT_FALSE(eng::Audio::available());
}

TEST(Audio, BlipIsShortLoudEnoughAndFadesOut) {
    auto s = eng::Audio::SynthBlip(22050, 880, 1320, 0.12f);
    ASSERT_EQ(s.size(), size_t(22050 * 0.12f));
    auto peak = [&](size_t from, size_t to) {
        int m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, std::abs(int(s[i])));
        return m;
    };
    EXPECT_GT(peak(0, s.size() / 4), 10000);
    EXPECT_LT(std::abs(int(s.front())), 200);       // soft attack: no click
    EXPECT_LT(peak(s.size() - 50, s.size()), 500);  // faded out
}

// The mixer through the device: its sounds and loops are loaded, a loop runs while the mixer
// wants it, and switching the effects off stops what still sounds.
TEST(Audio, TheMixerPlaysItsSoundsAndLoopsThroughTheDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    eng::Audio::Init();
    eng::SoundMixer mixer;
    double now = 1;
    mixer.SetTimeSource([&now] { return now; });
    mixer.Define("ping", {eng::synth::Recipe{eng::synth::Voice::Pluck, {84}, 0, 0.05f, 0.4f, -12}});
    auto loop = std::make_shared<const std::vector<float>>(eng::synth::RenderSea());
    mixer.DefineLoop("sea", eng::SoundBus::Ambience, 0.5f, 0.25f, [loop] { return loop; });
    eng::Audio::AttachMixer(mixer);
    EXPECT_TRUE(eng::Audio::Has("ping"));
    EXPECT_TRUE(eng::Audio::Has("sea"));
    const int before = eng::Audio::playCount();
    EXPECT_TRUE(mixer.Play("ping"));
    EXPECT_EQ(eng::Audio::playCount(), before + 1);
    mixer.SetLoopWanted("sea", true);
    EXPECT_TRUE(eng::Audio::LoopPlaying("sea"));
    mixer.SetBusEnabled(eng::SoundBus::Ambience, false);
    EXPECT_FALSE(eng::Audio::LoopPlaying("sea"));
    mixer.SetBusEnabled(eng::SoundBus::Ambience, true);
    EXPECT_TRUE(eng::Audio::LoopPlaying("sea"));
    mixer.SetBusEnabled(eng::SoundBus::Effects, false);  // stops the voices; must not crash
    {
        eng::Log::Capture log;
        eng::Audio::SetLoop("no such loop", 1);
        EXPECT_TRUE(log.Contains("no loop named"));
    }
    eng::Audio::DetachMixer(mixer);
    eng::Audio::Shutdown();
    EXPECT_FALSE(eng::Audio::LoopPlaying("sea"));
}
