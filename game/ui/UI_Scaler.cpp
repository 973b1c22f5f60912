/*
 * ScaleUI sets the registered scalers and panels from the current screen and notes the six numbers
 * it read. Update compares these with the present ones each frame and runs ScaleUI again when one
 * differs.
 */
#include "game/ui/UI_Scaler.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

float UI_Scaler::MatchFor(float _width, float _height) {
    // A height of zero or less counts as narrow. 1080 by 1920 is 0.5625 and gives 0; 1536 by 2048
    // is 0.75 and gives 1.
    if (!(_height > 0)) return 0;
    return _width / _height >= kMatchHeightFromAspect ? 1.0f : 0.0f;
}

void UI_Scaler::Awake() { ScaleUI(); }

void UI_Scaler::Update() {
    const eng::Application& a = eng::engine().app();
    const float now[6] = {float(a.screenWidth), float(a.screenHeight), a.safeArea.x,
                          a.safeArea.y,         a.safeArea.width,      a.safeArea.height};
    if (!std::equal(now, now + 6, last_)) ScaleUI();
}

void UI_Scaler::ScaleUI() {
    const eng::Application& a = eng::engine().app();
    // At least 1, because the safe area is divided by these.
    const float w = float(std::max(1, a.screenWidth)), h = float(std::max(1, a.screenHeight));
    const float now[6] = {float(a.screenWidth), float(a.screenHeight), a.safeArea.x,
                          a.safeArea.y,         a.safeArea.width,      a.safeArea.height};
    std::copy(now, now + 6, last_);
    const float match = MatchFor(w, h);
    for (eng::CanvasScaler* s : canvasScalers)
        if (s) s->matchWidthOrHeight = match;
    // A safe area the platform did not give (or gave empty) is the whole screen.
    eng::Application::Rect safe = a.safeArea;
    if (!(safe.width > 0) || !(safe.height > 0)) safe = {0, 0, w, h};
    // On a screen 2000 high, a safe area 1800 high from y 100 gives anchors 0.05 and 0.95. The
    // upper corner is clamped from the lower one up, so a panel can't turn inside out.
    const eng::Vec2 lo{std::clamp(safe.x / w, 0.0f, 1.0f), std::clamp(safe.y / h, 0.0f, 1.0f)};
    const eng::Vec2 hi{std::clamp((safe.x + safe.width) / w, lo.x, 1.0f),
                       std::clamp((safe.y + safe.height) / h, lo.y, 1.0f)};
    for (eng::RectTransform* r : panelsToTransform)
        if (r) {
            r->anchorMin = lo;
            r->anchorMax = hi;
        }
}
