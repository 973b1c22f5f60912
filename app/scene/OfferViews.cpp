/*
 * Fills the panel cards of the reward offers with labels, buttons and icons, and hands the pieces
 * to the panel components that run them. BuildOfferViews finds or creates the one Ads_Controller,
 * adds the HUD's countdown to its list, then runs a builder for each panel that exists. The
 * countdown texts and the time slider are registered with that controller, while button clicks go
 * straight to the panel's own methods. The builders add children and list entries without looking
 * for earlier ones, so the whole build must run once per scene, after the panels and their cards
 * exist.
 */
#include "app/scene/OfferViews.h"

#include <string>
#include "app/scene/SceneUi.h"

#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/TextKey.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_ParticleBurst.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

constexpr uint32_t kInkSoft = 0x6A7888;
constexpr uint32_t kRow = 0xF1F4F8;
constexpr uint32_t kPurple = 0x7B57D6;
constexpr uint32_t kTrack = 0xDCE3EA;

// Sprite numbers, passed to Icon for fixed pictures and to the panels' sprite fields for those
// they choose themselves.
constexpr int kCircle = 1, kLock = 4, kCoin = 6, kGem = 14, kArch = 15, kCheck = 66, kHourglass = 67;

// The shop's gem prices: a longer pack is the better bargain.
constexpr int32_t kPackPrices[UI_Panel_Shop::kPacks] = {10, 40, 150, 400, 850};
// Entry i belongs to the same pack as price i. A list shorter than kPacks would still compile,
// leaving a null key or a price of zero at its end.
constexpr const char* kPackDurations[UI_Panel_Shop::kPacks] = {
    "offer.shop.pack0", "offer.shop.pack1", "offer.shop.pack2", "offer.shop.pack3", "offer.shop.pack4"};
// The ladder's steps as the panel names them.
constexpr const char* kStepNames[UI_Panel_X2_AD::kSteps] = {"offer.x2.step0", "offer.x2.step1", "offer.x2.step2",
                                                            "offer.x2.step3", "offer.x2.step4"};

// An icon of the atlas, kept to its shape.
eng::Image* Icon(GameObject* obj, Color c, int sprite, bool raycast = false) {
    eng::Image* img = UiImage(obj, c, sprite, raycast);
    img->preserveAspect = true;
    return img;
}

// Three waiting dots that hop on a button until it is ready.
UI_LoadingAnimDots* Dots(GameObject* parent, Vec2 pos) {
    GameObject* g = UiAt(parent, "Dots", pos, {120, 60});
    auto* dots = g->AddComponent<UI_LoadingAnimDots>();
    // Pointers to the panel's three fields, so that the loop can fill them by index.
    RectTransform** slots[3] = {&dots->rect_dot_0, &dots->rect_dot_1, &dots->rect_dot_2};
    for (int i = 0; i < 3; ++i) {
        // The dots stand at x -36, 0 and 36, anchored to the bottom middle of their holder and
        // starting at the animation's lower height.
        GameObject* d = UiChild(g, "Dot" + std::to_string(i), {0.5f, 0}, {0.5f, 0},
                                {-36.0f + 36.0f * float(i), UI_LoadingAnimDots::kDownY}, {22, 22}, {0.5f, 0});
        Icon(d, {1, 1, 1, 1}, kCircle);
        *slots[i] = d->GetComponent<RectTransform>();
    }
    return dots;
}

// Resizes the card already made for the panel. Returns null when there is none, and each builder
// then leaves its panel as it is.
GameObject* Card(GameObject* panel, Vec2 size) {
    GameObject* card = panel->Find("Card");
    if (card) card->GetComponent<RectTransform>()->sizeDelta = size;
    return card;
}

// A child that is not there is passed over, but the card itself must not be null.
void Hide(GameObject* card, const char* child) {
    if (GameObject* g = card->Find(child)) g->SetActive(false);
}

// The stored callback keeps the bare sound pointer, so the name must outlive the registration, as
// a string literal does.
void RegisterSound(const std::string& feedback, const char* sound) {
    eng::Feedback::Default().Register(feedback, {[sound] { eng::SoundMixer::Default().Play(sound); }, {}});
}

// ---------------------------------------------------------------- the arch-points offer

