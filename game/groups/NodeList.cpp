/*
 * Keeps the edge records in registration order and answers queries from indexes. Link and Unlink
 * maintain the place, group and open-by-type tables around each change of a slot, while the
 * Fenwick tree maps between slots and list positions. The group and type tables store places
 * rather than slots, so only byPlace_ must follow when CompactIfSparse renumbers. Reset must size
 * the place tables before the first Append.
 */
#include "game/groups/NodeList.h"

#include <algorithm>

namespace {
constexpr int32_t kMaxIndexedType = 4096;  // open-record index covers production types below this
}

void NodeList::Reset(int32_t cellCount) {
    if (cellCount < 0) cellCount = 0;
    slots_.clear();
    // Node 0 is a filler, so the tree's size minus one is the slot count.
    fenwick_.assign(1, 0);
    byPlace_.assign(size_t(cellCount) * 6, -1);
    memberIndex_.assign(size_t(cellCount) * 6, -1);
    openIndex_.assign(size_t(cellCount) * 6, -1);
    groups_.clear();
    openByType_.clear();
    live_ = 0;
    groupsInUse_ = 0;
}

// pos must lie in 0..size()-1. With slots live, hole, live, live the tree is 1, 1, 1, 3, and pos 1
// looks for the second live record: step 4 goes too far, step 2 passes one record, step 1 stops,
// giving slot 2.
int32_t NodeList::SlotAtPosition(int32_t pos) const {
    // Binary lifting over the Fenwick tree: the slot holding the (pos + 1)-th live record.
    int32_t n = int32_t(fenwick_.size()) - 1;
    int32_t idx = 0, rest = pos + 1;
    int32_t step = 1;
    while (step * 2 <= n) step *= 2;
    for (; step > 0; step /= 2) {
        int32_t next = idx + step;
        if (next <= n && fenwick_[size_t(next)] < rest) {
            idx = next;
            rest -= fenwick_[size_t(next)];
        }
    }
    return idx;  // 0-based slot = 1-based idx + 1 - 1
}

int32_t NodeList::Prefix(int32_t slot) const {
    int32_t sum = 0;
    for (int32_t i = slot; i > 0; i -= i & -i) sum += fenwick_[size_t(i)];
    return sum;
}

void NodeList::FenwickAdd(int32_t slot, int32_t delta) {
    int32_t n = int32_t(fenwick_.size()) - 1;
    for (int32_t i = slot + 1; i <= n; i += i & -i) fenwick_[size_t(i)] += delta;
}

void NodeList::FenwickAppend(bool alive) {
    // New 1-based node i covers (i - lowbit(i), i]: the new slot plus earlier ones.
    int32_t i = int32_t(fenwick_.size());
    // Node 6 covers slots 4 and 5: lo is 4, and Prefix(5) - Prefix(4) is what slot 4 holds. Only
    // smaller nodes are read, so this works before the push.
    int32_t lo = i - (i & -i);
    int32_t value = (alive ? 1 : 0) + Prefix(i - 1) - Prefix(lo);
    fenwick_.push_back(value);
}

NodeList::Group& NodeList::GroupFor(int32_t nr) {
    // Growing may move the table, so a Group reference taken earlier is stale afterwards. nr must
    // not be negative: the cast would turn it into a huge size.
    if (size_t(nr) >= groups_.size()) groups_.resize(std::max(size_t(nr) + 1, groups_.size() * 2));
    return groups_[size_t(nr)];
}

// The place must be free, or the record there would lose its byPlace_ entry yet stay in its group.
void NodeList::Link(int32_t slot) {
    const Slot& s = slots_[size_t(slot)];
    const Node& n = s.node;
    int32_t place = n.hexIndex * 6 + n.posInHex;
    byPlace_[size_t(place)] = slot;
    Group& g = GroupFor(n.groupNr);
    if (g.count == 0) ++groupsInUse_;
    ++g.count;
    if (!n.IsMatched()) {
        if (n.IsOpen()) ++g.open;
        else ++g.mismatched;
    }
    if (!n.closedGroup) ++g.notClosed;
    g.sumX += double(s.anchor.x);
    g.sumZ += double(s.anchor.y);
    memberIndex_[size_t(place)] = int32_t(g.members.size());
    g.members.push_back(place);
    if (n.hasNeigbour == 0 && n.productionType >= 0 && n.productionType < kMaxIndexedType) {
        if (size_t(n.productionType) >= openByType_.size()) openByType_.resize(size_t(n.productionType) + 1);
        auto& list = openByType_[size_t(n.productionType)];
        openIndex_[size_t(place)] = int32_t(list.size());
        list.push_back(place);
    }
}

