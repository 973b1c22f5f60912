// One frame of the real game scene (headless) with the HUD at its fullest: all 14 resource labels
// in the row, the counters, the panel manager, the camera framing, the dock's and the row's edge
// hints and a dozen group labels on the board. The labels' rings are still filling in some frames.
//
//   bench_game_hud                      Google Benchmark; reports heap allocations per frame
//   bench_game_hud --frames=N           runs N frames after warm-up and prints the counts
//                                       (for valgrind --tool=callgrind --toggle-collect=RunFrames)
#include <cstdio>
#include <memory>

#include "bench/BenchSetup.h"
#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

struct Game {
    std::unique_ptr<orvale::HeadlessApp> app = std::make_unique<orvale::HeadlessApp>(1080, 1920);

    Game() {
        eng::Random::Default().Seed(7);
        bench::StartGameScene(*app);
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
    bench::TimeFrames(state, [&] { RunFrames(*game.app, 1); });
    state.counters["resource_labels"] = double(UI_Panel_HUD::Instance()->texts_resource.size());
    state.counters["components"] = double(game.app->engine().scene()->ComponentCount());
}
BENCHMARK(BM_GameHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        int n = 0;
        const bench::FramesArg f = bench::ReadFramesArg(argv[i], n);
        if (f == bench::FramesArg::bad) return 2;
        if (f == bench::FramesArg::ok) {
            Game game;
            const unsigned long long before = bench::g_allocs;
            RunFrames(*game.app, n);
            std::printf("frames %d, heap allocations %llu (%.2f per frame), resource labels %zu\n", n,
                        bench::g_allocs - before, n > 0 ? double(bench::g_allocs - before) / n : 0.0,
                        UI_Panel_HUD::Instance()->texts_resource.size());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
