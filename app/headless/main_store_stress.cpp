// orvale_store_stress: saves a growing island into the native store as fast as it can, for the
// kill test (scripts/kill-test.sh), and checks what a store holds afterwards.
//
//   orvale_store_stress --data-dir DIR [--pause-every N]   saves until killed; after every
//       confirmed save prints "saved SEQ" (flushed); every N saves (default 25) it pauses as the
//       game does on going to the background: the store is flushed
//   orvale_store_stress --data-dir DIR --check             prints "seq SEQ" for a valid store
//       (exit 0), "new" when nothing is stored (exit 0), else what is wrong (exit 1)
//
// A save writes the three save keys in one batch, as the game does: "Dt_" holds the island (its
// sequence number and 6 edge values per tile, one tile more per save up to 2 500, each value a
// function of the sequence number and its place), "Dt2_" and "Dt2p_" the same sequence number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"

namespace {

int32_t EdgeValue(int32_t seq, size_t i) { return int32_t((uint32_t(seq) * 2654435761u + uint32_t(i) * 40503u) % 14u); }

eng::SaveRecord Island(int32_t seq) {
    eng::SaveRecord r;
    r.SetInt("seq", seq);
    const size_t tiles = size_t(std::min(seq, 2500));
    std::vector<int32_t> edges(tiles * 6);
    for (size_t i = 0; i < edges.size(); ++i) edges[i] = EdgeValue(seq, i);
    r.SetIntList("edges", edges);
    return r;
}

eng::SaveRecord Stamp(int32_t seq) {
    eng::SaveRecord r;
    r.SetInt("seq", seq);
    return r;
}

int Check(eng::SqliteStore& store) {
    const eng::RecordRead island = store.ReadRecord("Dt_", eng::SaveRecord());
    if (island.status == eng::RecordStatus::Missing) {
        std::printf("new\n");
        return 0;
    }
    if (island.status != eng::RecordStatus::Found) {
        std::printf("Dt_ is %s\n", island.status == eng::RecordStatus::Unreadable ? "unreadable" : "damaged");
        return 1;
    }
    const int32_t seq = island.record.GetInt("seq", -1);
    if (seq < 1) {
        std::printf("Dt_ has no sequence number\n");
        return 1;
    }
    if (!(island.record == Island(seq))) {
        std::printf("Dt_ of save %d does not hold that save's island\n", seq);
        return 1;
    }
    for (const char* key : {"Dt2_", "Dt2p_"}) {
        const eng::RecordRead r = store.ReadRecord(key, eng::SaveRecord());
        if (r.status != eng::RecordStatus::Found || r.record.GetInt("seq", -1) != seq) {
            std::printf("%s is not of save %d\n", key, seq);
            return 1;
        }
    }
    std::printf("seq %d\n", seq);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    bool check = false;
    long pauseEvery = 25;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--check")) {
            check = true;
        } else if (!std::strcmp(argv[i], "--pause-every") && i + 1 < argc) {
            pauseEvery = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: orvale_store_stress --data-dir DIR [--check] [--pause-every N]\n");
            return 2;
        }
    }
    std::string error;
    if (!eng::PrepareDataDir(dir, error)) {
        std::fprintf(stderr, "orvale_store_stress: %s\n", error.c_str());
        return 2;
    }
    eng::SqliteStore store(dir + "/save.db");
    if (check) return Check(store);

    // Go on from what is stored, as the game does.
    int32_t seq = store.ReadRecord("Dt_", eng::SaveRecord()).record.GetInt("seq", 0);
    for (;;) {
        ++seq;
        eng::SaveBatch b;
        b.SetRecord("Dt_", Island(seq)).SetRecord("Dt2_", Stamp(seq)).SetRecord("Dt2p_", Stamp(seq));
        if (!store.Commit(b)) {
            std::fprintf(stderr, "orvale_store_stress: save %d failed\n", seq);
            return 1;
        }
        std::printf("saved %d\n", seq);
        std::fflush(stdout);
        if (pauseEvery > 0 && seq % pauseEvery == 0) store.Flush();
    }
}
