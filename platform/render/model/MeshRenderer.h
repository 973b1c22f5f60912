#pragma once
#include "platform/core/Component.h"
#include "platform/render/model/Mesh.h"

namespace eng {

// Draws a mesh with a material at its object's transform. Objects with the same mesh and material
// are drawn together in one instanced call.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshId m, MaterialId mat) : mesh(m), material(mat) {}
    MeshId mesh = -1;
    MaterialId material = -1;
    Color tint{1, 1, 1, 1};  // per-instance colour multiplier
    bool castShadows = true;
};

// Scene lighting: one directional light and an ambient term.
class Light : public Component {
  public:
    Vec3 direction{-0.4f, -1.0f, 0.5f};
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1.0f;
    Color ambient{0.55f, 0.6f, 0.7f, 1};
};

}  // namespace eng
