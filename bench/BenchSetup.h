#pragma once
// What the frame benchmarks share: a count of every heap allocation of the process, the loop that
// reports allocations per frame, the --frames=N option of the callgrind runs, and the game scene
// started the way the player sees it first. Include it in exactly one file of a program: it
// replaces the global operator new and delete.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/headless/HeadlessApp.h"
#include "app/scene/GameScene.h"
#include "platform/services/Log.h"

namespace bench {
// Heap allocations since the program started.
inline unsigned long long g_allocs = 0;
}  // namespace bench

// (GCC cannot see that these replacements pair up once they are inlined.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++bench::g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++bench::g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++bench::g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++bench::g_allocs;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

// Runs `frame` once per benchmark iteration and reports the heap allocations per frame.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    unsigned long long frames = 0;
    const unsigned long long before = g_allocs;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const unsigned long long allocs = g_allocs - before;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}

enum class FramesArg { absent, ok, bad };

// "--frames=N" with N a whole number from 1 to a million; anything else is absent.
inline FramesArg ReadFramesArg(const char* arg, int& frames) {
    if (std::strncmp(arg, "--frames=", 9) != 0) return FramesArg::absent;
    const char* v = arg + 9;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(v, &end, 10);
    if (!*v || *end || errno || n < 1 || n > 1000000) {
        std::fprintf(stderr, "--frames needs a positive count\n");
        return FramesArg::bad;
    }
    frames = int(n);
    return FramesArg::ok;
}

// The game scene loaded and started, quiet on stderr.
inline void StartGameScene(orvale::HeadlessApp& app) {
    eng::Log::SetStderrEnabled(false);
    RegisterGameScenes(app.engine());
    app.LoadScene(1);
    app.Advance(0.2);
}

}  // namespace bench
