/*
 * Reports the rewards on their way to the player: coin popups over the island, pieces flying to
 * the HUD, the notification box, the sounds played and the contents of the offer panels.
 * AddRewards covers what is moving or heard, using SoundsState for the mixer and
 * GameRunner::CoinPopupScreenPoint to place each popup on the screen. AddOffers covers the bonus
 * and the panels. AddRewards also adds keys to the "economy" object, so it must run after any code
 * that assigns that object whole.
 */
#include "app/headless/RunnerState.h"

#include "app/headless/GameRunner.h"
#include "game/economy/DataContainer.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/hud/UI_RewardPiece.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// What the mixer plays: per sound, the loops, the buses and the voices in use.
nlohmann::json SoundsState() {
    using json = nlohmann::json;
    eng::SoundMixer& m = eng::SoundMixer::Default();
    json byName = json::object();
    // One entry for each name the mixer knows, with its four counts side by side, so a sound that
    // was asked for but not played can be told from one never asked for.
    for (const std::string& n : m.Names()) {
        const eng::SoundMixer::Counts c = m.CountsOf(n);
        byName[n] = {{"plays", c.plays}, {"skipped", c.skipped}, {"capped", c.capped}, {"silenced", c.silenced}};
    }
    // Gives the part common to the three buses; the voice and loop keys are then added to each as
    // it needs them.
    auto bus = [&](eng::SoundBus b) { return json{{"enabled", m.busEnabled(b)}, {"gain", m.busGain(b)}}; };
    json effects = bus(eng::SoundBus::Effects);
    effects["voices"] = m.ActiveVoices();
    effects["voiceCap"] = eng::SoundMixer::kMaxVoices;
    json music = bus(eng::SoundBus::Music), ambience = bus(eng::SoundBus::Ambience);
    music["playing"] = m.LoopPlaying("music");
    music["loopGain"] = m.LoopGain("music");
    // The ambience bus is judged by the loop named "sea" and the music bus by the one named
    // "music". If a loop is renamed where it is started, these lookups must follow.
    ambience["playing"] = m.LoopPlaying("sea");
    ambience["loopGain"] = m.LoopGain("sea");
    return {{"master", m.masterVolume()},      {"effects", std::move(effects)}, {"music", std::move(music)},
            {"ambience", std::move(ambience)}, {"peakInUse", m.PeakInUse()},    {"byName", std::move(byName)}};
}
}  // namespace

