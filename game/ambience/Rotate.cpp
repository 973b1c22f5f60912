#include "game/ambience/Rotate.h"

#include <cmath>

#include "game/persistence/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void Rotate::Start() { angle = transform().localEulerAngles(); }

void Rotate::Update() {
    if (PlayerSettings::Get().reducedMotion()) return;
    eng::RequestRedraw(eng::RedrawReason::Ambient);  // a slow steady turn: drawn at the ambient pace
    // Kept within one turn, so hours of spinning lose no precision.
    angle.y = std::fmod(angle.y + kDegreesPerSecond * eng::Time().deltaTime(), 360.0f);
    transform().SetLocalEulerAngles(angle);
}
