#include "app/scene/GuidanceScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>
#include "app/scene/FirstTimeExplanations.h"
#include "app/scene/SceneUi.h"
#include "app/scene/TutorialTextPlacement.h"

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexMetrics.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/TextKey.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/progression/QuestsSystem.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

constexpr int kCircle = 1, kCrown = 10, kGem = 14, kVideo = 63, kHand = 68;

// ---------------------------------------------------------------- layout

// Every number the tutorial layer is laid out with, in the units of the 1080x1920 reference
// screen.
namespace layout {

// The text box: along the top while the HUD is away, under the HUD's row once it is back, at the
// bottom while the top is busy.
constexpr struct {
    UiBox box{{0.5f, 1}, {0.5f, 1}, {0, -240}, {960, 260}, {0.5f, 1}};
    Color colour = Color::FromHex(0xFFFFFF, 0.97f);
    Vec2 topPos{0, -240}, underHudPos{0, -470}, bottomPos{0, -1480};
    UiBox stripe{{0, 0}, {0, 1}, {0, 0}, {18, -40}, {0, 0.5f}};
    float font = 46;
    Vec2 textPos{0, 36}, textSize{-110, -110};
    Vec2 okPos{300, -80}, okSize{260, 100};
    UiBox ok{{0.5f, 0.5f}, {0.5f, 0.5f}, {320, -72}, {240, 96}};
} kTextBox;

constexpr struct {
    Vec2 size{190, 190}, pivot{0.5f, 0};
    // Turns from pointing down, in degrees. The build buttons' hand comes from above and to the
    // left, so that its body lies over the board and not over the button beside its target.
    float right = 40, up = 180;
    float wideTopInset = 0.3f;  // a wide target is pointed at lower down its top edge
    // Where a build button is pointed at: in its upper left, from above.
    Vec2 onBuildButton{0.34f, 0.74f};
    // A pack of the shop is pointed at in the empty part right of its title, clear of its texts.
    Vec2 onPack{0.8f, 0.48f};
    // The board hand points up from below: the island grows upwards from the tutorial's cells,
    // and a coin's amount stands above the coin. Its tap stays inside the cell.
    float strokeOfCell = 0.4f;  // at most this share of a cell's inner radius on screen
    float coinRim = 0.3f;       // the fingertip this share of the popup's height under its middle
} kHand;

// A wide rounded button's caption.
constexpr float kWideButtonFont = 50;

// Where the dock's shop button stands: after the cards, one card pitch apart.
constexpr struct { float cardPitch = 360, shopButtonX = 197, glideSeconds = 0.4f; } kDockGlide;

}  // namespace layout

// The step texts' keys in the text tables: short, friendly, one action each.
const std::vector<std::string>& MainTexts() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> keys;
        for (int i = 0; i < 13; ++i) keys.push_back("tutorial.main." + std::to_string(i));
        return keys;
    }();
    return t;
}
// The bank steps, then (after the purchase, until the bank stands on the island) the placing hint.
const std::vector<std::string>& BankTexts() {
    static const std::vector<std::string> t = {"tutorial.bank.0", "tutorial.bank.1", "tutorial.bank.2",
                                               "tutorial.bank.3"};
    return t;
}

// A wide rounded button with a caption.
eng::Button* WideButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, uint32_t face,
                        const std::string& caption, eng::Text** captionOut = nullptr, eng::Image** faceOut = nullptr) {
    GameObject* obj = UiAt(parent, name, pos, size);
    eng::Image* img = UiSliced(obj, Color::FromHex(face), 0, true);
    auto* b = obj->AddComponent<eng::Button>();
    eng::Text* t = UiLabel(obj, "Text", "", layout::kWideButtonFont, {1, 1, 1, 1});
    if (!caption.empty()) lang::Bind(t, caption);  // the caption's key in the text tables
    if (captionOut) *captionOut = t;
    if (faceOut) *faceOut = img;
    return b;
}

// A point of a widget on screen, `fx` and `fy` of its rectangle from the lower left corner; false
// when the widget is not showing.
bool PointOf(GameObject* obj, float fx, float fy, Vec2& out) {
    if (!obj || !obj->activeInHierarchy()) return false;
    auto* rt = obj->GetComponent<RectTransform>();
    eng::UIRect r;
    if (!rt || !rt->GetScreenRect(r)) return false;
    out = {r.x + r.width * fx, r.y + r.height * fy};
    return true;
}
// The centre of the top edge of a widget, `inset` of its height down.
bool TopOf(GameObject* obj, Vec2& out, float inset = 0.15f) { return PointOf(obj, 0.5f, 1 - inset, out); }
bool BottomOf(GameObject* obj, Vec2& out) { return PointOf(obj, 0.5f, 0.1f, out); }

