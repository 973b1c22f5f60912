#pragma once
// CPU-side meshes and materials, referenced by id from scene objects. The GL backend uploads them;
// headless builds keep them as plain data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Color color{1, 1, 1, 1};  // vertex colour, multiplied by the material's colour
    Vec2 uv;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    uint32_t version = 0;           // bump after editing so the backend re-uploads
    // A low-detail stand-in is registered as "<name>@lod1", "<name>@lod2", ... and drawn instead
    // of <name> while the camera shows fewer than this many pixels per world unit (0: never).
    // The renderer picks the stand-in with the smallest threshold still above the view's scale.
    float lodBelowPixelsPerUnit = 0;
};

// "<base>@lod<level>", the name of a mesh's low-detail stand-in.
std::string LodMeshName(std::string_view base, int level);

using MeshId = int32_t;  // -1: none

// Process-wide registry of meshes by name (content registers them at start).
class MeshLibrary {
  public:
    static MeshId Register(Mesh mesh);  // replaces a mesh of the same name
    static MeshId Find(std::string_view name);
    static const Mesh* Get(MeshId id);
    static Mesh* GetMutable(MeshId id);
    static size_t Count();
};

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 0};
    float saturation = 1.0f;  // 0 draws in greyscale
    bool unlit = false;
    bool transparent = false;
    int renderQueue = 0;   // higher draws later
    float waveHeight = 0;  // > 0: vertices rise and fall in slow swells (the sea), with a light shimmer
};

using MaterialId = int32_t;  // -1: none

class MaterialLibrary {
  public:
    static MaterialId Register(Material m);  // replaces a material of the same name
    static MaterialId Find(std::string_view name);
    static const Material* Get(MaterialId id);
    static Material* GetMutable(MaterialId id);
    static size_t Count();
};

}  // namespace eng
