/*
 * Turns a reward's kind and amount into what the panel shows, then into a payment. Whoever opens
 * the panel first sets reward_type and reward_value; OpenPanel derives the text, icon and
 * popupType from them, and Claim pays by what OpenPanel left behind. Currencies go through the
 * popup controller under popupType, while the doubled-income ladder is changed directly on
 * Ads_Controller. Changing reward_type without opening the panel again would leave popupType
 * belonging to the previous kind.
 */
#include "game/rewards/UI_Panel_Reward.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/TextKey.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/ui/UI_ParticleBurst.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_Panel_Reward* UI_Panel_Reward::instance = nullptr;

namespace {

void Play(const std::string& _name) {
    eng::Feedback& fb = eng::Feedback::Default();
    if (!_name.empty() && fb.Has(_name)) fb.Play(_name);
}

// The even ladder steps add time; steps 1 and 3 pay gems and are matched separately in OpenPanel
// and Claim.
bool IsTimeStep(std::string_view _kind) { return _kind == "rev_x2_0" || _kind == "rev_x2_2" || _kind == "rev_x2_4"; }

// The prefix is 11 characters and one digit follows, so "coins_pack_4" matches while
// "coins_pack_5" and "coins_pack_10" fall through to the unknown kind, which pays nothing. More
// packs in the shop need a wider test here.
bool IsCoinPack(std::string_view _kind) {
    return _kind.size() == 12 && _kind.substr(0, 11) == "coins_pack_" && _kind[11] >= '0' && _kind[11] <= '4';
}

}  // namespace

void UI_Panel_Reward::LookUp() {
    if (!popup_controller) popup_controller = UI_ResourcesPopupController::Instance();
    if (!adsC) adsC = Ads_Controller::Instance();
    if (!dataC) dataC = DataContainer::Instance();
}

void UI_Panel_Reward::SetIcon(int _sprite) {
    if (img_icon) img_icon->sprite = _sprite;
}

void UI_Panel_Reward::OpenPanel() {
    LookUp();
    UI_PanelShell::OpenPanel();
    // A new reward can be claimed at once, even within the block of the one claimed before.
    eng::CancelInvoke(this, "UnblockClaim");
    canClick = true;
    std::string description;
    const std::string& k = reward_type;
    if (k == kOfflineKind) {
        description = "offer.reward.offline";
        SetIcon(sprite_coin);
        popupType = "coins_h";
    } else if (k == "archPoints") {
        description = "offer.reward.archPoints";
        SetIcon(sprite_archPoint);
        popupType = "archPoints";
    } else if (k == "lvlUp") {
        description = "offer.reward.crowns";
        SetIcon(sprite_crown);
        popupType = "crowns";
    } else if (IsCoinPack(k)) {
        // The coin shop writes the value it showed for the pack: the pack pays exactly that.
        description = "offer.reward.coins";
        SetIcon(sprite_coin);
        popupType = "coins_h";
    } else if (IsTimeStep(k)) {
        description = "offer.reward.x2";
        SetIcon(sprite_x2_rev);
        // "none" makes Claim skip the flying pieces; the time itself is added in Claim's ladder
        // part.
        popupType = "none";
    } else if (k == "rev_x2_1" || k == "rev_x2_3") {
        description = "offer.reward.gems";
        SetIcon(sprite_gem);
        popupType = UI_ResourcesPopupController::kGemsKind;
        // The gem amount is fixed here and replaces whatever the opener stored in reward_value.
        reward_value = k == "rev_x2_1" ? 15 : 30;
    } else {
        eng::Log::Warning("reward panel opened with an unknown kind \"" + k + "\": it pays nothing");
        description = "";
        popupType = "none";
        reward_value = 0;
    }
    if (text_description) {
        text_description->text.clear();
        lang::Bind(text_description, description);
    }
    // The kind goes in as the icon name and matches none, so the amount carries no icon. Whole
    // units, as every balance shows (IntegerSystem::Whole).
    std::string amount = "+" + IntegerSystem::Balance_ShortFormat(reward_value, k);
    // For a time step reward_value counts hours and serves the label; the seconds granted are
    // chosen in Claim from the kind.
    if (IsTimeStep(k)) amount += "h";
    if (text_reward) text_reward->text = amount;
    eng::Invoke(
        this, "ParticleOnOpen",
        [this] {
            if (particle_collect) particle_collect->Play();
        },
        1.0f);
}

void UI_Panel_Reward::Claim() {
    if (!canClick) return;
    LookUp();
    canClick = false;
    // The block outlasts the closing at 0.6 s, so a second tap while the panel goes away pays
    // nothing. OpenPanel cancels this timer: after a claim at 0 s and another at 4 s, the first
    // timer would otherwise lift the second block at 5 s.
    eng::Invoke(
        this, "UnblockClaim", [this] { canClick = true; }, kClaimBlockSeconds);
    eng::Invoke(
        this, "CloseReward",
        [] {
            if (UI_Windows* w = UI_Windows::Instance()) w->Reward_Panel_Hide();
        },
        kCloseSeconds);

    lastClaimKind = reward_type;
    lastClaimValue = reward_value;
    // Time steps and unknown kinds carry "none" and skip this part; an amount of zero sends no
    // pieces either.
    if (popupType != "none" && reward_value > 0) {
        eng::Vec2 from{0, 0};
        if (img_icon) {
            const eng::Vec3 p = img_icon->gameObject()->transform().position();
            from = {p.x, p.y};
        }
        if (popup_controller) popup_controller->PopupsEffectCoroutine(0, reward_value, from, popupType);
        else eng::Log::Warning("reward panel: no fly-to-counter effect in the scene, the reward is lost");
    }

    const std::string& k = reward_type;
    if (adsC) {
        // Steps 0, 2 and 4 give 1, 2 and 3 hours, together 21600 s, which is exactly
        // kMaxBonusSeconds. Raising one of them means raising that limit too.
        int32_t seconds = 0;
        if (k == "rev_x2_0") seconds = 3600;
        else if (k == "rev_x2_2") seconds = 7200;
        else if (k == "rev_x2_4") seconds = 10800;
        const bool ladder = seconds > 0 || k == "rev_x2_1" || k == "rev_x2_3";
        if (ladder) {
            // New time is added to what is left: 1800 s remaining plus step 2 gives 9000 s. Gem
            // steps add 0 here but still move the ladder on.
            adsC->timer_rev_x2_ad += seconds;
            adsC->revX2Lvl = std::min(adsC->revX2Lvl + 1, Ads_Controller::kLadderSteps);
            // The time has to be added first, because the countdown starts only when there is
            // bonus time.
            if (seconds > 0) adsC->StartCoroutineTimer();
            if (UI_Panel_X2_AD* x2 = UI_Panel_X2_AD::Instance()) x2->SetPanel();
        }
    }
    if (particle_collect) particle_collect->Play();
    Play(feedback_button_collect_active);
}

void UI_Panel_Reward::ClosePanel() { UI_PanelShell::ClosePanel(); }
