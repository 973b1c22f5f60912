// The edge-group registry on a full 50 x 50 board: our indexed registry (the game's own classes)
// against a literal one (one flat list scanned by every query, recursive spreading).
//
// Both play the same seeded game: the board is filled tile by tile from the middle, a block of
// tiles of one type on every edge making one network of 2 000+ edges; then, on sampled cells, a
// built tile is taken away (removal), set again (placement), turned one step (turn, with its
// re-join) and accepted.
//
//   bench_registry                         Google Benchmark timings
//   bench_registry --measure=<impl>:<op>   run the game once, counting only <op> (placement, turn,
//                                          removal) of <impl> (ours, reference) for callgrind:
//   valgrind --tool=callgrind --collect-atstart=no bench_registry --measure=ours:placement
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/Node.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/hex/HexCoordinates.h"
#include "game/hex/HexMetrics.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/TileSeating.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace {

using Values = std::array<int32_t, 6>;
constexpr int32_t W = 50, H = 50;

// none stays the default and no scope asks for it, so a run without --measure toggles nothing.
enum class Op { none, placement, turn, removal };
Op g_measure = Op::none;

// Flips callgrind's collection for the length of a scope when its operation is the one chosen. The
// macro toggles rather than switches on, so it needs --collect-atstart=no, and two scopes of the
// same operation must not nest: the inner one would turn collection off. The choice is kept in on,
// so both ends of the scope agree.
struct Toggle {
    bool on;
    explicit Toggle(Op op) : on(op == g_measure) {
        if (on) CALLGRIND_TOGGLE_COLLECT;
    }
    ~Toggle() {
        if (on) CALLGRIND_TOGGLE_COLLECT;
    }
};

// ------------------------------------------------------------------ the seeded game

struct Game {
    std::vector<int32_t> order;    // cells in the order they are filled
    std::vector<Values> tiles;     // tile of each cell
    std::vector<int32_t> samples;  // cells measured on the full board
    int32_t bigCell = -1;          // a cell inside the one-type block
};

// Index of the cell next to this one in direction slot, or -1 past the border. Row and column are
// tested before the index is formed, because an index alone cannot tell a step off the side from a
// cell in the next row.
int32_t Neighbour(int32_t cell, int32_t slot) {
    HexCoordinates c = HexCoordinates::FromOffsetCoordinates(cell % W, cell / W);
    HexCoordinates n(c.X() + HexMetrics::slotDX[size_t(slot)], c.Z() + HexMetrics::slotDZ[size_t(slot)]);
    if (n.Row() < 0 || n.Row() >= H || n.Column() < 0 || n.Column() >= W) return -1;
    return n.ToIndex(W);
}

// Builds the whole game from one seed, so both registries get the same tiles, filling order and
// samples. Any added or reordered draw from r changes everything drawn after it.
Game MakeGame(uint64_t seed) {
    Game g;
    eng::Random r(seed);
    g.tiles.resize(size_t(W * H));
    for (int32_t i = 0; i < W * H; ++i) {
        int32_t col = i % W, row = i / W;
        Values v{};
        bool block = col >= 5 && col < 25 && row >= 5 && row < 25;  // 400 tiles of type 1 on every edge
        if (block) {
            v.fill(1);
        } else {
            // a and b lie in 1 to 4 and split in 1 to 5, so each covers at least one edge: a = 2,
            // b = 3, split = 2 gives 2 2 3 3 3 3. Type 1 can come up here too, so the block's
            // network may reach beyond its 400 tiles.
            int32_t a = 1 + r.Range(0, 4), b = 1 + r.Range(0, 4);
            int32_t split = r.Range(1, 6);
            for (int e = 0; e < 6; ++e) v[size_t(e)] = e < split ? a : b;
            // About one tile in three has one edge set to -1, an edge without a type, which gets
            // neither a group nor a record.
            if (r.Range(0, 3) == 0) v[size_t(r.Range(0, 6))] = -1;
        }
        g.tiles[size_t(i)] = v;
    }
    // Breadth first from the middle, as an island grows.
    std::vector<uint8_t> seen(size_t(W * H), 0);
    int32_t start = 25 * W + 25;
    g.order.push_back(start);
    seen[size_t(start)] = 1;
    // order is both the result and the queue. Its size is read again on each turn because it grows
    // inside the loop, and its elements are fetched by index because push_back may move them. A
    // cell is marked seen when pushed, so none enters twice.
    for (size_t i = 0; i < g.order.size(); ++i)
        for (int k = 0; k < 6; ++k) {
            int32_t n = Neighbour(g.order[i], k);
            if (n >= 0 && !seen[size_t(n)]) {
                seen[size_t(n)] = 1;
                g.order.push_back(n);
            }
        }
    g.bigCell = 15 * W + 15;
    g.samples.push_back(g.bigCell);
    for (int i = 0; i < 2; ++i) {
        // Columns and rows both fall in 2 to 47, so a sampled cell has all six neighbours on the
        // board. A repeated cell is dropped, which leaves between one and three samples.
        int32_t c = 2 * W + 2 + r.Range(0, 46) + r.Range(0, 46) * W;
        if (std::find(g.samples.begin(), g.samples.end(), c) == g.samples.end()) g.samples.push_back(c);
    }
    return g;
}

