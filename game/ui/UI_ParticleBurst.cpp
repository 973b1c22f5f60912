/*
 * Awake builds the hidden child images, Play gives each a fresh direction and spin and shows it,
 * and Update moves the whole set from one shared age until the lifetime is used up, then hides it.
 * A frame's pose is computed from the age and not added to the last pose, so Play may be called in
 * mid-burst.
 */
#include "game/ui/UI_ParticleBurst.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void UI_ParticleBurst::Awake() {
    sparks_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        eng::GameObject* g = gameObject()->CreateChild("Spark" + std::to_string(i));
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
        auto* img = g->AddComponent<eng::Image>();
        img->sprite = sprite;
        img->color = color;
        img->raycastTarget = false;
        g->SetActive(false);
        sparks_.push_back({img, {}, 0});
    }
}

void UI_ParticleBurst::Play() {
    ++plays_;
    age_ = 0;
    playing_ = true;
    // With 8 sparks the directions are 45 degrees apart, and the jitter shifts each by at most
    // 13.5.
    for (size_t i = 0; i < sparks_.size(); ++i) {
        // Evenly round the circle with a little jitter, so a burst never clumps on one side.
        float a = (float(i) + random_.Range(-0.3f, 0.3f)) / float(sparks_.size()) * 6.2831853f;
        float reach = random_.Range(0.6f, 1.0f);
        sparks_[i].dir = {std::cos(a) * reach, std::sin(a) * reach};
        sparks_[i].spin = random_.Range(-200.0f, 200.0f);
        sparks_[i].img->gameObject()->SetActive(true);
    }
}

void UI_ParticleBurst::Update() {
    if (!playing_) return;
    age_ += eng::Time().deltaTime();
    // A lifetime of zero or less ends the burst on its first update instead of dividing by it.
    const float t = lifetime > 0 ? age_ / lifetime : 1;
    if (t >= 1) {
        playing_ = false;
        for (Spark& s : sparks_) s.img->gameObject()->SetActive(false);
        return;
    }
    const float out = eng::EvaluateEase(eng::Ease::OutQuad, t);
    for (Spark& s : sparks_) {
        eng::GameObject* g = s.img->gameObject();
        auto* rt = g->GetComponent<eng::RectTransform>();
        rt->anchoredPosition = s.dir * (distance * out);
        // At half the lifetime a spark has 65% of its size and 75% of its opacity.
        const float k = 1.0f - 0.7f * t;
        rt->sizeDelta = {size * k, size * k};
        g->transform().localRotation = eng::Quat::AngleAxis(s.spin * age_, {0, 0, 1});
        s.img->color.a = color.a * (1.0f - t * t);
    }
}
