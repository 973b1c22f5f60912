#pragma once
// Seedable random numbers that give the same sequence natively and in wasm: xoshiro256** seeded
// through splitmix64, with our own integer and float mappings (no std distributions).
#include <array>
#include <cstdint>

namespace eng {

class Random {
  public:
    static constexpr uint64_t kDefaultSeed = 0x0A5E5EEDull;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    uint32_t NextU32() { return uint32_t(NextU64() >> 32); }

    // Uniform float in [0, 1], both ends included.
    float Value() { return ToUnitFloat(NextU64()); }
    // The mapping Value() uses: the top 24 bits over 2^24 - 1, so 0 and 1 are both reachable.
    static float ToUnitFloat(uint64_t bits);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max); an empty range (max <= min) gives min.
    int32_t Range(int32_t min, int32_t max);

    using State = std::array<uint64_t, 4>;
    State GetState() const { return s_; }
    void SetState(const State& s);

    // The process-wide generator the game draws from; tests reseed it.
    static Random& Default();

  private:
    State s_{};
};

}  // namespace eng
