#pragma once
// Keeps a second camera at the main camera's zoom. The second camera hangs under the main one, so
// it follows its position and turn by itself; only the orthographic size needs copying.
#include "platform/core/Component.h"

namespace eng {
class Camera;
}

class CameraMovementDuplicator : public eng::Component {
  public:
    eng::Camera* mainCamera = nullptr;  // set by the scene
    eng::Camera* thisCamera = nullptr;  // its own, found when it first starts

    void Start() override;
    // After the camera controls have zoomed this frame, so the two never differ on screen.
    void LateUpdate() override;
};
