#pragma once
// Fewer triangles for a flat-shaded mesh, for tiles that cover few pixels. Faces are welded where
// they share corners and colour, the welded surface is simplified with meshoptimizer (collapsing
// edges while the shape moves by at most `maxError` of the mesh's size), and the result is flat
// shaded again: every face its own vertices and normal, in the colour of its part.
#include "platform/render/model/Mesh.h"

namespace island_art {

// True where the simplifier is built in (native builds); the web build has none and keeps the
// other stand-ins only.
bool CanSimplify();

// `mesh` simplified towards `ratio` of its triangles (0..1), its surface moving by at most
// `maxError` x its size. Named like `mesh` (the caller renames it); a copy of `mesh` where the
// simplifier is missing or the mesh is empty.
eng::Mesh SimplifyFlatShaded(const eng::Mesh& mesh, float ratio, float maxError);

}  // namespace island_art
