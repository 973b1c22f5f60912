#pragma once
// Spins its object about its own y axis, 100 degrees a second (windmill sails and the like).
// Stands still while the player asks for reduced motion.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Rotate : public eng::Component {
  public:
    static constexpr float kDegreesPerSecond = 100.0f;

    eng::Vec3 angle{};  // Euler angles in degrees, taken from the object when it first starts

    void Start() override;
    void Update() override;
};
