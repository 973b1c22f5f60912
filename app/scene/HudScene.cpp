#include "app/scene/HudScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/scene/BoardViewAids.h"
#include "app/scene/CameraFraming.h"
#include "app/scene/GameSceneViews.h"
#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/placement/HexTilesBuilder.h"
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
constexpr int kCircle = 1;
constexpr int kGear = 60, kQuest = 61, kShop = 62, kVideo = 63, kLocate = 64;

// The resource row is laid out in its own units (five labels across) and scaled to the screen.
constexpr float kRowWidth = UI_Panel_HUD::kLabelsWithoutScroll * UI_Panel_HUD::kLabelSpacing + 100;
constexpr float kRowHeight = 250;
constexpr float kTopHeight = 116;
constexpr float kSideButton = 132;

eng::Image* Icon(GameObject* parent, const std::string& name, Vec2 pos, float size, int sprite,
                 Color c = {1, 1, 1, 1}) {
    GameObject* obj = UiAt(parent, name, pos, {size, size});
    eng::Image* img = UiImage(obj, c, sprite, false);
    img->preserveAspect = true;
    return img;
}

// A round button: white rim, coloured face, an icon (or a short caption) on it.
eng::Button* RoundButton(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 pos, float size, uint32_t face,
                         int sprite, const std::string& caption = "") {
    GameObject* obj = UiChild(parent, name, aMin, aMin, pos, {size, size});
    UiImage(obj, {1, 1, 1, 1}, kCircle);
    auto* b = obj->AddComponent<eng::Button>();
    Icon(obj, "Shade", {0, -size * 0.035f}, size * 0.88f, kCircle, Color::FromHex(0x000000, 0.16f));
    Icon(obj, "Face", {0, 0}, size * 0.84f, kCircle, Color::FromHex(face));
    if (sprite >= 0) Icon(obj, "Icon", {0, 0}, size * 0.54f, sprite);
    if (!caption.empty()) UiLabel(obj, "Caption", caption, size * 0.4f, {1, 1, 1, 1});
    return b;
}

// A counter: a dark pill with the amount (its text starts with the currency's icon).
eng::Text* Counter(GameObject* parent, const std::string& name, float x, float width) {
    GameObject* obj = UiChild(parent, name, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, 96}, {0, 0.5f});
    UiSliced(obj, Color::FromHex(kPill, 0.62f), -1, false);
    eng::Text* t = UiLabel(obj, "Text", "", 46, {1, 1, 1, 1}, eng::TextAlignment::Left);
    t->rectTransform()->Set({0, 0}, {1, 1}, {4, 2}, {-36, 0});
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
                                                 eng::Tween::Scale(o, 1.12f, 0.08f)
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
        label->text_lvlUp = UiLabel(plate, "LevelUp", "Level up!", 44, {1, 1, 1, 1});
        label->text_lvlUp->gameObject()->SetActive(false);
    };
}

// ---- panels ----

