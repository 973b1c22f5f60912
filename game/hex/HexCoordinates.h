#pragma once
// Axial coordinates of a board cell.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

class HexCoordinates {
  public:
    int32_t x = 0;
    int32_t z = 0;

    constexpr HexCoordinates() = default;
    constexpr HexCoordinates(int32_t _x, int32_t _z) : x(_x), z(_z) {}

    constexpr int32_t X() const { return x; }
    constexpr int32_t Z() const { return z; }
    constexpr int32_t Y() const { return -x - z; }

    // Column and row -> axial form. Division truncates toward zero, as everywhere on the board.
    static constexpr HexCoordinates FromOffsetCoordinates(int32_t _x, int32_t _z) { return {_x - _z / 2, _z}; }
    // The cell that contains a board position (y ignored). A position that is not finite or lies
    // farther out than kPositionLimit cells gives NoCell().
    static HexCoordinates FromPosition(eng::Vec3 position);

    // Far beyond any board, small enough that no sum of coordinates can overflow.
    static constexpr int32_t kPositionLimit = 1 << 20;
    // Coordinates on no board: their row is negative, so every board's IndexOf finds nothing.
    static constexpr HexCoordinates NoCell() { return {0, -kPositionLimit - 1}; }

    // Array index of this cell on a board of the given width.
    constexpr int32_t ToIndex(int32_t width) const { return x + z / 2 + z * width; }
    constexpr int32_t Column() const { return x + z / 2; }
    constexpr int32_t Row() const { return z; }

    // Centre of the cell at column c, row r.
    static eng::Vec3 CellCentre(int32_t column, int32_t row);

    std::string ToStringOnSeparateLines() const;

    constexpr bool operator==(const HexCoordinates&) const = default;
};
