#pragma once
// The flat-top stand-ins ("<mesh>@lod3") for a board seen whole, where a tile is a few dozen
// pixels wide: the tile base becomes a flat hexagon with its sides, and each edge feature one flat
// triangle over its sector, coloured as the full meshes look from straight above there. A tile is
// then about a dozen triangles to draw (7 to 22 with all its sides) instead of a few hundred.
#include <vector>

#include "content/meshes/MeshBuilder.h"

namespace island_art {

// The sector of edge 0 on the tile's grass, as the triangle centre - corner - corner (x, z).
struct SectorTriangle {
    eng::Vec2 a, b, c;
};
SectorTriangle EdgeZeroSector();

// The mean colour of the highest surface of `meshes` (vertex colours, in the meshes' own space)
// over the triangle a b c seen from straight above; `fallback` where nothing covers it at all.
Color TopColourOver(const std::vector<const eng::Mesh*>& meshes, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, Color fallback);

// "tile_base@lod3" / "tile_base_special@lod3" from the full base: a flat hexagon in the base's
// mean top colour and one slanted side per edge.
eng::Mesh BuildTileBaseFlat(const eng::Mesh& fullBase);
// "<feature>@lod3": one triangle over the sector of edge 0, a little above the grass, in the
// colour the full feature standing on `base` shows from above.
eng::Mesh BuildEdgeFlat(const eng::Mesh& fullFeature, const eng::Mesh& base);

}  // namespace island_art
