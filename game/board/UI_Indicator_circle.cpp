/*
 * Shows a ring above the pressed point and fills it in small timed steps. StartCircleFill resets
 * the ring and starts the routine that fills it; StopCircleFill ends that routine and hides both
 * images, whether or not the ring was full.
 */
#include "game/board/UI_Indicator_circle.h"

#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Image.h"

void UI_Indicator_circle::Start() {
    if (img_circle_top) img_circle_top->SetEnabled(false);
    if (img_circle_back) img_circle_back->SetEnabled(false);
}

void UI_Indicator_circle::StartCircleFill(eng::Vec2 _pos) {
    // Screen-space widget: its world position is in screen pixels.
    transform().SetPosition({_pos.x, _pos.y + 160.0f, 0.0f});
    if (img_circle_top) {
        img_circle_top->fillAmount = 0;
        img_circle_top->SetEnabled(true);
    }
    if (img_circle_back) img_circle_back->SetEnabled(true);
    circleMove = true;
    value = 5;
    value_actual = 0;
    // A fill still running would go on adding to value_actual beside the new one.
    routine_.Stop();
    routine_ = eng::StartRoutine(this, StartCount());
}

eng::Routine UI_Indicator_circle::StartCount() {
    if (!circleMove) co_return;
    for (int i = 0; float(i) < value; ++i) {
        co_await eng::Seconds{0.001f};
        value_actual += 1;
        // With value at 5 the ring goes 0.2, 0.4, 0.6, 0.8, 1.0.
        if (img_circle_top) img_circle_top->fillAmount = value_actual / value;
    }
    if (value_actual == value) circleMove = false;
}

void UI_Indicator_circle::StopCircleFill() {
    routine_.Stop();
    if (img_circle_top) img_circle_top->SetEnabled(false);
    if (img_circle_back) img_circle_back->SetEnabled(false);
}

bool UI_Indicator_circle::IsShowing() const { return img_circle_top && img_circle_top->enabled(); }
