// Loading a stored island: a fresh game scene whose economy state holds n stored tiles is rebuilt
// through the placement controller's load path, a slice of tiles per frame as the loader does,
// then the labels after the last one. Covers the tweens, delayed calls and routines every rebuilt tile
// starts and stops.
//
//   bench_load                     Google Benchmark timings for 250, 1 250 and 2 500 tiles
//   bench_load --measure=N         one rebuild of N tiles, counted for callgrind:
//   valgrind --tool=callgrind --collect-atstart=no bench_load --measure=2500
//   bench/compare_load.sh BEFORE_BUILD AFTER_BUILD   both builds side by side (timings, counts, save)
//   bench_load --record=N          prints the save record of a game of N tiles filling the board
//                                  from its top-left corner (for a stored full island natively)
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/headless/HeadlessApp.h"
#include "app/scene/GameScene.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/hex/HexCoordinates.h"
#include "game/persistence/SaveData.h"
#include "game/placement/HexTilesBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

constexpr int kCastle = 1275;

// n stored tiles on the cells nearest the castle, of seeded kinds and turns.
std::vector<HexTile> StoredTiles(int n) {
    HexGrid& grid = *HexGrid::Instance();
    DataContainer& data = *DataContainer::Instance();
    const HexCoordinates c0 = grid.cells[kCastle]->coordinates;
    std::vector<HexCell*> cells;
    for (HexCell* c : grid.cells)
        if (c && c->index != kCastle) cells.push_back(c);
    auto dist = [&](const HexCell* c) {
        const HexCoordinates d = c->coordinates;
        return (std::abs(d.X() - c0.X()) + std::abs(d.Y() - c0.Y()) + std::abs(d.Z() - c0.Z())) / 2;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](HexCell* a, HexCell* b) { return dist(a) < dist(b); });
    eng::Random rng(77);
    std::vector<HexTile> tiles;
    for (int i = 0; i < n && size_t(i) < cells.size(); ++i) {
        HexTile t;
        const eng::Vec3 p = cells[size_t(i)]->transform().position();
        t.hexPos = {p.x, p.z};
        t.groupNr = rng.Range(0, 8);
        const int shapes = int(data.buildingsList[size_t(t.groupNr)].tiles_prefabs.size());
        t.tileNr = shapes > 0 ? rng.Range(0, shapes) : 0;
        t.rotation = rng.Range(0, 6);
        tiles.push_back(t);
    }
    return tiles;
}

struct Loader {
    orvale::HeadlessApp app{1080, 1920, 1.0 / 60.0};
    Loader() {
        eng::Log::SetStderrEnabled(false);
        RegisterGameScenes(app.engine());
    }
    // A fresh scene holding n stored tiles, nothing rebuilt yet.
    void Fresh(int n) {
        eng::Random::Default().Seed(20240611);
        app.LoadScene(1);
        app.Advance(0.1);
        DataContainer::Instance()->hexTiles = StoredTiles(n);
        app.Advance(0.1);
    }
    // The loader's rebuild: a slice of work time of stored tiles per frame, the labels 0.5 s
    // after the last. Returns the frames the tiles took.
    int Rebuild() {
        HexTilesBuilder& b = *HexTilesBuilder::Instance();
        const int n = int(DataContainer::Instance()->hexTiles.size());
        const double slice = DataContainer::rebuildSliceSeconds;
        int frames = 0;
        for (int i = 0; i < n; ++frames) {
            const double from = DataContainer::SteadySeconds();
            do b.PlaceBuildingFromLoad(i++);
            while (i < n && DataContainer::SteadySeconds() - from < slice);
            app.Step(1);
        }
        app.Advance(0.5);
        b.ManageAllLabelsAfterLoad();
        app.Step(1);
        return frames;
    }
};

void BM_RebuildStoredTiles(benchmark::State& state) {
    const int n = int(state.range(0));
    Loader l;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.Fresh(n);
        state.ResumeTiming();
        frames = l.Rebuild();
    }
    int built = 0;
    for (HexCell* c : HexGrid::Instance()->cells) built += c && c->hexState == HexCell::builded;
    state.counters["tiles"] = double(n);
    state.counters["builtCells"] = double(built);
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_RebuildStoredTiles)->Arg(250)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--record=", 9) == 0) {
            const int n = std::clamp(std::atoi(argv[i] + 9), 0, 2499);
            Dt d = Dt::NewGame();
            d.initTutorialDone = 1;
            for (int cell = 0; cell < 2500 && int(d.hexTiles.size()) < n; ++cell) {
                if (cell == kCastle) continue;
                const eng::Vec3 c = HexCoordinates::CellCentre(cell % 50, cell / 50);
                const int k = int(d.hexTiles.size());
                d.hexTiles.push_back({{c.x, c.z}, k % 12, k % 5, -1, -1, k % 11 - 5});
            }
            std::fputs(ToRecordText(d).c_str(), stdout);
            return 0;
        }
        if (std::strncmp(argv[i], "--measure=", 10) == 0) {
            const int n = std::atoi(argv[i] + 10);
            Loader l;
            l.Fresh(n);
            const auto t0 = std::chrono::steady_clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            const int frames = l.Rebuild();
            CALLGRIND_TOGGLE_COLLECT;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::printf("rebuilt %d stored tiles in %.1f ms over %d frames\n", n, ms, frames);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
