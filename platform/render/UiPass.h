#pragma once
// Turns the canvases of the running scene into UI batcher quads: images (simple, 9-sliced,
// filled, rounded plain panels) and rich-text labels with inline sprites, in drawing order.
#include "platform/ui/UIRect.h"

namespace eng {

class UiBatcher;
class FontAtlas;
class SpriteAtlas;
class Canvas;
class GameObject;
class Image;
class Text;

class UiPass {
  public:
    // Corner radius, in canvas units, of a sliced image with no sprite (a plain rounded panel).
    static constexpr float kPanelRadius = 28.0f;

    UiPass(UiBatcher& ui, FontAtlas& font, SpriteAtlas& sprites) : ui_(ui), font_(font), sprites_(sprites) {}
    void DrawCanvases();
    void DrawCanvas(Canvas& canvas);

  private:
    void DrawTree(GameObject& obj, Canvas& canvas);
    void DrawImage(Image& img, Canvas& canvas);
    void DrawText(Text& txt, Canvas& canvas);

    UiBatcher& ui_;
    bool hasClip_ = false;
    UIRect clip_;
    FontAtlas& font_;
    SpriteAtlas& sprites_;
};

}  // namespace eng
