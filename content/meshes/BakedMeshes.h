#pragma once
// Simplified meshes made ahead of time. The browser build has no simplifier, so the native build's
// simplified edge features are written once into a small file (content/meshes/edges_simplified.bin,
// remade by orvale_bake_meshes) that the page's data package carries, and read back there.
//
// The file, little-endian:
//   "OVSM", u32 version (1), u32 mesh count, then per mesh:
//   u16 name length, the name, u8 colour count, the colours (r, g, b, a as f32), u32 corner count,
//   u32 triangle count, the corners (x, y, z as f32, u8 colour number), the triangles (3 x u16
//   corner numbers).
// Corners are shared by the triangles that meet there in one colour; the reader flat-shades again
// (every face its own vertices and normal), as the simplifier's own output is.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/model/Mesh.h"

namespace island_art {

// The meshes as file bytes. A mesh with more than 65 535 distinct corners or 255 colours cannot be
// written (false).
bool WriteBakedMeshes(const std::vector<eng::Mesh>& meshes, std::string& bytes);

// The meshes in `bytes`, flat shaded; false with `error` saying why for a file that is not one
// (wrong magic or version, cut short, extra bytes, an index past its corners, a coordinate that is
// not a finite number), and then `out` is left empty.
bool ReadBakedMeshes(std::string_view bytes, std::vector<eng::Mesh>& out, std::string& error);

// The simplified edge feature for the full mesh `name` from the asset folder's baked file ("" path:
// eng::AssetDir()/meshes/edges_simplified.bin), read once; nullptr when the file or the mesh is
// missing (logged once: the tiles then keep their full features at that distance).
const eng::Mesh* BakedSimplified(std::string_view name);

}  // namespace island_art
