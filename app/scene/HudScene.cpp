#include "app/scene/HudScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/scene/BoardViewAids.h"
#include "app/scene/CameraFraming.h"
#include "app/scene/GameSceneViews.h"
#include "app/scene/SceneUi.h"
#include "app/scene/SettingsViews.h"
#include "app/scene/TaxIncomeView.h"
#include "game/economy/DataContainer.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/TextKey.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Panel_Splash.h"
#include "game/ui/UI_Scaler.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

constexpr uint32_t kPurple = 0x7B57D6;
constexpr uint32_t kGrey = 0x8A96A3;

// Sprites of the atlas.
constexpr int kCircle = 1, kCross = 3;
constexpr int kGear = 60, kQuest = 61, kShop = 62, kVideo = 63, kLocate = 64, kChevron = 65;

struct PanelLook {
    const char* object;
    const char* title;  // key of the title in the text tables
    // A negative value leaves the card without its picture disc.
    int icon;
    // Painted solid on the header and the icon, and at 14% opacity on the disc behind the icon.
    uint32_t colour;
};

// ---------------------------------------------------------------- layout

// Every number the heads-up display and the panels are laid out with, in the units of the
// 1080x1920 reference screen. From the top of the safe area down: the counters, the resource
// row, the panel buttons down both sides.
namespace layout {

constexpr struct {
    float top = 14;  // from the top of the safe area
    float height = 116;
    float inset = 36;  // less than the screen's width
    float counterHeight = 96;
    float coinsX = 0, coinsWidth = 452;
    float crownsX = 470, crownsWidth = 210;
    float gemsX = 698, gemsWidth = 210;
    float counterAlpha = 0.62f;
    float counterFont = 46;
    Vec2 counterTextPos{4, 2}, counterTextSize{-36, 0};
    Vec2 settingsPos{-54, 0};
    float settingsSize = 112;
    // The tax badge hangs under the right end of the coin counter.
    Vec2 taxPos{-8, -46}, taxSize{300, 50};
    float taxFont = 32;
    Color taxColour = Color::FromHex(0x2E9A4A, 0.92f);
} kTop;

// The resource row is laid out in its own units (five labels across) and scaled to the screen.
constexpr struct {
    float gap = 6;  // under the counters
    float width = UI_Panel_HUD::kLabelsWithoutScroll * UI_Panel_HUD::kLabelSpacing + 100;
    float height = 250;
    float chevronSize = 60;
    Vec2 chevronPos{34, 22};
} kRow;

constexpr struct {
    float gap = 10;     // under the resource row
    float margin = 22;  // from the screen's sides
    float button = 132;
    float columnExtra = 40;  // a column is this much wider than its buttons
    float columnHeight = 520;
    float secondGap = 22;  // between the first and the second button
    // The doubled income's badge, under the x2 button.
    float incomeDrop = 60;
    Vec2 incomeSize{170, 96};
    float badgeFont = 40, timerFont = 32;
    Vec2 timerPos{0, 4};
    // The construction points' balance, under the button that offers more.
    float balanceDrop = 34;
    Vec2 balanceSize{170, 64};
    float balanceFont = 38;
} kSides;

// A round button: a white rim around a coloured face over a soft shade, the icon or caption on
// the face, all in fractions of the button.
constexpr struct {
    float shadeDrop = 0.035f, shadeSize = 0.88f, faceSize = 0.84f, iconSize = 0.54f, captionFont = 0.4f;
    Color shade = Color::FromHex(0x000000, 0.16f);
} kRoundButton;

// Coin bursts where board coins are collected, in world units.
constexpr struct {
    int burstCount = 14, maxParticles = 32;
    float lifetime = 0.6f, speed = 26, spreadDegrees = 55;
    eng::Vec3 gravity{0, -60, 0};
    float startSize = 2.4f, endSize = 0.6f;
    Color startColour = Color::FromHex(0xFFD23F), endColour = Color::FromHex(0xFFB020, 0);
} kCoinBurst;

// The full-screen panels: a card with a coloured head, a picture and a close button, over a
// shared dark background.
constexpr struct {
    Color background = Color::FromHex(0x0B1622, 0.62f);
    float backgroundIn = 0.25f, backgroundOut = 0.6f, backgroundOutDelay = 0.3f;
    Vec2 cardPos{0, 40}, cardSize{900, 980};
    float headHeight = 170, titleFont = 64;
    Vec2 picturePos{0, -60}, pictureSize{360, 360};
    float pictureAlpha = 0.14f, iconSize = 220;
    Vec2 closePos{-20, -20};
    float closeSize = 120, closeIcon = 0.86f;
    float openFrom = 0.86f, openSeconds = 0.3f, closeTo = 0.9f, closeSeconds = 0.4f;
    PanelLook quests{"Quests", "hud.panel.quests", kQuest, kBlue};
    PanelLook shop{"Shop", "hud.panel.shop", kShop, kGreen};
    PanelLook settings{"Settings", "hud.panel.settings", kGear, kGrey};
    PanelLook ad{"AD", "hud.panel.ad", 15, kPurple};
    PanelLook x2{"X2", "hud.panel.x2", 6, kOrange};
    PanelLook levelUp{"LevelUp", "hud.panel.levelUp", 10, kGold};
    PanelLook reward{"Reward", "hud.panel.reward", 5, kGold};
    PanelLook splash{"Splash", "hud.panel.splash", 2, kBlue};
} kPanels;

// The way back to the island, above the build buttons on the right.
constexpr struct {
    UiBox rect{{1, 0}, {1, 0}, {-90, 700}, {124, 124}};
    float face = 104, icon = 66;
} kRecentre;

// A bounce of a counter when its value changes.
constexpr struct { float scale = 1.12f, seconds = 0.08f; } kBounce;

// The dock's hints that more cards lie beyond its ends.
constexpr struct {
    float chevronSize = 72;
    Vec2 chevronPos{54, 50};
    float width = 150, strip = 25, stripInset = 70;
    int strips = 6;
    float fadeAlpha = 0.9f, fadeStep = 0.14f;
} kEdgeHints;

}  // namespace layout

