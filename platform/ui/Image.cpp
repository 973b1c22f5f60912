/*
 * Clamps a filled image's amount to 0..1 (other types count as 1), maps the fill origin to a start
 * angle, and adds the sprite, type, fill and aspect fields to a digest.
 */
#include "platform/ui/Image.h"

#include "platform/core/Redraw.h"

namespace eng {

float Image::effectiveFill() const {
    if (type != Type::Filled) return 1;
    if (!(fillAmount > 0)) return 0;  // also NaN
    return fillAmount > 1 ? 1 : fillAmount;
}

float Image::fillStartDegrees() const {
    switch (fillOrigin) {
        case Right: return 0;
        case Top: return 90;
        case Left: return 180;
        default: return 270;
    }
}

void Image::MixLook(Digest& d) const {
    d.Add(sprite);
    d.Add(type);
    d.Add(fillMethod);
    d.Add(fillAmount);
    d.Add(fillOrigin);
    d.Add(fillClockwise);
    d.Add(preserveAspect);
}

}  // namespace eng