// A hand: an empty holder the tutorial moves about, with the tapping picture in it. Rotated by
// `_degrees` from pointing down (90: right, 180: up).
GameObject* MakeHand(GameObject* parent, const std::string& name, float _degrees) {
    GameObject* hand = UiAt(parent, name, {0, 0}, {0, 0});
    hand->transform().localRotation = eng::Quat::AngleAxis(_degrees, {0, 0, 1});
    GameObject* pic =
        UiChild(hand, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, layout::kHand.size, layout::kHand.pivot);
    UiImage(pic, {1, 1, 1, 1}, kHand, false);
    pic->AddComponent<HandTap>();
    hand->SetActive(false);
    return hand;
}

// Makes an invisible point on the layer that follows `target`. The target is asked again each
// frame, so a widget may appear, move or go away after the scene is built.
GameObject* Anchor(GameObject* anchors, RectTransform* layer, const std::string& name,
                   std::function<bool(Vec2&)> target) {
    GameObject* a = UiAt(anchors, name, {0, 0}, {0, 0});
    auto* s = a->AddComponent<ScreenAnchor>();
    s->layer = layer;
    s->target = std::move(target);
    return a;
}

// A point of the board the tutorial's board hand points at.
class WorldAnchor : public eng::Component {
  public:
    // Returns false when there is nothing to point at; the object then keeps its last position.
    std::function<bool(eng::Vec3&)> target;
    void LateUpdate() override {
        eng::Vec3 p;
        if (target && target(p)) transform().SetPosition(p);
    }
};

// The anchor stands in the scene and not under the canvas, since its position is a place on the
// board. The cell is looked up by number every frame, so the grid need not exist yet while the
// scene is being built.
eng::Transform* CellAnchor(eng::Scene& scene, const std::string& name, int32_t _cell) {
    GameObject* obj = scene.CreateObject(name);
    obj->AddComponent<WorldAnchor>()->target = [_cell](eng::Vec3& p) {
        HexGrid* g = HexGrid::Instance();
        HexCell* c = g ? g->GetCell(_cell) : nullptr;
        if (!c) return false;
        p = c->transform().position();
        return true;
    };
    return &obj->transform();
}

GameObject* Find(eng::Scene& scene, const char* path) { return scene.Find(path); }

// ---- the tutorial layer ----

struct TutorialLayer {
    GameObject* obj;
    RectTransform* layer;
    UI_Tutorial* tutorial;
};

