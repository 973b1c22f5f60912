/*
 * Computes the combined alpha and permission values by walking from an object up through its
 * parents. The three queries share one walk and differ only in the callback, which returns false
 * to end it early.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace eng {
namespace {

// Visits the counting groups from the object upwards; stops after a group that ignores its parents.
template <typename Fn>
void ForGroups(const GameObject* obj, Fn&& fn) {
    for (const GameObject* g = obj; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->components()) {
            auto* cg = ComponentCast<const CanvasGroup>(c.get());
            if (!cg || !cg->enabled()) continue;
            if (!fn(*cg)) return;
            // The stop takes effect only after the object's remaining components, so another
            // enabled group beside this one still counts.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::InheritedAlpha(const GameObject* obj) {
    float a = 1;
    ForGroups(obj, [&](const CanvasGroup& cg) {
        // Clamped per group, so alphas of 2 and 0.5 give 0.5, not 1.
        a *= Clamp01(cg.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    ForGroups(obj, [&](const CanvasGroup& cg) {
        // One false settles an "and", so the walk ends here.
        ok = cg.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    ForGroups(obj, [&](const CanvasGroup& cg) {
        ok = cg.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace eng
