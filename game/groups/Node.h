/*
 * Holds the eight values of one registered tile edge, with a getter and a setter overload for each
 * and three tests on what the edge faces. NodeList files a record by groupNr, hexIndex and
 * posInHex and counts it by these tests and closedGroup, so a stored record is changed through
 * NodeList's methods, not through the setters.
 */
#pragma once
// The record of one registered tile edge. A plain value: read by copy, replaced whole.
#include <cstdint>

class Node {
  public:
    // The -1 defaults of groupNr, hexIndex and posInHex fit no index of NodeList, so all three
    // must be set before the record is appended.
    int32_t groupNr = -1;
    int32_t productionType = 0;
    int32_t hexIndex = -1;
    int32_t posInHex = -1;
    // Read against productionType: for type 3, a 3 here is a match, 0 an open edge, and 5 or -1 a
    // mismatch. With type 0 and 0 here, IsMatched and IsOpen both hold.
    int32_t hasNeigbour = 0;
    int32_t bonus = 0;
    bool closedGroup = false;
    bool wrongGroup = false;

    constexpr Node() = default;
    constexpr Node(int32_t _groupNr, int32_t _productionType, int32_t _hexIndex, int32_t _posInHex,
                   int32_t _hasNeigbour, int32_t _bonus, bool _closedGroup, bool _wrongGroup)
        : groupNr(_groupNr),
          productionType(_productionType),
          hexIndex(_hexIndex),
          posInHex(_posInHex),
          hasNeigbour(_hasNeigbour),
          bonus(_bonus),
          closedGroup(_closedGroup),
          wrongGroup(_wrongGroup) {}

    constexpr int32_t Nr() const { return groupNr; }
    constexpr void Nr(int32_t v) { groupNr = v; }
    constexpr int32_t ProductionType() const { return productionType; }
    constexpr void ProductionType(int32_t v) { productionType = v; }
    constexpr int32_t HexIndex() const { return hexIndex; }
    constexpr void HexIndex(int32_t v) { hexIndex = v; }
    constexpr int32_t PosInHex() const { return posInHex; }
    constexpr void PosInHex(int32_t v) { posInHex = v; }
    constexpr int32_t HasNeigbour() const { return hasNeigbour; }
    constexpr void HasNeigbour(int32_t v) { hasNeigbour = v; }
    constexpr int32_t Bonus() const { return bonus; }
    constexpr void Bonus(int32_t v) { bonus = v; }
    constexpr bool ClosedGroup() const { return closedGroup; }
    constexpr void ClosedGroup(bool v) { closedGroup = v; }
    constexpr bool WrongGroup() const { return wrongGroup; }
    constexpr void WrongGroup(bool v) { wrongGroup = v; }

    // Facing edge of the same type.
    constexpr bool IsMatched() const { return hasNeigbour == productionType; }
    // Facing cell empty.
    constexpr bool IsOpen() const { return hasNeigbour == 0; }
    // Facing anything else: a side without production, a special tile's edge or another type.
    constexpr bool IsMismatched() const { return hasNeigbour != productionType && hasNeigbour != 0; }

    constexpr bool operator==(const Node&) const = default;
};
