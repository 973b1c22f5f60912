#pragma once
// One bird of the spawner's pool: started at a point off the view, it flies straight over the
// island towards the middle of the view and on past it, beating its wings, until it is far enough
// out to go back to the pool.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Random;
class Transform;
}  // namespace eng

class BirdController : public eng::Component {
  public:
    // Birds fly at this height over the board.
    static constexpr float kFlightHeight = 8.1f;
    // The middle of the view at flight height lies this far north of the camera.
    static constexpr float kViewAhead = 67.0f;
    // A bird farther than this from the middle of the view has left it and returns to the pool.
    static constexpr float kRange = 200.0f;
    // This flight's speed lies within this fraction of speed_origin either way.
    static constexpr float kSpeedSpread = 0.2f;

    float speed_origin = 12.0f;     // world units per second (template setting)
    float speed = 0;                // this flight's
    bool movement = false;          // flying
    eng::Transform* cam = nullptr;  // the main camera's, found when the bird is created
    eng::Random* random = nullptr;  // the spawner's stream; null: the game's own

    // The wings' pivots, turned about the body's long axis to beat (scene content; optional).
    eng::Transform* wingLeft = nullptr;
    eng::Transform* wingRight = nullptr;
    float flapsPerSecond = 2.4f;
    float flapDegrees = 34.0f;     // half the swing of a beat
    float wingLiftDegrees = 8.0f;  // the wings' rest above level

    void Awake() override;
    void Update() override;

    void SpawnBird(eng::Vec3 _spawnPos);
    void HideBird();

    // The point the bird heads for and measures its range from: the middle of the view at its own
    // height ((0, y, 67) without a camera).
    eng::Vec3 ViewCentre() const;
    // The wings' current angle above level, in degrees (positive: raised).
    float WingAngle() const { return wingAngle_; }

  private:
    void BeatWings(float dt);
    float flapPhase_ = 0;  // radians
    float wingAngle_ = 0;
};