eng::Image* Icon(GameObject* parent, const std::string& name, Vec2 pos, float size, int sprite,
                 Color c = {1, 1, 1, 1}) {
    // The image is made with taps off, so an icon lying on a button never takes the tap from the
    // button's own image.
    GameObject* obj = UiAt(parent, name, pos, {size, size});
    eng::Image* img = UiImage(obj, c, sprite, false);
    img->preserveAspect = true;
    return img;
}

// A round button: white rim, coloured face, an icon (or a short caption) on it.
eng::Button* RoundButton(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 pos, float size, uint32_t face,
                         int sprite, const std::string& caption = "") {
    const auto& L = layout::kRoundButton;
    GameObject* obj = UiChild(parent, name, aMin, aMin, pos, {size, size});
    UiImage(obj, {1, 1, 1, 1}, kCircle);
    auto* b = obj->AddComponent<eng::Button>();
    Icon(obj, "Shade", {0, -size * L.shadeDrop}, size * L.shadeSize, kCircle, L.shade);
    Icon(obj, "Face", {0, 0}, size * L.faceSize, kCircle, Color::FromHex(face));
    if (sprite >= 0) Icon(obj, "Icon", {0, 0}, size * L.iconSize, sprite);
    if (!caption.empty()) UiLabel(obj, "Caption", caption, size * L.captionFont, {1, 1, 1, 1});
    return b;
}

// A counter: a dark pill with the amount (its text starts with the currency's icon).
eng::Text* Counter(GameObject* parent, const std::string& name, float x, float width) {
    const auto& L = layout::kTop;
    GameObject* obj = UiChild(parent, name, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, L.counterHeight}, {0, 0.5f});
    UiSliced(obj, Color::FromHex(kPill, L.counterAlpha), -1, false);
    eng::Text* t = UiLabel(obj, "Text", "", L.counterFont, {1, 1, 1, 1}, eng::TextAlignment::Left);
    t->rectTransform()->Set({0, 0}, {1, 1}, L.counterTextPos, L.counterTextSize);
    obj->AddComponent<TextFit>()->text = t;
    return t;
}

// A bounce of a widget when its value changes.
void RegisterBounce(const std::string& name, GameObject* obj) {
    eng::Weak<GameObject> weak = obj;
    eng::Feedback::Default().Register(name, {[weak] {
                                                 GameObject* o = weak.get();
                                                 if (!o) return;
                                                 eng::Tween::Kill(o);
                                                 o->transform().localScale = {1, 1, 1};
                                                 eng::Tween::Scale(o, layout::kBounce.scale, layout::kBounce.seconds)
                                                     .SetEase(eng::Ease::OutQuad)
                                                     .SetLoops(2, eng::LoopType::Yoyo)
                                                     .SetTarget(o);
                                             },
                                             {}});
}

