/*
 * Converts between board positions and axial cells. FromPosition computes three fractional
 * coordinates that sum to zero, rounds them and repairs the sum; CellCentre goes the other way
 * from column and row.
 */
#include "game/hex/HexCoordinates.h"

#include <cmath>

#include "game/hex/HexMetrics.h"

HexCoordinates HexCoordinates::FromPosition(eng::Vec3 position) {
    float fx = position.x / HexMetrics::cellPitchX;
    float fy = -fx;
    // One row is 12 units of z, so each row takes 12 / 24 = 0.5 off both x and y.
    float offset = position.z / (3.0f * HexMetrics::outerRadius);
    fx -= offset;
    fy -= offset;
    float fz = -fx - fy;
    // Checked before the conversions below, which are undefined for values out of range.
    constexpr float kLimit = float(kPositionLimit);
    // Written as a negated test so that NaN, which fails every comparison, also ends in NoCell.
    if (!(std::fabs(fx) <= kLimit && std::fabs(fy) <= kLimit && std::fabs(fz) <= kLimit)) return NoCell();
    // Halfway values go to the even integer (the default rounding mode).
    int32_t iX = int32_t(std::nearbyint(fx));
    int32_t iY = int32_t(std::nearbyint(fy));
    int32_t iZ = int32_t(std::nearbyint(fz));
    // Rounding can break the zero sum, so the coordinate with the largest error is rebuilt from
    // the other two. If that is y, nothing needs repair, as Y() is derived from x and z.
    if (iX + iY + iZ != 0) {
        float dX = std::fabs(fx - float(iX));
        float dY = std::fabs(fy - float(iY));
        float dZ = std::fabs(fz - float(iZ));
        if (dX > dY && dX > dZ) iX = -iY - iZ;
        else if (dZ > dY) iZ = -iX - iY;
    }
    return {iX, iZ};
}

eng::Vec3 HexCoordinates::CellCentre(int32_t column, int32_t row) {
    // Odd rows sit half a cell to the right: column 2, row 3 gives 2 + 1.5 - 1 = 2.5 pitches.
    float x = (float(column) + float(row) * 0.5f - float(row / 2)) * HexMetrics::cellPitchX;
    return {x, 0.0f, float(row) * HexMetrics::rowPitchZ};
}

std::string HexCoordinates::ToStringOnSeparateLines() const {
    return std::to_string(X()) + "\n" + std::to_string(Y()) + "\n" + std::to_string(Z());
}
