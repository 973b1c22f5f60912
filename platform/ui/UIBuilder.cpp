/*
 * Builds interface objects in code by creating a game object, adding its components and writing
 * their starting values. NewRect is the shared step for child elements: NewImage and NewText call
 * it and add their graphic to the same object, while NewButton puts a Button on a NewImage and
 * hangs a NewText label below it. The functions return a component, not the game object, which
 * callers reach through gameObject().
 */
#include "platform/ui/UIBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

Canvas* UIBuilder::NewOverlayCanvas(Scene& scene, std::string name, float match) {
    GameObject* go = scene.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    auto* s = go->AddComponent<CanvasScaler>();
    s->matchWidthOrHeight = match;
    return c;
}

Canvas* UIBuilder::NewWorldCanvas(Scene& scene, std::string name, Vec2 size) {
    GameObject* go = scene.CreateObject(std::move(name));
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    auto* c = go->AddComponent<Canvas>();
    // Set explicitly because NewOverlayCanvas relies on the Canvas default mode. No CanvasScaler
    // is added here.
    c->renderMode = RenderMode::WorldSpace;
    return c;
}

RectTransform* UIBuilder::NewRect(GameObject* parent, std::string name, Vec2 pos, Vec2 size) {
    GameObject* go = parent->CreateChild(std::move(name));
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Image* UIBuilder::NewImage(GameObject* parent, std::string name, Vec2 pos, Vec2 size, int sprite) {
    RectTransform* rt = NewRect(parent, std::move(name), pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    return img;
}

Text* UIBuilder::NewText(GameObject* parent, std::string name, Vec2 pos, Vec2 size, std::string text, float fontSize) {
    RectTransform* rt = NewRect(parent, std::move(name), pos, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    return t;
}

Button* UIBuilder::NewButton(GameObject* parent, std::string name, Vec2 pos, Vec2 size, std::string label) {
    Image* img = NewImage(parent, std::move(name), pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    // Position and size are left empty because the label is stretched over the button right after.
    // Text's constructor turns raycastTarget off, so the label does not take touches aimed at the
    // button's image.
    Text* t = NewText(img->gameObject(), "Text", {}, {}, std::move(label));
    t->rectTransform()->StretchToParent();
    return b;
}

}  // namespace eng
