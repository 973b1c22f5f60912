#pragma once
// A windmill on a wheat field: its cap turns into the wind (one wind for the whole island, from
// the south-south-west, so the sails face the player), and it wears the look of the field it
// stands in (lit up or greyed with its edge). The sails themselves spin by a Rotate.
#include <vector>

#include "platform/core/Component.h"

namespace eng {
class MeshRenderer;
class Transform;
}  // namespace eng

class Windmill : public eng::Component {
  public:
    static constexpr float kWindYawDegrees = 20.0f;

    eng::Transform* head = nullptr;         // the cap
    eng::MeshRenderer* field = nullptr;     // the wheat edge's renderer
    std::vector<eng::MeshRenderer*> parts;  // the tower, cap and sails

    // After the board has set the edges' looks and the tiles have moved this frame.
    void LateUpdate() override;
};
