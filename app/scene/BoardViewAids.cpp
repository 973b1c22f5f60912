#include "app/scene/BoardViewAids.h"

#include <algorithm>

#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"

float BoardViewAids::LabelScale() const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || cam->orthographicSize <= 0) return 1;
    const float h = float(std::max(1, eng::engine().app().screenHeight));
    const float pixelsPerUnit = h / (2 * cam->orthographicSize);
    const float shown = labelTextWorldHeight * pixelsPerUnit;
    const float wanted = minLabelTextFraction * h;
    return std::clamp(wanted / shown, 1.0f, maxLabelScale);
}

void BoardViewAids::LateUpdate() {
    HexNodeGroupsLabelsManager* m = HexNodeGroupsLabelsManager::Instance();
    if (!m) return;
    const float s = LabelScale();
    for (UI_NodeGroupLabel* l : m->activeLabels) {
        if (!l) continue;
        eng::Transform& t = l->transform();
        if (t.localScale.x != s) t.localScale = {s, s, s};
    }
}
