#pragma once
// Builders of the island's meshes. Edge features are modelled facing east (the sector between
// the corners (6.93, 4) and (6.93, -4)) and turned into the sector of edge 0 by their frame.
#include <string>

#include "content/meshes/MeshBuilder.h"

namespace island_art {

// A builder whose frame turns the east-facing sector into the sector of edge 0, with the floor
// at the tile's grass.
MeshBuilder SectorBuilder(std::string name);
// A patch of ground over the sector (from the inner radius fraction to the tile's rim).
void SectorPatch(MeshBuilder& b, Color col, float innerX = 1.3f);

eng::Mesh BuildEdgeFeature(int catalogueIndex);  // 0..11
eng::Mesh BuildEdgeNone();
eng::Mesh BuildAttachedFeature(int catalogueIndex);  // 0..11

eng::Mesh BuildTaxCollector();
eng::Mesh BuildBank();
eng::Mesh BuildArchitectTower();
eng::Mesh BuildCastle();

eng::Mesh BuildTileBase(bool special);
eng::Mesh BuildSeaPatch();
eng::Mesh BuildMarkerBuildable();
eng::Mesh BuildMarkerGlow();
eng::Mesh BuildMarkerConnection();

}  // namespace island_art
