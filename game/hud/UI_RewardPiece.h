#pragma once
// One flying piece of a reward: launched from where the reward was earned, it scatters a little,
// waits a moment, then flies along a curve to its counter and pays its share when it gets there.
// The currency pieces and the resource piece share this motion; each says where it flies, how
// long it waits, how its size changes and what it pays. The motion runs in Update while the piece
// is shown; a hidden piece sits in its controller's pool.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

class DataContainer;
class UI_ResourcesPopupController;

class UI_RewardPiece : public eng::Component {
  public:
    UI_ResourcesPopupController* popupController = nullptr;
    DataContainer* dataC = nullptr;

    double amount = 1;  // this piece's share of the reward
    bool finished = false;
    eng::Vec3 startPos, middlePos;
    eng::Vec2 target;

    float phase1_duration = 0.35f;  // scatter seconds
    float scale_speed = 1.0f;
    float radius = 110.0f;   // scatter radius
    float arcHeight = 0.3f;  // bend of the flight curve
    float count = 0;         // progress along the curve, 0..1
    eng::Vec3 point_0, point_1, point_2, point_3, point_4;
    bool moveToTarget_2 = false;

    eng::RectTransform* rectTransform = nullptr;
    eng::Button* button = nullptr;

    // Where a piece lands: within this distance (x-y) of its target.
    static constexpr float kArrivalDistance = 3.0f;

    void Awake() override;
    void Update() override;

    // A scatter point round `center`: a random angle, independent random radii along x and y.
    static eng::Vec3 RandomCircle(eng::Vec3 center, float radius);
    void ResetMiddlePos();
    // Begins the scatter and, after the piece's delay, the flight.
    virtual void StartMovement();
    // Ends the scatter and starts the curved flight.
    void ChangeBool();
    void MoveToTarget_2();
    // Pays the piece's share and puts it back in its pool. `effects`: with the counter's sparkle
    // and sound (not when everything in the air is landed at once).
    void Land(bool effects = true);

    // Shown and not yet landed.
    bool flying() const;
    // 0 scattering, 1 waiting for the flight, 2 flying.
    int stage() const { return moveToTarget_2 ? 2 : (scattering_ ? 0 : 1); }

  protected:
    virtual float FlightDelay() = 0;
    virtual float FlightSpeed() = 0;      // fraction of the curve per second
    virtual void BeginFlightScale() = 0;  // the size change that goes with the flight
    virtual void StepFrame(float /*dt*/) {}
    virtual void Pay(bool effects) = 0;
    virtual void OnLanded() {}

    void TakeReferences();
    bool scattering_ = false;
    float scatterTime_ = 0;
    bool waitingFlight_ = false;
    float delayLeft_ = 0;
};
