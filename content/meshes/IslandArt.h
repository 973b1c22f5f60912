#pragma once
// The island's look: procedural meshes and materials registered by name, and the helpers that
// dress a tile object with them.
//
// Meshes (all in board units, tile centre at the origin, tile resting on y = 0):
//   "sea"                 tileable patch of faceted water, kSeaPatch wide, surface near kSeaLevel
//   "tile_base"           grassy hex top with a bevelled earthy side
//   "tile_base_special"   the same with a paved rim, under special tiles
//   "edge_0".."edge_11"   the production feature of one edge, by catalogue index, modelled in the
//                         sector of edge 0 (south-east); a tile turns it 60 degrees * k about +y
//   "edge_none"           a side without production
//   "special_tax", "special_bank", "special_tower"   special buildings in the sector of edge 0
//   "castle"              the whole castle tile (without base)
//   "attached_0".."attached_11"   single attached-node features, centred on the origin, facing
//                         like edge 0; placed by AddAttachedVisual
//   "marker_buildable", "marker_glow", "marker_connection"
//   "<name>@lod1"         far-off stand-ins of "sea", "tile_base", "tile_base_special", "edge_*"
//   "<name>@lod2"         coarser stand-ins of the same meshes, for a board seen whole
//   "<name>@lod3"         flat tops of "tile_base", "tile_base_special", "edge_*" (see FlatTop.h)
//   "<name>@lod4"         the edge features simplified (see Simplify.h), natively only
// (the numbers name the stand-ins; which one is drawn goes by their thresholds below)
// Materials: "edge_normal", "edge_highlight", "edge_grey", "tile", "sea", "marker", "glow"
// (also under the board's names "marker_buildable", "marker_glow", "marker_glow_red").
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/model/Mesh.h"

namespace island_art {

constexpr float kOuterRadius = 8.0f;
constexpr float kInnerRadius = 6.928203f;
constexpr float kTileTop = 0.6f;        // height of the grass on a tile
constexpr float kTileTopRadius = 7.7f;  // corner radius of the grass top (the bevel runs out to 8)
constexpr float kTileBottom = -1.6f;
// The sea lies well under the buildable markers, which the board keeps 0.56 under its cells.
constexpr float kSeaLevel = -0.95f;
constexpr float kSeaSwell = 0.3f;  // highest wave above kSeaLevel
// The glow marker hangs this far under its edge anchor.
constexpr float kGlowDrop = 1.9f;
constexpr float kSeaPatch = 192.0f;
constexpr int kProductionTypes = 12;

// The details of a tile by its width on screen (16 board units; the renderer takes a finer one
// back only once the view is 15 % past the threshold it went under):
// Below this many pixels per board unit (a tile under about 320 pixels wide), the simplified full
// meshes ("<mesh>@lod4", where the simplifier is built in) of the edge features.
constexpr float kSimplePixelsPerUnit = 20.0f;
constexpr float kSimpleRatio = 0.15f;     // of the triangles kept at most
constexpr float kSimpleMaxError = 0.03f;  // of the mesh's size the surface may move
// Below this (a tile under about 190 pixels wide), the far-off stand-ins ("<mesh>@lod1") of the
// tile bases, edge features and sea.
constexpr float kFarPixelsPerUnit = 12.0f;
// Below this (a tile under about 136 pixels wide: the board zoomed out the farthest a player can),
// the coarse stand-ins ("<mesh>@lod2") of the same meshes: a plain hexagon for the base, and per
// edge feature its coloured ground and a few blocks.
constexpr float kCoarsePixelsPerUnit = 8.5f;
// Below this (a tile under about 48 pixels wide), the flat tops ("<mesh>@lod3"): one flat hexagon
// with its sides for the base, one flat triangle in the sector's colour per edge feature.
constexpr float kFlatPixelsPerUnit = 3.0f;

// Highest point of each kind of feature above the tile's grass.
constexpr float kEdgeFeatureMaxHeight = 5.5f;
constexpr float kSpecialMaxHeight = 9.0f;
constexpr float kCastleMaxHeight = 11.0f;

// Edge values that mark special tiles on edge 0.
constexpr int kEdgeNone = -1;
constexpr int kEdgeTaxCollector = -2;
constexpr int kEdgeBank = -3;
constexpr int kEdgeArchitectTower = -4;

// Catalogue indexes of the special entries (the first one gets the paved base).
constexpr int kFirstSpecialCatalogueIndex = 12;

// Local placement of an attached node inside a tile's visual, for edges 2, 3 and 4.
struct AttachedSlot {
    eng::Vec3 position;
    float yawDeg;
};
bool AttachedSlotFor(int edge, AttachedSlot& out);

std::string EdgeMeshName(int edgeValue, int edgeIndex);  // "" when the edge has no mesh (value 0)

}  // namespace island_art

// Registers every mesh and material of the island. Safe to call again: entries are replaced.
void RegisterIslandArt();

// The full edge features that have a simplified stand-in ("edge_0".."edge_11", "edge_none"), and
// that stand-in as the simplifier makes it (natively; a copy where it is not built in). The browser
// reads the same stand-ins from the baked file (BakedMeshes.h) that orvale_bake_meshes writes.
std::vector<eng::Mesh> SimplifiedEdgeFeatureSources();
eng::Mesh SimplifyEdgeFeature(const eng::Mesh& full);

// Dresses a tile's turning visual: children "Base" and "Edge0".."Edge5", each with a MeshRenderer.
// Edge value v > 0 draws "edge_<v-1>", -1 draws "edge_none", -2/-3/-4 on edge 0 draw the special
// buildings, 0 draws nothing (the child is still made, with no mesh). Edge renderers use
// "edge_normal"; the board switches them to "edge_highlight"/"edge_grey" by child name.
// catalogueIndex >= 12 (special and bonus entries) gets the paved base.
void BuildTileVisual(eng::GameObject& root, const int edgeValues[6], int catalogueIndex);

// The castle tile: "Base", "Castle" and "Edge0".."Edge5" for its edge values (production edges
// only; the castle fills the others). Laid out for the half turn the board gives the castle's
// visual when it places it, so after that turn edge k's feature sits on edge k.
void BuildCastleVisual(eng::GameObject& root, const int edgeValues[6]);

// An attached single node on edge 2, 3 or 4 of a tile visual: child "Attached<edge>" placed by the
// tile's slot table, whose first child "Mesh" draws "attached_<catalogueIndex>". Returns that
// renderer's object, or null for another edge or an index without a mesh.
eng::GameObject* AddAttachedVisual(eng::GameObject& visual, int edge, int catalogueIndex);

// Covers the square of half-width `halfExtent` around `centre` with sea patches under `parent`.
void BuildSeaVisual(eng::GameObject& parent, eng::Vec3 centre, float halfExtent);
