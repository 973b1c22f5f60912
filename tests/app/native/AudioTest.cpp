// Sound plumbing without a sound card: the null driver (ALSOFT_DRIVERS=null) or no device at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/Audio.h"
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