// ------------------------------------------------------------------ reference registry

// The registry exactly as the placement Parts describe it: every query scans the list, spreading
// recurses, labels are counted by walking the list.
class Reference {
  public:
    // The state numbers must match HexCell's own, since ImportFrom casts them straight across. In
    // values, -1 is an edge without a type and 0 is what an empty cell shows to its neighbours;
    // local holds the group number of each edge.
    struct Cell {
        int state = 2;  // 0 built, 1 buildable, 2 empty
        Values values{};
        Values local{};
        // Set once a join, split or spread has handled the cell, and the only thing that ends the
        // recursion in Spread.
        bool marked = false;
        bool hasTile = false;
        std::array<eng::Vec2, 6> anchors{};
    };
    struct Label {
        int32_t groupNr = -1;
        int32_t rate = 0;
        bool active = false;
        bool cross = false;
    };
    std::vector<Cell> cells = std::vector<Cell>(size_t(W * H));
    std::vector<Node> nodes;
    std::vector<Label*> pool, active;
    std::vector<Label> storage;
    eng::Random rng{99};
    eng::Vec3 lastPos{};

    Reference() {
        // pool and active point into storage, so it must never reallocate. The room reserved here
        // is the limit on labels made over the object's life; going past it would leave those
        // pointers dangling.
        storage.reserve(20000);
        for (int i = 0; i < 10; ++i) pool.push_back(NewLabel());
        for (int32_t i = 0; i < W * H; ++i) {
            eng::Vec3 c = HexCoordinates::CellCentre(i % W, i / W);
            for (int e = 0; e < 6; ++e) {
                // Edge 0 points to 300 degrees and each further edge 60 degrees less, so edge 3
                // lies at 120, opposite edge 0. That is why the facing edge is found elsewhere as
                // (e + 3) % 6.
                float ang = (300.0f - 60.0f * float(e)) * eng::kDeg2Rad;
                cells[size_t(i)].anchors[size_t(e)] = {c.x + 4.3f * std::cos(ang), c.z + 4.3f * std::sin(ang)};
            }
        }
    }
    Label* NewLabel() {
        storage.push_back({});
        return &storage.back();
    }
    // Type on the neighbour's touching edge: edge 4 of this cell meets edge (4 + 3) % 6 = 1 of the
    // neighbour. The result is 0 both past the border and for an empty cell, whose values are all
    // 0.
    int32_t Facing(int32_t cell, int32_t e) {
        int32_t n = Neighbour(cell, HexMetrics::slotOfEdge[size_t(e)]);
        return n < 0 ? 0 : cells[size_t(n)].values[size_t((e + 3) % 6)];
    }
    // -- labels
    int32_t Count(int32_t g) {
        int32_t c = 0;
        for (const Node& n : nodes) c += n.groupNr == g;
        return c;
    }
    Label* PickShowed(int32_t g) {
        for (Label* l : active)
            if (l->groupNr == g) return l;
        return nullptr;
    }
    // Mean of the anchors of all the group's records, summed in double so that thousands of terms
    // lose little. The anchors are flat, so their y is the board's z. A group without records
    // gives the zero vector instead of a division by zero.
    eng::Vec3 Average(int32_t g) {
        double x = 0, z = 0;
        int c = 0;
        for (const Node& n : nodes)
            if (n.groupNr == g) {
                eng::Vec2 a = cells[size_t(n.hexIndex)].anchors[size_t(n.posInHex)];
                x += a.x;
                z += a.y;
                ++c;
            }
        return c ? eng::Vec3{float(x / c), float(z / c), 2.4f} : eng::Vec3{};
    }
    // Switches the group's label off and takes it out of active. It returns right after the erase,
    // which has shifted the elements behind i.
    void HideUnused(int32_t g) {
        for (size_t i = 0; i < active.size(); ++i)
            if (active[i]->groupNr == g) {
                active[i]->active = false;
                active.erase(active.begin() + long(i));
                return;
            }
    }
    // Refreshes a label that is already shown and never makes one; that is ShowLabel's part. A
    // group whose last record has gone loses its label here.
    void UpdateLabel(int32_t g) {
        int32_t c = Count(g);
        if (c == 0) {
            HideUnused(g);
            return;
        }
        Label* l = PickShowed(g);
        if (!l) return;
        l->rate = Count(g);
        lastPos = Average(g);
    }
    // Gives the group a label if it has none: the first inactive one of the pool, or a new one
    // when all are in use. A group that already has one is only refreshed.
    void ShowLabel(int32_t g) {
        int32_t c = Count(g);
        if (PickShowed(g)) {
            UpdateLabel(g);
            return;
        }
        Label* l = nullptr;
        for (Label* p : pool)
            if (!p->active) {
                l = p;
                break;
            }
        if (!l) l = NewLabel();
        l->active = true;
        l->groupNr = g;
        l->rate = c;
        active.push_back(l);
        lastPos = Average(g);
    }
    // -- registry
    int32_t Find(int32_t cell, int32_t e) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].hexIndex == cell && nodes[i].posInHex == e) return int32_t(i);
        return -1;
    }
    // Keeps a single record for each pair of cell and edge. For an existing record the facing type
    // is read afresh, and the closed flag is taken from the old record before it is overwritten,
    // as it decides whether the label is touched.
    void AddOrReplace(Node n) {
        int32_t i = Find(n.hexIndex, n.posInHex);
        if (i >= 0) {
            n.hasNeigbour = Facing(n.hexIndex, n.posInHex);
            bool closed = nodes[size_t(i)].closedGroup;
            nodes[size_t(i)] = n;
            if (!closed) UpdateLabel(n.groupNr);
            return;
        }
        nodes.push_back(n);
        if (!n.closedGroup) ShowLabel(n.groupNr);
    }
    // Moves one record to group g. The number is written before the labels are handled, since both
    // label calls count records: if group 12 has one record and it becomes 40, ShowLabel(40)
    // counts 1, then UpdateLabel(12) counts 0 and hides that label.
    void UpdateNr(int32_t cell, int32_t e, int32_t g) {
        int32_t i = Find(cell, e);
        if (i < 0) return;
        int32_t old = nodes[size_t(i)].groupNr;
        nodes[size_t(i)].groupNr = g;
        nodes[size_t(i)].hasNeigbour = Facing(cell, e);
        if (!nodes[size_t(i)].closedGroup) ShowLabel(g);
        UpdateLabel(old);
    }
    void SetNeighbour(int32_t cell, int32_t e, int32_t v) {
        int32_t i = Find(cell, e);
        if (i >= 0) nodes[size_t(i)].hasNeigbour = v;
    }
    // Renames every edge of the tile that shares the group of edge e: with local 7 7 3 3 3 7, e =
    // 0 and g = 40 it becomes 40 40 3 3 3 40. The old number is copied first because the loop
    // overwrites it. Callers rule out -1, which would otherwise rename all edges without a group.
    void ChangeInWholeTile(int32_t cell, int32_t e, int32_t g) {
        Cell& c = cells[size_t(cell)];
        int32_t old = c.local[size_t(e)];
        for (int k = 0; k < 6; ++k)
            if (c.local[size_t(k)] == old) {
                c.local[size_t(k)] = g;
                UpdateNr(cell, k, g);
            }
    }
    // Shifts the cell's records by step edges; the + 6 keeps a step of -1 from going negative. The
    // facing type is read after the shift, as the edge now meets another neighbour.
    void Move(int32_t cell, int32_t step) {
        for (Node& n : nodes)
            if (n.hexIndex == cell) {
                n.posInHex = (n.posInHex + step + 6) % 6;
                n.hasNeigbour = Facing(cell, n.posInHex);
                if (!n.closedGroup) UpdateLabel(n.groupNr);
            }
    }
    void RemoveAll(int32_t cell) {
        std::vector<int32_t> met;
        // Walks backwards so that an erase moves only records already looked at. The groups met
        // are gathered and their labels refreshed after the loop, when the counts are final.
        for (size_t i = nodes.size(); i-- > 0;)
            if (nodes[i].hexIndex == cell) {
                if (std::find(met.begin(), met.end(), nodes[i].groupNr) == met.end()) met.push_back(nodes[i].groupNr);
                nodes.erase(nodes.begin() + long(i));
            }
        for (int32_t g : met) UpdateLabel(g);
    }
    // Judges a group: -1 without records, 2 if any edge meets another type, 0 if none does but
    // some edge is still open, 1 if every edge meets its own type. For type 3, facing types 3 0 3
    // give 0 and 3 0 5 give 2. A facing -1 also counts as another type.
    int32_t CheckAll(int32_t g) {
        int32_t r = -1;
        for (const Node& n : nodes) {
            if (n.groupNr != g) continue;
            if (n.hasNeigbour == n.productionType) {
                if (r != 0) r = 1;
            } else if (n.hasNeigbour != 0) {
                return 2;
            } else {
                r = 0;
            }
        }
        return r;
    }
    // Takes over a board filled by our registry: the same cells, records in the same list order and
    // the same labels (filling the board the literal way costs minutes).
    template <typename O>
    void ImportFrom(O& o) {
        // Ours is defined further down, so its type comes in as a template parameter. Records,
        // cells and label figures are copied, so the source may be destroyed afterwards, as both
        // callers do.
        for (int32_t i = 0; i < W * H; ++i) {
            HexCell* c = o.grid->GetCell(i);
            Cell& r = cells[size_t(i)];
            r.state = int(c->hexState);
            r.values = c->nodes_values;
            r.hasTile = c->hexNodeList != nullptr;
            if (c->hexNodeList) r.local = c->hexNodeList->local_nodeGroup;
        }
        nodes.clear();
        for (const Node& n : o.registry->nodes) nodes.push_back(n);
        active.clear();
        for (auto* l : o.labels->activeLabels) {
            Label* x = NewLabel();
            x->groupNr = l->groupNr;
            x->rate = l->productionRate;
            x->active = l->gameObject()->activeSelf();
            active.push_back(x);
        }
    }
    // Clears all marks first, then marks every group that has an offending record. A group is
    // walked again for each such record, so ten of them cost twenty passes over the whole list.
    void CheckWrong() {
        for (Node& n : nodes) {
            n.wrongGroup = false;
            if (!n.closedGroup)
                if (Label* l = PickShowed(n.groupNr)) l->cross = false;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Node n = nodes[i];
            if (n.hasNeigbour == n.productionType || n.hasNeigbour == 0) continue;
            for (Node& m : nodes)
                if (m.groupNr == n.groupNr) m.wrongGroup = true;
            for (Node& m : nodes)  // the greyscale routine walks the group again
                if (m.groupNr == n.groupNr && cells[size_t(m.hexIndex)].hasTile) m.bonus = 0;
            if (Label* l = PickShowed(n.groupNr)) l->cross = true;
        }
    }
    void FinishBuilding() {
        for (Cell& c : cells) c.marked = false;  // every cell's subscriber
    }
    // -- tiles
    void Spread(int32_t cell) {
        Cell& c = cells[size_t(cell)];
        c.marked = true;
        for (int k = 0; k < 6; ++k) {
            int32_t ni = Neighbour(cell, k);
            if (ni < 0) continue;
            Cell& n = cells[size_t(ni)];
            int32_t e = HexMetrics::nts[size_t(k)], f = HexMetrics::nns[size_t(k)];
            if (n.state == 0 && n.local[size_t(f)] != -1 && c.local[size_t(e)] != -1 &&
                n.values[size_t(f)] == c.values[size_t(e)]) {
                ChangeInWholeTile(ni, f, c.local[size_t(e)]);
                if (!n.marked) Spread(ni);
            }
        }
    }
    // Without reload, matching neighbours take over the cell's group numbers. With reload, they
    // get fresh numbers, which cuts the network at this cell. Marking the cell first is what makes
    // the cut hold: a spread cannot pass through it to the other side.
    void JoinOrSplit(int32_t cell, bool reload, bool replace) {
        Cell& c = cells[size_t(cell)];
        c.marked = true;
        int32_t fresh = -1;
        for (int k = 0; k < 6; ++k) {
            int32_t ni = Neighbour(cell, k);
            if (ni < 0 || cells[size_t(ni)].state != 0) continue;
            Cell& n = cells[size_t(ni)];
            int32_t e = HexMetrics::nts[size_t(k)], f = HexMetrics::nns[size_t(k)];
            for (const Node& m : nodes)  // HideNodeToConnect walks the group
                if (m.groupNr == c.local[size_t(e)]) (void)m;
            if (n.local[size_t(f)] == -1) continue;
            // An edge without a group joins nothing, yet the neighbour's record must still learn
            // what it now faces.
            if (c.local[size_t(e)] == -1) {
                if (replace) ShowLabel(n.local[size_t(f)]);
                SetNeighbour(ni, f, c.values[size_t(e)]);
                continue;
            }
            if (n.values[size_t(f)] == c.values[size_t(e)]) {
                if (!reload) {
                    ChangeInWholeTile(ni, f, c.local[size_t(e)]);
                } else if (fresh != n.local[size_t(f)]) {
                    fresh = rng.Range(1, 9999);
                    ChangeInWholeTile(ni, f, fresh);
                }
                if (!n.marked) Spread(ni);
            } else {
                ShowLabel(n.local[size_t(f)]);
            }
        }
    }
    // Gives each run of equal edges one group number, treating the six edges as a ring. For 2 2 3
    // 3 2 2 the forward pass gives A A B B C C; edge 5 equals edge 0 and takes A, and the backward
    // pass carries it to edge 4, giving A A B B A A.
    void CreateGroups(int32_t cell, const Values& v) {
        Cell& c = cells[size_t(cell)];
        c.values = v;
        c.hasTile = true;
        auto& g = c.local;
        g.fill(-1);
        g[0] = v[0] < 0 ? -1 : rng.Range(0, 9999);
        for (size_t k = 1; k < 6; ++k) g[k] = v[k] < 0 ? -1 : v[k] == v[k - 1] ? g[k - 1] : rng.Range(0, 9999);
        if (v[5] == v[0] && v[0] != -1) g[5] = g[0];
        for (size_t k = 4; k >= 1; --k) {
            if (v[k] < 0) g[k] = -1;
            else if (v[k] == v[k + 1]) g[k] = g[k + 1];
        }
        // Records are added only now that the numbers are final, since each one shows or refreshes
        // a label for its group.
        for (int32_t k = 0; k < 6; ++k)
            if (g[size_t(k)] >= 0 && v[size_t(k)] >= 0)
                AddOrReplace(Node(g[size_t(k)], v[size_t(k)], cell, k, Facing(cell, k), 0, false, false));
    }
    // Judges the groups on the cell's own edges and on the edges of built neighbours that face it.
    // A result of 2 hides the label; 1 closes the group, after which record changes no longer
    // refresh its label. Open groups are left as they are.
    void ManageLabels(int32_t cell) {
        auto manage = [&](int32_t g) {
            if (g == -1) return;
            int32_t r = CheckAll(g);
            if (r == 2) HideUnused(g);
            else if (r == 1 && PickShowed(g)) {
                PickShowed(g)->active = false;
                for (Node& n : nodes)
                    if (n.groupNr == g) n.closedGroup = true;
            }
        };
        for (int i = 0; i < 6; ++i) {
            manage(cells[size_t(cell)].local[size_t(i)]);
            int32_t n = Neighbour(cell, HexMetrics::slotOfEdge[size_t(i)]);
            if (n >= 0 && cells[size_t(n)].state == 0) manage(cells[size_t(n)].local[size_t((i + 3) % 6)]);
        }
    }
    // -- the calling orders
    void Set(int32_t cell, const Values& v) {
        CreateGroups(cell, v);
        JoinOrSplit(cell, false, false);
        CheckWrong();
        CheckWrong();  // 0.01 s later
    }
    // The split must come first, while values and groups still stand at their old edges. Then
    // values, groups and records all move one edge on, 1 2 3 4 5 6 becoming 6 1 2 3 4 5, and must
    // stay in step. FinishBuilding clears the split's marks, without which the join could not
    // spread again.
    void Turn(int32_t cell) {
        JoinOrSplit(cell, true, false);
        Cell& c = cells[size_t(cell)];
        std::rotate(c.values.rbegin(), c.values.rbegin() + 1, c.values.rend());
        std::rotate(c.local.rbegin(), c.local.rbegin() + 1, c.local.rend());
        Move(cell, 1);
        CheckWrong();  // 0.01 s after the split
        FinishBuilding();
        JoinOrSplit(cell, false, false);  // 0.1 s later
        CheckWrong();
    }
    // The cell becomes built and its empty neighbours buildable before the labels are judged.
    void Accept(int32_t cell) {
        cells[size_t(cell)].state = 0;
        for (int k = 0; k < 6; ++k) {
            int32_t n = Neighbour(cell, k);
            if (n >= 0 && cells[size_t(n)].state == 2) cells[size_t(n)].state = 1;
        }
        ManageLabels(cell);
        FinishBuilding();
    }
    // The split needs the tile's values and groups, so it runs before they are wiped. Afterwards
    // the cell shows 0 to its neighbours, and their records are set to 0 as well, so the open
    // edges are not judged wrong.
    void Remove(int32_t cell) {
        JoinOrSplit(cell, true, true);
        cells[size_t(cell)].values.fill(0);
        cells[size_t(cell)].local.fill(0);
        cells[size_t(cell)].hasTile = false;
        RemoveAll(cell);
        for (int k = 0; k < 6; ++k) {
            int32_t ni = Neighbour(cell, k);
            if (ni < 0 || cells[size_t(ni)].state != 0) continue;
            SetNeighbour(ni, HexMetrics::nns[size_t(k)], 0);
        }
        cells[size_t(cell)].state = 1;
        CheckWrong();
        CheckWrong();  // 0.5 s later
        FinishBuilding();
    }
};

