#pragma once
// The two building blocks every scene builder lays its interface out with: anchor a rectangle on an
// object, and make a child object with its rectangle.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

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