// ---- the resource label ----

eng::Template ResourceLabelTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0, 0.5f}, {0, 0.5f}, {180, 0}, {260, 240});
        auto* label = root.AddComponent<UI_Label_Resource>();
        // A clear hit area over the whole label: a tap on a full label opens the level-up.
        UiImage(&root, {1, 1, 1, 0});
        label->button_levelUp = root.AddComponent<eng::Button>();
        label->chargeSpeed = 10;

        GameObject* ring = UiChild(&root, "Ring", {0.5f, 1}, {0.5f, 1}, {0, -30}, {156, 156}, {0.5f, 1});
        UiImage(ring, Color::FromHex(kPill, 0.55f), kCircle, false);
        auto fillRing = [&](const char* n, Color c) {
            GameObject* o = UiChild(ring, n, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
            eng::Image* img = UiImage(o, c, kCircle, false);
            img->type = eng::Image::Type::Filled;
            img->fillMethod = eng::Image::FillMethod::Radial360;
            img->fillOrigin = eng::Image::Top;
            img->fillAmount = 0;
            return img;
        };
        label->img_circle_temp = fillRing("Preview", Color::FromHex(0xBFF2CB));
        label->img_circle_top = fillRing("Fill", Color::FromHex(kGreen));
        GameObject* disc = UiAt(ring, "Disc", {0, 0}, {112, 112});
        UiImage(disc, {1, 1, 1, 1}, kCircle, false);
        label->text_icon = UiLabel(disc, "Icon", "", 72, {1, 1, 1, 1});

        GameObject* lvl = UiChild(ring, "Level", {0, 1}, {0, 1}, {16, -16}, {66, 66});
        UiImage(lvl, Color::FromHex(kGold), kCircle, false);
        label->text_lvl = UiLabel(lvl, "Text", "0", 40, Color::FromHex(kInk));

        // One plate under the amount, green with the level-up caption once the target is reached.
        GameObject* plate = UiChild(&root, "Plate", {0.5f, 0}, {0.5f, 0}, {0, 0}, {256, 70}, {0.5f, 0});
        auto* look = root.AddComponent<ResourceLabelLook>();
        look->plate = UiSliced(plate, Color::FromHex(kPill, 0.62f), -1, false);
        look->normal = Color::FromHex(kPill, 0.62f);
        look->full = Color::FromHex(kGreen);
        label->text_value = UiLabel(plate, "Value", "", 52, {1, 1, 1, 1});
        label->text_lvlUp = lang::Bind(UiLabel(plate, "LevelUp", "", 44, {1, 1, 1, 1}), "hud.label.levelUp");
        label->text_lvlUp->gameObject()->SetActive(false);
    };
}

// ---- panels ----

