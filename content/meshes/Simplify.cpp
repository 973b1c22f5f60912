/*
 * Cuts the triangle count of a flat-shaded mesh by turning it into a connected surface and back.
 * Corners are first merged through a remap table, so that neighbouring faces share vertices and
 * edges can collapse. The reduced index list is then unrolled into separate triangles with fresh
 * normals. Without meshoptimizer the same two functions compile to a plain copy and a false
 * answer.
 */
#include "content/meshes/Simplify.h"

#include <vector>

#ifdef ORVALE_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace island_art {

#ifdef ORVALE_HAVE_MESHOPTIMIZER

bool CanSimplify() { return true; }

eng::Mesh SimplifyFlatShaded(const eng::Mesh& mesh, float ratio, float maxError) {
    // The corners as the welding sees them: where they are and what colour they have.
    struct Corner {
        // Compared byte by byte when welding, so it holds only floats and no padding. The normal
        // is left out because it differs between faces and would keep them apart. Position comes
        // first, where the simplifier reads it.
        float x, y, z, r, g, b, a;
    };
    std::vector<uint32_t> indices = mesh.indices;
    if (indices.empty())
        for (uint32_t i = 0; i < uint32_t(mesh.vertices.size()); ++i) indices.push_back(i);
    indices.resize(indices.size() - indices.size() % 3);
    for (uint32_t i : indices)
        if (i >= mesh.vertices.size()) return mesh;  // a broken mesh is left as it is
    // Also keeps welded[0] below valid.
    if (indices.empty()) return mesh;
    std::vector<Corner> corners;
    corners.reserve(mesh.vertices.size());
    for (const eng::Vertex& v : mesh.vertices)
        corners.push_back({v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b, v.color.a});

    std::vector<unsigned int> remap(corners.size());
    const size_t unique = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(), corners.data(),
                                                      corners.size(), sizeof(Corner));
    std::vector<Corner> welded(unique);
    meshopt_remapVertexBuffer(welded.data(), corners.data(), corners.size(), sizeof(Corner), remap.data());
    std::vector<unsigned int> weldedIndices(indices.size());
    meshopt_remapIndexBuffer(weldedIndices.data(), indices.data(), indices.size(), remap.data());

    // Rounded down to whole triangles, at least one: 30 indices at ratio 0.25 give 7, then 6.
    const size_t target = std::max<size_t>(3, size_t(float(indices.size()) * ratio) / 3 * 3);
    std::vector<unsigned int> out(weldedIndices.size());
    float error = 0;
    // May stop above the target when maxError is reached first.
    const size_t count = meshopt_simplify(out.data(), weldedIndices.data(), weldedIndices.size(), &welded[0].x,
                                          welded.size(), sizeof(Corner), target, maxError, 0, &error);

    eng::Mesh result;
    result.name = mesh.name;
    result.lodBelowPixelsPerUnit = mesh.lodBelowPixelsPerUnit;
    for (size_t t = 0; t + 2 < count; t += 3) {
        const Corner& a = welded[out[t]];
        const Corner& b = welded[out[t + 1]];
        const Corner& c = welded[out[t + 2]];
        const eng::Vec3 pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z}, pc{c.x, c.y, c.z};
        const eng::Vec3 n = eng::Vec3::Cross(pb - pa, pc - pa);
        if (n.Length() < 1e-8f) continue;  // collapsed to a line
        const eng::Vec3 normal = n.Normalized();
        for (const Corner* k : {&a, &b, &c}) {
            eng::Vertex v;
            v.position = {k->x, k->y, k->z};
            v.normal = normal;
            v.color = {k->r, k->g, k->b, k->a};
            result.indices.push_back(uint32_t(result.vertices.size()));
            result.vertices.push_back(v);
        }
    }
    return result;
}

#else

bool CanSimplify() { return false; }

// Ratio is ignored here, so triangle counts stay unchanged.
eng::Mesh SimplifyFlatShaded(const eng::Mesh& mesh, float, float) { return mesh; }

#endif

}  // namespace island_art