struct PanelLook {
    const char* object;
    const char* title;
    int icon;
    uint32_t colour;
};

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
    GameObject* card = UiAt(obj, "Card", {0, 40}, {900, 980});
    UiSliced(card, {1, 1, 1, 1}, -1, true);
    GameObject* head = UiChild(card, "Head", {0, 1}, {1, 1}, {0, 0}, {0, 170}, {0.5f, 1});
    UiSliced(head, Color::FromHex(look.colour), -1, false);
    UiLabel(head, "Title", look.title, 64, {1, 1, 1, 1});
    if (look.icon >= 0) {
        GameObject* disc = UiAt(card, "Picture", {0, -60}, {360, 360});
        UiImage(disc, Color::FromHex(look.colour, 0.14f), kCircle, false);
        Icon(disc, "Icon", {0, 0}, 220, look.icon, Color::FromHex(look.colour));
    }
    eng::Button* closeButton = RoundButton(card, "Close", {1, 1}, {-20, -20}, 120, kRed, -1);
    Icon(closeButton->gameObject(), "Icon", {0, 0}, 120 * 0.86f, 3);
    closeButton->onClick.Subscribe(std::move(close));

    const std::string name = look.object;
    panel->feedback_panel_open = "panel_" + name + "_open";
    panel->feedback_panel_close = "panel_" + name + "_close";
    eng::Weak<GameObject> weak = card;
    eng::Feedback::Default().Register(panel->feedback_panel_open,
                                      {[weak] {
                                           GameObject* c = weak.get();
                                           if (!c) return;
                                           eng::Tween::Kill(c);
                                           c->transform().localScale = {0.86f, 0.86f, 0.86f};
                                           eng::Tween::Scale(c, 1.0f, 0.3f).SetEase(eng::Ease::OutBack).SetTarget(c);
                                       },
                                       {}});
    eng::Feedback::Default().Register(panel->feedback_panel_close,
                                      {[weak] {
                                           GameObject* c = weak.get();
                                           if (!c) return;
                                           eng::Tween::Kill(c);
                                           eng::Tween::Scale(c, 0.9f, 0.4f).SetEase(eng::Ease::InBack).SetTarget(c);
                                       },
                                       {}});
    return panel;
}

// At each end of a horizontal scroll view: a chevron (and a fade over the cut edge) while its
// content reaches beyond that end. The chevron sits at `pos` from the end's anchor (`anchorY`).
void AddEdgeHints(GameObject* viewObj, eng::ScrollRect* scroll, bool fade, float size, Vec2 pos, Vec2 anchorY) {
    auto* hints = viewObj->AddComponent<ScrollEdgeHints>();
    hints->scroll = scroll;
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        const float a = right ? 1.0f : 0.0f;
        GameObject* hint =
            UiChild(viewObj, right ? "MoreRight" : "MoreLeft", {a, 0}, {a, 1}, {0, 0}, {150, 0}, {a, 0.5f});
        if (fade)
            for (int i = 0; i < 6; ++i) {
                const float x = right ? -float(i) * 25.0f : float(i) * 25.0f;
                GameObject* strip =
                    UiChild(hint, "Fade" + std::to_string(i), {a, 0}, {a, 1}, {x, 0}, {25, -70}, {a, 0.5f});
                UiImage(strip, Color::FromHex(0xFFFFFF, 0.9f - 0.14f * float(i)), -1, false);
            }
        eng::Button* b = RoundButton(hint, "Chevron", {a, anchorY.y}, {right ? -pos.x : pos.x, pos.y}, size, kInk, 65);
        if (!right) b->gameObject()->transform().localRotation = eng::Quat::AngleAxis(180, {0, 0, 1});
        b->onClick.Subscribe([hints, right] { hints->ScrollBy(right ? 1.0f : -1.0f); });
        (right ? hints->rightHint : hints->leftHint) = hint;
        hint->SetActive(false);
    }
}

// A control bound to one operation of the panel manager.
std::function<void()> Op(void (UI_Windows::*_op)()) {
    return [_op] {
        if (UI_Windows* w = UI_Windows::Instance()) (w->*_op)();
    };
}

}  // namespace

// ---------------------------------------------------------------- helpers' behaviour

void TextFit::LateUpdate() {
    if (!text) return;
    auto* rt = text->rectTransform();
    if (!rt) return;
    if (text->text == fitted_ && rt->rect().width == fittedWidth_) return;
    fitted_ = text->text;
    fittedWidth_ = rt->rect().width;
    if (baseSize_ <= 0) baseSize_ = text->fontSize;
    text->fontSize = baseSize_;
    const float w = text->preferredWidth();
    if (w > fittedWidth_ && w > 0) text->fontSize = std::max(minSize, baseSize_ * fittedWidth_ / w);
}

void ResourceLabelLook::LateUpdate() {
    auto* label = gameObject()->GetComponent<UI_Label_Resource>();
    if (plate && label) plate->color = label->active ? full : normal;
}