// An empty full-screen panel: a card with its title, its picture and a close button. The card
// pops in when the panel opens and sinks away when it starts to close.
// An object of the scene that already holds the panel may be given; it moves under the panels.
template <typename PanelT>
PanelT* MakePanel(GameObject* windows, const PanelLook& look, std::function<void()> close,
                  GameObject* existing = nullptr) {
    GameObject* obj = existing;
    if (obj) {
        obj->SetParent(windows);
        obj->name = look.object;
        UiRect(obj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    } else {
        obj = UiChild(windows, look.object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    }
    auto* cg = obj->AddComponent<eng::CanvasGroup>();
    cg->alpha = 0;
    cg->blocksRaycasts = false;
    cg->interactable = false;
    auto* panel = obj->GetComponent<PanelT>();
    if (!panel) panel = obj->AddComponent<PanelT>();
    const auto& L = layout::kPanels;
    GameObject* card = UiAt(obj, "Card", L.cardPos, L.cardSize);
    UiSliced(card, {1, 1, 1, 1}, -1, true);
    GameObject* head = UiChild(card, "Head", {0, 1}, {1, 1}, {0, 0}, {0, L.headHeight}, {0.5f, 1});
    UiSliced(head, Color::FromHex(look.colour), -1, false);
    lang::Bind(UiLabel(head, "Title", "", L.titleFont, {1, 1, 1, 1}), look.title);
    if (look.icon >= 0) {
        GameObject* disc = UiAt(card, "Picture", L.picturePos, L.pictureSize);
        UiImage(disc, Color::FromHex(look.colour, L.pictureAlpha), kCircle, false);
        Icon(disc, "Icon", {0, 0}, L.iconSize, look.icon, Color::FromHex(look.colour));
    }
    eng::Button* closeButton = RoundButton(card, "Close", {1, 1}, L.closePos, L.closeSize, kRed, -1);
    Icon(closeButton->gameObject(), "Icon", {0, 0}, L.closeSize * L.closeIcon, kCross);
    closeButton->onClick.Subscribe(std::move(close));

    const std::string name = look.object;
    panel->feedback_panel_open = "panel_" + name + "_open";
    panel->feedback_panel_close = "panel_" + name + "_close";
    eng::Weak<GameObject> weak = card;
    eng::Feedback::Default().Register(
        panel->feedback_panel_open,
        {[weak] {
             GameObject* c = weak.get();
             if (!c) return;
             eng::Tween::Kill(c);
             c->transform().localScale = {L.openFrom, L.openFrom, L.openFrom};
             eng::Tween::Scale(c, 1.0f, L.openSeconds).SetEase(eng::Ease::OutBack).SetTarget(c);
         },
         {}});
    eng::Feedback::Default().Register(
        panel->feedback_panel_close,
        {[weak] {
             GameObject* c = weak.get();
             if (!c) return;
             eng::Tween::Kill(c);
             eng::Tween::Scale(c, L.closeTo, L.closeSeconds).SetEase(eng::Ease::InBack).SetTarget(c);
         },
         {}});
    return panel;
}

// At each end of a horizontal scroll view: a chevron (and a fade over the cut edge) while its
// content reaches beyond that end. The chevron sits at `pos` from the end's anchor (`anchorY`).
void AddEdgeHints(GameObject* viewObj, eng::ScrollRect* scroll, bool fade, float size, Vec2 pos, Vec2 anchorY) {
    const auto& L = layout::kEdgeHints;
    auto* hints = viewObj->AddComponent<ScrollEdgeHints>();
    hints->scroll = scroll;
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        const float a = right ? 1.0f : 0.0f;
        GameObject* hint =
            UiChild(viewObj, right ? "MoreRight" : "MoreLeft", {a, 0}, {a, 1}, {0, 0}, {L.width, 0}, {a, 0.5f});
        if (fade)
            for (int i = 0; i < L.strips; ++i) {
                const float x = right ? -float(i) * L.strip : float(i) * L.strip;
                GameObject* strip = UiChild(hint, "Fade" + std::to_string(i), {a, 0}, {a, 1}, {x, 0},
                                            {L.strip, -L.stripInset}, {a, 0.5f});
                UiImage(strip, Color::FromHex(0xFFFFFF, L.fadeAlpha - L.fadeStep * float(i)), -1, false);
            }
        eng::Button* b =
            RoundButton(hint, "Chevron", {a, anchorY.y}, {right ? -pos.x : pos.x, pos.y}, size, kInk, kChevron);
        if (!right) b->gameObject()->transform().localRotation = eng::Quat::AngleAxis(180, {0, 0, 1});
        b->onClick.Subscribe([hints, right] { hints->ScrollBy(right ? 1.0f : -1.0f); });
        (right ? hints->rightHint : hints->leftHint) = hint;
        hint->SetActive(false);
    }
}

// A control bound to one operation of the panel manager.
std::function<void()> Op(void (UI_Windows::*_op)()) {
    // The manager is looked up when the control is used, not when it is bound. Controls can
    // therefore be wired in any order relative to the manager, and a tap does nothing while there
    // is none.
    return [_op] {
        if (UI_Windows* w = UI_Windows::Instance()) (w->*_op)();
    };
}

// ---------------------------------------------------------------- the HUD's parts

// Portrait phones scale by the width, squarish screens by the height.
UI_Scaler* BuildScaler(GameObject* canvasObj) {
    auto* scaler = canvasObj->AddComponent<UI_Scaler>();
    if (auto* cs = canvasObj->GetComponent<eng::CanvasScaler>()) scaler->canvasScalers.push_back(cs);
    return scaler;
}

// The HUD's own layer, under the dock, the build buttons and the panels; it keeps to the safe
// area (the notch, rounded corners).
UI_Panel_HUD* BuildHudLayer(GameObject* canvasObj, UI_Scaler* scaler) {
    GameObject* hudObj = UiChild(canvasObj, "HUD", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    hudObj->SetSiblingIndex(0);
    hudObj->AddComponent<eng::CanvasGroup>();
    auto* hud = hudObj->AddComponent<UI_Panel_HUD>();
    hud->canvas_hud = canvasObj->GetComponent<eng::Canvas>();
    scaler->panelsToTransform.push_back(hudObj->GetComponent<RectTransform>());
    return hud;
}

// The counters along the top and the settings button at their end (returned).
eng::Button* BuildCounters(UI_Panel_HUD* hud) {
    const auto& L = layout::kTop;
    eng::Feedback& fb = eng::Feedback::Default();
    GameObject* top = UiChild(hud->gameObject(), "Top", {0, 1}, {1, 1}, {0, -L.top}, {-L.inset, L.height}, {0.5f, 1});
    hud->cg_topPanel = top->AddComponent<eng::CanvasGroup>();
    hud->text_coins = Counter(top, "Coins", L.coinsX, L.coinsWidth);
    hud->text_crowns = Counter(top, "Crowns", L.crownsX, L.crownsWidth);
    hud->text_gems = Counter(top, "Gems", L.gemsX, L.gemsWidth);
    // What the tax collectors pay by themselves, hanging under the coins.
    GameObject* coins = top->Find("Coins");
    GameObject* tax = UiChild(coins, "Tax", {1, 0.5f}, {1, 0.5f}, L.taxPos, L.taxSize, {1, 0.5f});
    UiSliced(tax, L.taxColour, -1, false);
    hud->text_taxIncome = UiLabel(tax, "Text", "", L.taxFont, {1, 1, 1, 1});
    hud->taxIncome = tax;
    tax->SetActive(false);
    eng::Button* settings = RoundButton(top, "Settings", {1, 0.5f}, L.settingsPos, L.settingsSize, kGrey, kGear);
    hud->button_settings = settings->gameObject();
    RegisterBounce(hud->feedback_updateCoin_txt, top->Find("Coins"));
    RegisterBounce(hud->feedback_updateCrown_txt, top->Find("Crowns"));
    RegisterBounce(hud->feedback_updateGem_txt, top->Find("Gems"));
    for (const std::string* n : {&hud->feedback_updateArchPoint_txt, &hud->feedback_cant_collect_archPoints_txt})
        if (!fb.Has(*n)) fb.Register(*n);
    return settings;
}

// The resource row: a scroll view of five labels' width, scaled to the screen.
void BuildResourceRow(UI_Panel_HUD* hud) {
    const auto& L = layout::kRow;
    const float y = -layout::kTop.top - layout::kTop.height - L.gap;
    GameObject* rowHolder =
        UiChild(hud->gameObject(), "Row", {0.5f, 1}, {0.5f, 1}, {0, y}, {L.width, L.height}, {0.5f, 1});
    rowHolder->AddComponent<RowFit>();
    GameObject* view = UiChild(rowHolder, "View", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(view, {1, 1, 1, 0});  // the row takes its drags
    view->AddComponent<eng::RectMask>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = eng::ScrollRect::MovementType::Elastic;
    GameObject* content = UiChild(view, "Content", {0, 0}, {0, 1}, {0, 0}, {L.width, 0}, {0, 0.5f});
    scroll->content = content->GetComponent<RectTransform>();
    hud->rect_parent = view->GetComponent<RectTransform>();
    hud->rect_scroll_content = content->GetComponent<RectTransform>();
    hud->prefab_resource_txt = ResourceLabelTemplate();
    AddEdgeHints(view, scroll, false, L.chevronSize, L.chevronPos, {0, 0.5f});
    eng::Feedback& fb = eng::Feedback::Default();
    for (const char* n : {"resource_label_add", "resource_label_tap", "resource_label_lvlDone"})
        if (!fb.Has(n)) fb.Register(n);
}

// The doubled income running: a badge and its countdown under the x2 button, in the column at
// `x`.
void BuildDoubleIncomeBadge(UI_Panel_HUD* hud, GameObject* left, float x) {
    const auto& L = layout::kSides;
    GameObject* income = UiChild(left, "X2Income", {0, 1}, {0, 1}, {x, -L.button * 2 - L.incomeDrop}, L.incomeSize);
    UiSliced(income, Color::FromHex(kOrange), -1, false);
    eng::Text* x2 = UiLabel(income, "Badge", "x2", L.badgeFont, {1, 1, 1, 1});
    x2->rectTransform()->Set({0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    eng::Text* timer = UiLabel(income, "Timer", "00:00", L.timerFont, {1, 1, 1, 1});
    timer->rectTransform()->Set({0, 0}, {1, 0.5f}, L.timerPos, {0, 0});
    hud->text_revenuex2 = income;
    hud->timer_revenue_x2 = timer->gameObject();
    hud->Revenue_X2_Hide();
}

// The panel buttons down both sides, under the row: quests and x2 on the left, the coin shop and
// the arch points' advert on the right.
void BuildSideButtons(UI_Panel_HUD* hud) {
    const auto& L = layout::kSides;
    const float top = -layout::kTop.top - layout::kTop.height - layout::kRow.gap - layout::kRow.height - L.gap;
    const Vec2 column{L.button + L.columnExtra, L.columnHeight};
    GameObject* left = UiChild(hud->gameObject(), "Left", {0, 1}, {0, 1}, {L.margin, top}, column, {0, 1});
    GameObject* right = UiChild(hud->gameObject(), "Right", {1, 1}, {1, 1}, {-L.margin, top}, column, {1, 1});
    const float x = (L.button + L.columnExtra) * 0.5f;
    const float first = -L.button * 0.5f, second = -L.button * 1.5f - L.secondGap;
    hud->button_quests = RoundButton(left, "Quests", {0, 1}, {x, first}, L.button, kBlue, kQuest)->gameObject();
    hud->button_x2_rev_ad = RoundButton(left, "X2", {0, 1}, {x, second}, L.button, kOrange, -1, "x2")->gameObject();
    hud->button_shop = RoundButton(right, "Shop", {0, 1}, {x, first}, L.button, kGreen, kShop)->gameObject();
    hud->button_AD_archpoints = RoundButton(right, "AD", {0, 1}, {x, second}, L.button, kPurple, kVideo)->gameObject();
    // The construction points' balance hangs under their button and hides with it.
    GameObject* balance =
        UiAt(hud->button_AD_archpoints, "Balance", {0, -L.button * 0.5f - L.balanceDrop + 10}, L.balanceSize);
    UiSliced(balance, Color::FromHex(kPurple), -1, false);
    hud->text_archPoints = UiLabel(balance, "Text", "", L.balanceFont, {1, 1, 1, 1});
    BuildDoubleIncomeBadge(hud, left, x);
}

eng::Template CoinBurstTemplate() {
    return [](GameObject& root) {
        const auto& L = layout::kCoinBurst;
        auto* ps = root.AddComponent<eng::ParticleSystem>();
        ps->burstCount = L.burstCount;
        ps->maxParticles = L.maxParticles;
        ps->lifetime = L.lifetime;
        ps->speed = L.speed;
        ps->spreadDegrees = L.spreadDegrees;
        ps->gravity = L.gravity;
        ps->startSize = L.startSize;
        ps->endSize = L.endSize;
        ps->startColor = L.startColour;
        ps->endColor = L.endColour;
    };
}

// The panel manager and the shared background behind its panels, which fades in and out with
// them. Returns the panels' layer, over everything but the developer menu.
GameObject* BuildPanelManager(eng::Scene& scene, GameObject* canvasObj) {
    const auto& L = layout::kPanels;
    eng::Feedback& fb = eng::Feedback::Default();
    GameObject* windowsObj = UiChild(canvasObj, "Windows", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* background = UiChild(windowsObj, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(background, L.background);
    auto* bgGroup = background->AddComponent<eng::CanvasGroup>();
    bgGroup->alpha = 0;
    bgGroup->blocksRaycasts = false;
    bgGroup->interactable = false;

    auto* windows = scene.CreateObject("UI_Windows")->AddComponent<UI_Windows>();
    windows->windowBackground = bgGroup;
    eng::Weak<GameObject> weak = background;
    fb.Register(windows->feedback_background_show,
                {[weak, bgGroup] {
                     if (!weak) return;
                     eng::Tween::Kill(weak.get());
                     eng::Tween::Fade(bgGroup, 1.0f, layout::kPanels.backgroundIn).SetTarget(weak.get());
                 },
                 {}});
    fb.Register(windows->feedback_background_hide, {[weak, bgGroup] {
                                                        if (!weak) return;
                                                        eng::Tween::Kill(weak.get());
                                                        eng::Tween::Fade(bgGroup, 0.0f, layout::kPanels.backgroundOut)
                                                            .SetDelay(layout::kPanels.backgroundOutDelay)
                                                            .SetTarget(weak.get());
                                                    },
                                                    {}});
    for (const std::string* n : {&windows->feedback_button_addTile, &windows->feedback_button_questPanel})
        if (!fb.Has(*n)) fb.Register(*n);
    return windowsObj;
}

// One empty panel per panel class, each closed through the panel manager.
void BuildPanels(GameObject* windowsObj) {
    const auto& L = layout::kPanels;
    MakePanel<UI_Panel_Quest>(windowsObj, L.quests, Op(&UI_Windows::Quests_Panel_Hide));
    MakePanel<UI_Panel_Shop>(windowsObj, L.shop, Op(&UI_Windows::Shop_Panel_Hide));
    BuildSettingsPanelLook(MakePanel<UI_Panel_Settings>(windowsObj, L.settings, Op(&UI_Windows::Settings_Panel_Hide)));
    MakePanel<UI_Panel_AD>(windowsObj, L.ad, Op(&UI_Windows::AD_Panel_Hide));
    MakePanel<UI_Panel_X2_AD>(windowsObj, L.x2, Op(&UI_Windows::X2_Ads_Panel_Hide));
    MakePanel<UI_Panel_LevelUp>(windowsObj, L.levelUp, Op(&UI_Windows::LevelUp_Panel_Hide));
    MakePanel<UI_Panel_Reward>(windowsObj, L.reward, Op(&UI_Windows::Reward_Panel_Hide));
    // The splash shows from the start until loading ends.
    BuildSplashLook(MakePanel<UI_Panel_Splash>(windowsObj, L.splash, Op(&UI_Windows::Splash_Panel_Hide)));
}

// The HUD's buttons open their panels.
void WireHudButtons(UI_Panel_HUD* hud, eng::Button* settings) {
    settings->onClick.Subscribe(Op(&UI_Windows::Settings_Panel_Show));
    hud->button_quests->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::Quests_Panel_Show));
    hud->button_shop->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::Shop_Panel_Show));
    hud->button_AD_archpoints->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::AD_Panel_Show));
    hud->button_x2_rev_ad->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::X2_Ads_Panel_Show));
}

