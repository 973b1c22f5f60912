/*
 * Lists each Graphic from its constructor to its destructor and condenses how the active ones of
 * one engine look into a single number, so a change can be noticed without any setter reporting
 * it. It also combines colour, tint and group opacity into the colour to draw.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Redraw.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
std::vector<Graphic*>& Graphics() {
    static std::vector<Graphic*> all;
    return all;
}
}  // namespace

Graphic::Graphic() { Graphics().push_back(this); }

Graphic::~Graphic() {
    std::vector<Graphic*>& all = Graphics();
    // Usually the newest go first (a scene unloads children before parents).
    auto it = std::find(all.rbegin(), all.rend(), this);
    // A reverse iterator's base() is one place past its element, so the step with next is needed:
    // in {A, B, C} with it at B, it.base() is C and next(it).base() is B.
    if (it != all.rend()) all.erase(std::next(it).base());
}

uint64_t Graphic::LookStamp(const Engine* engine) {
    Digest d;
    for (const Graphic* g : Graphics()) {
        const GameObject* go = g->gameObject();
        // Graphics are listed from construction on, so one may not have an object or a scene yet.
        if (!go || !go->scene() || go->scene()->engine() != engine || !g->isActiveAndEnabled()) continue;
        d.Add(g);
        // Under a group faded out nothing of it shows: only that it is hidden counts.
        const float shown = CanvasGroup::InheritedAlpha(go);
        d.Add(shown);
        // Written as a negation so that a NaN alpha also counts as hidden.
        if (!(shown > 0)) continue;
        d.Add(g->color);
        d.Add(g->tint);
        const Transform& t = go->transform();
        d.Add(t.localPosition);
        d.Add(t.localRotation);
        d.Add(t.localScale);
        if (const RectTransform* rt = g->rectTransform()) {
            d.Add(rt->anchorMin.value());
            d.Add(rt->anchorMax.value());
            d.Add(rt->pivot.value());
            d.Add(rt->anchoredPosition.value());
            d.Add(rt->sizeDelta.value());
        }
        g->MixLook(d);
    }
    return d.value;
}

void Graphic::MixLook(Digest&) const {}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

// Alphas multiply: colour 0.8, tint 0.5 and groups 0.5 give 0.2. The groups affect alpha alone,
// never red, green or blue.
Color Graphic::EffectiveColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= CanvasGroup::InheritedAlpha(gameObject());
    return c;
}

bool Graphic::IsVisible() const { return isActiveAndEnabled() && EffectiveColor().a > 0; }

}  // namespace eng
