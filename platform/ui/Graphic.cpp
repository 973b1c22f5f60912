/*
 * Derives what a renderer needs from the graphic's own fields and the objects above it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

Color Graphic::EffectiveColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // Walks up the parents on each call; colour alpha 0.8, tint 0.5 and one group at 0.5 give 0.2.
    c.a *= CanvasGroup::InheritedAlpha(gameObject());
    return c;
}

bool Graphic::IsVisible() const { return isActiveAndEnabled() && EffectiveColor().a > 0; }

}  // namespace eng
