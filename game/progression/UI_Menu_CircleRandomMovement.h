#pragma once
// A background circle of the menu that drifts: a shake of its position that fades out over
// `duration` seconds, played forth and back forever, eased in-out-quart. Still when the player
// asks for reduced motion.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

class UI_Menu_CircleRandomMovement : public eng::Component {
  public:
    float duration = 5;
    float strength = 60;
    int32_t vibrato = 1;
    float randomness = 90;
    eng::Vec2 startPos{};

    // The shake's offset at point `_t` (0..1) of one cycle: through `_points` (one per vibrato
    // step, each already scaled), fading to none at the end.
    static eng::Vec2 ShakeOffset(float _t, const std::vector<eng::Vec2>& _points);
    // The shake's points (vibrato × duration of them): `_steps` directions, each turned from the opposite of the last
    // by up to
    // `_randomness` degrees, of length `_strength` fading to 0 step by step.
    static std::vector<eng::Vec2> ShakePoints(int32_t _steps, float _strength, float _randomness);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool Moving() const { return tween_.IsActive(); }

  private:
    void Begin();
    void Stop();
    std::vector<eng::Vec2> points_;
    eng::Tween tween_;
    float t_ = 0;
    bool started_ = false;
    eng::Subscription settingsSub_;
};
