// The synthesizer's measures and mixing, on signals whose answer is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/services/Log.h"

namespace {

namespace synth = eng::synth;

std::vector<float> Sine(double hz, double amp, double seconds) {
    std::vector<float> s(size_t(seconds * synth::kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(amp * std::sin(2 * std::numbers::pi * hz * double(i) / synth::kRate));
    return s;
}

TEST(Synth, MeasuresKnownSignals) {
    struct Case {
        double amp, peakDb, rmsDb;
    };
    for (const Case& c : {Case{1.0, 0.0, -3.01}, Case{0.5, -6.02, -9.03}, Case{0.1, -20.0, -23.01}}) {
        const synth::Levels l = synth::Measure(Sine(441, c.amp, 1.0));
        EXPECT_NEAR(l.peakDb, c.peakDb, 0.02) << c.amp;
        EXPECT_NEAR(l.rmsDb, c.rmsDb, 0.02) << c.amp;
        EXPECT_NEAR(l.loudestDb, c.rmsDb, 0.05) << c.amp;  // as loud all through
        EXPECT_NEAR(l.seconds, 1.0, 1e-6);
    }
    EXPECT_LE(synth::Measure({}).peakDb, -200);
    // A short loud part in a long quiet buffer: the whole is quiet, its loudest 100 ms is not.
    std::vector<float> burst(synth::kRate * 2, 0.0f);
    const std::vector<float> loud = Sine(441, 1.0, 0.1);
    std::copy(loud.begin(), loud.end(), burst.begin() + synth::kRate);
    const synth::Levels b = synth::Measure(burst);
    EXPECT_NEAR(b.loudestDb, -3.01, 0.1);
    EXPECT_NEAR(b.rmsDb, -3.01 - 13.01, 0.1);  // a twentieth of the time: 13 dB less
    const std::vector<float> bad[] = {{0.f, NAN}, {0.f, INFINITY}, {1.5f}, {-1.01f}};
    for (const auto& b : bad) EXPECT_TRUE(synth::HasBadSample(b));
    EXPECT_FALSE(synth::HasBadSample(std::vector<float>{1.0f, -1.0f, 0.0f}));
}

TEST(Synth, NotesSoundAtTheirPitch) {
    // Middle A (MIDI 69) on the soft voice: 440 zero crossings upwards in a second of its sound.
    synth::Recipe r{synth::Voice::Soft, {69}, 0, 2.0f, 0.0f, -6};
    const std::vector<float> x = synth::Render(r);
    int ups = 0;
    const size_t n = synth::kRate;  // its first second
    ASSERT_GE(x.size(), n);
    for (size_t i = 1; i < n; ++i) ups += x[i - 1] < 0 && x[i] >= 0;
    EXPECT_NEAR(ups, 440, 2);
    EXPECT_TRUE(synth::Render(synth::Recipe{}).empty());  // no notes, no sound
}

TEST(Synth, MixingAddsAVoiceAtItsGainAndPitch) {
    std::vector<float> out(synth::kRate, 0.0f);
    const std::vector<float> src = Sine(441, 0.5, 0.5);
    synth::MixInto(out, src, 0.25, 0.5f, 2.0f);
    // Twice the pitch: half as long, a quarter of a second from 0.25 s.
    EXPECT_EQ(out[size_t(0.24 * synth::kRate)], 0.0f);
    EXPECT_NEAR(synth::Peak(out), 0.25, 0.01);
    EXPECT_EQ(out[size_t(0.51 * synth::kRate)], 0.0f);
    synth::MixLoop(out, std::vector<float>{0.1f, -0.1f}, 1.0f);
    EXPECT_NEAR(out[0], 0.1f, 1e-6);
    EXPECT_NEAR(out[1], -0.1f, 1e-6);
}

TEST(Synth, WritesAWavFileAndSaysWhenItCannot) {
    const std::string path = ::testing::TempDir() + "synth_test.wav";
    ASSERT_TRUE(synth::WriteWav(path, std::vector<float>{0.0f, 1.0f, -1.0f, 2.0f}));
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
    const auto sample = [&](int i) {
        return int16_t(uint8_t(bytes[size_t(44 + 2 * i)]) | bytes[size_t(45 + 2 * i)] << 8);
    };
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767);  // clamped
    std::remove(path.c_str());
    eng::Log::Capture log;
    EXPECT_FALSE(synth::WriteWav("/no/such/dir/x.wav", std::vector<float>{0.0f}));
    EXPECT_TRUE(log.Contains("cannot write"));
}

}  // namespace
