#pragma once
// The look of one tile: the building drawn on each edge (recoloured for the connection hints)
// and the fixed edge anchors.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Mesh.h"

namespace eng {
class MeshRenderer;
class Transform;
}  // namespace eng

class HexNodeGroupsManager;

class HexMeshController : public eng::Component {
  public:
    // Which of the registry's looks an edge building currently has.
    enum class Look : uint8_t { normal, highlight, grey };

    std::array<eng::MeshRenderer*, 6> renderers{};
    std::array<eng::Transform*, 6> nodes_edge_transforms{};
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Renderers from the visual's "Edge0".."Edge5" children and anchors from children 1 to 6,
    // where the template did not set them.
    void CollectParts();

    void SetRendererMaterial_Highlight(int32_t _posInHex);
    void SetRendererMaterial_Grey(int32_t _posInHex);
    void SetRendererMaterial_Normal(int32_t _posInHex);
    void MoveForwardRenderers();
    void MoveBackwardRenderers();
    void AddMeshToPos(const eng::Template& _object, int32_t _pos);

    Look LookOf(int32_t _posInHex) const { return looks_[size_t(_posInHex)]; }
    // Some edge has a look other than normal.
    bool AnyTinted() const;

  private:
    void SetLook(int32_t _posInHex, Look _look);
    HexNodeGroupsManager* Registry();
    std::array<Look, 6> looks_{};
};
