/*
 * Specialises the reward piece for a flying resource: it picks the icon, varies the delay, adjusts
 * speed and size in flight and credits the resource. Awake records the starting speed and size,
 * and StartMovement restores them so a piece can fly again.
 */
#include "game/hud/ResourcePopupController.h"

#include <algorithm>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void ResourcePopupController::Awake() {
    UI_RewardPiece::Awake();
    if (!main_controller) main_controller = popupController;
    startSpeed_ = phase2_duration;
    if (rectTransform) startSize_ = rectTransform->sizeDelta;
}

void ResourcePopupController::SetResource(int32_t _restype) {
    type = _restype;
    TakeReferences();
    if (!text_res) return;
    // Types count from 1 and the list from 0, so type 1 reads entry 0. Without a matching entry
    // the icon stays -1.
    int32_t icon = -1;
    if (dataC && _restype >= 1 && size_t(_restype - 1) < dataC->buildingsList.size())
        icon = dataC->buildingsList[size_t(_restype - 1)].icon_ID;
    text_res->SetText("<sprite=" + std::to_string(icon) + ">");
}

void ResourcePopupController::StartMovement() {
    // Each flight starts from the template's speed and size, not where the last one ended.
    phase2_duration = startSpeed_;
    // The recorded width is 0 if there was no rectangle at Awake; the current size is then kept.
    if (rectTransform && startSize_.x > 0) rectTransform->sizeDelta = startSize_;
    scale = false;
    UI_RewardPiece::StartMovement();
}

float ResourcePopupController::FlightDelay() { return eng::Random::Default().Range(0.4f, 0.8f); }

void ResourcePopupController::StepFrame(float dt) {
    if (moveToTarget_2 && phase2_duration_step > 0) phase2_duration += dt / phase2_duration_step;
    if (scale && rectTransform) {
        // Clamped to 1 so that a long frame lands on finalSize rather than overshooting it.
        const float k = std::clamp(scale_speed * dt, 0.0f, 1.0f);
        rectTransform->sizeDelta = rectTransform->sizeDelta + (finalSize - rectTransform->sizeDelta) * k;
    }
}

// Type 3 pays into resources[2]. A type without a resource is logged and adds nothing, which
// avoids indexing outside the list.
void ResourcePopupController::Pay(bool /*effects*/) {
    if (!dataC) return;
    const int32_t idx = type - 1;
    if (idx < 0 || size_t(idx) >= dataC->resources.size()) {
        eng::Log::Warning("resource piece: no resource for type " + std::to_string(type) + "; nothing added");
        return;
    }
    dataC->AddResource(idx, amount);
}

void ResourcePopupController::OnLanded() {
    if (img) img->SetActive(false);
    scale = false;
}
