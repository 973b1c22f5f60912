#pragma once
// The design the four currency pieces share (coins, crowns, gems, arch points): each flies to the
// first character (the currency icon) of its counter on the heads-up display, grows or shrinks to
// `finalScale` on the way and adds its share to its currency when it lands.
#include <string>

#include "game/hud/UI_RewardPiece.h"

namespace eng {
class Text;
}
class UI_ParticleBurst;

class UI_CurrencyPopup : public UI_RewardPiece {
  public:
    float phase2_duration_orig = 0.9f;  // fraction of the curve per second
    float finalScale = 0.7f;
    std::string sound_arrive = "coin_tick";  // one short tick per piece (the mixer spaces them)

    // The counter it flies to (taken from the controller when missing).
    virtual eng::Text* CounterLabel() = 0;
    // Its landing point: the middle of the counter's first character, in screen space.
    eng::Vec2 CounterTarget();
    void StartMovement() override;
    // From the current local scale to finalScale; `time` seconds at scale_speed 1.
    void ScaleOverTime(float time);

  protected:
    float FlightSpeed() override { return phase2_duration_orig; }
    void BeginFlightScale() override { ScaleOverTime(phase2_duration_orig); }
    void StepFrame(float dt) override;
    void Pay(bool effects) override;
    virtual void AddToCurrency() = 0;
    virtual UI_ParticleBurst* Sparkle() = 0;

    bool scaling_ = false;
    float scaleTime_ = 0, scaleElapsed_ = 0;
    eng::Vec3 scaleFrom_;
};
