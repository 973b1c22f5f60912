#include "platform/services/Random.h"

namespace eng {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& word : s_) word = SplitMix64(seed);
}

void Random::SetState(const State& s) {
    s_ = s;
    // An all-zero state would only ever produce zeros.
    if (s_[0] == 0 && s_[1] == 0 && s_[2] == 0 && s_[3] == 0) Seed(kDefaultSeed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::ToUnitFloat(uint64_t bits) {
    // Both operands are exact in float and the quotient is correctly rounded: the same everywhere.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return float(uint32_t(bits >> 40)) / float(kMax);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));  // 1 .. 2^32
    // Lemire's multiply-and-reject: unbiased, usually without a division.
    uint64_t m = uint64_t(NextU32()) * span;
    if (uint32_t(m) < span) {
        const uint64_t threshold = ((uint64_t(1) << 32) - span) % span;
        while (uint32_t(m) < threshold) m = uint64_t(NextU32()) * span;
    }
    return int32_t(int64_t(min) + int64_t(m >> 32));
}

Random& Random::Default() {
    static Random r;
    return r;
}

}  // namespace eng
