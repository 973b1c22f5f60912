#include "game/groups/World_CoinPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Random.h"
#include "platform/time/Clock.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kHideDelay = 0.6f;      // the hide effect plays this long before the popup goes
constexpr float kCycleStep = 1.0f;      // one second per count of the production cycle
constexpr float kAppearSeconds = 0.3f;  // the popup's pop-in
constexpr float kBobHeight = 0.25f;     // world units the offered popup floats up and down

// Due: the first frame whose time is at or after `due` (compared in clock ticks, as timed
// routines do).
bool Due(double now, double due) { return eng::Clock::ToTicks(now) >= eng::Clock::ToTicks(due); }

// The amount as the popup shows it: shortest round-trip decimal, no grouping, fractions kept.
void AmountText(double v, std::string& out) {
    char buf[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    out.assign(buf);
}

}  // namespace

void World_CoinPopup::Awake() {
    if (!cg) cg = gameObject()->GetComponent<eng::CanvasGroup>();
    if (button) {
        eng::Weak<World_CoinPopup> self(this);
        button->onClick.Subscribe([self] {
            if (self) self->Collect();
        });
    }
}

void World_CoinPopup::OnEnable() {
    tokenAll_ = DataContainer::allCoinsCollect.Subscribe([this] { CollectWhenTaxCollectorPlaced(); });
    tokenBank_ = DataContainer::buildBank.Subscribe([this] { CollectWhenBankBuilded(); });
    tokenRemove_ = DataContainer::removeCoins.Subscribe([this] { CollectWhenCoinsRemove(); });
}

void World_CoinPopup::OnDisable() {
    DataContainer::allCoinsCollect.Unsubscribe(tokenAll_);
    DataContainer::buildBank.Unsubscribe(tokenBank_);
    DataContainer::removeCoins.Unsubscribe(tokenRemove_);
    tokenAll_ = tokenBank_ = tokenRemove_ = 0;
    // Its timed steps stop with it, as timed routines do.
    producing_ = false;
    hiding_ = false;
}

void World_CoinPopup::Start() { LookUp(); }

void World_CoinPopup::LookUp() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!ui_popupController) ui_popupController = UI_ResourcesPopupController::Instance();
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (!panel_notifications) panel_notifications = UI_Panel_Notifications::Instance();
    if (!hexgroupsManager) hexgroupsManager = HexNodeGroupsManager::Instance();
    if (!tutorial) tutorial = UI_Tutorial::Instance();
}

double World_CoinPopup::Now() const {
    eng::Engine* e = eng::Engine::current();
    return e ? e->clock().time() : 0.0;
}

bool World_CoinPopup::IsAutomatic() const {
    const DataContainer* d = dataC ? dataC : DataContainer::Instance();
    return d && id < d->builded_tax_collectors;
}

bool World_CoinPopup::shown() const { return cg && cg->alpha > 0 && cg->interactable && cg->blocksRaycasts; }

eng::Vec3 World_CoinPopup::WorldPosition() const {
    if (auto* rt = gameObject()->GetComponent<eng::RectTransform>()) return rt->position();
    return transform().position();
}

eng::Vec2 World_CoinPopup::ScreenPosition() const {
    eng::Camera* cam = dataC && dataC->mainCam ? dataC->mainCam : eng::Camera::main();
    if (!cam) return {};
    eng::Vec3 s = cam->WorldToScreenPoint(WorldPosition());
    return {s.x, s.y};
}

// ---------------------------------------------------------------- offering

void World_CoinPopup::SetPopup(double _amount, int32_t _groupNr, bool _firstTime, int32_t _id) {
    LookUp();
    waitForCollect = false;
    amount = _amount;
    nodeGroupNr = _groupNr;
    id = _id;
    firstTime = _firstTime;
    phase_ = Phase::offering;
    if (label) label->SetActive(amount > 1);
    if (text_amount && amount > 1) AmountText(amount, text_amount->text);
    if (!IsAutomatic()) {
        Show();
        return;
    }
    if (dataC && dataC->coins < dataC->coins_max) Collect();
    else waitForCollect = true;
}

void World_CoinPopup::Show() {
    hiding_ = false;
    if (cg) {
        cg->alpha = 1;
        cg->interactable = true;
        cg->blocksRaycasts = true;
    }
    anim_ = 0;
    animDir_ = 1;
    eng::Feedback::Default().Play(feedback_coins_show);
}

void World_CoinPopup::HideNow() {
    hiding_ = false;
    if (!cg) return;
    cg->alpha = 0;
    cg->interactable = false;
    cg->blocksRaycasts = false;
}

// ---------------------------------------------------------------- collecting

void World_CoinPopup::CollectWhenBankBuilded() {
    if (waitForCollect) Collect();
}

void World_CoinPopup::CollectWhenCoinsRemove() {
    if (waitForCollect) Collect();
}

void World_CoinPopup::CollectWhenTaxCollectorPlaced() {
    if (offering()) Collect();
}

