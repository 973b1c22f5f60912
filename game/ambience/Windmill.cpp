/*
 * Reapplies the cap's yaw and the field's current material every frame; without a field, the parts
 * keep theirs.
 */
#include "game/ambience/Windmill.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/model/MeshRenderer.h"

void Windmill::LateUpdate() {
    if (head) head->SetRotation(eng::Quat::AngleAxis(kWindYawDegrees, {0, 1, 0}));
    if (!field) return;
    for (eng::MeshRenderer* r : parts)
        if (r) r->material = field->material;
}
