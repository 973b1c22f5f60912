#pragma once
#include "platform/core/Component.h"

namespace eng {

class GameObject;

// Opacity, touch blocking and interactivity for a whole subtree. Groups multiply down the tree
// (alpha) or combine with "and" (interactable, blocksRaycasts) until a group that ignores its
// parents. Only active, enabled groups count.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined values for an object, from the groups on it and above it.
    static float InheritedAlpha(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
};

}  // namespace eng