// The way back to the island: a blue round button with the locate sign.
eng::Button* BuildRecentreButton(GameObject* canvasObj) {
    const auto& L = layout::kRecentre;
    GameObject* recentreObj = UiChild(canvasObj, "Recentre", L.rect);
    UiImage(recentreObj, {1, 1, 1, 1}, kCircle);
    if (auto* safe = canvasObj->GetComponent<SafeAreaAnchors>()) safe->Add(recentreObj->GetComponent<RectTransform>());
    auto* recentre = recentreObj->AddComponent<eng::Button>();
    Icon(recentreObj, "Face", {0, 0}, L.face, kCircle, Color::FromHex(kBlue));
    Icon(recentreObj, "Icon", {0, 0}, L.icon, kLocate);
    return recentre;
}

// The camera in the free area between the HUD, the build buttons and the dock.
void BuildCameraFraming(eng::Scene& scene, GameObject* canvasObj, UI_Panel_HUD* hud, eng::Button* recentre) {
    GameObject* camObj = scene.Find("Main Camera");
    if (!camObj) return;
    auto* framing = camObj->AddComponent<CameraFraming>();
    framing->camera = camObj->GetComponent<eng::Camera>();
    framing->hudArea = hud->rect_parent;
    if (hud->button_quests) framing->questArea = hud->button_quests->GetComponent<RectTransform>();
    if (GameObject* bb = canvasObj->Find("BuildButtons")) {
        framing->buttonsArea = bb->GetComponent<RectTransform>();
        // The bar is laid out where it stands shown; it slides there from below the dock.
        framing->buttonsShownY = framing->buttonsArea->anchoredPosition.y;
    }
    if (GameObject* dock = canvasObj->Find("Dock")) framing->dockArea = dock->GetComponent<RectTransform>();
    framing->recentreButton = recentre->gameObject();
    recentre->onClick.Subscribe([framing] { framing->Recentre(); });
}

