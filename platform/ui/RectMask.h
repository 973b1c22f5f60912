#pragma once
#include "platform/core/Component.h"

namespace eng {

// Clips the element's children to its rectangle: they are drawn only inside it (the renderer uses
// the rectangle as a scissor) and the pointer reaches them only inside it.
class RectMask : public Component {};

}  // namespace eng
