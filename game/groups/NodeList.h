#pragma once
// The registry's list of edge records, in order of registration, with the indexes that answer
// its queries without walking the list: by cell and edge, by group number (with the record count,
// the sums of the edge positions, and the counts of open and mismatched records), and the open
// records by production type.
//
// Records keep the place they were given when registered; a deleted record leaves a hole that is
// skipped when reading and squeezed out once holes outnumber records. Positions (what
// operator[] and the Find queries speak of) count live records only, through a Fenwick tree.
#include <cstdint>
#include <vector>

#include "game/groups/Node.h"
#include "platform/core/Math.h"

class NodeList {
  public:
    struct Group {
        int32_t count = 0;       // records carrying the number
        int32_t open = 0;        // of which facing an empty cell
        int32_t mismatched = 0;  // of which facing something else than their own type
        int32_t notClosed = 0;   // of which not closedGroup
        double sumX = 0, sumZ = 0;
        std::vector<int32_t> members;  // places (cell * 6 + edge), in no particular order
    };

    // ---- reading, in list order ----
    int32_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    const Node& operator[](int32_t pos) const { return slots_[size_t(SlotAtPosition(pos))].node; }

    class const_iterator {
      public:
        const_iterator(const NodeList* l, int32_t s) : list_(l), slot_(s) { Skip(); }
        const Node& operator*() const { return list_->slots_[size_t(slot_)].node; }
        const Node* operator->() const { return &list_->slots_[size_t(slot_)].node; }
        const_iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& o) const { return slot_ == o.slot_; }
        bool operator!=(const const_iterator& o) const { return slot_ != o.slot_; }

      private:
        void Skip() {
            while (size_t(slot_) < list_->slots_.size() && !list_->slots_[size_t(slot_)].alive) ++slot_;
        }
        const NodeList* list_;
        int32_t slot_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, int32_t(slots_.size())}; }

    // ---- indexes ----
    // Board size in cells; places outside it are never registered.
    void Reset(int32_t cellCount);
    int32_t cellCount() const { return int32_t(byPlace_.size() / 6); }
    bool ValidPlace(int32_t hexIndex, int32_t posInHex) const {
        return hexIndex >= 0 && posInHex >= 0 && posInHex < 6 && size_t(hexIndex) * 6 < byPlace_.size();
    }
    // Slot of the record at that place, or -1.
    int32_t SlotAt(int32_t hexIndex, int32_t posInHex) const {
        return ValidPlace(hexIndex, posInHex) ? byPlace_[size_t(hexIndex * 6 + posInHex)] : -1;
    }
    const Node& AtSlot(int32_t slot) const { return slots_[size_t(slot)].node; }
    // Position in the list of a live slot.
    int32_t PositionOfSlot(int32_t slot) const { return Prefix(slot); }
    int32_t SlotAtPosition(int32_t pos) const;

    // Group by number; null when no record carries it.
    const Group* FindGroup(int32_t nr) const {
        if (nr < 0 || size_t(nr) >= groups_.size() || groups_[size_t(nr)].count == 0) return nullptr;
        return &groups_[size_t(nr)];
    }
    int32_t GroupCount(int32_t nr) const {
        const Group* g = FindGroup(nr);
        return g ? g->count : 0;
    }
    // Lowest slot among the group's records (its first record in list order), or -1.
    int32_t FirstSlotOfGroup(int32_t nr) const;
    // Highest slot among the group's records (its last record in list order), or -1.
    int32_t LastSlotOfGroup(int32_t nr) const;
    // Slots of the open records of one production type, in list order.
    void OpenSlotsOfType(int32_t productionType, std::vector<int32_t>& out) const;
    // Slots of one cell's records, in list order.
    int32_t SlotsOfCell(int32_t hexIndex, int32_t out[6]) const;
    // Numbers in use: the count of distinct group numbers that have records.
    int32_t groupsInUse() const { return groupsInUse_; }
    // Largest group number that may index the group table (numbers above are refused).
    static constexpr int32_t kMaxGroupNr = (1 << 20) - 1;

    // ---- changes (the registry's own) ----
    // Appends a record at the end of the list. The place must be free.
    int32_t Append(const Node& n, eng::Vec2 anchorXZ);
    // Puts a record in place of the live record at that slot; its place may change (a turn), as
    // long as the new place is free or its own.
    void Replace(int32_t slot, const Node& n, eng::Vec2 anchorXZ);
    // Replaces several records at once (a turn moves all records of a cell to new edges).
    void ReplaceMany(const int32_t* slots, const Node* nodes, const eng::Vec2* anchors, int32_t count);
    // The wrong flag is not indexed, so it is written in place.
    void SetWrongFlag(int32_t slot, bool wrong) {
        if (slot >= 0) slots_[size_t(slot)].node.wrongGroup = wrong;
    }
    // Deletes the record at that slot.
    void Remove(int32_t slot);

  private:
    struct Slot {
        Node node;
        eng::Vec2 anchor;
        bool alive = false;
    };
    void Link(int32_t slot);    // into the place, group and type indexes
    void Unlink(int32_t slot);  // out of them
    Group& GroupFor(int32_t nr);
    void FenwickAdd(int32_t slot, int32_t delta);
    int32_t Prefix(int32_t slot) const;  // live slots before this one
    void FenwickAppend(bool alive);
    void CompactIfSparse();

    std::vector<Slot> slots_;
    std::vector<int32_t> fenwick_;                  // 1-based
    std::vector<int32_t> byPlace_;                  // place -> slot or -1
    std::vector<int32_t> memberIndex_;              // place -> index in its group's members
    std::vector<int32_t> openIndex_;                // place -> index in its type's open list, or -1
    std::vector<Group> groups_;                     // by number
    std::vector<std::vector<int32_t>> openByType_;  // by production type: open places
    int32_t live_ = 0;
    int32_t groupsInUse_ = 0;
};
