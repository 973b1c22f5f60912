/*
 * Builds the views that show the player's earnings and hands their parts to the game objects that
 * drive them. Popups and flying pieces are stored as templates, functions that fill an empty root
 * object, so none of them appears during the build itself. The popup template goes to the groups
 * manager, the piece templates and counter labels go to the pieces controller, and the sparkles go
 * to the data container. Notification effects are registered by name and hold weak references to
 * the box. The HUD and the board canvas have to be in place before the build, because counters are
 * looked up by path and the board's placement is copied once.
 */
#include "app/scene/RewardViews.h"

#include <string>

#include "app/scene/BalanceView.h"
#include "app/scene/GameSceneViews.h"
#include "app/scene/GameSounds.h"
#include "app/scene/LabelsBehindPopups.h"
#include "app/scene/LabelsWhileLoading.h"
#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hud/ResourcePopupController.h"
#include "game/hud/UI_CoinPopup.h"
#include "game/hud/UI_CrownPopup.h"
#include "game/hud/UI_GemPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/hud/UI_archPoints_popup.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_ParticleBurst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

// Indices into the sprite atlas. Nothing checks them, so a reordered atlas silently shows the
// wrong picture.
constexpr int kSpriteCircle = 1;
constexpr int kSpriteStar = 5;
constexpr int kSpriteCoin = 6;
constexpr int kSpriteCrown = 10;
constexpr int kSpriteGem = 14;
constexpr int kSpriteArch = 15;

namespace layout {
// The notification box, in units of the 1080x1920 reference screen.
constexpr struct {
    float font = 46;
    // On the 1080 wide reference screen this leaves 60 units free on either side of the widest
    // box.
    float maxWidth = 960;
    eng::Vec2 padding{44, 26};
    float preferredTop = 300;  // its top edge under the safe area's top, below the HUD's counters
} kNotice;
}  // namespace layout

// ---------------------------------------------------------------- the board's coin popup

// In world units on the popups' board canvas: a gold coin in a white rim, floating over the
// group, with the amount in a pill above it. The whole square takes the tap.
eng::Template CoinPopupTemplate() {
    // Draw order follows creation order: shadow, rim, coin, then label. The component receives
    // pointers to the parts it has to change later, so a part added here stays static unless it is
    // handed over too.
    return [](GameObject& root) {
        root.AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {8, 8});
        auto* cg = root.AddComponent<eng::CanvasGroup>();
        // The popup starts invisible and deaf to taps. Showing it takes all three settings of this
        // group, not the alpha alone.
        cg->alpha = 0;
        cg->interactable = false;
        cg->blocksRaycasts = false;
        // The image has zero alpha but still takes the ray cast. At 8 units against the rim's 6.4
        // it adds 0.8 on each side for the finger.
        UiImage(&root, {1, 1, 1, 0}, kSpriteCircle, true);  // the tap area, a little larger than the coin
        auto* button = root.AddComponent<eng::Button>();
        button->pressedColor = {1, 1, 1, 1};
        auto* popup = root.AddComponent<World_CoinPopup>();
        popup->cg = cg;
        popup->button = button;
        GameObject* visual = UiAt(&root, "Visual", {0, 0}, {8, 8});
        popup->visual = visual;
        // The shadow has the rim's size and sits 0.35 lower, so only a thin crescent of it shows
        // below the coin.
        UiImage(UiAt(visual, "Shadow", {0, -0.35f}, {6.4f, 6.4f}), eng::Color::FromHex(0x000000, 0.22f), kSpriteCircle,
                false);
        UiImage(UiAt(visual, "Rim", {0, 0}, {6.4f, 6.4f}), {1, 1, 1, 1}, kSpriteCircle, false);
        UiImage(UiAt(visual, "Coin", {0, 0}, {5.4f, 5.4f}), {1, 1, 1, 1}, kSpriteCoin, false);
        // Centred at 5.3 and 3 high, the pill spans 3.8 to 6.8, which leaves 0.6 above the rim's
        // top at 3.2. It reaches beyond the tap square, and its images take no touches.
        GameObject* label = UiAt(visual, "Label", {0, 5.3f}, {6.4f, 3.0f});
        UiSliced(label, eng::Color::FromHex(kInk, 0.9f), -1, false);
        eng::Text* amount = UiLabel(label, "Amount", "", 2.3f, {1, 1, 1, 1});
        amount->rectTransform()->anchoredPosition = {0, 0.08f};
        popup->label = label;
        popup->text_amount = amount;
        label->SetActive(false);
    };
}

// ---------------------------------------------------------------- flying pieces