// The dock shows at either end that more cards lie beyond it.
void AddDockEdgeHints(GameObject* canvasObj) {
    if (GameObject* dock = canvasObj->Find("Dock"))
        if (auto* dockScroll = dock->GetComponent<eng::ScrollRect>())
            AddEdgeHints(dock, dockScroll, true, layout::kEdgeHints.chevronSize, layout::kEdgeHints.chevronPos, {0, 0});
}

}  // namespace

// ---------------------------------------------------------------- helpers' behaviour

void TextFit::LateUpdate() {
    // Runs after the frame's updates, so text set during Update is fitted before it is drawn.
    if (!text) return;
    auto* rt = text->rectTransform();
    if (!rt) return;
    // Measuring is skipped while both the string and the width are unchanged. The width counts
    // too, because a rotated or resized screen alters the room for the same text.
    if (text->text == fitted_ && rt->rect().width == fittedWidth_) return;
    fitted_ = text->text;
    fittedWidth_ = rt->rect().width;
    // The size the text has at the first fit is taken as its design size. Later changes to
    // fontSize made elsewhere are overwritten at the next fit.
    if (baseSize_ <= 0) baseSize_ = text->fontSize;
    // Measuring has to happen at the design size; at an already shrunken size the text would never
    // grow back when it gets shorter.
    text->fontSize = baseSize_;
    const float w = text->preferredWidth();
    // Text that fits keeps the design size. With a base of 46, a width of 400 and text measuring
    // 500, the size becomes 46 * 400 / 500 = 36.8, but never less than minSize, so very long text
    // can still overrun.
    if (w > fittedWidth_ && w > 0) text->fontSize = std::max(minSize, baseSize_ * fittedWidth_ / w);
}

