// A stored island is rebuilt a slice of work time per frame, measured by a clock the test fakes:
// however many tiles fit in a frame, the board, groups, labels and coin popups end as they do
// rebuilt one tile per frame; the frames taken follow from the slice; no group label is handed
// out before the island stands, and the load's effects come in their order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "game/hex/HexCoordinates.h"
#include "platform/services/Random.h"
#include "tests/game/persistence/SaveFixture.h"

namespace {

constexpr int kCastle = 1275;

struct Loaded {
    BoardState board;
    std::multiset<int32_t> popups;
    double coinsPerMin = 0;
    int framesToSplash = 0;
    int rebuildFrames = 0;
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
    Loaded Load(double tileCost, double slice) {
        FakeRebuildWork work(tileCost, slice);
        Loaded out;
        DataContainer::lastRebuildFrames = 0;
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
        out.rebuildFrames = DataContainer::lastRebuildFrames;
        return out;
    }
};

TEST_F(BatchedLoadTest, ASlicedRebuildEndsAsTheTileByTileOneInTheFramesItsSliceAllows) {
    // Work in ticks of 1/1024 s.
    struct Case {
        const char* what;
        double tileTicks, sliceTicks;
        int perFrame;
    };
    const Case cases[] = {
        {"a slice of 7 tiles", 1, 7, 7},
        {"a slice of 16 tiles", 1, 16, 16},
        {"a slice of 20 ticks, 3 tiles of 7", 7, 20, 3},
        {"a slice larger than the island", 1, 1000, 1000},
        {"a tile longer than the slice still goes down", 80, 50, 1},
    };
    const double tick = 1.0 / 1024;
    for (uint64_t seed : {3u, 5u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int n = 300;
        store = eng::MemoryStore();
        Dt d = Dt::NewGame();
        d.initTutorialDone = 1;
        d.hexTiles = RandomIsland(n, seed);
        const int stored = int(d.hexTiles.size());
        Store(d);

        const Loaded one = Load(tick, 0);  // no slice: one tile per frame
        ASSERT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
        ASSERT_FALSE(one.board.values.empty());
        ASSERT_FALSE(one.board.labels.empty());
        ASSERT_FALSE(one.popups.empty());
        EXPECT_EQ(one.rebuildFrames, stored);
        EXPECT_GE(one.framesToSplash, stored);
        const int wait = int(std::ceil(0.1 / app.frameTime()));

        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Loaded sliced = Load(c.tileTicks * tick, c.sliceTicks * tick);
            EXPECT_EQ(sliced.board, one.board);
            EXPECT_EQ(sliced.popups, one.popups);
            EXPECT_EQ(sliced.coinsPerMin, one.coinsPerMin);
            const int frames = (stored + c.perFrame - 1) / c.perFrame;
            EXPECT_EQ(sliced.rebuildFrames, frames);
            EXPECT_LE(sliced.framesToSplash, wait + frames + 2);
            EXPECT_EQ(data().hexTiles.size(), size_t(stored));
        }
    }
}

// A full island (every cell but the castle's) under the game's own slice: back in the frames the
// slice allows, with no label handed out before it stands, and then one label per open group.
// The effects in their order: the splash lifts once with the last tile, the offline income and
// the welcome back come once the turned tiles have re-joined, the closed groups' coin popups and
// the labels half a second after the last tile.
TEST_F(BatchedLoadTest, AFullIslandComesBackInFewFramesAndGetsItsLabelsOnlyOnceItStands) {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.builded_tax_collectors = d.buyed_tax_collectors = 4;  // an income while away
    d.hexTiles = RandomIsland(2499, 11);
    ASSERT_EQ(d.hexTiles.size(), 2499u);
    Store(d, StampAgo(600));

    const double tileCost = 1.0 / 512;  // about 2 ms a tile
    FakeRebuildWork work(tileCost, DataContainer::kRebuildSliceSeconds);
    const int perFrame = int(std::ceil(DataContainer::kRebuildSliceSeconds / tileCost));
    DataContainer::lastRebuildFrames = 0;
    double rebuiltAt = -1, judgedAt = -1;
    int labelsAtFirstTile = -1, labelsAtJudgement = -1;
    eng::Subscription first(DataContainer::rebuildStoredTile, [&](int32_t i) {
        if (i == 0) labelsAtFirstTile = int(labels().labelsShown);
    });
    eng::Subscription rebuilt(DataContainer::storedIslandRebuilt, [&](size_t) { rebuiltAt = eng::Time().time(); });
    eng::Subscription judged(HexTilesBuilder::storedLabelsJudged, [&] {
        judgedAt = eng::Time().time();
        labelsAtJudgement = int(labels().labelsShown);
    });

    app.LoadScene(1);
    const int hidesAtStart = splashHides();
    double splashAt = -1, welcomeAt = -1, popupsAt = -1;
    int newLabelsBefore = 0;  // handed out since the first stored tile, before the judgement
    for (int frame = 0; frame < 400 && judgedAt < 0; ++frame) {
        app.Step(1);
        const double now = eng::Time().time();
        if (judgedAt < 0 && labelsAtFirstTile >= 0)
            newLabelsBefore = std::max(newLabelsBefore, int(labels().labelsShown) - labelsAtFirstTile);
        if (splashAt < 0 && splashHides() != hidesAtStart) splashAt = now;
        if (welcomeAt < 0 && welcome().Shown()) welcomeAt = now;
        if (popupsAt < 0 && !data().coinPopups.empty()) popupsAt = now;
    }
    app.Advance(0.5);

    EXPECT_EQ(DataContainer::lastRebuildFrames, (2499 + perFrame - 1) / perFrame);
    ASSERT_GE(rebuiltAt, 0);
    ASSERT_GE(judgedAt, 0);
    ASSERT_GE(labelsAtFirstTile, 0);
    EXPECT_EQ(newLabelsBefore, 0) << "labels handed out while the island was rebuilt";
    EXPECT_EQ(splashAt, rebuiltAt);
    EXPECT_EQ(splashHides(), hidesAtStart + 1);
    EXPECT_GT(data().coinsPerMin, 0);
    EXPECT_GT(welcomeAt, rebuiltAt);
    EXPECT_LT(welcomeAt, judgedAt);
    EXPECT_EQ(popupsAt, judgedAt);
    EXPECT_NEAR(judgedAt - rebuiltAt, 0.5, app.frameTime() + 1e-6);

    // Labels for the open groups only, each handed out once.
    std::set<int32_t> open;
    for (const Node& n : registry().nodes)
        if (!n.closedGroup && registry().CheckAllNodesNeighbours(n.groupNr) == 0) open.insert(n.groupNr);
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(size_t(labelsAtJudgement - labelsAtFirstTile), open.size());
    EXPECT_EQ(size_t(labels().ShownCount()), open.size());
}