eng::Template CurrencyPieceTemplate(int sprite, int kind) {
    // Both numbers are captured by value because the template is run after this function has
    // returned.
    return [sprite, kind](GameObject& root) {
        root.AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
        UiImage(&root, {1, 1, 1, 1}, sprite, false);
        UI_CurrencyPopup* piece = nullptr;
        // Any kind other than 1, 2 or 3 becomes a coin. The kind picks the component and the
        // arrival sound while the sprite is passed separately, so callers must keep the two in
        // step.
        switch (kind) {
            case 1: piece = root.AddComponent<UI_CrownPopup>(); break;
            case 2: piece = root.AddComponent<UI_GemPopup>(); break;
            case 3: piece = root.AddComponent<UI_archPoints_popup>(); break;
            default: piece = root.AddComponent<UI_CoinPopup>(); break;
        }
        piece->sound_arrive = ArrivalSound(kind);
        // The four piece types share one base, so the flight is tuned once, through the base
        // pointer.
        piece->phase1_duration = 0.35f;
        piece->phase2_duration_orig = 1.1f;
        piece->scale_speed = 1.0f;
        piece->finalScale = 0.6f;
        piece->radius = 130;
        piece->arcHeight = 0.35f;
    };
}

eng::Template ResourcePieceTemplate() {
    return [](GameObject& root) {
        root.AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 110});
        auto* piece = root.AddComponent<ResourcePopupController>();
        // Disc and glyph hang under one child, so the controller can act on the whole picture
        // through `img` without touching the root it moves.
        GameObject* icon = UiChild(&root, "Icon", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        UiImage(UiAt(icon, "Back", {0, 0}, {96, 96}), {1, 1, 1, 0.95f}, kSpriteCircle, false);
        // The resource's picture is a text label, not an image; it stays blank until a text is
        // written into it.
        piece->text_res = UiLabel(icon, "Sprite", "", 64, {1, 1, 1, 1});
        piece->img = icon;
        piece->phase1_duration = 0.35f;
        piece->phase2_duration = 0.8f;
        piece->phase2_duration_step = 1.2f;
        piece->scale_speed = 1.5f;
        piece->radius = 110;
        piece->arcHeight = 0.3f;
    };
}

// ---------------------------------------------------------------- counters

UI_ParticleBurst* Sparkles(GameObject* parent, Vec2 at, eng::Color c) {
    // Anchored to the middle of the parent's left edge, so the burst keeps its distance from that
    // edge when the label's width changes.
    GameObject* g = UiChild(parent, "Sparkles", {0, 0.5f}, {0, 0.5f}, at, {10, 10});
    auto* burst = g->AddComponent<UI_ParticleBurst>();
    burst->color = c;
    burst->sprite = kSpriteStar;
    return burst;
}

// The counters the pieces fly to: the heads-up display's own counter labels, with the sparkles
// at each. A scene without a HUD (a test of the pieces alone) gets plain counters along the top.
void WireRewardCounters(GameObject* overlayCanvas, UI_ResourcesPopupController* controller, DataContainer* data) {
    // Leaves the controller and the data container with three usable counters in every case: the
    // HUD's labels if they exist, otherwise a row made here.
    eng::Text *coins = nullptr, *crowns = nullptr, *gems = nullptr;
    GameObject* hudObj = overlayCanvas->Find("HUD");
    if (UI_Panel_HUD* hud = hudObj ? hudObj->GetComponent<UI_Panel_HUD>() : nullptr) {
        coins = hud->text_coins;
        crowns = hud->text_crowns;
        gems = hud->text_gems;
    }
    // One missing label replaces all three. With coins and crowns found but no gems, the row is
    // still built whole and the pieces fly to it alone, so the counters are never split between
    // two places.
    if (!coins || !crowns || !gems) {
        GameObject* row = UiChild(overlayCanvas, "RewardCounters", {0, 1}, {1, 1}, {0, 0}, {0, 220}, {0.5f, 1});
        if (auto* safe = overlayCanvas->GetComponent<SafeAreaAnchors>()) safe->Add(row->GetComponent<RectTransform>());
        auto* placeholders = row->AddComponent<BalanceView>();
        placeholders->format = BalanceView::Format::CoinsOfCap;
        // Positions are pill centres from the row's left or right end. On a 1080 wide row the
        // coins span 190 to 530, the crowns 680 to 850 and the gems 875 to 1045.
        auto pill = [&](const std::string& name, float anchorX, float x, float w) {
            GameObject* p = UiChild(row, name, {anchorX, 1}, {anchorX, 1}, {x, -78}, {w, 96});
            UiSliced(p, {1, 1, 1, 0.94f}, -1, false);
            eng::Text* t = UiLabel(p, "Text", "", 42, eng::Color::FromHex(kInk));
            t->alignment = eng::TextAlignment::Left;
            // The text is 40 narrower than the pill and shifted 10 right, which gives a margin of
            // 30 on the left and 10 on the right.
            t->rectTransform()->Set({0, 0}, {1, 1}, {10, 0}, {-40, 0});
            return t;
        };
        // Each label goes to the balance view, which fills it, and to the local pointer, which
        // becomes the pieces' target.
        coins = placeholders->coins = pill("Coins", 0, 360, 340);
        crowns = placeholders->crowns = pill("Crowns", 1, -315, 170);
        gems = placeholders->gems = pill("Gems", 1, -120, 170);
    }
    controller->text_coins = coins;
    controller->text_crowns = crowns;
    controller->text_gems = gems;
    controller->text_archPoints = nullptr;  // arch points have no counter: their pieces land where they start
    // The labels are dereferenced without a check from here on; the fallback above guarantees that
    // they exist.
    data->particle_coins_add = Sparkles(coins->gameObject(), {48, 0}, eng::Color::FromHex(kGold));
    data->particle_crowns_add = Sparkles(crowns->gameObject(), {48, 0}, eng::Color::FromHex(kGold));
    data->particle_gems_add = Sparkles(gems->gameObject(), {48, 0}, eng::Color::FromHex(0x9FE3FF));
}