// ------------------------------------------------------------------ ours: the game's classes

class Ours {
  public:
    // The scene of this engine holds the objects behind the three pointers below, so they are
    // valid only as long as it lives.
    eng::Engine engine;
    HexGrid* grid = nullptr;
    HexNodeGroupsManager* registry = nullptr;
    HexNodeGroupsLabelsManager* labels = nullptr;

    Ours() {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(7);
        eng::Scene& s = *engine.scene();
        s.BeginBuild();
        grid = s.CreateObject("Board")->AddComponent<HexGrid>();
        registry = s.CreateObject("Registry")->AddComponent<HexNodeGroupsManager>();
        labels = s.CreateObject("Labels")->AddComponent<HexNodeGroupsLabelsManager>();
        s.EndBuild();
        // No placement controller here: the board's marks are cleared at finishBuilding, as it does.
        finishToken = HexTilesBuilder::finishBuilding.Subscribe([g = grid] { g->ClearUpdatedMarks(); });
        engine.Step(0.016);
    }
    // finishBuilding is static and outlives this object. Without the unsubscribe, the next Raise
    // would call into a destroyed grid; the benchmark makes several of these objects in one
    // process.
    ~Ours() { HexTilesBuilder::finishBuilding.Unsubscribe(finishToken); }
    eng::EventToken finishToken = 0;
    // Steps of at most 1/60 s with a shorter last one: 0.02 s runs as about 0.0167 and 0.0033. The
    // 1e-9 limit stops a rounding remainder from causing one more step.
    void Advance(double seconds) {
        while (seconds > 1e-9) {
            double dt = std::min(seconds, 1.0 / 60);
            engine.Step(dt);
            seconds -= dt;
        }
    }
    // The edge renderers and anchors are created before the two components, and the edge types are
    // set before the controller is added, so all of them exist by then.
    static void Tile(eng::GameObject& root, Values v) {
        eng::GameObject* visual = root.CreateChild("Visual");
        for (int e = 0; e < 6; ++e) visual->CreateChild("Edge" + std::to_string(e))->AddComponent<eng::MeshRenderer>();
        for (int e = 0; e < 6; ++e) root.CreateChild("Anchor" + std::to_string(e));
        root.AddComponent<HexMeshNodeList>()->nodesNumbers = v;
        root.AddComponent<HexMeshController>();
    }
    eng::GameObject* MakeTile(const Values& v) {
        return engine.scene()->Instantiate([v](eng::GameObject& r) { Tile(r, v); }, nullptr, "Tile");
    }
    // The grid's current index and coordinates are set before seating, which is handed the grid as
    // well as the tile.
    void Set(int32_t index, eng::GameObject* tile) {
        HexCell* cell = grid->GetCell(index);
        grid->tempIndex = index;
        grid->coordinates = cell->coordinates;
        TileSeating::Tile t;
        t.object = tile;
        t.cell = cell;
        t.position = cell->transform().position();
        TileSeating::Seat(TileSeating::Kind::placement, t, *grid, *registry);
    }
    // Only starts the turn. The split's check, the re-join and its check run in the engine steps
    // that follow, so the caller has to step the engine.
    void Turn(int32_t index) {
        registry->HideAllNodesGroupToConnect();
        grid->GetCell(index)->MoveForwardNodes();
    }
    void Accept(int32_t index) {
        HexCell* cell = grid->GetCell(index);
        grid->tempIndex = index;
        grid->coordinates = cell->coordinates;
        grid->FinishPlacingBuilding();
        cell->MeshPositionOnFinish_Anim();
        grid->ResetGlowObjects();
        registry->HideAllNodesGroupToConnect();
        labels->JudgeGroupLabelsInCell(cell, false);
        // Raised last: the subscription made in the constructor clears the board's marks for the
        // next operation.
        HexTilesBuilder::finishBuilding.Raise();
    }
    // As in the reference, groups are split while the cell's records still exist; then the records
    // go, the neighbours are told, and the cell is made buildable again.
    void Remove(int32_t index) {
        HexCell* cell = grid->GetCell(index);
        grid->tempIndex = index;
        eng::Destroy(cell->hexMesh);
        cell->RemoveNodesGroups(true);
        registry->RemoveGlobalNodes(index);
        cell->ChangeNeighboursInNeighbours();
        grid->RemoveMeshController();
        cell->hexState = HexCell::canBuild;
        cell->CheckTileCanBuildRendererInNeigbours();
        HexTilesBuilder::finishBuilding.Raise();
        grid->ResetGlowObjects();
    }
};

