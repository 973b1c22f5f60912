#pragma once
// Gives the game scene's camera to the player's fingers: owns the engine's camera controller
// (drag to pan, pinch or wheel to zoom) for as long as the scene lives, bounded to the board.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class CameraController;
}

class CameraRig : public eng::Component {
  public:
    eng::Vec2 boundsMin{0, 0};
    eng::Vec2 boundsMax{0, 0};
    // Orthographic half-heights the fingers may zoom between (most zoomed in, most zoomed out).
    float minZoom = 20.0f;
    float maxZoom = 160.0f;

    CameraRig();
    ~CameraRig() override;

    void Awake() override;
    void OnDestroy() override;

    eng::CameraController* controller() const { return controller_.get(); }

  private:
    std::unique_ptr<eng::CameraController> controller_;
};