// ---------------------------------------------------------------- sounds

class RewardSounds : public eng::Component {
  public:
    // The event is static and outlives this component, so the subscription lasts only while the
    // component is enabled. Leaving it in place would play the sound once more for every
    // subscription left behind.
    void OnEnable() override {
        token_ = DataContainer::buildBank.Subscribe([] { eng::SoundMixer::Default().Play("bank_built"); });
    }
    void OnDisable() override {
        DataContainer::buildBank.Unsubscribe(token_);
        token_ = 0;
    }

  private:
    // Token of the current subscription, zero while there is none.
    eng::EventToken token_ = 0;
};

// ---------------------------------------------------------------- feedback

void RegisterFeedback(eng::Scene& scene, GameObject* box, eng::CanvasGroup* boxGroup) {
    eng::Feedback& fb = eng::Feedback::Default();
    // These names get an effect without content, and only if nothing is registered yet, so a real
    // effect set up earlier is kept.
    for (const char* n : {"coin_show", "coin_hide", "coin_refuse"})
        if (!fb.Has(n)) fb.Register(n);
    // The effects sit in the shared feedback registry and may be played after the box is gone; the
    // weak reference then makes them do nothing.
    eng::Weak<GameObject> weak(box);
    fb.Register("note_show",
                {[weak] {
                     GameObject* b = weak.get();
                     if (!b) return;
                     // Also stops a running note_hide fade, which has this same box as its target.
                     // Otherwise a message arriving during the fade would go on fading out.
                     eng::Tween::Kill(b);
                     // Restarting from 0.85 makes every message pop alike, even when the previous
                     // pop was cut short. OutBack overshoots full size slightly before it settles.
                     b->transform().localScale = {0.85f, 0.85f, 0.85f};
                     eng::Tween::Scale(b, 1.0f, 0.25f).SetEase(eng::Ease::OutBack).SetTarget(b);
                 },
                 {}},
                &scene);
    eng::Weak<eng::CanvasGroup> group(boxGroup);
    fb.Register("note_hide",
                {[group] {
                     // The length comes from the panel's own constant, so the fade and the panel's
                     // timing change together.
                     if (eng::CanvasGroup* g = group.get())
                         eng::Tween::Fade(g, 0.0f, UI_Panel_Notifications::kHideSeconds).SetTarget(g->gameObject());
                 },
                 {}},
                &scene);
}

}  // namespace

