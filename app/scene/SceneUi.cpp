/*
 * Puts images, texts, buttons and canvas groups on interface objects for the scene builders. The
 * helpers stack: UiPillButton uses UiSliced, which uses UiImage, and both label builders end in
 * TextOn and differ only in the rectangle of the new child. Each call adds a new component without
 * looking for one already there, so call it once per object.
 */
#include "app/scene/SceneUi.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

eng::Image* UiImage(eng::GameObject* obj, eng::Color c, int sprite, bool raycast) {
    auto* img = obj->AddComponent<eng::Image>();
    img->color = c;
    img->sprite = sprite;
    img->raycastTarget = raycast;
    return img;
}

eng::Image* UiSliced(eng::GameObject* obj, eng::Color c, int sprite, bool raycast) {
    eng::Image* img = UiImage(obj, c, sprite, raycast);
    img->type = eng::Image::Type::Sliced;
    return img;
}

namespace {

eng::Text* TextOn(eng::GameObject* obj, const std::string& text, float size, eng::Color c, eng::TextAlignment align) {
    auto* t = obj->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    return t;
}

}  // namespace

eng::Text* UiLabel(eng::GameObject* parent, const std::string& name, const std::string& text, float size, eng::Color c,
                   eng::TextAlignment align) {
    return TextOn(UiChild(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0}), text, size, c, align);
}

eng::Text* UiLabelAt(eng::GameObject* parent, const std::string& name, const std::string& text, float size,
                     eng::Color c, eng::Vec2 pos, eng::Vec2 box, eng::TextAlignment align) {
    return TextOn(UiAt(parent, name, pos, box), text, size, c, align);
}

eng::Button* UiPillButton(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                          eng::Color face, int sprite) {
    eng::GameObject* obj = UiAt(parent, name, pos, size);
    // The face must be a raycast target, since it is the part of the button that touches hit.
    UiSliced(obj, face, sprite, true);
    return obj->AddComponent<eng::Button>();
}

eng::CanvasGroup* UiGroup(eng::GameObject* obj, bool on) {
    auto* g = obj->AddComponent<eng::CanvasGroup>();
    // The three go together: a group with alpha 0 that still blocked raycasts would swallow
    // touches meant for what lies under it.
    g->alpha = on ? 1.0f : 0.0f;
    g->interactable = on;
    g->blocksRaycasts = on;
    return g;
}
