#include "game/rewards/Ads_Controller.h"

Ads_Controller* Ads_Controller::instance = nullptr;

void Ads_Controller::Awake() { instance = this; }

void Ads_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int32_t Ads_Controller::RevenueMultiplier() { return instance ? instance->actualrevX2Value : 1; }
