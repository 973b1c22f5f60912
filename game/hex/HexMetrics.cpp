/*
 * Defines the corner offsets in the ground plane from the two radii, so they follow a change of
 * cell size.
 */
#include "game/hex/HexMetrics.h"

const std::array<eng::Vec3, 6> HexMetrics::corners{
    eng::Vec3{0.0f, 0.0f, outerRadius},
    eng::Vec3{innerRadius, 0.0f, 0.5f * outerRadius},
    eng::Vec3{innerRadius, 0.0f, -0.5f * outerRadius},
    eng::Vec3{0.0f, 0.0f, -outerRadius},
    eng::Vec3{-innerRadius, 0.0f, -0.5f * outerRadius},
    eng::Vec3{-innerRadius, 0.0f, 0.5f * outerRadius},
};
