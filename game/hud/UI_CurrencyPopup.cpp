/*
 * Runs the flight that the currency pieces share and leaves the counter, the balance and the
 * sparkle to the subclasses. StartMovement fixes the target before the base class takes over.
 * ScaleOverTime arms a size animation that StepFrame advances, and Pay stops it and credits the
 * share.
 */
#include "game/hud/UI_CurrencyPopup.h"

#include <algorithm>

#include "game/ui/UI_ParticleBurst.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/ui/Text.h"

eng::Vec2 UI_CurrencyPopup::CounterTarget() {
    eng::Text* label = CounterLabel();
    if (!label) {
        const eng::Vec3 here = transform().position();  // nowhere to fly: it lands where it is
        return {here.x, here.y};
    }
    const auto& glyphs = label->glyphs();
    eng::Vec3 local{0, 0, 0};
    // A first glyph at x 10 with advance 30 gives 25, its middle; without glyphs the label's own
    // origin is the target.
    if (!glyphs.empty()) local.x = glyphs.front().x + glyphs.front().advance * 0.5f;
    const eng::Vec3 w = label->transform().TransformPoint(local);
    return {w.x, w.y};
}

void UI_CurrencyPopup::StartMovement() {
    TakeReferences();
    target = CounterTarget();
    scaling_ = false;
    UI_RewardPiece::StartMovement();
}

void UI_CurrencyPopup::ScaleOverTime(float time) {
    scaling_ = true;
    scaleTime_ = time;
    scaleElapsed_ = 0;
    scaleFrom_ = transform().localScale;
}

void UI_CurrencyPopup::StepFrame(float dt) {
    if (!scaling_) return;
    const float p = scaleTime_ > 0 ? std::clamp(scaleElapsed_ / scaleTime_, 0.0f, 1.0f) : 1.0f;
    const eng::Vec3 to{finalScale, finalScale, finalScale};
    transform().localScale = scaleFrom_ + (to - scaleFrom_) * p;
    scaleElapsed_ += dt * scale_speed;
    if (scaleElapsed_ > scaleTime_) scaling_ = false;
}

void UI_CurrencyPopup::Pay(bool effects) {
    scaling_ = false;
    AddToCurrency();
    // The share is already credited here, so skipping the effects costs the player nothing.
    if (!effects) return;
    if (UI_ParticleBurst* s = Sparkle()) s->Play();
    if (!sound_arrive.empty()) eng::SoundMixer::Default().Play(sound_arrive);
}
