#pragma once
// Base of everything drawn on a canvas (images and texts): a colour, whether it takes the pointer,
// and the values a renderer needs, combined from the tree above it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Canvas;
class RectTransform;
class Engine;
struct Digest;

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplied into the colour by a button or slider for its pressed / disabled look.
    Color tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // colour x tint, with alpha multiplied by the canvas groups above: what to draw.
    Color EffectiveColor() const;
    // Drawn at all: active, enabled and not fully transparent.
    bool IsVisible() const;

    Graphic();
    ~Graphic() override;
    // A digest of how the active graphics of the engine's scene look: colour, tint, rectangle,
    // place, turn and size, and what each kind draws (a text's words, an image's sprite and fill).
    // It changes when any of them is changed, however it was written.
    static uint64_t LookStamp(const Engine* engine);

  protected:
    // What this kind of graphic draws from, beyond the common values.
    virtual void MixLook(Digest& d) const;
};

}  // namespace eng