void World_CoinPopup::Collect() {
    // Only an amount on offer can be collected: once paid, the popup takes no second payment
    // while it fades or produces.
    if (!offering()) return;
    LookUp();
    if (!dataC) return;
    const bool manual = !IsAutomatic();
    if (dataC->coins < dataC->coins_max) {
        Pay();
        BeginProductionCycle();
        if (manual) {
            if (panel_hud) panel_hud->ShowParticelCoinCollect(WorldPosition());
            eng::SoundMixer::Default().Play(sound_collect);
        }
    } else {
        if (manual) {
            eng::Feedback::Default().Play(feedback_cantCollect);
            eng::SoundMixer::Default().Play(sound_refuse);
        }
        if (panel_notifications) panel_notifications->ShowNotificationKey(kCapReachedText);
        OfferBankGuidance();
        waitForCollect = true;
    }
    if (tutorial && tutorial->tutNr == 11) tutorial->TutorialStep_Next();
}

void World_CoinPopup::OfferBankGuidance() {
    if (!tutorial || tutorial->initTutorialDone != 1 || dataC->builded_banks != 0) return;
    auto packs = [this](int32_t _entry) {
        return size_t(_entry) < dataC->buildingsList.size() ? dataC->buildingsList[size_t(_entry)].buyedPacks : 0;
    };
    // Banks bought and not on the board (one taken off by a replacement counts off again): the
    // bank waits in the stack, and the player is told to place it.
    if (packs(EconomyContent::kBankIndex) > 0) {
        tutorial->ShowBankPlaceHint();
        return;
    }
    // No bank bought: the bank tutorial, unless it is running. A tutorial that finished with no
    // bank bought (as games saved before a refused tap could no longer end it did) runs again.
    if (tutorial->bankTutorialDone != 0 && packs(0) > 1) tutorial->OpenTutorialStepBanks(0);
}

void World_CoinPopup::Pay() {
    waitForCollect = false;
    // The hide step: the effect plays, 0.6 s later the popup is gone. It takes no taps from now.
    eng::Feedback::Default().Play(feedback_coins_hide);
    hiding_ = true;
    hideDue_ = Now() + kHideDelay;
    if (cg) {
        cg->interactable = false;
        cg->blocksRaycasts = false;
    }
    animDir_ = -1;
    if (IsAutomatic()) {
        dataC->AddCoins(amount);
        return;
    }
    const eng::Vec2 screen = ScreenPosition();
    if (ui_popupController) ui_popupController->PopupsEffect(0, amount, screen, "coins_h");
    else dataC->AddCoins(amount);  // nothing to fly with: paid at once
    const int32_t gems = eng::Random::Default().Range(0, 3);
    if (gems > 0 && firstTime) {
        if (ui_popupController)
            ui_popupController->PopupsEffect(0, double(gems), screen, UI_ResourcesPopupController::kGemsKind);
        else dataC->AddGems(double(gems));
    }
}

// ---------------------------------------------------------------- production cycle

void World_CoinPopup::BeginProductionCycle() {
    phase_ = Phase::producing;
    coolDown = dataC ? dataC->productionCooldownTime : 3;
    if (dataC && id >= 0 && size_t(id) < dataC->buildingsList.size()) dataC->RecalculateTilesProd(id);
    if (coolDown > 0) {
        coolDown -= 1;
        producing_ = true;
        tickDue_ = Now() + kCycleStep;
        return;
    }
    FinishProductionCycle();
}

void World_CoinPopup::FinishProductionCycle() {
    producing_ = false;
    if (!hexgroupsManager || hexgroupsManager->FindNodeIdxByNumber(nodeGroupNr) == -1) {
        phase_ = Phase::ended;  // its group was broken up: nothing more to produce
        return;
    }
    double next = 0;
    if (dataC && id >= 0 && size_t(id) < dataC->buildingsList.size())
        next = dataC->buildingsList[size_t(id)].actualProd * double(DataContainer::RevenueMultiplier());
    SetPopup(next, nodeGroupNr, false, id);
}

void World_CoinPopup::Update() {
    const double now = Now();
    if (hiding_ && Due(now, hideDue_)) HideNow();
    if (producing_ && Due(now, tickDue_)) {
        if (coolDown > 0) {
            coolDown -= 1;
            tickDue_ = now + kCycleStep;
        } else {
            FinishProductionCycle();
        }
    }
    // The look: a pop on appearing, a shrink while it goes, a gentle float while it offers.
    if (!visual) return;
    const float dt = eng::Time().deltaTime();
    float s = 1;
    if (animDir_ > 0) {
        anim_ = std::min(1.0f, anim_ + dt / kAppearSeconds);
        s = eng::EvaluateEase(eng::Ease::OutBack, anim_);
        if (anim_ >= 1) animDir_ = 0;
    } else if (animDir_ < 0) {
        anim_ = std::max(0.0f, anim_ - dt / kHideDelay);
        s = eng::EvaluateEase(eng::Ease::InBack, anim_);
        if (anim_ <= 0) animDir_ = 0;
    } else {
        s = anim_;
    }
    // Appearing and going are drawn every frame; the float alone at the ambient pace.
    if (animDir_ != 0) eng::RequestRedraw(eng::RedrawReason::Animation);
    else if (shown()) eng::RequestRedraw(eng::RedrawReason::Ambient);
    bobPhase_ += dt * 2.4f;
    if (bobPhase_ > 6.2831853f) bobPhase_ -= 6.2831853f;
    const float bob = shown() ? std::sin(bobPhase_) * kBobHeight : 0.0f;
    visual->transform().localScale = {s, s, s};
    visual->transform().localPosition = {0, bob, 0};
}