void BuildAdPanel(UI_Panel_AD* p, Ads_Controller* ads) {
    GameObject* card = Card(p->gameObject(), {900, 1000});
    if (!card) return;
    if (GameObject* pic = card->Find("Picture")) pic->GetComponent<RectTransform>()->anchoredPosition = {0, 100};
    lang::Bind(UiLabelAt(card, "Subtitle", "", 40, Color::FromHex(kInkSoft), {0, 300}, {820, 60}), "offer.ad.subtitle");
    p->text_reward = UiLabelAt(card, "Amount", "", 96, Color::FromHex(kInk), {0, -150}, {820, 120});
    eng::Button* b = UiPillButton(card, "Collect", {0, -345}, {620, 170}, Color::FromHex(kPurple));
    lang::Bind(UiLabelAt(b->gameObject(), "Caption", "", 56, {1, 1, 1, 1}, {0, 24}, {560, 70}), "offer.collect");
    p->text_free = lang::Bind(UiLabelAt(b->gameObject(), "Free", "", 38, Color::FromHex(0xE9E1FF), {0, -40}, {400, 50}),
                              "offer.free");
    // The dots and the Free line share the lower part of the button, under the caption.
    p->animDots = Dots(b->gameObject(), {0, -62});
    GameObject* watch = UiAt(b->gameObject(), "Watch", {-245, 0}, {90, 90});
    Icon(watch, {1, 1, 1, 1}, kHourglass);
    p->icon_watch = watch;
    p->button_ad = b;
    // Starts out of use; nothing in this builder turns it on, and the panel holds the button
    // through button_ad.
    b->interactable = false;
    b->onClick.Subscribe([p] { p->CollectButton(); });
    p->adsC = ads;
}

// ---------------------------------------------------------------- the doubled-income ladder

