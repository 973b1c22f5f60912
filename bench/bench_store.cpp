// Cost of one save and one load: building the game record, its text, and the SQLite commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/Log.h"
#include "platform/store/SaveRecord.h"
#include "platform/store/SqliteStore.h"

namespace {

using eng::SaveRecord;

// A record shaped like the game state: per-type lists and `tiles` placed tiles.
SaveRecord GameLikeRecord(int tiles) {
    // Only the tile list grows with `tiles`; the other lists have fixed lengths, so going from 100
    // to 1000 tiles shows the cost per tile.
    SaveRecord r;
    r.SetDoubleList("resources", std::vector<double>(14, 12345.678));
    r.SetIntList("resources_targets_lvls", std::vector<int32_t>(14, 7));
    // Far above the int64 limit of about 9.2e18, so this amount has to be held as a double.
    r.SetDouble("coins", 1.234567e21);
    r.SetDouble("crowns", 42);
    r.SetIntList("buildingsUnlocked", std::vector<int32_t>(28, 1));
    for (const char* n : {"buildingsUnlocked_count", "builded_banks", "builded_tax_collectors"}) r.SetInt(n, 3);
    std::vector<SaveRecord> list;
    list.reserve(size_t(tiles));
    for (int i = 0; i < tiles; ++i) {
        SaveRecord t;
        // Rows of 50 by integer division: tile 73 is column 23 of row 1, at x = 23 * 1.7320508 and
        // y = 1.5.
        t.SetVec2("hexPos", {float(i % 50) * 1.7320508f, float(i / 50) * 1.5f});
        t.SetInt("groupNr", i % 14);
        t.SetInt("tileNr", i % 9);
        t.SetInt("attachedNodePos", -1);
        t.SetInt("attachedNodeID", -1);
        t.SetInt("rotation", i % 11 - 5);
        list.push_back(std::move(t));
    }
    r.SetRecordList("hexTiles", std::move(list));
    for (const char* n : {"buyedPacks", "tiles_lvl", "tiles_buildCostLvl", "tiles_pack_lvl"})
        r.SetIntList(n, std::vector<int32_t>(27, 2));
    for (const char* n : {"quest_buildGroupOfSize_lvl", "quest_achieveRes_lvl", "quest_buildNrOfGroups_lvl"})
        r.SetIntList(n, std::vector<int32_t>(15, 1));
    return r;
}

// The record is rebuilt inside the timed loop, so the result is building plus formatting, not
// ToText alone.
void BM_RecordToText(benchmark::State& state) {
    for (auto _ : state) {
        SaveRecord r = GameLikeRecord(int(state.range(0)));
        benchmark::DoNotOptimize(r.ToText());
    }
}
BENCHMARK(BM_RecordToText)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The text is made once, outside the loop; parsing and reading back are timed together. The sum
// gives DoNotOptimize a result that depends on the reads.
void BM_RecordFromTextAndRead(benchmark::State& state) {
    const std::string text = GameLikeRecord(int(state.range(0))).ToText();
    state.counters["bytes"] = double(text.size());
    for (auto _ : state) {
        auto r = SaveRecord::FromText(text);
        int64_t sum = 0;
        for (const SaveRecord& t : r->GetRecordList("hexTiles", {})) sum += t.GetInt("groupNr", 0);
        sum += r->GetIntList("tiles_lvl", {}).size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RecordFromTextAndRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SqliteSaveBatch(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("orvale-bench-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block ends the store's life before remove_all deletes the directory that holds
        // its database.
        eng::SqliteStore store((dir / "save.db").string());
        const std::string game = GameLikeRecord(int(state.range(0))).ToText();
        for (auto _ : state) {
            // Three keys share one commit. The game text is formatted before the loop, so filling
            // the batch and committing it are what is timed.
            eng::SaveBatch b;
            b.Set("Dt_", game)
                .Set("Dt2_", "{\"dateString\":\"-8584975396854775808\"}")
                .Set("Dt2p_", "{\"dateString_pause\":\"-8584975396854775808\"}");
            if (!store.Commit(b)) state.SkipWithError("commit failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteSaveBatch)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
