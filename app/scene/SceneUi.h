#pragma once
// The building blocks every scene builder lays its interface out with: the shared colours,
// rectangles and child objects, images, labels, pill buttons and canvas groups.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
}  // namespace eng

// The interface colours every scene shares (0xRRGGBB).
constexpr uint32_t kInk = 0x2D3A4A;   // dark text on light panels
constexpr uint32_t kPill = 0x1B2838;  // counters' backing, over sea and island alike
constexpr uint32_t kGreen = 0x3FBF5F;
constexpr uint32_t kRed = 0xE0493C;
constexpr uint32_t kBlue = 0x3E9BE0;
constexpr uint32_t kOrange = 0xF4A52C;
constexpr uint32_t kGold = 0xFFC53D;

// A rectangle of the interface as a layout table writes it: anchors, position from the anchors,
// size and pivot, in the canvas's reference units.
struct UiBox {
    eng::Vec2 aMin, aMax, pos, size;
    eng::Vec2 pivot{0.5f, 0.5f};
};

inline eng::RectTransform* UiRect(eng::GameObject* obj, eng::Vec2 aMin, eng::Vec2 aMax, eng::Vec2 pos, eng::Vec2 size,
                                  eng::Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = obj->GetComponent<eng::RectTransform>();
    if (!r) r = obj->AddComponent<eng::RectTransform>();
    r->Set(aMin, aMax, pos, size, pivot);
    return r;
}

inline eng::GameObject* UiChild(eng::GameObject* parent, const std::string& name, eng::Vec2 aMin, eng::Vec2 aMax,
                                eng::Vec2 pos, eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f}) {
    eng::GameObject* obj = parent->CreateChild(name);
    UiRect(obj, aMin, aMax, pos, size, pivot);
    return obj;
}

inline eng::RectTransform* UiRect(eng::GameObject* obj, const UiBox& box) {
    return UiRect(obj, box.aMin, box.aMax, box.pos, box.size, box.pivot);
}

inline eng::GameObject* UiChild(eng::GameObject* parent, const std::string& name, const UiBox& box) {
    return UiChild(parent, name, box.aMin, box.aMax, box.pos, box.size, box.pivot);
}

// A child of `size` centred `pos` away from its parent's centre.
inline eng::GameObject* UiAt(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
    return UiChild(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// An image on `obj`: its colour, its sprite of the atlas (-1: a plain rectangle) and whether it
// takes touches.
eng::Image* UiImage(eng::GameObject* obj, eng::Color c, int sprite = -1, bool raycast = true);

// The same image drawn sliced: rounded corners that keep their size at any size (a short one is a
// pill).
eng::Image* UiSliced(eng::GameObject* obj, eng::Color c, int sprite = -1, bool raycast = true);

// A label on a new child stretched over its parent.
eng::Text* UiLabel(eng::GameObject* parent, const std::string& name, const std::string& text, float size, eng::Color c,
                   eng::TextAlignment align = eng::TextAlignment::Center);

// A label on a new child of `box` centred `pos` away from its parent's centre.
eng::Text* UiLabelAt(eng::GameObject* parent, const std::string& name, const std::string& text, float size,
                     eng::Color c, eng::Vec2 pos, eng::Vec2 box, eng::TextAlignment align = eng::TextAlignment::Center);

// A button on a new child centred `pos` away from its parent's centre: a sliced face that takes the
// touches.
eng::Button* UiPillButton(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                          eng::Color face, int sprite = -1);

// A canvas group on `obj`, showing and taking touches or neither.
eng::CanvasGroup* UiGroup(eng::GameObject* obj, bool on);