void BuildX2Panel(UI_Panel_X2_AD* p, Ads_Controller* ads) {
    GameObject* card = Card(p->gameObject(), {900, 1100});
    if (!card) return;
    Hide(card, "Picture");
    GameObject* timer = UiAt(card, "Timer", {0, 315}, {820, 80});
    lang::Bind(
        UiLabelAt(timer, "Caption", "", 38, Color::FromHex(kInkSoft), {-170, 0}, {420, 70}, eng::TextAlignment::Left),
        "offer.x2.timeLeft");
    // The text starts from the controller's present time, so a bonus already running reads right
    // before the first update.
    eng::Text* time = UiLabelAt(timer, "Text", Ads_Controller::TimerText(ads->timer_rev_x2_ad), 56,
                                Color::FromHex(kInk), {220, 0}, {340, 80}, eng::TextAlignment::Right);
    // The HUD's indicator is in this same list, which keeps both countdowns on one source.
    ads->texts_x2ADTimers.push_back(time);

    GameObject* bar = UiAt(card, "Bar", {0, 255}, {760, 30});
    UiSliced(bar, Color::FromHex(kTrack), -1, false);
    GameObject* fill = UiChild(bar, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
    UiSliced(fill, Color::FromHex(kOrange), -1, false);
    auto* slider = bar->AddComponent<eng::Slider>();
    // The bar only displays the time; a player must not drag it.
    slider->interactable = false;
    slider->minValue = 0;
    // The bar is full at the bonus cap, so half of kMaxBonusSeconds left fills half of it.
    slider->maxValue = float(Ads_Controller::kMaxBonusSeconds);
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetValue(float(ads->timer_rev_x2_ad));
    p->slider_time = slider;
    ads->sliders_x2ADTimers.push_back(slider);

    for (int i = 0; i < UI_Panel_X2_AD::kSteps; ++i) {
        const size_t s = size_t(i);
        // Even steps give time and odd ones gems: steps 0, 2 and 4 get the hourglass and an orange
        // button, 1 and 3 the gem and a purple one. Inside the loop this name hides the timer
        // label declared above.
        const bool time = i % 2 == 0;
        // Rows of 112 every 130 leave gaps of 18. Step 0 is centred at 160 and step 4 at -360,
        // where its lower edge of -416 still clears the note at -470.
        GameObject* row = UiAt(card, "Step" + std::to_string(i), {0, 160 - 130.0f * float(i)}, {820, 112});
        UiSliced(row, Color::FromHex(kRow), -1, false);
        GameObject* icon = UiAt(row, "Icon", {-355, 0}, {84, 84});
        Icon(icon, {1, 1, 1, 1}, time ? kHourglass : kGem);
        lang::Bind(UiLabelAt(row, "Name", "", 40, Color::FromHex(kInk), {-105, 0}, {400, 70}, eng::TextAlignment::Left),
                   kStepNames[i]);
        eng::Button* b = UiPillButton(row, "Button", {275, 0}, {240, 96}, Color::FromHex(time ? kOrange : kPurple));
        b->interactable = false;
        // The step number is captured by value, since the loop variable is gone by the time of a
        // click.
        b->onClick.Subscribe([p, i] { p->WatchAD(i); });
        p->buttons_AD[s] = b;
        p->texts_free[s] =
            lang::Bind(UiLabelAt(b->gameObject(), "Free", "", 44, {1, 1, 1, 1}, {0, 0}, {220, 70}), "offer.free");
        // The Free text, the dots, the lock and the check mark all lie over the middle of one
        // button. Only the lock is left visible here, so whichever is shown later needs the others
        // hidden.
        p->texts_free[s]->gameObject()->SetActive(false);
        p->animsDots[s] = Dots(b->gameObject(), {0, -24});
        p->animsDots[s]->gameObject()->SetActive(false);
        GameObject* watch = UiAt(b->gameObject(), "Watch", {0, 0}, {60, 60});
        p->icons_watch[s] = Icon(watch, {1, 1, 1, 1}, kLock);
        GameObject* claimed = UiAt(b->gameObject(), "Claimed", {0, 0}, {78, 78});
        Icon(claimed, {1, 1, 1, 1}, kCheck);
        claimed->SetActive(false);
        p->icons_claimed[s] = claimed;
        // Must match the name registered at the end of BuildOfferViews, or the step has no sound
        // tied to it.
        p->feedbacks_buttons_ad[s] = "x2_step_take";
    }
    p->sprite_icon_watch_e = kHourglass;
    // The same lock that each step's icon starts with.
    p->sprite_icon_watch_d = kLock;
    p->ads_controller = ads;
    lang::Bind(UiLabelAt(card, "Note", "", 34, Color::FromHex(kInkSoft), {0, -470}, {820, 50}), "offer.x2.note");
}

// ---------------------------------------------------------------- the reward panel

void BuildRewardPanel(UI_Panel_Reward* p, Ads_Controller* ads) {
    GameObject* card = Card(p->gameObject(), {900, 1000});
    if (!card) return;
    Hide(card, "Close");  // a reward is claimed, never thrown away
    // The reward opens over the panel that offered it (the ladder, the shop): a shade of its own
    // dims that panel and keeps its buttons from taking taps until the reward is claimed.
    GameObject* shade = UiChild(p->gameObject(), "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The shade is added after the card and would cover it and take its taps; as first child it
    // lies beneath.
    shade->SetSiblingIndex(0);
    UiImage(shade, Color::FromHex(0x0B1622, 0.55f), -2, true);
    p->text_description = UiLabelAt(card, "Description", "", 54, Color::FromHex(kInk), {0, 260}, {820, 80});
    // Without a picture the icon and the burst are not set here, and the rest of the panel is
    // still built.
    if (GameObject* pic = card->Find("Picture")) {
        pic->GetComponent<RectTransform>()->anchoredPosition = {0, 40};
        if (GameObject* icon = pic->Find("Icon")) {
            p->img_icon = icon->GetComponent<eng::Image>();
            p->img_icon->color = {1, 1, 1, 1};
        }
        GameObject* sparkles = UiAt(pic, "Sparkles", {0, 0}, {10, 10});
        // First among the picture's children, so the burst is drawn behind the icon.
        sparkles->SetSiblingIndex(0);
        auto* burst = sparkles->AddComponent<UI_ParticleBurst>();
        burst->count = 14;
        burst->size = 54;
        burst->distance = 230;
        burst->lifetime = 0.8f;
        burst->color = Color::FromHex(kGold);
        p->particle_collect = burst;
    }
    p->text_reward = UiLabelAt(card, "Amount", "", 100, Color::FromHex(kInk), {0, -200}, {820, 120});
    eng::Button* claim = UiPillButton(card, "Claim", {0, -370}, {600, 150}, Color::FromHex(kGreen));
    lang::Bind(UiLabelAt(claim->gameObject(), "Caption", "", 60, {1, 1, 1, 1}, {0, 0}, {560, 100}),
               "offer.reward.claim");
    claim->onClick.Subscribe([p] { p->Claim(); });
    // The panel gets numbers rather than images, as the kind of reward changes from one opening to
    // the next. The gem and the hourglass are the pictures the ladder's steps carry.
    p->sprite_coin = kCoin;
    p->sprite_archPoint = kArch;
    p->sprite_crown = 10;
    p->sprite_gem = kGem;
    p->sprite_x2_rev = kHourglass;
    p->adsC = ads;
}

// ---------------------------------------------------------------- the coin shop

void BuildShopPanel(UI_Panel_Shop* p) {
    GameObject* card = Card(p->gameObject(), {900, 1100});
    if (!card) return;
    Hide(card, "Picture");
    lang::Bind(UiLabelAt(card, "Subtitle", "", 36, Color::FromHex(kInkSoft), {0, 315}, {840, 60}),
               "offer.shop.subtitle");
    for (int i = 0; i < UI_Panel_Shop::kPacks; ++i) {
        const size_t s = size_t(i);
        // Rows of 124 every 140 leave gaps of 16; pack 0 is centred at 190 and pack 4 at -370.
        GameObject* row = UiAt(card, "Pack" + std::to_string(i), {0, 190 - 140.0f * float(i)}, {820, 124});
        UiSliced(row, Color::FromHex(kRow), -1, false);
        Icon(UiAt(row, "Coin", {-345, 0}, {84, 84}), {1, 1, 1, 1}, kCoin);
        // Before the shop first opens: the values of five coins a minute.
        p->text_coinsPack_value[s] = UiLabelAt(row, "Value", std::to_string(UI_Panel_Shop::kPackMinutes[s] * 5), 52,
                                               Color::FromHex(kInk), {-85, 16}, {380, 66}, eng::TextAlignment::Left);
        lang::Bind(UiLabelAt(row, "Duration", "", 30, Color::FromHex(kInkSoft), {-85, -34}, {380, 44},
                             eng::TextAlignment::Left),
                   kPackDurations[i]);
        eng::Button* b = UiPillButton(row, "Buy", {265, 0}, {250, 100}, Color::FromHex(kGreen));
        // The price label is left empty here; only the number goes to the panel, through
        // coinsPack_prices below.
        p->text_coinsPack_price[s] = UiLabelAt(b->gameObject(), "Price", "", 48, {1, 1, 1, 1}, {0, 0}, {230, 80});
        b->onClick.Subscribe([p, i] { p->BuyCoinsPack(i); });
        p->coinsPack_prices[s] = kPackPrices[i];
    }
}

}  // namespace

void BuildOfferViews(eng::Scene& scene) {
    GameObject* adsObj = scene.Find("Ads_Controller");
    Ads_Controller* ads = adsObj ? adsObj->GetComponent<Ads_Controller>() : nullptr;
    // Created here when absent, because the builders below read its timer and add to its lists
    // without a null check.
    if (!ads) ads = scene.CreateObject("Ads_Controller")->AddComponent<Ads_Controller>();

    // The HUD's indicator counts down with the ladder panel.
    GameObject* canvas = scene.Find("Canvas");
    GameObject* hudObj = canvas ? canvas->Find("HUD") : nullptr;
    // If the canvas, the HUD, its indicator or the text is missing, only this countdown is skipped
    // and the panels are still built.
    if (UI_Panel_HUD* hud = hudObj ? hudObj->GetComponent<UI_Panel_HUD>() : nullptr)
        if (hud->timer_revenue_x2)
            if (auto* t = hud->timer_revenue_x2->GetComponent<eng::Text>()) {
                t->text = Ads_Controller::TimerText(ads->timer_rev_x2_ad);
                ads->texts_x2ADTimers.push_back(t);
            }

    GameObject* windows = canvas ? canvas->Find("Windows") : nullptr;
    if (!windows) return;
    // The second argument only tells the template which component to look for; it is a null
    // pointer that is never read. The result is null when the panel or its component is missing,
    // and that panel is then skipped.
    auto panel = [windows]<typename T>(const char* name, T*) -> T* {
        GameObject* g = windows->Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    };
    if (auto* p = panel("AD", (UI_Panel_AD*)nullptr)) BuildAdPanel(p, ads);
    if (auto* p = panel("X2", (UI_Panel_X2_AD*)nullptr)) BuildX2Panel(p, ads);
    if (auto* p = panel("Reward", (UI_Panel_Reward*)nullptr)) BuildRewardPanel(p, ads);
    if (auto* p = panel("Shop", (UI_Panel_Shop*)nullptr)) BuildShopPanel(p);

    // Feedback names on the left, mixer sounds on the right. This is reached only when the Windows
    // object exists.
    RegisterSound("reward_collect", "reward_claim");
    RegisterSound("x2_step_take", "offer_take");
}