namespace orvale {
using nlohmann::json;
using namespace runner_state;

// Finds where a popup stands on the screen. The result is false when the index is out of range,
// the entry is null or there is no camera, and out is then left untouched. It is also false when
// the point is behind the camera, but out has been written by then.
bool GameRunner::CoinPopupScreenPoint(int index, eng::Vec2& out) {
    DataContainer* d = DataContainer::Instance();
    if (!d || index < 0 || size_t(index) >= d->coinPopups.size() || !d->coinPopups[size_t(index)]) return false;
    const World_CoinPopup* p = d->coinPopups[size_t(index)];
    // The data container's own camera is preferred, and the engine's main camera is used when it
    // has none.
    eng::Camera* cam = d->mainCam ? d->mainCam : eng::Camera::main();
    if (!cam) return false;
    eng::Vec3 s = cam->WorldToScreenPoint(p->WorldPosition());
    out = {s.x, s.y};
    // A depth of 0 or less means the point is not in front of the camera. The sides of the screen
    // are not tested, so true does not promise that x and y fall inside the window.
    return s.z > 0;
}

namespace runner_state {

// Coin popups, the pieces in the air, the notification showing and the sounds played.
void AddRewards(json& st) {
    if (DataContainer* d = DataContainer::Instance()) {
        json popups = json::array();
        for (size_t i = 0; i < d->coinPopups.size(); ++i) {
            const World_CoinPopup* p = d->coinPopups[i];
            // Null slots are skipped but the index is still that of the full list: with slot 1
            // empty, the answer lists 0 and 2. That keeps "index" valid for CoinPopupScreenPoint.
            if (!p) continue;
            // The phase is tested first, so waitForCollect matters only for a popup that is
            // neither producing nor ended.
            const char* state = p->phase() == World_CoinPopup::Phase::producing ? "producing"
                                : p->phase() == World_CoinPopup::Phase::ended   ? "ended"
                                : p->waitForCollect                             ? "waiting_for_cap"
                                                                                : "offering";
            // The test includes text_amount because its text is read below whenever this is true.
            const bool labelShown = p->label && p->label->activeInHierarchy() && p->text_amount;
            // Starts at zero, so a popup whose point could not be computed is reported at 0, 0
            // with onScreen false.
            eng::Vec2 at{};
            const bool onScreen = GameRunner::CoinPopupScreenPoint(int(i), at);
            popups.push_back({{"index", i},
                              {"groupNr", p->nodeGroupNr},
                              {"type", p->id},
                              {"automatic", p->IsAutomatic()},
                              {"amount", p->amount},
                              {"state", state},
                              {"shown", p->shown()},
                              {"text", labelShown ? p->text_amount->plainText() : ""},
                              {"firstTime", p->firstTime},
                              {"coolDown", p->coolDown},
                              {"x", at.x},
                              {"y", at.y},
                              {"onScreen", onScreen}});
        }
        st["coinPopups"] = std::move(popups);
        // These are set one by one so that the other "economy" keys survive. If the object is not
        // there yet, the first of them creates it.
        st["economy"]["coins_max"] = d->coins_max;
        st["economy"]["builded_banks"] = d->builded_banks;
        st["economy"]["builded_tax_collectors"] = d->builded_tax_collectors;
        st["economy"]["resources"] = d->resources;
    }
    if (UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance()) {
        json pieces = json::array();
        c->ForEachFlying([&pieces](UI_ResourcesPopupController::Kind k, eng::GameObject* g) {
            const auto* piece = g->GetComponent<UI_RewardPiece>();
            // Objects without a reward piece and pieces that have finished are left out, so
            // "flying" may list fewer entries than the controller visits.
            if (!piece || piece->finished) return;
            const eng::Vec3 p = g->transform().position();
            // Indexed by the piece's stage number, so the order of the names must follow the order
            // of the stages.
            static constexpr const char* kStages[] = {"scattering", "waiting", "flying"};
            pieces.push_back({{"kind", UI_ResourcesPopupController::KindName(k)},
                              {"amount", piece->amount},
                              {"x", p.x},
                              {"y", p.y},
                              {"stage", kStages[piece->stage()]}});
        });
        st["rewardPieces"] = {{"flying", std::move(pieces)}, {"pendingAmount", c->PendingAmount()}};
    }
    if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance()) {
        json note = {{"showing", n->opened}, {"text", n->text()}, {"dropped", n->dropped()}};
        // Where the box stands, its lines and how long it stays before it fades.
        eng::RectTransform* box =
            n->notification_small ? n->notification_small->GetComponent<eng::RectTransform>() : nullptr;
        eng::UIRect r;
        // The box is reported only while the notification is open and its rectangle can be found;
        // r has no meaning when GetScreenRect fails.
        if (n->opened && box && box->GetScreenRect(r))
            note["box"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
        // The lines and the duration belong to the message on show, so they are left out once it
        // has closed. "moves" below is reported in either case.
        if (n->opened) {
            note["lines"] = n->lines();
            note["seconds"] = n->showSeconds();
        }
        note["moves"] = n->moves();
        st["notification"] = std::move(note);
    }
    // The mixer does not depend on the scene's objects, so this section is written even when the
    // others are missing.
    st["sounds"] = SoundsState();
}

// The doubled-income bonus, the offers granted and the offer panels' contents.
void AddOffers(json& st) {
    // Collects the parts in one object first, so "offers" is present in the answer even if no
    // controller or panel exists, and is then empty.
    json o = json::object();
    if (Ads_Controller* a = Ads_Controller::Instance()) {
        // Stays an empty string if the HUD, its timer object or the text on that object is
        // missing.
        std::string hudTimer;
        if (UI_Panel_HUD* h = UI_Panel_HUD::Instance(); h && h->timer_revenue_x2)
            if (auto* t = h->timer_revenue_x2->GetComponent<eng::Text>()) hudTimer = t->plainText();
        // "secondsLeft" is the controller's own timer and "hudTimer" the text on the HUD, so a
        // display that lags behind can be noticed.
        o["bonus"] = {{"level", a->revX2Lvl},
                      {"secondsLeft", a->timer_rev_x2_ad},
                      {"multiplier", a->actualrevX2Value},
                      {"running", a->x2coroutineStarted},
                      {"offlineTimeWithx2Bonus", a->offlineTimeWithx2Bonus},
                      {"hudTimer", hudTimer}};
        o["placements"] = {{"granted", a->instantRewards}, {"unknown", a->unknownPlacements}};
    }
    if (UI_Panel_Reward* r = UI_Panel_Reward::Instance())
        o["reward"] = {{"reward_type", r->reward_type},
                       {"reward_value", r->reward_value},
                       {"popupType", r->popupType},
                       {"text_reward", Plain(r->text_reward)},
                       {"text_description", Plain(r->text_description)},
                       {"canClick", r->canClick},
                       {"lastClaimKind", r->lastClaimKind},
                       {"lastClaimValue", r->lastClaimValue}};
    if (UI_Panel_AD* p = UI_Panel_AD::Instance())
        o["ad"] = {{"reward", p->reward},
                   {"text_reward", Plain(p->text_reward)},
                   {"ready", Ready(p->button_ad)},
                   {"freeShown", Active(p->text_free)},
                   {"pending", p->buttonCoroutineStarted}};
    if (UI_Panel_X2_AD* p = UI_Panel_X2_AD::Instance()) {
        json steps = json::array();
        for (int i = 0; i < UI_Panel_X2_AD::kSteps; ++i) {
            const size_t s = size_t(i);
            // The first match wins: a step whose claimed icon is active reads as "taken" even if
            // its button is also ready. A step with no claimed icon, no ready button and no active
            // dots is "later".
            const char* look = p->icons_claimed[s] && p->icons_claimed[s]->activeSelf() ? "taken"
                               : Ready(p->buttons_AD[s])                                ? "ready"
                               : Active(p->animsDots[s])                                ? "waiting"
                                                                                        : "later";
            // freeShown is separate from the look, so a step in any of the four looks can carry
            // it.
            steps.push_back({{"look", look}, {"freeShown", Active(p->texts_free[s])}});
        }
        o["x2"] = {{"steps", std::move(steps)}, {"checkRunning", p->adcoroutineStarted}};
    }
    if (UI_Panel_Shop* p = UI_Panel_Shop::Instance()) {
        json packs = json::array();
        for (int i = 0; i < UI_Panel_Shop::kPacks; ++i) {
            const size_t s = size_t(i);
            // The numbers and the texts are sent together for each pack, all taken at the same
            // index, so a price drawn wrongly can be told from a wrong price.
            packs.push_back({{"value", p->packValues[s]},
                             {"text_value", Plain(p->text_coinsPack_value[s])},
                             {"price", p->coinsPack_prices[s]},
                             {"text_price", Plain(p->text_coinsPack_price[s])}});
        }
        o["shop"] = {{"coinsPerMin", p->coinsPerMinShown}, {"packs", std::move(packs)}};
    }
    st["offers"] = std::move(o);
}

}  // namespace runner_state

}  // namespace orvale
