// One frame of the real game scene (headless) with the HUD at its fullest: all 14 resource labels
// in the row, the counters, the panel manager, the camera framing, the dock's and the row's edge
// hints and a dozen group labels on the board. The labels' rings are still filling in some frames.
//
//   bench_game_hud                      Google Benchmark; reports heap allocations per frame
//   bench_game_hud --frames=N           runs N frames after warm-up and prints the counts
//                                       (for valgrind --tool=callgrind --toggle-collect=RunFrames)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/headless/HeadlessApp.h"
#include "app/scene/GameScene.h"
#include "game/economy/DataContainer.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/ui/UI_Panel_HUD.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

// ---- counting every heap allocation of the process
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
unsigned long long g_allocs = 0;
}
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Game {
    std::unique_ptr<orvale::HeadlessApp> app = std::make_unique<orvale::HeadlessApp>(1080, 1920);

    Game() {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(7);
        RegisterGameScenes(app->engine());
        app->LoadScene(1);
        app->Advance(0.2);
        DataContainer& d = *DataContainer::Instance();
        UI_Panel_HUD& hud = *UI_Panel_HUD::Instance();
        for (int i = 0; i < 14; ++i) {
            hud.AddOrUpdateResourceTxt(i);
            d.AddResource(i, double(i % 13));
        }
        UI_HexTiles_Stack_New& stack = *UI_HexTiles_Stack_New::Instance();
        for (int g = 0; g < 6; ++g) stack.AddNewCard(g % 3, g % 5, -1, -1, false);
        stack.UpdateCardsInDock();
        app->Advance(3.0);  // labels filled, dock settled
    }
};

__attribute__((noinline)) void RunFrames(orvale::HeadlessApp& app, int n) {
    for (int i = 0; i < n; ++i) app.Step(1);
}

void BM_GameHudFrame(benchmark::State& state) {
    Game game;
    unsigned long long frames = 0;
    const unsigned long long before = g_allocs;
    for (auto _ : state) {
        RunFrames(*game.app, 1);
        ++frames;
    }
    const unsigned long long allocs = g_allocs - before;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["resource_labels"] = double(UI_Panel_HUD::Instance()->texts_resource.size());
    state.counters["components"] = double(game.app->engine().scene()->ComponentCount());
}
BENCHMARK(BM_GameHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            const int n = std::atoi(argv[i] + 9);
            Game game;
            const unsigned long long before = g_allocs;
            RunFrames(*game.app, n);
            std::printf("frames %d, heap allocations %llu (%.2f per frame), resource labels %zu\n", n,
                        g_allocs - before, n > 0 ? double(g_allocs - before) / n : 0.0,
                        UI_Panel_HUD::Instance()->texts_resource.size());
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