// Both canvases, the groups manager and the data container are used without null checks. The order
// of the children matters as well: the layer of flying pieces is created after the notifications
// and so draws over them.
void BuildRewardViews(eng::Scene& scene, GameObject* overlayCanvas, GameObject* boardCanvas,
                      HexNodeGroupsManager* groups, DataContainer* data) {
    scene.CreateObject("Ads_Controller")->AddComponent<Ads_Controller>();
    scene.CreateObject("RewardSounds")->AddComponent<RewardSounds>();

    // Coin popups stand on a world canvas of their own that lies over the board like the labels'
    // canvas but takes taps.
    GameObject* popupCanvasObj = scene.CreateObject("CoinPopupCanvas");
    // World placement is copied into local fields, which is right because the new object is given
    // no parent. It is copied once: a board canvas moved later would leave the popups behind.
    popupCanvasObj->transform().localPosition = boardCanvas->transform().position();
    popupCanvasObj->transform().localRotation = boardCanvas->transform().rotation();
    auto* popupCanvas = popupCanvasObj->AddComponent<eng::Canvas>();
    popupCanvas->renderMode = eng::RenderMode::WorldSpace;
    // With the pivot at the lower left corner, the canvas's origin is the corner that the popup
    // template anchors to, so a popup's anchored position is simply its offset from that origin.
    popupCanvasObj->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 0});
    groups->hexGridCanvas = popupCanvas;
    groups->prefab_coinPopup = CoinPopupTemplate();
    scene.CreateObject("LabelsBehindPopups")->AddComponent<LabelsBehindPopups>();
    // The labels are optional; without them no loading helper is created.
    if (GameObject* labels = boardCanvas->Find("Labels")) {
        auto* whileLoading = scene.CreateObject("LabelsWhileLoading")->AddComponent<LabelsWhileLoading>();
        whileLoading->labels = labels->AddComponent<eng::CanvasGroup>();
        whileLoading->labels->blocksRaycasts = false;
        whileLoading->labels->interactable = false;
    }

    // The notification box: a dark rounded box that wraps its text inside the safe area and keeps
    // clear of every button on the interface and the board; it lets touches through.
    GameObject* notesObj = UiChild(overlayCanvas, "Notifications", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* box = UiAt(notesObj, "Box", {0, 0}, {900, 130});
    auto* boxGroup = box->AddComponent<eng::CanvasGroup>();
    boxGroup->blocksRaycasts = false;
    boxGroup->interactable = false;
    UiSliced(box, eng::Color::FromHex(0x1F2A36, 0.94f), -1, false);
    eng::Text* noteText = UiLabel(box, "Text", "", layout::kNotice.font, {1, 1, 1, 1});
    // The text is inset by the padding on every side: a 900 by 130 box leaves 812 by 78. The panel
    // gets the same padding below, and the two must agree.
    noteText->rectTransform()->Set({0, 0}, {1, 1}, {0, 0},
                                   {-2 * layout::kNotice.padding.x, -2 * layout::kNotice.padding.y});
    // Lines start at the box's left edge: the box is as wide as the widest line without the blanks
    // some messages end in, which then hang unseen past its right edge.
    noteText->wordWrap = true;
    noteText->alignment = eng::TextAlignment::Left;
    auto* notes = notesObj->AddComponent<UI_Panel_Notifications>();
    notes->notification_small = box;
    notes->cg_notification_small = boxGroup;
    notes->text_notification_small = noteText;
    notes->layer = notesObj->GetComponent<RectTransform>();
    notes->maxWidth = layout::kNotice.maxWidth;
    notes->padding = layout::kNotice.padding;
    notes->preferredTop = layout::kNotice.preferredTop;
    // The roots under which the box looks for buttons to avoid. The popup canvas is listed
    // separately because it is not part of the overlay.
    notes->controls = {eng::Weak<GameObject>(overlayCanvas), eng::Weak<GameObject>(popupCanvasObj)};
    // Counters that the HUD does not have are skipped, so a scene without a HUD ends up with an
    // empty list.
    for (const char* counter : {"HUD/Top/Coins", "HUD/Top/Crowns", "HUD/Top/Gems"})
        if (GameObject* c = overlayCanvas->Find(counter)) notes->clearOf.emplace_back(c->GetComponent<RectTransform>());
    RegisterFeedback(scene, box, boxGroup);

    // Flying pieces, over everything else of the interface.
    GameObject* ctrlObj = scene.CreateObject("UI_ResourcesPopupController");
    auto* controller = ctrlObj->AddComponent<UI_ResourcesPopupController>();
    WireRewardCounters(overlayCanvas, controller, data);
    GameObject* pieces = UiChild(overlayCanvas, "RewardPieces", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Both fields name the same full-screen layer, so a position worked out in one is valid in the
    // other.
    controller->panel_coinsCrowns = pieces->GetComponent<RectTransform>();
    controller->popups_parent = pieces->GetComponent<RectTransform>();
    // Each sprite is paired with its kind by hand here. The HUD and window coins are separate
    // slots that currently share one design.
    controller->prefab_coinsPopup_hud = CurrencyPieceTemplate(kSpriteCoin, 0);
    controller->prefab_coinsPopup_window = CurrencyPieceTemplate(kSpriteCoin, 0);
    controller->prefab_crownsPopup = CurrencyPieceTemplate(kSpriteCrown, 1);
    controller->prefab_gemsPopup = CurrencyPieceTemplate(kSpriteGem, 2);
    controller->prefab_archPointsPopup = CurrencyPieceTemplate(kSpriteArch, 3);
    controller->prefab_resourcePopup = ResourcePieceTemplate();
}
