/*
 * Moves a UI element about its resting place with a shake that is drawn once and then replayed by
 * a tween. Start notes the rest position, draws the points and begins the tween unless reduced
 * motion is on. Each tick passes through ShakeOffset to the anchored position, and settings
 * changes stop or restart the tween while the component is enabled.
 */
#include "game/progression/UI_Menu_CircleRandomMovement.h"

#include <algorithm>
#include <cmath>

#include "game/persistence/PlayerSettings.h"
#include "game/progression/IslandProgress.h"
#include "platform/core/GameObject.h"
#include "platform/services/Random.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

std::vector<eng::Vec2> UI_Menu_CircleRandomMovement::ShakePoints(int32_t _steps, float _strength, float _randomness) {
    const int32_t n = std::max(1, _steps);
    std::vector<eng::Vec2> out;
    eng::Random& rnd = MenuRandom();
    float angle = rnd.Range(0.0f, 360.0f);
    for (int32_t k = 0; k < n; ++k) {
        // The next direction is the opposite of the last, give or take the randomness: from 30
        // degrees with a randomness of 90 it falls between 120 and 300.
        if (k > 0) angle = angle + 180.0f + rnd.Range(-_randomness, _randomness);
        // With n = 5 and a strength of 60 the lengths are 60, 48, 36, 24 and 12.
        const float fade = 1.0f - float(k) / float(n);  // fading out: each step shorter
        const float a = angle * kPi / 180.0f;
        out.push_back({std::cos(a) * _strength * fade, std::sin(a) * _strength * fade});
    }
    return out;
}

eng::Vec2 UI_Menu_CircleRandomMovement::ShakeOffset(float _t, const std::vector<eng::Vec2>& _points) {
    if (_points.empty()) return {};
    // From rest through each point and back to rest: n + 1 legs.
    const float t = std::clamp(_t, 0.0f, 1.0f);
    const size_t legs = _points.size() + 1;
    const float x = t * float(legs);
    // At t = 1, x equals the number of legs, so the index is held on the last leg and f becomes 1,
    // which lands exactly at rest. With 5 points there are 6 legs: t = 0.25 gives x = 1.5, halfway
    // from the first point to the second.
    const size_t leg = std::min(size_t(x), legs - 1);
    const float f = x - float(leg);
    const eng::Vec2 from = leg == 0 ? eng::Vec2{} : _points[leg - 1];
    const eng::Vec2 to = leg < _points.size() ? _points[leg] : eng::Vec2{};
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

void UI_Menu_CircleRandomMovement::Start() {
    if (auto* r = gameObject()->GetComponent<eng::RectTransform>()) startPos = r->anchoredPosition;
    started_ = true;
    points_ = ShakePoints(std::max(1, int32_t(std::lround(float(vibrato) * duration))), strength, randomness);
    if (!PlayerSettings::Get().reducedMotion()) Begin();
}

void UI_Menu_CircleRandomMovement::OnEnable() {
    settingsSub_ = eng::Subscription(PlayerSettings::Get().changed, [this](const PlayerSettingsValues& _v) {
        // Before Start there are no points and no rest position yet; Start reads the setting
        // itself.
        if (!started_) return;
        if (_v.reducedMotion) Stop();
        else if (!tween_.IsActive()) Begin();
    });
}

void UI_Menu_CircleRandomMovement::OnDisable() {
    settingsSub_.Reset();
    tween_.Kill();
}

void UI_Menu_CircleRandomMovement::Begin() {
    auto* r = gameObject()->GetComponent<eng::RectTransform>();
    if (!r || duration <= 0) return;
    t_ = 0;
    tween_ = eng::Tween::To([this] { return t_; },
                            [this, r](float _v) {
                                t_ = _v;
                                const eng::Vec2 o = ShakeOffset(_v, points_);
                                r->anchoredPosition = {startPos.x + o.x, startPos.y + o.y};
                            },
                            1.0f, duration)
                 .SetEase(eng::Ease::InOutQuart)
                 .SetLoops(-1, eng::LoopType::Yoyo)
                 .SetTarget(gameObject());
}

void UI_Menu_CircleRandomMovement::Stop() {
    tween_.Kill();
    // The rest position is written back because the last tick may have left the circle anywhere
    // along its path.
    if (auto* r = gameObject()->GetComponent<eng::RectTransform>()) r->anchoredPosition = startPos;
}