// The scene's only tutorial (nothing else creates one): a layer over the interface, hidden until
// a step shows it.
TutorialLayer BuildTutorialLayer(eng::Scene& scene, GameObject* canvasObj) {
    GameObject* obj = scene.CreateObject("Tutorial");
    obj->SetParent(canvasObj);
    RectTransform* layer = UiRect(obj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* cg = obj->AddComponent<eng::CanvasGroup>();
    cg->alpha = 0;
    cg->blocksRaycasts = false;
    cg->interactable = false;
    auto* tut = obj->AddComponent<UI_Tutorial>();
    tut->canvasGroup = cg;
    tut->texts_tutorial_main = MainTexts();
    tut->texts_tutorial_bank = BankTexts();
    return {obj, layer, tut};
}

// The step's text on a white card with a blue stripe, and its OK button.
void BuildTutorialTextBox(const TutorialLayer& t) {
    const auto& L = layout::kTextBox;
    UI_Tutorial* tut = t.tutorial;
    GameObject* box = UiChild(t.obj, "TextBox", L.box);
    UiSliced(box, L.colour, 0, true);
    UiSliced(UiChild(box, "Stripe", L.stripe), Color::FromHex(kBlue), 0, false);
    tut->text_tutorial = UiLabel(box, "Text", "", L.font, Color::FromHex(kInk));
    tut->text_tutorial->rectTransform()->Set({0, 0}, {1, 1}, L.textPos, L.textSize);
    tut->text_tutorial->wordWrap = true;
    tut->text_tutorial->alignment = eng::TextAlignment::Left;
    tut->rect_textArea = box->GetComponent<RectTransform>();
    tut->textArea_pos = {L.topPos, L.underHudPos, L.bottomPos};
    eng::Button* ok = WideButton(box, "OK", L.okPos, L.okSize, kGreen, "tutorial.ok");
    UiRect(ok->gameObject(), L.ok);
    tut->button_ok = ok->gameObject();
    UI_Tutorial_ButtonBlock::Attach(
        ok, [] {}, 0, 10, 12);
}

// The first card of the dock (the last one when there are fewer than asked).
GameObject* DockCard(size_t i) {
    UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance();
    if (!s || s->cards.empty()) return nullptr;
    return s->cards[std::min(i, s->cards.size() - 1)]->gameObject();
}

// The dock's card of the bank the bank tutorial sold.
GameObject* BankCard() {
    UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance();
    if (!s) return nullptr;
    for (UI_Card_Tile* c : s->cards)
        if (c && c->groupNr == UI_Tutorial::kBankEntry) return c->gameObject();
    return nullptr;
}

// An anchor over the top of the widget at `path`, `inset` of its height down.
eng::Transform* TopAnchor(GameObject* anchors, RectTransform* layer, eng::Scene* sc, const char* name, const char* path,
                          float inset = 0.15f) {
    return &Anchor(anchors, layer, name, [sc, path, inset](Vec2& p) {
                return TopOf(sc->Find(path), p, inset);
            })->transform();
}

// The anchor of the coin step: the first coin popup on the board.
eng::Transform* CoinPopupAnchor(eng::Scene& scene) {
    GameObject* popup = scene.CreateObject("TutorialCoinPopup");
    popup->AddComponent<WorldAnchor>()->target = [](eng::Vec3& p) {
        DataContainer* d = DataContainer::Instance();
        if (!d) return false;
        for (World_CoinPopup* c : d->coinPopups)
            if (c) {
                p = c->WorldPosition();
                return true;
            }
        return false;
    };
    return &popup->transform();
}

// Where the hands point, step by step, in the main tutorial, the bank tutorial and at the first
// level-up.
void BuildHandAnchors(eng::Scene& scene, const TutorialLayer& t) {
    const float wide = layout::kHand.wideTopInset;
    UI_Tutorial* tut = t.tutorial;
    RectTransform* layer = t.layer;
    GameObject* anchors = UiChild(t.obj, "Anchors", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    eng::Scene* sc = &scene;
    tut->hand_pos.assign(UI_Tutorial::kMainSteps, nullptr);
    tut->hand_pos[1] = TopAnchor(anchors, layer, sc, "Shop", "Canvas/Dock/Content/AddTiles");
    tut->hand_pos[2] =
        &Anchor(anchors, layer, "Pack", [sc](Vec2& p) {
             const Vec2 at = layout::kHand.onPack;
             return PointOf(sc->Find("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main"), at.x, at.y, p);
         })->transform();
    tut->hand_pos[3] = &Anchor(anchors, layer, "Card", [](Vec2& p) { return TopOf(DockCard(0), p); })->transform();
    tut->hand_pos[6] = &Anchor(anchors, layer, "Card2", [](Vec2& p) { return TopOf(DockCard(0), p); })->transform();
    const Vec2 onButton = layout::kHand.onBuildButton;
    tut->hand_pos[5] = &Anchor(anchors, layer, "Accept", [sc, onButton](Vec2& p) {
                            return PointOf(sc->Find("Canvas/BuildButtons/Accept"), onButton.x, onButton.y, p);
                        })->transform();
    tut->hand_pos[9] = tut->hand_pos[5];
    tut->hand_pos[8] = &Anchor(anchors, layer, "Turn", [sc, onButton](Vec2& p) {
                            return PointOf(sc->Find("Canvas/BuildButtons/Right"), onButton.x, onButton.y, p);
                        })->transform();
    tut->hand_pos[4] = CellAnchor(scene, "TutorialCell1225", UI_Tutorial::kFirstTileCell);
    tut->hand_pos[7] = CellAnchor(scene, "TutorialCell1175", UI_Tutorial::kSecondTileCell);
    tut->hand_pos[11] = CoinPopupAnchor(scene);
    tut->hand_pos_bank = {
        TopAnchor(anchors, layer, sc, "BankShop", "Canvas/Dock/Content/AddTiles"),
        TopAnchor(anchors, layer, sc, "BankTab", "Canvas/AddCardsPanel/Sheet/List/TabSpecial", wide),
        TopAnchor(anchors, layer, sc, "BankPack", "Canvas/AddCardsPanel/Sheet/List/PageSpecial/Content/Special13/Main",
                  wide),
        &Anchor(anchors, layer, "BankCard", [](Vec2& p) { return TopOf(BankCard(), p); })->transform(),
    };
    tut->hand_pos_lvlUp = &Anchor(anchors, layer, "LevelUp", [sc](Vec2& p) {
                               return BottomOf(sc->Find("Canvas/HUD/Row/View/Content/Resource0"), p);
                           })->transform();
}

// The hands: three on the interface, one kept over a point of the board. Returns the board one's
// picture on the layer.
GameObject* BuildHands(eng::Scene& scene, const TutorialLayer& t) {
    UI_Tutorial* tut = t.tutorial;
    tut->img_hand_down = MakeHand(t.obj, "HandDown", 0);
    tut->img_hand_right = MakeHand(t.obj, "HandRight", layout::kHand.right);
    tut->img_hand_top = MakeHand(t.obj, "HandTop", layout::kHand.up);
    GameObject* worldHand = scene.CreateObject("TutorialWorldHand");
    worldHand->SetActive(false);
    tut->img_hand_world = &worldHand->transform();
    GameObject* worldHandUi = MakeHand(t.obj, "HandWorld", layout::kHand.up);
    auto* view = t.obj->AddComponent<WorldHandView>();
    view->layer = t.layer;
    view->hand = worldHandUi->GetComponent<RectTransform>();
    return worldHandUi;
}

// The text box keeps clear of the hands and of the widgets a step may need.
void BuildTextPlacement(eng::Scene& scene, const TutorialLayer& t, GameObject* worldHandUi) {
    UI_Tutorial* tut = t.tutorial;
    auto* placement = t.obj->AddComponent<TutorialTextPlacement>();
    placement->tutorial = tut;
    placement->layer = t.layer;
    placement->box = tut->rect_textArea;
    placement->hands = {tut->img_hand_down, tut->img_hand_right, tut->img_hand_top, worldHandUi};
    placement->hud = scene.Find("Canvas/HUD");
    for (const char* path : {"Canvas/Dock", "Canvas/BuildButtons", "Canvas/Recentre"})
        if (GameObject* g = scene.Find(path)) placement->keepClearOf.push_back(g->GetComponent<RectTransform>());
}

// The bank tutorial starts at the dock's shop button, which stands after the last card: the dock
// glides to it.
void GlideDockToShopOnBankTutorial(UI_Tutorial* tut) {
    tut->bankTutorialOpened.Subscribe([] {
        const auto& L = layout::kDockGlide;
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        if (!stack || !stack->scrollRectcontent) return;
        RectTransform* content = stack->scrollRectcontent;
        GameObject* dock = content->gameObject()->parent();
        auto* view = dock ? dock->GetComponent<RectTransform>() : nullptr;
        if (!view) return;
        if (auto* scroll = dock->GetComponent<eng::ScrollRect>()) scroll->StopMovement();
        const float w = view->rect().width;
        const float x = L.cardPitch * float(stack->cards.size()) + L.shopButtonX;
        const float to = std::clamp(w * 0.5f - x, std::min(0.0f, w - content->sizeDelta.x), 0.0f);
        eng::Tween::AnchorPos(content, {to, content->anchoredPosition.y}, L.glideSeconds)
            .SetEase(eng::Ease::OutQuad)
            .SetTarget(content->gameObject());
    });
}

// The gates of the tutorial-aware buttons.
void GateTutorialButtons(eng::Scene& scene) {
    using Gate = UI_Tutorial_ButtonBlock;
    if (GameObject* add = Find(scene, "Canvas/Dock/Content/AddTiles"))
        if (auto* b = add->GetComponent<eng::Button>()) Gate::TakeOver(b, 1, -1, -1, 0);
    for (auto [name, s1, s2] : {std::tuple{"Accept", 5, 9}, {"Left", 8, -1}, {"Right", 8, -1}, {"Cancel", -1, -1}})
        if (GameObject* g = Find(scene, (std::string("Canvas/BuildButtons/") + name).c_str()))
            if (auto* b = g->GetComponent<eng::Button>()) Gate::TakeOver(b, s1, s2);
    // The shop cannot be left while a tutorial waits for a pack; the special tab is the bank
    // tutorial's second step (its packs, the third: see the shop's templates).
    if (GameObject* g = Find(scene, "Canvas/AddCardsPanel/Sheet/Close"))
        if (auto* b = g->GetComponent<eng::Button>()) Gate::TakeOver(b);
    // On step 2 the tab may be changed (the basic tab leads back); as its shop-button number is
    // none, the tutorial stays on the step.
    if (GameObject* g = Find(scene, "Canvas/AddCardsPanel/Sheet/List/TabSpecial"))
        if (auto* b = g->GetComponent<eng::Button>()) Gate::TakeOver(b, 2, -1, -1, 1);
}

// ---- the tutorial layer ----

void BuildTutorial(eng::Scene& scene, GameObject* canvasObj) {
    const TutorialLayer t = BuildTutorialLayer(scene, canvasObj);
    BuildTutorialTextBox(t);
    BuildHandAnchors(scene, t);
    BuildTextPlacement(scene, t, BuildHands(scene, t));
    GlideDockToShopOnBankTutorial(t.tutorial);
    UI_Tutorial* tut = t.tutorial;
    tut->bankPlacedSub = eng::Subscription(DataContainer::buildBank, [tut] { tut->BankPlaced(); });
    GateTutorialButtons(scene);
}

// ---- the level-up panel ----

void BuildLevelUp(eng::Scene& scene) {
    GameObject* card = scene.Find("Canvas/Windows/LevelUp/Card");
    GameObject* panelObj = scene.Find("Canvas/Windows/LevelUp");
    if (!card || !panelObj) return;
    auto* panel = panelObj->GetComponent<UI_Panel_LevelUp>();
    if (!panel) return;
    if (GameObject* pic = card->Find("Picture")) pic->SetActive(false);
    if (GameObject* title = card->Find("Head/Title"))
        if (auto* t = title->GetComponent<eng::Text>()) lang::Bind(t, "levelup.title");
    panel->text_title = UiLabelAt(card, "Level", "", 60, Color::FromHex(kInk), {0, 230}, {820, 90});
    GameObject* glow = UiAt(card, "Glow", {0, 90}, {250, 250});
    UiImage(glow, Color::FromHex(0xFFC53D, 0.22f), kCircle, false);
    panel->text_reward = UiLabelAt(card, "Reward", "", 104, Color::FromHex(0xC98A00), {0, 90}, {820, 150});
    panel->text_next = UiLabelAt(card, "Next", "", 42, Color::FromHex(0x6B7785), {0, -40}, {820, 70});
    eng::Button* collect = WideButton(card, "Collect", {0, -180}, {560, 130}, kGreen, "levelup.collect");
    collect->onClick.Subscribe([panel] { panel->ButtonCollect(); });
    eng::Text* offerText = nullptr;
    panel->button_ad = WideButton(card, "Offer", {0, -350}, {700, 140}, kOrange, "", &offerText);
    offerText->rectTransform()->Set({0, 0}, {1, 1}, {40, 14}, {-120, -20});
    offerText->fontSize = 46;
    panel->text_bonus = offerText;
    panel->button_ad->onClick.Subscribe([panel] { panel->ButtonAD(); });
    GameObject* offer = panel->button_ad->gameObject();
    GameObject* watch = UiChild(offer, "Watch", {0, 0.5f}, {0, 0.5f}, {70, 0}, {80, 80});
    UiImage(watch, {1, 1, 1, 1}, kVideo, false);
    panel->icon_watch = watch;
    panel->text_free =
        lang::Bind(UiLabelAt(offer, "Free", "", 30, {1, 1, 1, 1}, {0, -44}, {300, 40}), "levelup.free")->gameObject();
    panel->text_free->SetActive(false);
    GameObject* dots = UiChild(offer, "Dots", {0, 0.5f}, {0, 0.5f}, {70, -50}, {90, 50}, {0.5f, 0});
    auto* anim = dots->AddComponent<UI_LoadingAnimDots>();
    RectTransform* d[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* dot = UiChild(dots, "Dot" + std::to_string(i), {0, 0}, {0, 0}, {15.0f + 30.0f * float(i), 7.3f},
                                  {20, 20}, {0.5f, 0});
        UiImage(dot, {1, 1, 1, 1}, kCircle, false);
        d[i] = dot->GetComponent<RectTransform>();
    }
    anim->rect_dot_0 = d[0];
    anim->rect_dot_1 = d[1];
    anim->rect_dot_2 = d[2];
    panel->animDots = dots;
    eng::Feedback& fb = eng::Feedback::Default();
    for (const std::string* n : {&panel->particle_collect, &panel->feedback_showWindow, &panel->feedback_hideWindow,
                                 &panel->feedback_button_collect_active, &panel->feedback_button_ad_active})
        if (!fb.Has(*n)) fb.Register(*n);
}

// ---- quests ----

void BuildQuests(eng::Scene& scene) {
    scene.CreateObject("QuestsSystem")->AddComponent<QuestsSystem>();
    GameObject* panelObj = scene.Find("Canvas/Windows/Quests");
    GameObject* card = scene.Find("Canvas/Windows/Quests/Card");
    if (!panelObj || !card) return;
    auto* panel = panelObj->GetComponent<UI_Panel_Quest>();
    if (!panel) return;
    if (GameObject* pic = card->Find("Picture")) pic->SetActive(false);
    if (GameObject* title = card->Find("Head/Title"))
        if (auto* t = title->GetComponent<eng::Text>()) lang::Bind(t, "quest.title");
    panel->text_description = UiLabelAt(card, "Description", "", 52, Color::FromHex(kInk), {0, 180}, {780, 200});
    panel->text_description->wordWrap = true;
    // The progress bar.
    GameObject* bar = UiAt(card, "Progress", {0, 10}, {720, 84});
    UiSliced(bar, Color::FromHex(0xDDE3EA), 0, false);
    GameObject* fillArea = UiChild(bar, "FillArea", {0, 0}, {1, 1}, {0, 0}, {-16, -16});
    GameObject* fill = UiChild(fillArea, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
    UiSliced(fill, Color::FromHex(kGreen), 0, false);
    panel->slider = bar->AddComponent<eng::Slider>();
    panel->slider->interactable = false;
    panel->slider->fillRect = fill->GetComponent<RectTransform>();
    panel->text_slider_value = UiLabel(bar, "Value", "", 44, {1, 1, 1, 1});
    panel->text_slider_value->color = Color::FromHex(kInk);
    // What it pays.
    lang::Bind(UiLabelAt(card, "RewardCaption", "", 40, Color::FromHex(0x6B7785), {-120, -120}, {200, 70}),
               "quest.reward");
    panel->text_reward = UiLabelAt(card, "Reward", "", 70, Color::FromHex(0x7B57D6), {60, -120}, {300, 100});
    eng::Text* collectText = nullptr;
    eng::Image* collectFace = nullptr;
    eng::Button* collect =
        WideButton(card, "Collect", {0, -300}, {560, 130}, kGreen, "quest.collect", &collectText, &collectFace);
    collect->onClick.Subscribe([panel] { panel->Collect(); });
    panel->img_button_collect = collectFace;
    panel->text_collect = collectText;

    // The HUD's quest line, beside the quest button (and hidden with it).
    if (GameObject* questButton = scene.Find("Canvas/HUD/Left/Quests")) {
        GameObject* line = UiChild(questButton, "QuestLine", {1, 0.5f}, {1, 0.5f}, {18, 0}, {430, 112}, {0, 0.5f});
        UiSliced(line, Color::FromHex(kPill, 0.72f), 0, true);
        line->AddComponent<eng::Button>()->onClick.Subscribe([] {
            if (UI_Windows* w = UI_Windows::Instance()) w->Quests_Panel_Show();
        });
        panel->text_hud_description = UiLabel(line, "Description", "", 28, {1, 1, 1, 1});
        panel->text_hud_description->rectTransform()->Set({0, 0.45f}, {1, 1}, {0, 0}, {-24, -6});
        panel->text_hud_description->minFontSize = 18;  // a long quest shrinks to stay inside its pill
        panel->text_hud_value = UiLabel(line, "Value", "", 34, {1, 1, 1, 1});
        panel->text_hud_value->rectTransform()->Set({0, 0}, {1, 0.5f}, {0, 4}, {-24, 0});
    }
    eng::Feedback& fb = eng::Feedback::Default();
    for (const std::string* n : {&panel->particle_collect, &panel->feedback_openWindow, &panel->feedback_closeWindow,
                                 &panel->feedback_exitButton, &panel->feedback_button_collect_active,
                                 &panel->feedback_button_collect_inactive, &panel->feedback_questDone})
        if (!fb.Has(*n)) fb.Register(*n);
    (void)kCrown;
    (void)kGem;
}

}  // namespace

// Runs late so that widgets moved during Update are already in place. If the target is hidden or
// the point can't be converted, the anchor keeps its last position. The layer's local point is
// used directly as the anchored position, which holds because the parent Anchors object covers
// exactly the same rectangle as the layer.
void ScreenAnchor::LateUpdate() {
    Vec2 screen;
    if (!target || !layer || !target(screen)) return;
    Vec2 local;
    if (!layer->ScreenToLocal(screen, local)) return;
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = local;
}

void HandTap::Update() {
    t_ += float(eng::Time().deltaTime());
    // The fraction of the current cycle, from 0 up to 1; `period` must not be zero.
    const float phase = std::fmod(t_, period) / period;
    // Towards the target and back, with a short press at the end of the stroke.
    const float s = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    auto* rt = gameObject()->GetComponent<RectTransform>();
    // At phase 0 the picture is a full stroke away, at 0.25 half a stroke, and at 0.5 it touches
    // the target before drawing back.
    if (rt) rt->anchoredPosition = {0, stroke * (1 - s)};
    // s stays above 0.85 from about phase 0.37 to 0.63, so the picture is shrunk for roughly a
    // quarter of each cycle, around the moment of touch.
    const float press = s > 0.85f ? 0.9f : 1.0f;
    transform().localScale = {press, press, 1};
}

void WorldHandView::LateUpdate() {
    UI_Tutorial* t = UI_Tutorial::Instance();
    if (!t || !hand || !layer) return;
    const bool on = t->img_hand_world && t->img_hand_world->gameObject()->activeSelf() && t->LayerShown();
    if (hand->gameObject()->activeSelf() != on) hand->gameObject()->SetActive(on);
    if (!on) return;
    // The coin step follows the popup as the camera and the popup move.
    if (t->tutNr == 11 && size_t(11) < t->hand_pos.size() && t->hand_pos[11])
        t->img_hand_world->SetPosition(t->hand_pos[11]->position());
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec3 at = t->img_hand_world->position();
    const eng::Vec3 s = cam->WorldToScreenPoint(at);
    Vec2 tip{s.x, s.y};
    // Layer units per screen pixel.
    eng::UIRect screen;
    const float upp = layer->GetScreenRect(screen) && screen.height > 0 ? layer->rect().height / screen.height : 1;
    HandTap* tap = hand->gameObject()->children().empty()
                       ? nullptr
                       : hand->gameObject()->children().front()->GetComponent<HandTap>();
    if (t->tutNr == 11) {
        // Under the coin, so that the amount over it stays in sight.
        if (DataContainer* d = DataContainer::Instance())
            for (World_CoinPopup* c : d->coinPopups) {
                auto* rt = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
                eng::UIRect r;
                if (!rt || !rt->GetScreenRect(r)) continue;
                tip = {r.center().x, r.center().y - r.height * layout::kHand.coinRim};
                break;
            }
        if (tap) tap->stroke = HandTap::kStroke;
    } else if (tap) {
        // The whole tap inside the cell: the stroke at most a share of the cell's inner radius.
        const eng::Vec3 e = cam->WorldToScreenPoint(at + eng::Vec3{HexMetrics::innerRadius, 0, 0});
        const float radius = std::fabs(e.x - s.x) * upp;
        tap->stroke = std::min(HandTap::kStroke, radius * layout::kHand.strokeOfCell);
        // The fingertip goes from half a stroke under the middle to half a stroke over it.
        tip.y += tap->stroke * 0.5f / upp;
    }
    Vec2 local;
    if (layer->ScreenToLocal(tip, local)) hand->anchoredPosition = local;
}

void BuildGuidanceScene(eng::Scene& scene) {
    GameObject* canvasObj = scene.Find("Canvas");
    if (!canvasObj) return;
    BuildTutorial(scene, canvasObj);
    BuildLevelUp(scene);
    BuildQuests(scene);
    // Red edges and a card's dot, explained the first time the player meets them.
    scene.CreateObject("FirstTimeExplanations")->AddComponent<FirstTimeExplanations>();
    // The tutorial over the panels; the developer menu over everything.
    if (GameObject* t = canvasObj->Find("Tutorial")) t->SetAsLastSibling();
    if (GameObject* dev = canvasObj->Find("DevMenu")) dev->SetAsLastSibling();
}
