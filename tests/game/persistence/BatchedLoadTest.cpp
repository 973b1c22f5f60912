// A stored island rebuilt a batch of tiles per frame ends exactly as it does rebuilt one tile per
// frame: the same board, groups, labels and coin popups, and the splash lifts once the last batch
// is in rather than one frame per tile later.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "game/hex/HexCoordinates.h"
#include "platform/services/Random.h"
#include "tests/game/persistence/SaveFixture.h"

namespace {

constexpr int kCastle = 1275;

// Restores the loader's batch size however the test ends.
struct TilesPerFrame {
    explicit TilesPerFrame(int32_t n) { DataContainer::tilesRebuiltPerFrame = n; }
    ~TilesPerFrame() { DataContainer::tilesRebuiltPerFrame = DataContainer::kTilesRebuiltPerFrame; }
};

struct Loaded {
    BoardState board;
    std::multiset<int32_t> popups;
    double coinsPerMin = 0;
    int framesToSplash = 0;
};

}  // namespace

class BatchedLoadTest : public SaveTest {
  protected:
    // `n` tiles of seeded kinds, shapes, turns and attached nodes on the cells nearest the castle.
    std::vector<HexTile> RandomIsland(int n, uint64_t seed) {
        const HexCoordinates c0 = grid().cells[kCastle]->coordinates;
        std::vector<HexCell*> cells;
        for (HexCell* c : grid().cells)
            if (c && c->index != kCastle) cells.push_back(c);
        auto dist = [&](const HexCell* c) {
            const HexCoordinates d = c->coordinates;
            return (std::abs(d.X() - c0.X()) + std::abs(d.Y() - c0.Y()) + std::abs(d.Z() - c0.Z())) / 2;
        };
        std::stable_sort(cells.begin(), cells.end(), [&](HexCell* a, HexCell* b) { return dist(a) < dist(b); });
        eng::Random rng(seed);
        std::vector<HexTile> tiles;
        for (int i = 0; i < n && size_t(i) < cells.size(); ++i) {
            HexTile t;
            const eng::Vec3 p = cells[size_t(i)]->transform().position();
            t.hexPos = {p.x, p.z};
            t.groupNr = rng.Value() < 0.9f ? rng.Range(0, 12) : rng.Range(12, 27);
            const int shapes = int(data().buildingsList[size_t(t.groupNr)].tiles_prefabs.size());
            t.tileNr = shapes > 0 ? rng.Range(0, shapes) : 0;
            t.rotation = rng.Range(-5, 6);
            if (t.groupNr < 12 && rng.Value() < 0.2f) {
                t.attachedNodePos = rng.Range(2, 5);
                t.attachedNodeID = rng.Range(0, 13);
            }
            tiles.push_back(t);
        }
        return tiles;
    }

    // Starts the game over the stored island, counts the frames until the splash lifts, waits
    // for the labels and reads back what the player would see.
    Loaded Load(int32_t perFrame) {
        TilesPerFrame batch(perFrame);
        Loaded out;
        app.LoadScene(1);
        const int hidesAtStart = splashHides();
        const int limit = int(store.Get(SavingScript::kKeyData, "").size());  // frames enough for anything
        while (splashHides() == hidesAtStart && out.framesToSplash < limit) {
            app.Step(1);
            ++out.framesToSplash;
        }
        app.Advance(0.7);
        out.board = Board();
        for (const World_CoinPopup* p : data().coinPopups) out.popups.insert(p->id);
        out.coinsPerMin = data().coinsPerMin;
        return out;
    }
};

TEST_F(BatchedLoadTest, ABatchedRebuildEndsAsTheTileByTileOneAndLiftsTheSplashSooner) {
    for (uint64_t seed : {3u, 5u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int n = 300;
        store = eng::MemoryStore();
        Dt d = Dt::NewGame();
        d.initTutorialDone = 1;
        d.hexTiles = RandomIsland(n, seed);
        const int stored = int(d.hexTiles.size());
        Store(d);

        const Loaded one = Load(1);
        ASSERT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
        ASSERT_FALSE(one.board.values.empty());
        ASSERT_FALSE(one.board.labels.empty());
        ASSERT_FALSE(one.popups.empty());
        EXPECT_GE(one.framesToSplash, stored);
        const int wait = int(std::ceil(0.1 / app.frameTime()));

        // Batches that divide the list and ones that leave a short last batch.
        for (int32_t perFrame : {7, DataContainer::kTilesRebuiltPerFrame, 1000}) {
            SCOPED_TRACE(testing::Message() << perFrame << " per frame");
            const Loaded batched = Load(perFrame);
            EXPECT_EQ(batched.board, one.board);
            EXPECT_EQ(batched.popups, one.popups);
            EXPECT_EQ(batched.coinsPerMin, one.coinsPerMin);
            const int batches = (stored + perFrame - 1) / perFrame;
            EXPECT_LE(batched.framesToSplash, wait + batches + 2);
            EXPECT_EQ(data().hexTiles.size(), size_t(stored));
        }
    }
}
