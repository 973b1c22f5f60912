#pragma once
// Shorthands for building interface trees in code (scene builders, templates, tests).
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;

class UIBuilder {
  public:
    // A root overlay canvas with a CanvasScaler for the 1080x1920 portrait reference.
    static Canvas* NewOverlayCanvas(Scene& scene, std::string name = "Canvas", float matchWidthOrHeight = 0);
    // A world-space canvas of the given size in world units, placed at the origin.
    static Canvas* NewWorldCanvas(Scene& scene, std::string name, Vec2 size);
    // A child element with a RectTransform: anchored at the parent's centre unless changed.
    static RectTransform* NewRect(GameObject* parent, std::string name, Vec2 pos = {}, Vec2 size = {100, 100});
    static Image* NewImage(GameObject* parent, std::string name, Vec2 pos, Vec2 size, int sprite = -1);
    static Text* NewText(GameObject* parent, std::string name, Vec2 pos, Vec2 size, std::string text,
                         float fontSize = 36);
    // An image with a button and a centred label child named "Text".
    static Button* NewButton(GameObject* parent, std::string name, Vec2 pos, Vec2 size, std::string label = "");
};

}  // namespace eng
