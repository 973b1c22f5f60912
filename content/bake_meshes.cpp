// orvale_bake_meshes FILE: writes the simplified edge features, as this build's simplifier makes
// them, into FILE (content/meshes/edges_simplified.bin), for the browser build, which has no
// simplifier. Run it again whenever the edge features or the simplification change; the content
// tests fail while the file in the sources differs from what the simplifier makes.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/meshes/BakedMeshes.h"
#include "content/meshes/IslandArt.h"
#include "content/meshes/Simplify.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    if (!island_art::CanSimplify()) {
        std::fprintf(stderr, "this build has no simplifier (libmeshoptimizer-dev)\n");
        return 1;
    }
    std::vector<eng::Mesh> simplified;
    size_t before = 0, after = 0;
    for (const eng::Mesh& full : SimplifiedEdgeFeatureSources()) {
        eng::Mesh m = SimplifyEdgeFeature(full);
        m.name = full.name;
        before += full.indices.size() / 3;
        after += m.indices.size() / 3;
        simplified.push_back(std::move(m));
    }
    std::string bytes;
    if (!island_art::WriteBakedMeshes(simplified, bytes)) {
        std::fprintf(stderr, "a mesh has too many corners for the file\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu meshes, %zu -> %zu triangles, %zu bytes in %s\n", simplified.size(), before, after, bytes.size(),
                argv[1]);
    return 0;
}
