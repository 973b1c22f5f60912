// The game's save and load: the record of a board of n tiles made, written as text and checked
// (a save), read back and checked (the record half of a load), and a whole load of a stored game
// into a fresh headless game scene, up to the last tile rebuilt and labelled.
#include <benchmark/benchmark.h>

#include "app/headless/HeadlessApp.h"
#include "app/scene/GameScene.h"
#include "game/economy/DataContainer.h"
#include "game/hex/HexCoordinates.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

// A game of n tiles filling the board row by row from the top-left corner (the castle's cell
// excepted), kinds and turns varied.
Dt GameOf(int n) {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    for (int cell = 0; cell < 2500 && int(d.hexTiles.size()) < n; ++cell) {
        if (cell == 1275) continue;
        eng::Vec3 c = HexCoordinates::CellCentre(cell % 50, cell / 50);
        const int i = int(d.hexTiles.size());
        d.hexTiles.push_back({{c.x, c.z}, i % 12, i % 5, -1, -1, i % 11 - 5});
    }
    return d;
}

void BM_SaveRecord(benchmark::State& state) {
    const Dt d = GameOf(int(state.range(0)));
    const SaveLimits limits;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ToRecordText(d);
        std::string fault = ValidateDt(d, limits);
        bytes = text.size();
        benchmark::DoNotOptimize(fault);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveRecord)->Arg(250)->Arg(1250)->Arg(2499)->Unit(benchmark::kMillisecond);

// The checks alone (a part of both the save and the load).
void BM_CheckRecord(benchmark::State& state) {
    const Dt d = GameOf(int(state.range(0)));
    const SaveLimits limits;
    for (auto _ : state) benchmark::DoNotOptimize(ValidateDt(d, limits));
}
BENCHMARK(BM_CheckRecord)->Arg(2499)->Unit(benchmark::kMillisecond);

void BM_ReadRecord(benchmark::State& state) {
    const std::string text = ToRecord(GameOf(int(state.range(0)))).ToText();
    const SaveLimits limits;
    for (auto _ : state) {
        auto d = ReadDtText(text, limits);
        if (!d) state.SkipWithError("record refused");
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ReadRecord)->Arg(250)->Arg(1250)->Arg(2499)->Unit(benchmark::kMillisecond);

// Game time of the load: 0.1 s, then a slice of tiles per frame, then the labels 0.5 s later.
void BM_LoadGame(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    const int n = int(state.range(0));
    eng::MemoryStore store;
    if (!store.SetRecord(SavingScript::kKeyData, ToRecord(GameOf(n)))) state.SkipWithError("no store");
    SavingScript::SetStore(&store);
    for (auto _ : state) {
        orvale::HeadlessApp app;
        RegisterGameScenes(app.engine());
        app.LoadScene(1);
        DataContainer::lastRebuildFrames = 0;
        app.Advance(0.1);
        for (int f = 0; f < 4 * n && DataContainer::lastRebuildFrames == 0; ++f) app.Step(1);
        app.Advance(0.6);
        if (!DataContainer::Instance() || int(DataContainer::Instance()->hexTiles.size()) != n)
            state.SkipWithError("the game did not load");
        state.PauseTiming();
        app.engine().LoadScene(-1);
        state.ResumeTiming();
    }
    SavingScript::SetStore(nullptr);
    eng::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LoadGame)->Arg(250)->Arg(1250)->Arg(2499)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