// ------------------------------------------------------------------ one game, both ways

template <typename Impl>
void Fill(Impl& impl, const Game& g);

// Only our registry is filled tile by tile; the reference takes its board through ImportFrom. The
// short advance after each tile lets the 0.01 s checks run, and the final second lets later timers
// finish before anything is measured.
template <>
void Fill(Ours& o, const Game& g) {
    for (int32_t c : g.order) {
        o.Set(c, o.MakeTile(g.tiles[size_t(c)]));
        o.Accept(c);
        o.Advance(0.02);
    }
    o.Advance(1.0);
}

struct Figures {
    double worstPlacementMs = 0;
    int placements = 0, turns = 0, removals = 0;
};

// Each sample is removed, set, turned and accepted, so the board is full again before the next
// one. Accept lies outside all toggles. The placement time here covers both wrong-group checks, as
// they are part of Set.
Figures PlayOnFullBoard(Reference& r, const Game& g) {
    Figures f;
    for (int32_t c : g.samples) {
        {
            Toggle t(Op::removal);
            r.Remove(c);
        }
        ++f.removals;
        auto t0 = std::chrono::steady_clock::now();
        {
            Toggle t(Op::placement);
            r.Set(c, g.tiles[size_t(c)]);
        }
        f.worstPlacementMs =
            std::max(f.worstPlacementMs,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++f.placements;
        {
            Toggle t(Op::turn);
            r.Turn(c);
        }
        ++f.turns;
        r.Accept(c);
    }
    return f;
}

// The same order as for the reference, with engine steps in place of its direct calls for delayed
// work. Those steps lie inside the toggles, so callgrind counts whatever else the engine does in
// them.
Figures PlayOnFullBoard(Ours& o, const Game& g) {
    Figures f;
    for (int32_t c : g.samples) {
        {
            Toggle t(Op::removal);
            o.Remove(c);
            o.engine.Step(0.011);  // the split's wrong-group check
            o.engine.Step(0.5);    // the 0.5 s wrong-group check after a replacement
            o.registry->CheckIfNodesGroupsWrong();
            o.registry->HideAllNodesGroupToConnect();
        }
        ++f.removals;
        // Made outside the toggle, so creating the tile's objects does not count as placement.
        eng::GameObject* tile = o.MakeTile(g.tiles[size_t(c)]);
        {
            Toggle t(Op::placement);
            auto t0 = std::chrono::steady_clock::now();
            o.Set(c, tile);
            // Taken before the engine step, so the delayed check is counted by callgrind but is
            // not part of this time.
            f.worstPlacementMs =
                std::max(f.worstPlacementMs,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            o.engine.Step(0.011);  // the wrong-group check 0.01 s later
        }
        ++f.placements;
        {
            Toggle t(Op::turn);
            o.Turn(c);
            o.engine.Step(0.011);  // the split's check
            o.engine.Step(0.1);    // the re-join
            o.engine.Step(0.011);  // its check
        }
        ++f.turns;
        o.Accept(c);
        o.Advance(1.0);
    }
    return f;
}

// Splits at the colon, so ours:turn gives ours and turn. An operation it does not know selects
// none, so nothing is collected, and any implementation other than reference runs ours.
int Measure(const std::string& what) {
    auto colon = what.find(':');
    std::string impl = what.substr(0, colon), op = what.substr(colon + 1);
    g_measure = op == "placement" ? Op::placement : op == "turn" ? Op::turn : op == "removal" ? Op::removal : Op::none;
    Game g = MakeGame(2024);
    Figures f;
    if (impl == "reference") {
        Reference r;
        {
            // The inner scope destroys our registry once its board is copied, before the reference
            // plays.
            Ours o;
            Fill(o, g);
            r.ImportFrom(o);
        }
        std::printf("reference: %zu records on the board\n", r.nodes.size());
        f = PlayOnFullBoard(r, g);
    } else {
        Ours o;
        Fill(o, g);
        std::printf(
            "ours: %d records on the board, largest group %d\n", o.registry->nodes.size(),
            o.registry->nodes.GroupCount(o.registry->nodes.AtSlot(o.registry->nodes.SlotAt(g.bigCell, 0)).groupNr));
        f = PlayOnFullBoard(o, g);
    }
    int n = g_measure == Op::placement ? f.placements : g_measure == Op::turn ? f.turns : f.removals;
    std::printf("%s: %d %s operations measured; worst placement %.3f ms (wall clock, this run)\n", impl.c_str(), n,
                op.c_str(), f.worstPlacementMs);
    return 0;
}

// ------------------------------------------------------------------ Google Benchmark timings

template <typename Impl>
void BM_FullBoard(benchmark::State& state) {
    Game g = MakeGame(2024);
    for (auto _ : state) {
        // Building and filling the board stays out of the timing; only the play on the sampled
        // cells is meant to count.
        state.PauseTiming();
        Impl impl;
        // if constexpr is needed, not a plain if: Ours has no ImportFrom, and Fill has no
        // definition for Reference, so the branch not taken must not be instantiated.
        if constexpr (std::is_same_v<Impl, Reference>) {
            Ours o;
            Fill(o, g);
            impl.ImportFrom(o);
        } else {
            Fill(impl, g);
        }
        state.ResumeTiming();
        Figures f = PlayOnFullBoard(impl, g);
        state.counters["worst_placement_ms"] = f.worstPlacementMs;
    }
}
// One iteration is fixed because every further one would fill a whole board again, untimed but
// slow.
BENCHMARK(BM_FullBoard<Ours>)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullBoard<Reference>)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Looked for before Google Benchmark reads the arguments; a measuring run returns from here
    // and starts no benchmarks.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--measure=", 10) == 0) return Measure(argv[i] + 10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
