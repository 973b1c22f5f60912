#pragma once
// Builders of the island's meshes. Edge features are modelled facing east (the sector between
// the corners (6.93, 4) and (6.93, -4)) and turned into the sector of edge 0 by their frame.
#include <string>

#include "content/meshes/MeshBuilder.h"

namespace island_art {

// A builder whose frame turns the east-facing sector into the sector of edge 0, with the floor
// at the tile's grass. far: the far-off stand-in, named "<name>@lod1", in the builder's far mode.
MeshBuilder SectorBuilder(std::string name, bool far = false);
// The same for the coarse stand-in "<name>@lod2" (also in far mode).
MeshBuilder CoarseSectorBuilder(const std::string& name);
// A patch of ground over the sector (from the inner radius fraction to the tile's rim).
void SectorPatch(MeshBuilder& b, Color col, float innerX = 1.3f);

// far: the stand-in drawn when tiles are a few dozen pixels wide ("edge_<i>@lod1", ...).
eng::Mesh BuildEdgeFeature(int catalogueIndex, bool far = false);  // 0..11
eng::Mesh BuildEdgeNone(bool far = false);
// coarse: the stand-in for tiles a couple of dozen pixels wide ("edge_<i>@lod2", ...): the ground
// patch in the type's colour and a few blocks keeping its colours and outline.
eng::Mesh BuildEdgeFeatureCoarse(int catalogueIndex);  // 0..11
eng::Mesh BuildEdgeNoneCoarse();
eng::Mesh BuildAttachedFeature(int catalogueIndex);  // 0..11

eng::Mesh BuildTaxCollector();
eng::Mesh BuildBank();
eng::Mesh BuildArchitectTower();
eng::Mesh BuildCastle();

eng::Mesh BuildTileBase(bool special, bool far = false);
eng::Mesh BuildTileBaseCoarse(bool special);  // "tile_base@lod2", ...
eng::Mesh BuildSeaPatch(bool far = false);
eng::Mesh BuildSeaPatchCoarse();  // "sea@lod2"
eng::Mesh BuildMarkerBuildable();
eng::Mesh BuildMarkerGlow();
eng::Mesh BuildMarkerConnection();

}  // namespace island_art