void ResourceLabelLook::LateUpdate() {
    auto* label = gameObject()->GetComponent<UI_Label_Resource>();
    // The colour is written every frame, so a colour set on the plate by other code does not last.
    if (plate && label) plate->color = label->active ? full : normal;
}

void RowFit::LateUpdate() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    RectTransform* parent = self ? self->parentRect() : nullptr;
    if (!self || !parent) return;
    // The margin is kept free on both sides. A parent without a width yet gives zero or less, and
    // the row then keeps its present scale.
    const float available = parent->rect().width - 2 * margin;
    if (available <= 0) return;
    // sizeDelta.x equals the row's width only because its left and right anchors coincide;
    // stretched anchors would make this division wrong. A row of 1300 with 1040 available gets a
    // scale of 0.8, and maxScale stops it growing too large on wide screens.
    const float s = std::min(maxScale, available / self->sizeDelta.x);
    // The transform is written only for a real difference, so rounding noise does not touch it
    // every frame.
    if (std::fabs(s - transform().localScale.x) > 1e-4f) transform().localScale = {s, s, 1};
}

// ---------------------------------------------------------------- the scene

void BuildHudScene(eng::Scene& scene) {
    GameObject* canvasObj = scene.Find("Canvas");
    if (!canvasObj) return;
    UI_Scaler* scaler = BuildScaler(canvasObj);
    UI_Panel_HUD* hud = BuildHudLayer(canvasObj, scaler);
    eng::Button* settings = BuildCounters(hud);
    BuildResourceRow(hud);
    BuildSideButtons(hud);
    hud->gameObject()->AddComponent<TaxIncomeView>()->hud = hud;
    hud->prefab_particle_coinCollect = CoinBurstTemplate();

    GameObject* windowsObj = BuildPanelManager(scene, canvasObj);
    BuildPanels(windowsObj);
    WireHudButtons(hud, settings);

    BuildCameraFraming(scene, canvasObj, hud, BuildRecentreButton(canvasObj));
    AddDockEdgeHints(canvasObj);
    // Keep the developer menu on top of the panels.
    if (GameObject* dev = canvasObj->Find("DevMenu")) dev->SetAsLastSibling();
    scene.CreateObject("BoardViewAids")->AddComponent<BoardViewAids>();
}