// Works from the record still in the slot, so it must run before that record is overwritten;
// otherwise the wrong group's counts and lists would change.
void NodeList::Unlink(int32_t slot) {
    const Slot& s = slots_[size_t(slot)];
    const Node& n = s.node;
    int32_t place = n.hexIndex * 6 + n.posInHex;
    byPlace_[size_t(place)] = -1;
    Group& g = groups_[size_t(n.groupNr)];
    --g.count;
    if (!n.IsMatched()) {
        if (n.IsOpen()) --g.open;
        else --g.mismatched;
    }
    if (!n.closedGroup) --g.notClosed;
    // The last member fills the gap, so no other member shifts. If the record is itself the last,
    // the -1 written at the end still wins.
    int32_t mi = memberIndex_[size_t(place)];
    int32_t moved = g.members.back();
    g.members[size_t(mi)] = moved;
    memberIndex_[size_t(moved)] = mi;
    g.members.pop_back();
    memberIndex_[size_t(place)] = -1;
    if (g.count == 0) {
        --groupsInUse_;
        g.sumX = g.sumZ = 0;  // no drift carried into the number's next use
    } else {
        g.sumX -= double(s.anchor.x);
        g.sumZ -= double(s.anchor.y);
    }
    int32_t oi = openIndex_[size_t(place)];
    if (oi >= 0) {
        auto& list = openByType_[size_t(n.productionType)];
        int32_t last = list.back();
        list[size_t(oi)] = last;
        openIndex_[size_t(last)] = oi;
        list.pop_back();
        openIndex_[size_t(place)] = -1;
    }
}

int32_t NodeList::Append(const Node& n, eng::Vec2 anchorXZ) {
    int32_t slot = int32_t(slots_.size());
    slots_.push_back({n, anchorXZ, true});
    FenwickAppend(true);
    ++live_;
    Link(slot);
    return slot;
}

void NodeList::Replace(int32_t slot, const Node& n, eng::Vec2 anchorXZ) {
    Unlink(slot);
    slots_[size_t(slot)].node = n;
    slots_[size_t(slot)].anchor = anchorXZ;
    Link(slot);
}

void NodeList::ReplaceMany(const int32_t* slots, const Node* nodes, const eng::Vec2* anchors, int32_t count) {
    // Every old place is freed before a new one is linked. When a turn moves edge 0 to 1 and 1 to
    // 2, unlinking the second record late would erase the first one's new entry at edge 1.
    for (int32_t i = 0; i < count; ++i) Unlink(slots[i]);
    for (int32_t i = 0; i < count; ++i) {
        slots_[size_t(slots[i])].node = nodes[i];
        slots_[size_t(slots[i])].anchor = anchors[i];
    }
    for (int32_t i = 0; i < count; ++i) Link(slots[i]);
}

void NodeList::Remove(int32_t slot) {
    Unlink(slot);
    slots_[size_t(slot)].alive = false;
    FenwickAdd(slot, -1);
    --live_;
    // May renumber the slots, so slot numbers held from before a Remove can't be used after it.
    CompactIfSparse();
}

void NodeList::CompactIfSparse() {
    int32_t dead = int32_t(slots_.size()) - live_;
    // 300 live records wait for 1024 holes, 5000 live ones for 5000, so the cost of squeezing is
    // spread over many removals.
    if (dead < 1024 || dead < live_) return;
    size_t w = 0;
    for (size_t r = 0; r < slots_.size(); ++r) {
        if (!slots_[r].alive) continue;
        if (w != r) slots_[w] = slots_[r];
        const Node& n = slots_[w].node;
        byPlace_[size_t(n.hexIndex * 6 + n.posInHex)] = int32_t(w);
        ++w;
    }
    slots_.resize(w);
    fenwick_.assign(1, 0);
    for (size_t i = 0; i < w; ++i) FenwickAppend(true);
}

int32_t NodeList::FirstSlotOfGroup(int32_t nr) const {
    const Group* g = FindGroup(nr);
    if (!g) return -1;
    int32_t best = -1;
    for (int32_t place : g->members) {
        int32_t s = byPlace_[size_t(place)];
        if (best < 0 || s < best) best = s;
    }
    return best;
}

int32_t NodeList::LastSlotOfGroup(int32_t nr) const {
    const Group* g = FindGroup(nr);
    if (!g) return -1;
    int32_t best = -1;
    for (int32_t place : g->members) best = std::max(best, byPlace_[size_t(place)]);
    return best;
}

void NodeList::OpenSlotsOfType(int32_t productionType, std::vector<int32_t>& out) const {
    out.clear();
    if (productionType < 0 || size_t(productionType) >= openByType_.size()) return;
    for (int32_t place : openByType_[size_t(productionType)]) out.push_back(byPlace_[size_t(place)]);
    // Removals shuffle the open list, so the slots are sorted back into list order.
    std::sort(out.begin(), out.end());
}

int32_t NodeList::SlotsOfCell(int32_t hexIndex, int32_t out[6]) const {
    int32_t n = 0;
    if (!ValidPlace(hexIndex, 0)) return 0;
    for (int32_t e = 0; e < 6; ++e) {
        int32_t s = byPlace_[size_t(hexIndex * 6 + e)];
        if (s >= 0) out[n++] = s;
    }
    std::sort(out, out + n);
    return n;
}
