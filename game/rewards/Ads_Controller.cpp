/*
 * Grants a placement's reward immediately and supplies the current revenue multiplier. For a
 * level-up, InstantReward works out the crowns, closes the panel and hands the amount to the
 * flying popups, or adds it directly when there is no popup controller.
 */
#include "game/rewards/Ads_Controller.h"

#include "game/economy/DataContainer.h"
#include "game/economy/UI_Panel_LevelUp.h"
#include "game/ui/UI_ResourcesPopupController.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

Ads_Controller* Ads_Controller::instance = nullptr;

void Ads_Controller::Awake() { instance = this; }

void Ads_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Without a controller the factor is 1, which leaves revenue unchanged.
int32_t Ads_Controller::RevenueMultiplier() { return instance ? instance->actualrevX2Value : 1; }

void Ads_Controller::InstantReward(const std::string& _placement) {
    // Recorded before any check, so placements that grant nothing here are listed too.
    instantRewards.push_back(_placement);
    if (_placement != "lvlUp") return;
    UI_Panel_LevelUp* panel = UI_Panel_LevelUp::Instance();
    if (!panel) return;
    DataContainer* dataC = DataContainer::Instance();
    // Without a DataContainer the factor is 2: a reward of 10 becomes 20 crowns.
    const double crowns = double(panel->reward) * (dataC ? dataC->bonusAdMultiplier : 2);
    eng::Vec2 from{};
    if (panel->text_reward)
        if (auto* rt = panel->text_reward->gameObject()->GetComponent<eng::RectTransform>()) {
            const eng::Vec3 p = rt->position();
            // The start point is read before the panel is hidden below. Without a reward label it
            // stays at zero.
            from = {p.x, p.y};
        }
    if (UI_Windows* w = UI_Windows::Instance()) w->LevelUp_Panel_Hide_Instant();
    if (UI_ResourcesPopupController* fly = UI_ResourcesPopupController::Instance())
        fly->PopupsEffectCoroutine(0, crowns, from, "crowns");
    else if (dataC) dataC->AddCrowns(crowns);
}
