#pragma once
// Size of one board hexagon and the fixed numbering of its six directions.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

struct HexMetrics {
    static constexpr float outerRadius = 8.0f;       // centre to corner
    static constexpr float innerRadius = 6.928203f;  // centre to edge midpoint (8 * sqrt(3) / 2)
    static constexpr float cellPitchX = 13.856406f;  // neighbouring cells of one row
    static constexpr float rowPitchZ = 12.0f;        // 1.5 * outerRadius
    // Corners relative to the cell centre, clockwise seen from above, starting at north.
    static const std::array<eng::Vec3, 6> corners;

    // Neighbour slots in the order every cell keeps them: this cell's edge facing slot k (nts) and
    // the edge of the neighbour in slot k that faces back (nns).
    static constexpr std::array<int32_t, 6> nts{0, 3, 1, 2, 4, 5};
    static constexpr std::array<int32_t, 6> nns{3, 0, 4, 5, 1, 2};
    // The slot that lies across each edge (inverse of nts).
    static constexpr std::array<int32_t, 6> slotOfEdge{0, 2, 3, 1, 4, 5};

    static constexpr int32_t OppositeEdge(int32_t e) { return (e + 3) % 6; }
    // Axial offset (dx, dz) of the neighbour in each slot.
    static constexpr std::array<int32_t, 6> slotDX{1, -1, 0, -1, 0, 1};
    static constexpr std::array<int32_t, 6> slotDZ{-1, 1, -1, 0, 1, 0};
};