void RowFit::LateUpdate() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    RectTransform* parent = self ? self->parentRect() : nullptr;
    if (!self || !parent) return;
    const float available = parent->rect().width - 2 * margin;
    if (available <= 0) return;
    const float s = std::min(maxScale, available / self->sizeDelta.x);
    if (std::fabs(s - transform().localScale.x) > 1e-4f) transform().localScale = {s, s, 1};
}

// ---------------------------------------------------------------- the scene

void BuildHudScene(eng::Scene& scene) {
    GameObject* canvasObj = scene.Find("Canvas");
    if (!canvasObj) return;
    auto* canvas = canvasObj->GetComponent<eng::Canvas>();
    eng::Feedback& fb = eng::Feedback::Default();

    // Portrait phones scale by the width, squarish screens by the height; the HUD keeps to the
    // safe area (the notch, rounded corners).
    auto* scaler = canvasObj->AddComponent<UI_Scaler>();
    if (auto* cs = canvasObj->GetComponent<eng::CanvasScaler>()) scaler->canvasScalers.push_back(cs);

    // ---- HUD ----
    GameObject* hudObj = UiChild(canvasObj, "HUD", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    hudObj->SetSiblingIndex(0);  // under the dock, the build buttons and the panels
    hudObj->AddComponent<eng::CanvasGroup>();
    auto* hud = hudObj->AddComponent<UI_Panel_HUD>();
    hud->canvas_hud = canvas;
    scaler->panelsToTransform.push_back(hudObj->GetComponent<RectTransform>());

    GameObject* top = UiChild(hudObj, "Top", {0, 1}, {1, 1}, {0, -14}, {-36, kTopHeight}, {0.5f, 1});
    hud->cg_topPanel = top->AddComponent<eng::CanvasGroup>();
    hud->text_coins = Counter(top, "Coins", 0, 452);
    hud->text_crowns = Counter(top, "Crowns", 470, 210);
    hud->text_gems = Counter(top, "Gems", 698, 210);
    eng::Button* settings = RoundButton(top, "Settings", {1, 0.5f}, {-54, 0}, 112, kGrey, kGear);
    hud->button_settings = settings->gameObject();
    RegisterBounce(hud->feedback_updateCoin_txt, top->Find("Coins"));
    RegisterBounce(hud->feedback_updateCrown_txt, top->Find("Crowns"));
    RegisterBounce(hud->feedback_updateGem_txt, top->Find("Gems"));
    for (const std::string* n : {&hud->feedback_updateArchPoint_txt, &hud->feedback_cant_collect_archPoints_txt})
        if (!fb.Has(*n)) fb.Register(*n);

    // The resource row: a scroll view of five labels' width, scaled to the screen.
    GameObject* rowHolder =
        UiChild(hudObj, "Row", {0.5f, 1}, {0.5f, 1}, {0, -14 - kTopHeight - 6}, {kRowWidth, kRowHeight}, {0.5f, 1});
    rowHolder->AddComponent<RowFit>();
    GameObject* view = UiChild(rowHolder, "View", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(view, {1, 1, 1, 0});  // the row takes its drags
    view->AddComponent<eng::RectMask>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = eng::ScrollRect::MovementType::Elastic;
    GameObject* content = UiChild(view, "Content", {0, 0}, {0, 1}, {0, 0}, {kRowWidth, 0}, {0, 0.5f});
    scroll->content = content->GetComponent<RectTransform>();
    hud->rect_parent = view->GetComponent<RectTransform>();
    hud->rect_scroll_content = content->GetComponent<RectTransform>();
    hud->prefab_resource_txt = ResourceLabelTemplate();
    AddEdgeHints(view, scroll, false, 60, {34, 22}, {0, 0.5f});
    for (const char* n : {"resource_label_add", "resource_label_tap", "resource_label_lvlDone"})
        if (!fb.Has(n)) fb.Register(n);

    // Panel buttons down both sides, under the row.
    const float sideTop = -14 - kTopHeight - 6 - kRowHeight - 10;
    GameObject* left = UiChild(hudObj, "Left", {0, 1}, {0, 1}, {22, sideTop}, {kSideButton + 40, 520}, {0, 1});
    GameObject* right = UiChild(hudObj, "Right", {1, 1}, {1, 1}, {-22, sideTop}, {kSideButton + 40, 520}, {1, 1});
    const float col = (kSideButton + 40) * 0.5f;
    hud->button_quests =
        RoundButton(left, "Quests", {0, 1}, {col, -kSideButton * 0.5f}, kSideButton, kBlue, kQuest)->gameObject();
    hud->button_x2_rev_ad =
        RoundButton(left, "X2", {0, 1}, {col, -kSideButton * 1.5f - 22}, kSideButton, kOrange, -1, "x2")->gameObject();
    hud->button_shop =
        RoundButton(right, "Shop", {0, 1}, {col, -kSideButton * 0.5f}, kSideButton, kGreen, kShop)->gameObject();
    hud->button_AD_archpoints =
        RoundButton(right, "AD", {0, 1}, {col, -kSideButton * 1.5f - 22}, kSideButton, kPurple, kVideo)->gameObject();
    // The doubled income running: a badge and its countdown under the x2 button.
    GameObject* income = UiChild(left, "X2Income", {0, 1}, {0, 1}, {col, -kSideButton * 2 - 60}, {170, 96});
    UiSliced(income, Color::FromHex(kOrange), -1, false);
    eng::Text* x2 = UiLabel(income, "Badge", "x2", 40, {1, 1, 1, 1});
    x2->rectTransform()->Set({0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    eng::Text* timer = UiLabel(income, "Timer", "00:00", 32, {1, 1, 1, 1});
    timer->rectTransform()->Set({0, 0}, {1, 0.5f}, {0, 4}, {0, 0});
    hud->text_revenuex2 = income;
    hud->timer_revenue_x2 = timer->gameObject();
    hud->Revenue_X2_Hide();

    // Coin bursts where board coins are collected.
    hud->prefab_particle_coinCollect = [](GameObject& root) {
        auto* ps = root.AddComponent<eng::ParticleSystem>();
        ps->burstCount = 14;
        ps->maxParticles = 32;
        ps->lifetime = 0.6f;
        ps->speed = 26;
        ps->spreadDegrees = 55;
        ps->gravity = {0, -60, 0};
        ps->startSize = 2.4f;
        ps->endSize = 0.6f;
        ps->startColor = Color::FromHex(0xFFD23F);
        ps->endColor = Color::FromHex(0xFFB020, 0);
    };

    // ---- panels, over everything but the developer menu ----
    GameObject* windowsObj = UiChild(canvasObj, "Windows", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* background = UiChild(windowsObj, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(background, Color::FromHex(0x0B1622, 0.62f));
    auto* bgGroup = background->AddComponent<eng::CanvasGroup>();
    bgGroup->alpha = 0;
    bgGroup->blocksRaycasts = false;
    bgGroup->interactable = false;

    auto* windows = scene.CreateObject("UI_Windows")->AddComponent<UI_Windows>();
    windows->windowBackground = bgGroup;
    {
        eng::Weak<GameObject> weak = background;
        fb.Register(windows->feedback_background_show,
                    {[weak, bgGroup] {
                         if (!weak) return;
                         eng::Tween::Kill(weak.get());
                         eng::Tween::Fade(bgGroup, 1.0f, 0.25f).SetTarget(weak.get());
                     },
                     {}});
        fb.Register(windows->feedback_background_hide,
                    {[weak, bgGroup] {
                         if (!weak) return;
                         eng::Tween::Kill(weak.get());
                         eng::Tween::Fade(bgGroup, 0.0f, 0.6f).SetDelay(0.3f).SetTarget(weak.get());
                     },
                     {}});
    }
    for (const std::string* n : {&windows->feedback_button_addTile, &windows->feedback_button_questPanel})
        if (!fb.Has(*n)) fb.Register(*n);

    MakePanel<UI_Panel_Quest>(windowsObj, {"Quests", "Quests", kQuest, kBlue}, Op(&UI_Windows::Quests_Panel_Hide));
    MakePanel<UI_Panel_Shop>(windowsObj, {"Shop", "Coin shop", kShop, kGreen}, Op(&UI_Windows::Shop_Panel_Hide));
    MakePanel<UI_Panel_Settings>(windowsObj, {"Settings", "Settings", kGear, kGrey},
                                 Op(&UI_Windows::Settings_Panel_Hide));
    MakePanel<UI_Panel_AD>(windowsObj, {"AD", "Arch points", 15, kPurple}, Op(&UI_Windows::AD_Panel_Hide));
    MakePanel<UI_Panel_X2_AD>(windowsObj, {"X2", "Double income", 6, kOrange}, Op(&UI_Windows::X2_Ads_Panel_Hide));
    MakePanel<UI_Panel_LevelUp>(windowsObj, {"LevelUp", "Level up", 10, kGold}, Op(&UI_Windows::LevelUp_Panel_Hide));
    MakePanel<UI_Panel_Reward>(windowsObj, {"Reward", "Reward", 5, kGold}, Op(&UI_Windows::Reward_Panel_Hide));
    // The splash waits for the loading of a stored island, which hides it; until loading exists
    // it starts hidden.
    MakePanel<UI_Panel_Splash>(windowsObj, {"Splash", "Orvale", 2, kBlue}, Op(&UI_Windows::Splash_Panel_Hide));

    // The HUD's buttons open their panels.
    settings->onClick.Subscribe(Op(&UI_Windows::Settings_Panel_Show));
    hud->button_quests->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::Quests_Panel_Show));
    hud->button_shop->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::Shop_Panel_Show));
    hud->button_AD_archpoints->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::AD_Panel_Show));
    hud->button_x2_rev_ad->GetComponent<eng::Button>()->onClick.Subscribe(Op(&UI_Windows::X2_Ads_Panel_Show));

    // ---- the camera in the free area, the way back to the island ----
    GameObject* recentreObj = UiChild(canvasObj, "Recentre", {1, 0}, {1, 0}, {-90, 700}, {124, 124});
    UiImage(recentreObj, {1, 1, 1, 1}, kCircle);
    if (auto* safe = canvasObj->GetComponent<SafeAreaAnchors>()) safe->Add(recentreObj->GetComponent<RectTransform>());
    auto* recentre = recentreObj->AddComponent<eng::Button>();
    Icon(recentreObj, "Face", {0, 0}, 104, kCircle, Color::FromHex(kBlue));
    Icon(recentreObj, "Icon", {0, 0}, 66, kLocate);

    GameObject* camObj = scene.Find("Main Camera");
    GameObject* builderObj = scene.Find("HexTilesBuilder");
    if (camObj) {
        auto* framing = camObj->AddComponent<CameraFraming>();
        framing->camera = camObj->GetComponent<eng::Camera>();
        framing->hudArea = hud->rect_parent;
        if (GameObject* bb = canvasObj->Find("BuildButtons")) framing->buttonsArea = bb->GetComponent<RectTransform>();
        if (GameObject* dock = canvasObj->Find("Dock")) framing->dockArea = dock->GetComponent<RectTransform>();
        framing->recentreButton = recentreObj;
        recentre->onClick.Subscribe([framing] { framing->Recentre(); });
        // The placement controller glides the framing's focus; the camera follows it offset so the
        // tile lands in the free area.
        if (builderObj)
            if (auto* builder = builderObj->GetComponent<HexTilesBuilder>())
                builder->mainCamera = &framing->Focus()->transform();
    }

    // The dock shows at either end that more cards lie beyond it.
    if (GameObject* dock = canvasObj->Find("Dock"))
        if (auto* dockScroll = dock->GetComponent<eng::ScrollRect>())
            AddEdgeHints(dock, dockScroll, true, 72, {54, 50}, {0, 0});

    // Keep the developer menu on top of the panels.
    if (GameObject* dev = canvasObj->Find("DevMenu")) dev->SetAsLastSibling();
    scene.CreateObject("BoardViewAids")->AddComponent<BoardViewAids>();
}
