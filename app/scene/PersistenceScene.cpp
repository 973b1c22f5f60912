#include "app/scene/PersistenceScene.h"

#include <string>
#include "app/scene/SceneUi.h"

#include "game/lang/TextKey.h"
#include "game/persistence/SavingScript.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vec2;

constexpr uint32_t kInkSoft = 0x5B6B7D;
constexpr uint32_t kOffer = 0x2F5F8F;  // dark, so the offer's grey amount reads on it
constexpr uint32_t kCream = 0xFFF7E8;

}  // namespace

void BuildPersistenceObjects(eng::Scene& scene) { scene.CreateObject("SavingScript")->AddComponent<SavingScript>(); }

void BuildSplashPanel(GameObject* canvas) {
    // Until the splash panel has its look, a clear cover over the whole screen: while a stored
    // game is rebuilt under it, the board and the cards take no taps.
    GameObject* root = UiChild(canvas, "Splash", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Fully transparent, yet still an image across the whole screen, which is what catches the
    // taps.
    root->AddComponent<eng::Image>()->color = {1, 1, 1, 0};
    auto* group = root->AddComponent<eng::CanvasGroup>();
    // UI_Windows has to be in the scene by now; otherwise nothing is told of the cover and it
    // simply stays in place.
    if (GameObject* holder = canvas->scene()->Find("UI_Windows"))
        if (auto* w = holder->GetComponent<UI_Windows>()) w->splashCover = group;
}

void BuildWelcomePanel(GameObject* canvas) {
    // A dimmed screen that takes every touch, and a card in the middle.
    GameObject* root = UiChild(canvas, "WelcomePanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* dim = root->AddComponent<eng::Image>();
    dim->color = eng::Color::FromHex(0x102030, 0.55f);
    auto* panel = root->AddComponent<UI_Panel_Welcome>();

    GameObject* card = UiAt(root, "Card", {0, 60}, {900, 1060});
    UiSliced(card, eng::Color::FromHex(kCream));
    lang::Bind(UiLabelAt(card, "Title", "", 72, eng::Color::FromHex(kInk), {0, 420}, {820, 110}), "welcome.title");
    // Only the groups the tax collectors collect earn by themselves, away or not.
    // The English line is the longer one: it shrinks a little rather than run off the card.
    lang::Bind(UiLabelAt(card, "Subtitle", "", 38, eng::Color::FromHex(kInkSoft), {0, 300}, {820, 60}),
               "welcome.subtitle")
        ->minFontSize = 30;
    GameObject* amount = UiAt(card, "Amount", {0, 170}, {760, 150});
    UiSliced(amount, eng::Color::FromHex(0xFFFFFF), -1, false);
    panel->text_reward_all = UiLabelAt(amount, "Text", "", 80, eng::Color::FromHex(kInk), {0, 0}, {740, 130});
    panel->text_rate = UiLabelAt(card, "Rate", "", 34, eng::Color::FromHex(kInkSoft), {0, 58}, {820, 50});
    panel->text_reward = UiLabelAt(card, "Room", "", 34, eng::Color::FromHex(0xC0392B), {0, 2}, {820, 56});

    // The reward offer: three times the amount.
    GameObject* offer = UiAt(card, "Offer", {0, -140}, {760, 170});
    UiSliced(offer, eng::Color::FromHex(kOffer));
    auto* offerButton = offer->AddComponent<eng::Button>();
    offerButton->onClick.Subscribe([panel] { panel->ButtonAD(); });
    panel->button_ad = offerButton;
    panel->text_button_ad = UiLabelAt(offer, "Text", "", 44, {1, 1, 1, 1}, {0, 20}, {720, 70});
    panel->text_free = lang::Bind(UiLabelAt(offer, "Free", "", 32, {1, 1, 1, 1}, {0, -42}, {300, 44}), "welcome.free");
    GameObject* watch = UiAt(offer, "Watch", {-320, 0}, {80, 80});
    UiImage(watch, {1, 1, 1, 1}, 1, false);
    panel->icon_watch = watch;
    GameObject* dots = UiAt(offer, "Dots", {0, -42}, {120, 30});
    for (int i = 0; i < 3; ++i) {
        GameObject* dot = UiAt(dots, "Dot" + std::to_string(i), {-36.0f + 36.0f * float(i), 0}, {22, 22});
        UiImage(dot, {1, 1, 1, 1}, 1, false);
    }
    panel->animDots = dots;

    // Collect.
    GameObject* collect = UiAt(card, "Collect", {0, -360}, {760, 150});
    UiSliced(collect, eng::Color::FromHex(kGreen));
    collect->AddComponent<eng::Button>()->onClick.Subscribe([panel] { panel->ButtonCollect(); });
    panel->text_collect_only =
        UiLabelAt(collect, "Text", lang::T("welcome.collect"), 46, {1, 1, 1, 1}, {0, 0}, {720, 110});

    eng::Feedback& fb = eng::Feedback::Default();
    for (const std::string* n : {&panel->feedback_openWindow, &panel->feedback_closeWindow,
                                 &panel->feedback_button_collect_active, &panel->feedback_button_ad_active})
        if (!fb.Has(*n)) fb.Register(*n);
    // Hidden until it is due; the panel manager shows it through its canvas group.
    auto* group = root->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
}
