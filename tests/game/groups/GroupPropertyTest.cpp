// Random games on a small board against a flood-fill oracle over matching edges.
#include <map>
#include <set>

#include "tests/game/groups/BoardFixture.h"
#include "tests/game/groups/EdgeGroupOracle.h"

namespace {

struct Oracle {
    // Component id of every registered place, and the judgement of each component.
    std::map<int32_t, int32_t> comp;
    std::vector<int> verdict;  // 0 open, 1 closed, 2 wrong

    static int32_t Facing(const BoardFixture& b, int32_t cell, int32_t edge) {
        int32_t n = b.Across(cell, edge);
        return n < 0 ? 0 : b.Cell(n)->nodes_values[size_t(HexMetrics::OppositeEdge(edge))];
    }

    explicit Oracle(const BoardFixture& b) {
        std::set<int32_t> registered;
        for (const Node& n : b.registry->nodes) registered.insert(n.hexIndex * 6 + n.posInHex);
        EdgeGroupOracle o(
            registered, [&](int32_t cell, int32_t e) { return b.Cell(cell)->nodes_values[size_t(e)]; },
            [&](int32_t cell, int32_t e) { return b.Across(cell, e); });
        comp = std::move(o.comp);
        verdict = std::move(o.verdict);
    }
};

void CheckBoard(BoardFixture& b, uint64_t seed, int step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
    Oracle o(b);
    std::map<int32_t, int32_t> numberOfComp, compOfNumber;
    std::map<int32_t, int32_t> count;
    for (const Node& n : b.registry->nodes) {
        int32_t c = o.comp[n.hexIndex * 6 + n.posInHex];
        auto [it, fresh] = numberOfComp.emplace(c, n.groupNr);
        ASSERT_EQ(it->second, n.groupNr) << "a connected set carries two numbers (cell " << n.hexIndex << ")";
        auto [jt, fresh2] = compOfNumber.emplace(n.groupNr, c);
        ASSERT_EQ(jt->second, c) << "two separate sets share number " << n.groupNr;
        ++count[n.groupNr];
        int32_t v = o.verdict[size_t(c)];
        ASSERT_EQ(b.registry->CheckAllNodesNeighbours(n.groupNr), v) << "group " << n.groupNr;
        ASSERT_EQ(n.wrongGroup, v == 2) << "wrong flag of cell " << n.hexIndex << " edge " << n.posInHex;
        if (n.closedGroup) {
            ASSERT_EQ(v, 1) << "a closed record in a group that is not closed";
        }
        ASSERT_EQ(n.hasNeigbour, Oracle::Facing(b, n.hexIndex, n.posInHex));
        ASSERT_EQ(b.Cell(n.hexIndex)->hexNodeList->local_nodeGroup[size_t(n.posInHex)], n.groupNr);
    }
    for (UI_NodeGroupLabel* l : b.labels->activeLabels) {
        if (!l->gameObject()->activeSelf() || l->closed) continue;
        ASSERT_TRUE(count.count(l->groupNr)) << "label shown for a group without records";
        ASSERT_EQ(l->productionRate, count[l->groupNr]);
        ASSERT_EQ(b.labels->PickShowedLabel(l->groupNr), l);
    }
    // The registry's own counts agree with a walk of the list.
    for (auto [nr, c] : count) ASSERT_EQ(b.registry->nodes.GroupCount(nr), c);
}

using TileMaker = Values (*)(eng::Random& r, int32_t& attachedPos, int32_t& attachedValue);

Values RandomTile(eng::Random& r, int32_t& /*attachedPos*/, int32_t& /*attachedValue*/) {
    // Runs of a few types with now and then a side without production.
    Values v{};
    int32_t kinds = r.Range(1, 4);
    for (int e = 0; e < 6; ++e) v[size_t(e)] = 1 + r.Range(0, 3);
    if (kinds == 1) v.fill(v[0]);
    if (kinds == 2)
        for (int e = 0; e < 6; ++e) v[size_t(e)] = e < 3 ? v[0] : v[3];
    if (r.Range(0, 4) == 0) v[size_t(r.Range(0, 6))] = -1;
    return v;
}

// Tiles whose separate runs of one type can be tied together through the board: the castle's
// alternating edges, two opposite edges, the shipped shapes with an attached node of the tile's
// own type beside or apart from its run, and whole tiles that tie many runs at once.
Values RunsOfOneType(eng::Random& r, int32_t& attachedPos, int32_t& attachedValue) {
    const int32_t p = r.Range(0, 4) == 0 ? 2 : 1;  // mostly one type, so runs tie up
    Values v;
    v.fill(-1);
    switch (r.Range(0, 7)) {
        case 0: v = {p, -1, p, -1, p, -1}; break;
        case 1: v = {p, -1, -1, p, -1, -1}; break;
        case 2: v = {p, -1, -1, -1, -1, -1}; break;
        case 3: v = {p, p, p, -1, -1, -1}; break;
        case 4: v = {p, p, -1, -1, -1, -1}; break;
        case 5: v = {p, p, p, p, -1, -1}; break;
        default: v.fill(p); break;
    }
    // The attached node goes where the shipped shapes leave room for one (edges 2 to 4).
    if (r.Range(0, 2) == 0) {
        int32_t e = 2 + r.Range(0, 3);
        if (v[size_t(e)] == -1) {
            attachedPos = e;
            attachedValue = r.Range(0, 3) == 0 ? 3 - p : p;  // mostly the tile's own type
        }
    }
    return v;
}

struct Mix {
    const char* name;
    int32_t size;   // board of size x size cells
    Values castle;  // tile on the middle cell
    TileMaker tile;
    int32_t setWeight;   // of 10, with no tile waiting: set a tile (else take a built one away)
    int32_t turnWeight;  // of 10, with a tile waiting: turn it; then accept, then cancel
    int32_t acceptWeight;
    uint64_t seeds;
    int ops;
};

bool HasClosedRecord(BoardFixture& b, int32_t cell) {
    for (int e = 0; e < 6; ++e) {
        int32_t s = b.registry->nodes.SlotAt(cell, e);
        if (s >= 0 && b.registry->nodes.AtSlot(s).closedGroup) return true;
    }
    return false;
}

void RunGame(const Mix& mix, uint64_t seed, int ops) {
    BoardFixture b(mix.size, mix.size, seed);
    eng::Random r(seed * 7919 + 1);
    const int32_t castle = b.IndexAt(mix.size / 2, mix.size / 2);
    b.Build(castle, mix.castle);
    b.Settle();
    for (int step = 0; step < ops; ++step) {
        int choice = r.Range(0, 10);
        if (b.pending < 0) {
            if (choice < mix.setWeight) {
                std::vector<int32_t> free;
                for (int32_t i = 0; i < b.grid->cellCount(); ++i)
                    if (b.Cell(i)->hexState == HexCell::canBuild) free.push_back(i);
                if (!free.empty()) {
                    int32_t pos = -1, value = -1;
                    Values v = mix.tile(r, pos, value);
                    b.Set(free[size_t(r.Range(0, int32_t(free.size())))], v, pos, value);
                }
            } else {
                std::vector<int32_t> built;
                for (int32_t i = 0; i < b.grid->cellCount(); ++i)
                    if (i != castle && b.Cell(i)->IsBuilded() && !HasClosedRecord(b, i)) built.push_back(i);
                if (!built.empty()) b.Remove(built[size_t(r.Range(0, int32_t(built.size())))]);
            }
        } else if (choice < mix.turnWeight) {
            b.Turn(choice < mix.turnWeight / 2);
        } else if (choice < mix.turnWeight + mix.acceptWeight) {
            b.Accept();
        } else {
            b.Cancel();
        }
        // Sometimes the next operation comes in the same frame or before the delays are due.
        int wait = r.Range(0, 4);
        if (wait == 1) b.Advance(0.05);
        if (wait == 2) b.Advance(0.2);
        if (wait == 3) {
            b.Settle();
            CheckBoard(b, seed, step);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    b.Settle();
    CheckBoard(b, seed, ops);
}

TEST(GroupProperty, RandomGamesMatchTheFloodFillOracle) {
    const Mix mixes[] = {
        {"runs of a few types", 9, {1, 1, 2, 2, 3, 3}, RandomTile, 7, 4, 4, 150, 70},
        // Separate runs of one type tied through the board, then parted by turns and cancels.
        {"runs of one type tied and parted", 11, {1, -1, 1, -1, 1, -1}, RunsOfOneType, 8, 4, 3, 60, 160},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        for (uint64_t seed = 1; seed <= mix.seeds; ++seed) {
            RunGame(mix, seed, mix.ops);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
