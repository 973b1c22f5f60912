#include "app/scene/SpendingPanels.h"

#include <cmath>
#include <functional>
#include <string>
#include "app/scene/SceneUi.h"

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/economy/UI_Card_Upgrade.h"
#include "game/economy/UI_Panel_UpgradeTiles.h"
#include "game/placement/UI_Button_AddCards.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_AddCards.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/placement/UI_Tutorial.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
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

std::function<void(std::string_view)>& SoundPlayer() {
    static std::function<void(std::string_view)> play;
    return play;
}

// Colours of the spending panels.
constexpr uint32_t kInk = 0x2D3A4A;
constexpr uint32_t kInkSoft = 0x5B6B7D;
constexpr uint32_t kSheet = 0xF6F1E7;
constexpr uint32_t kCard = 0xFFFFFF;
constexpr uint32_t kCardLocked = 0xE4E1DA;
constexpr uint32_t kGreen = 0x3FBF5F;
constexpr uint32_t kGreenDark = 0x2E9A4A;
constexpr uint32_t kGrey = 0xA9B1BA;
constexpr uint32_t kOrange = 0xF4A52C;
constexpr uint32_t kPurple = 0x7B5CD6;
constexpr uint32_t kRed = 0xE0493C;
constexpr uint32_t kBlue = 0x3E9BE0;

// Sprites of the atlas.
constexpr int kSpriteCircle = 1;
constexpr int kSpriteHex = 2;
constexpr int kSpriteCross = 3;
constexpr int kSpriteLock = 4;
constexpr int kSpriteStar = 5;

Color Hex(uint32_t c, float a = 1) { return Color::FromHex(c, a); }

// A child centred at `pos` of the parent's centre.
GameObject* At(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    return UiChild(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

eng::Image* Img(GameObject* obj, Color c, int sprite = -1, bool raycast = false) {
    auto* img = obj->AddComponent<eng::Image>();
    img->color = c;
    img->sprite = sprite;
    img->raycastTarget = raycast;
    return img;
}

eng::Image* Panel(GameObject* obj, Color c, bool raycast = false) {
    eng::Image* img = Img(obj, c, 0, raycast);
    img->type = eng::Image::Type::Sliced;
    return img;
}

eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color c,
                 eng::TextAlignment align = eng::TextAlignment::Center) {
    GameObject* obj = UiChild(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = obj->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    return t;
}

// A label in a rectangle of its own (centred at pos of the parent's centre).
eng::Text* LabelAt(GameObject* parent, const std::string& name, const std::string& text, float size, Color c, Vec2 pos,
                   Vec2 box, eng::TextAlignment align = eng::TextAlignment::Left) {
    GameObject* obj = At(parent, name, pos, box);
    auto* t = obj->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    return t;
}

eng::Button* PillButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color c) {
    GameObject* obj = At(parent, name, pos, size);
    Panel(obj, c, true);
    return obj->AddComponent<eng::Button>();
}

eng::CanvasGroup* Group(GameObject* obj, bool on) {
    auto* g = obj->AddComponent<eng::CanvasGroup>();
    g->alpha = on ? 1.0f : 0.0f;
    g->interactable = on;
    g->blocksRaycasts = on;
    return g;
}

void Sound(eng::Feedback& fb, const std::string& effect, const char* sound) {
    fb.Register(effect, {[s = std::string(sound)] { PlayInterfaceSound(s); }, {}});
}

// A bottom sheet that slides up when its panel opens and away when it closes.
void SheetMotion(eng::Feedback& fb, const std::string& open, const std::string& close, RectTransform* sheet, Vec2 shown,
                 Vec2 hidden, const char* openSound, const char* closeSound) {
    eng::Weak<GameObject> weak = sheet->gameObject();
    fb.Register(
        open,
        {[sheet, weak, shown, hidden, s = std::string(openSound)] {
             if (!weak) return;
             eng::Tween::Kill(sheet->gameObject());
             sheet->anchoredPosition = hidden;
             eng::Tween::AnchorPos(sheet, shown, 0.35f).SetEase(eng::Ease::OutQuint).SetTarget(sheet->gameObject());
             PlayInterfaceSound(s);
         },
         {}});
    fb.Register(
        close,
        {[sheet, weak, hidden, s = std::string(closeSound)] {
             if (!weak) return;
             eng::Tween::Kill(sheet->gameObject());
             eng::Tween::AnchorPos(sheet, hidden, 0.3f).SetEase(eng::Ease::InOutQuad).SetTarget(sheet->gameObject());
             if (!s.empty()) PlayInterfaceSound(s);
         },
         {}});
}

// An upgrade card's buy button looks inactive while the coins do not cover its price.
class UpgradeBuyLook : public eng::Component {
  public:
    UI_Card_Upgrade* card = nullptr;
    eng::Image* background = nullptr;
    void LateUpdate() override {
        DataContainer* d = DataContainer::Instance();
        if (!d || !card || !background) return;
        const bool can = std::isfinite(card->actualPrice) && d->coins >= card->actualPrice;
        background->color = Color::FromHex(can ? 0x3FBF5F : 0xA9B1BA);
    }
};

// Shows the player's coins, crowns and gems while a panel is open.
class BalanceView : public eng::Component {
  public:
    eng::Text* coins = nullptr;
    eng::Text* crowns = nullptr;
    eng::Text* gems = nullptr;
    void LateUpdate() override {
        DataContainer* d = DataContainer::Instance();
        if (!d) return;
        if (coins) coins->text = IntegerSystem::Double_ShortFormat(d->coins, "coin", true, true);
        if (crowns) crowns->text = IntegerSystem::Double_ShortFormat(d->crowns, "crown", true, true);
        if (gems) gems->text = IntegerSystem::Double_ShortFormat(d->gems, "gem", true, true);
    }
};

void BalanceRow(GameObject* parent, Vec2 pos) {
    GameObject* row = At(parent, "Balance", pos, {860, 76});
    Panel(row, Hex(0xFFFFFF, 0.85f));
    auto* view = row->AddComponent<BalanceView>();
    view->coins = LabelAt(row, "Coins", "", 40, Hex(kInk), {-280, 0}, {270, 70}, eng::TextAlignment::Center);
    view->crowns = LabelAt(row, "Crowns", "", 40, Hex(kInk), {0, 0}, {270, 70}, eng::TextAlignment::Center);
    view->gems = LabelAt(row, "Gems", "", 40, Hex(kInk), {280, 0}, {270, 70}, eng::TextAlignment::Center);
}

// A round close button with a cross.
eng::Button* CloseButton(GameObject* parent, Vec2 pos) {
    GameObject* obj = UiChild(parent, "Close", {1, 1}, {1, 1}, pos, {116, 116});
    Img(obj, Hex(kRed), kSpriteCircle, true);
    Img(At(obj, "Cross", {0, 0}, {60, 60}), Color{1, 1, 1, 1}, kSpriteCross);
    return obj->AddComponent<eng::Button>();
}

// ---------------------------------------------------------------- shop buttons

constexpr Vec2 kButtonSize{880, 316};

// Texts and pictures shared by both kinds, inside the buying part.
void ButtonFace(GameObject* part, UI_Button_AddCards_Base* b, float partWidth) {
    const float left = -partWidth * 0.5f;
    GameObject* iconBack = At(part, "IconBack", {left + 120, 12}, {176, 176});
    Img(iconBack, Hex(0xEEF3F7), kSpriteCircle);
    b->img_icon = Img(At(part, "Icon", {left + 120, 12}, {140, 140}), Color{1, 1, 1, 1});
    b->img_icon->preserveAspect = true;
    GameObject* lock = At(part, "Lock", {left + 120, 12}, {110, 110});
    Img(lock, Hex(kInkSoft), kSpriteLock);
    b->img_lock = lock;
    const float textX = left + 240 + (partWidth - 260) * 0.5f;
    const float textW = partWidth - 260;
    b->text_title = LabelAt(part, "Title", "", 44, Hex(kInk), {textX, 98}, {textW, 64});
    b->text_description = LabelAt(part, "Description", "", 28, Hex(kInkSoft), {textX, 20}, {textW, 90});
    b->text_description->alignment = eng::TextAlignment::TopLeft;
    b->text_description->wordWrap = true;
    b->text_price = LabelAt(part, "Price", "", 50, Hex(kInk), {textX - 40, -90}, {textW - 80, 70});
    // The pack size: a small hex with the count.
    GameObject* pack = At(part, "Pack", {partWidth * 0.5f - 78, -90}, {120, 72});
    Img(At(pack, "Hex", {-30, 0}, {56, 56}), Hex(kBlue), kSpriteHex);
    b->text_nrOfTiles = LabelAt(pack, "Count", "", 42, Hex(kInk), {30, 0}, {70, 64}, eng::TextAlignment::Left);
    b->color_txt_active = Hex(kInk);
    b->color_txt_inactive = Hex(0x9AA3AD);
}

eng::Template NormalButtonTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0.5f, 1}, {0.5f, 1}, {0, 0}, kButtonSize);
        auto* b = root.AddComponent<UI_Button_AddCards_normal>();
        // The buying part.
        const float mainW = 636;
        GameObject* main = At(&root, "Main", {-(kButtonSize.x - mainW) * 0.5f, 0}, {mainW, 300});
        b->img_background_main = Panel(main, Hex(kCard), true);
        b->button_main = main->AddComponent<eng::Button>();
        b->gate = main->AddComponent<UI_Tutorial_ButtonBlock>();
        b->gate->canClickNumber = 2;
        ButtonFace(main, b, mainW);
        // The unlock / upgrade part.
        const float sideW = kButtonSize.x - mainW - 16;
        GameObject* side = At(&root, "Side", {(kButtonSize.x - sideW) * 0.5f, 0}, {sideW, 300});
        b->img_background_upgrade_unlock = Panel(side, Hex(kGreen), true);
        b->button_unlock_upgrade = side->AddComponent<eng::Button>();
        GameObject* unlock = At(side, "Unlock", {0, 0}, {sideW, 300});
        Label(unlock, "Text", "Unlock", 40, Color{1, 1, 1, 1})->rectTransform()->Set({0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
        b->text_unlock_price =
            LabelAt(unlock, "Price", "", 42, Color{1, 1, 1, 1}, {0, -60}, {sideW - 10, 70}, eng::TextAlignment::Center);
        b->label_unlock = unlock;
        GameObject* upgrade = At(side, "Upgrade", {0, 0}, {sideW, 300});
        GameObject* star = At(upgrade, "Star", {0, 44}, {110, 110});
        Img(star, Hex(0xFFFFFF, 0.95f), kSpriteStar);
        LabelAt(upgrade, "Text", "Upgrade", 38, Color{1, 1, 1, 1}, {0, -66}, {sideW, 60}, eng::TextAlignment::Center);
        b->label_upgrade = upgrade;
        b->sprite_background_main_active = b->sprite_background_main_inactive = 0;
        b->sprite_background_upgrade_unlock_active = b->sprite_background_upgrade_unlock_inactive = 0;
        b->color_background_main_active = Hex(kCard);
        b->color_background_main_inactive = Hex(kCardLocked);
        b->color_background_upgrade_unlock_active = Hex(kGreen);
        b->color_background_upgrade_unlock_inactive = Hex(kGrey);
        b->button_main->onClick.Subscribe([gate = b->gate] { gate->CheckIfCanClick(); });
        b->gate->action.Subscribe([b] { b->ChooseGroup(); });
        b->button_unlock_upgrade->onClick.Subscribe([b] { b->UnlockUpgradeButton(); });
    };
}

eng::Template SpecialButtonTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0.5f, 1}, {0.5f, 1}, {0, 0}, kButtonSize);
        auto* b = root.AddComponent<UI_Button_AddCards>();
        GameObject* main = At(&root, "Main", {0, 0}, {kButtonSize.x, 300});
        b->img_background = Panel(main, Hex(kCard), true);
        b->button = main->AddComponent<eng::Button>();
        b->gate = main->AddComponent<UI_Tutorial_ButtonBlock>();
        b->gate->canClickNumber = 2;
        b->gate->canClickNumber_b = 2;  // the bank tutorial's last step: buy a special pack
        ButtonFace(main, b, kButtonSize.x);
        // What the architect's tower pays.
        b->text_profit = LabelAt(main, "Profit", "+25 <sprite=15>", 40, Hex(kPurple), {300, 98}, {200, 60},
                                 eng::TextAlignment::Right);
        b->text_profit_desc = LabelAt(main, "ProfitDesc", "arch points", 26, Hex(kInkSoft), {300, 50}, {200, 40},
                                      eng::TextAlignment::Right);
        // The lock control of a locked entry.
        GameObject* lock = At(&root, "Lock", {300, 60}, {220, 110});
        Panel(lock, Hex(kGreen), true);
        b->button_lock = lock->AddComponent<eng::Button>();
        b->text_unlock_price =
            LabelAt(lock, "Price", "", 38, Color{1, 1, 1, 1}, {0, 0}, {210, 100}, eng::TextAlignment::Center);
        b->label_unlock = lock;
        b->sprite_background_active = b->sprite_background_inactive = 0;
        b->color_background_active = Hex(kCard);
        b->color_background_inactive = Hex(kCardLocked);
        b->button->onClick.Subscribe([gate = b->gate] { gate->CheckIfCanClick(); });
        b->gate->action.Subscribe([b] { b->ChooseGroup(); });
        b->button_lock->onClick.Subscribe([b] { b->UnlockButton(); });
    };
}

// A vertical scroll view filling `parent` below `top`, with its content anchored at the top.
RectTransform* Page(GameObject* parent, const std::string& name, float top, eng::CanvasGroup*& group) {
    GameObject* page = UiChild(parent, name, {0, 0}, {1, 1}, {0, -top * 0.5f}, {0, -top});
    Img(page, Color{1, 1, 1, 0.001f}, -1, true);
    page->AddComponent<eng::RectMask>();
    auto* scroll = page->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    group = Group(page, true);
    GameObject* content = UiChild(page, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1419.5f, 1500});
    auto* rect = content->GetComponent<RectTransform>();
    scroll->content = rect;
    return rect;
}

// ---------------------------------------------------------------- upgrade view

UI_Card_Upgrade* UpgradeCard(GameObject* parent, int k, float y) {
    GameObject* card = At(parent, "Card" + std::to_string(k), {0, y}, {880, 250});
    Panel(card, Hex(kCard));
    auto* c = card->AddComponent<UI_Card_Upgrade>();
    c->sprite_icon_plus = kSpriteCircle;
    c->sprite_icon_reduce = kSpriteCircle;
    c->sprite_icon_coin = 6;
    c->sprite_icon_tiles = kSpriteHex;
    // The kind's sign on a disc, and what it changes.
    c->img_icon = Img(At(card, "Icon", {-350, 30}, {120, 120}), Hex(k == 1 ? kOrange : kGreen), kSpriteCircle);
    LabelAt(c->img_icon->gameObject(), "Sign", k == 1 ? "-" : "+", 80, Color{1, 1, 1, 1}, {0, 6}, {120, 120},
            eng::TextAlignment::Center);
    c->img_icon_2 = Img(At(card, "Icon2", {-350, -70}, {76, 76}), Color{1, 1, 1, 1}, 6);
    c->img_icon_2->preserveAspect = true;
    c->text_title = LabelAt(card, "Title", "", 46, Hex(kInk), {-70, 70}, {380, 64});
    c->text_lvl = LabelAt(card, "Level", "", 34, Hex(kInkSoft), {-70, 18}, {380, 50});
    c->text_value = LabelAt(card, "Value", "", 48, Hex(kInk), {-110, -60}, {300, 70});
    c->text_value_change = LabelAt(card, "Change", "", 44, Hex(kGreenDark), {90, -60}, {140, 70});
    GameObject* buy = At(card, "Buy", {300, 0}, {240, 200});
    auto* look = buy->AddComponent<UpgradeBuyLook>();
    look->card = c;
    look->background = Panel(buy, Hex(kGreen), true);
    auto* button = buy->AddComponent<eng::Button>();
    LabelAt(buy, "Text", "Upgrade", 36, Color{1, 1, 1, 1}, {0, 48}, {230, 56}, eng::TextAlignment::Center);
    c->text_price = LabelAt(buy, "Price", "", 40, Color{1, 1, 1, 1}, {0, -36}, {230, 70}, eng::TextAlignment::Center);
    button->onClick.Subscribe([c] { c->ButtonUpgrade(); });
    return c;
}

}  // namespace

void SetInterfaceSoundPlayer(std::function<void(std::string_view)> _play) { SoundPlayer() = std::move(_play); }

void PlayInterfaceSound(std::string_view _name) {
    if (_name.empty()) return;
    if (SoundPlayer()) SoundPlayer()(_name);
    else eng::SoundMixer::Default().Play(_name);
}

void BuildSpendingPanels(eng::Scene& /*scene*/, GameObject* canvas, GameObject* shopButton) {
    eng::Feedback& fb = eng::Feedback::Default();
    // The interface's sounds: a soft tick for buttons, a bright rising chime for a purchase, a low
    // falling note for a refusal.
    eng::SoundMixer& mixer = eng::SoundMixer::Default();
    mixer.Define("button", {660, 760, 0.06f, 0.5f, 0.0f});
    mixer.Define("purchase", {990, 1980, 0.22f, 0.8f, 0.0f});
    mixer.Define("refused", {330, 220, 0.16f, 0.8f, 0.0f});

    // The shop's panels are panels of the manager, built after it so that they draw over its
    // shared background.
    Sound(fb, "windows_button_addTile", "button");

    // ---- the tile-pack shop ----
    GameObject* shopObj = UiChild(canvas, "AddCardsPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    eng::CanvasGroup* shopGroup = Group(shopObj, false);
    auto* shop = shopObj->AddComponent<UI_Panel_AddCards>();
    shop->cg = shopGroup;
    // The sheet: from below the heads-up display down to the bottom of the screen.
    GameObject* sheet = UiChild(shopObj, "Sheet", {0, 0}, {1, 1}, {0, -110}, {-40, -260});
    Panel(sheet, Hex(kSheet), true);
    auto* sheetRect = sheet->GetComponent<RectTransform>();
    // The shop button's own effect sounds the opening; closing sounds once.
    SheetMotion(fb, shop->feedback_openWindow, shop->feedback_closeWindow, sheetRect, {0, -110}, {0, -2400}, "",
                "button");
    fb.Register(shop->feedback_exitButton);
    LabelAt(sheet, "Title", "Tile Shop", 64, Hex(kInk), {0, 0}, {700, 90}, eng::TextAlignment::Center)
        ->rectTransform()
        ->Set({0.5f, 1}, {0.5f, 1}, {0, -70}, {700, 90});
    CloseButton(sheet, {-76, -70})->onClick.Subscribe([] {
        if (auto* w = UI_Windows::Instance()) w->AddCards_Panel_Hide();
    });
    {
        GameObject* balanceHolder = UiChild(sheet, "BalanceHolder", {0.5f, 1}, {0.5f, 1}, {0, -170}, {860, 76});
        BalanceRow(balanceHolder, {0, 0});
    }

    // The pack list: the tabs and their pages.
    GameObject* list = UiChild(sheet, "List", {0, 0}, {1, 1}, {0, -110}, {0, -220});
    shop->cg_addTiles = Group(list, true);
    const float tabsH = 120;
    eng::Button* tabBasic = PillButton(list, "TabBasic", {0, 0}, {420, 100}, Hex(kBlue));
    tabBasic->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {-220, -60}, {420, 100});
    Label(tabBasic->gameObject(), "Text", "Tiles", 46, Color{1, 1, 1, 1});
    eng::Button* tabSpecial = PillButton(list, "TabSpecial", {0, 0}, {420, 100}, Hex(kPurple));
    tabSpecial->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {220, -60}, {420, 100});
    Label(tabSpecial->gameObject(), "Text", "Special", 46, Color{1, 1, 1, 1});
    // The chosen tab is marked by a bar under it; the other switch is the one to tap.
    GameObject* indBasic = At(tabBasic->gameObject(), "Indicator", {0, -62}, {300, 12});
    Panel(indBasic, Hex(kInk));
    GameObject* indSpecial = At(tabSpecial->gameObject(), "Indicator", {0, -62}, {300, 12});
    Panel(indSpecial, Hex(kInk));
    indSpecial->SetActive(false);
    shop->switch_basic = tabBasic;
    shop->switch_special = tabSpecial;
    shop->indicator_basic = indBasic;
    shop->indicator_special = indSpecial;
    // The chosen tab (not tappable) in full colour, the other one paler.
    for (eng::Button* t : {tabBasic, tabSpecial}) {
        t->disabledColor = Color{1, 1, 1, 1};
        t->normalColor = Color{1, 1, 1, 0.5f};
    }
    tabBasic->interactable = false;
    tabBasic->onClick.Subscribe([shop] {
        if (!shop->panelBasicOpened) shop->SwitchPanel();
        PlayInterfaceSound("button");
    });
    tabSpecial->onClick.Subscribe([shop] {
        if (shop->panelBasicOpened) shop->SwitchPanel();
        PlayInterfaceSound("button");
    });
    shop->scrollRect_content_basic = Page(list, "PageBasic", tabsH + 20, shop->cg_rect_basic);
    shop->scrollRect_content_special = Page(list, "PageSpecial", tabsH + 20, shop->cg_rect_special);
    shop->cg_rect_special->alpha = 0;
    shop->cg_rect_special->interactable = false;
    shop->cg_rect_special->blocksRaycasts = false;
    shop->prefab_button_normal = NormalButtonTemplate();
    shop->prefab_button_special = SpecialButtonTemplate();
    for (const std::string* n : {&shop->feedback_openPanel_addTiles, &shop->feedback_closePanel_addTiles,
                                 &shop->feedback_closePanel_upgradeTiles})
        if (!fb.Has(*n)) fb.Register(*n);
    Sound(fb, shop->feedback_openPanel_upgradeTiles, "button");
    Sound(fb, shop->feedback_exitButton_upgrades, "button");
    Sound(fb, "shop_button_m_active", "purchase");
    Sound(fb, "shop_button_m_inactive", "refused");
    Sound(fb, "shop_button_u_active", "purchase");
    Sound(fb, "shop_button_u_inactive", "refused");
    Sound(fb, "shop_button_active", "purchase");
    Sound(fb, "shop_button_inactive", "refused");

    // The upgrade view.
    GameObject* upgrades = UiChild(sheet, "Upgrades", {0, 0}, {1, 1}, {0, -110}, {0, -220});
    shop->cg_upgradeTiles = Group(upgrades, false);
    auto* view = upgrades->AddComponent<UI_Panel_UpgradeTiles>();
    shop->ui_panel_Upgrades = view;
    eng::Button* backButton = PillButton(upgrades, "Back", {0, 0}, {260, 100}, Hex(kBlue));
    backButton->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {-300, -60}, {260, 100});
    Label(backButton->gameObject(), "Text", "< Back", 42, Color{1, 1, 1, 1});
    backButton->onClick.Subscribe([] {
        if (auto* w = UI_Windows::Instance()) w->UpgradeTiles_Panel_Hide();
    });
    view->text_subtitle =
        LabelAt(upgrades, "Subtitle", "", 54, Hex(kInk), {0, 0}, {560, 90}, eng::TextAlignment::Right);
    view->text_subtitle->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {150, -60}, {560, 90});
    GameObject* cards = UiChild(upgrades, "Cards", {0.5f, 1}, {0.5f, 1}, {0, -520}, {880, 800});
    view->card_0 = UpgradeCard(cards, 0, 270);
    view->card_1 = UpgradeCard(cards, 1, 0);
    view->card_2 = UpgradeCard(cards, 2, -270);
    Sound(fb, "upgrade_tap_active", "purchase");
    Sound(fb, "upgrade_tap_inactive", "refused");

    // The exclamation mark on the dock's shop button, and the button itself.
    if (shopButton) {
        GameObject* mark = UiChild(shopButton, "ExMark", {1, 1}, {1, 1}, {-14, -14}, {78, 78});
        Img(mark, Color{1, 1, 1, 1}, kSpriteCircle);
        Img(At(mark, "Dot", {0, 0}, {66, 66}), Hex(kRed), kSpriteCircle);
        LabelAt(mark, "Text", "!", 52, Color{1, 1, 1, 1}, {0, 2}, {66, 66}, eng::TextAlignment::Center);
        mark->SetActive(false);
        shop->label_exMark_addButton = mark;
        if (auto* b = shopButton->GetComponent<eng::Button>()) b->onClick.Subscribe([shop] { shop->ShopButton(); });
    }

    // ---- the replacement panel; the lifted tile stays in view ----
    GameObject* replaceObj = UiChild(canvas, "ReplaceTilePanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Group(replaceObj, false);
    auto* replace = replaceObj->AddComponent<UI_Panel_ReplaceTile>();
    // Below the heads-up display: the camera brings the lifted tile to the lower half of the screen.
    GameObject* rsheet = UiChild(replaceObj, "Sheet", {0.5f, 1}, {0.5f, 1}, {0, -250}, {900, 470}, {0.5f, 1});
    Panel(rsheet, Hex(kSheet), true);
    SheetMotion(fb, replace->feedback_openWindow, replace->feedback_closeWindow, rsheet->GetComponent<RectTransform>(),
                {0, -250}, {0, 800}, "button", "button");
    fb.Register(replace->feedback_exitButton);
    LabelAt(rsheet, "Title", "Replace this tile?", 54, Hex(kInk), {-40, 160}, {700, 80});
    eng::Text* info = LabelAt(rsheet, "Info", "It goes back to your stack, to be placed again anywhere.", 34,
                              Hex(kInkSoft), {-40, 60}, {760, 100});
    info->wordWrap = true;
    info->alignment = eng::TextAlignment::TopLeft;
    GameObject* confirm = At(rsheet, "Confirm", {0, -115}, {700, 150});
    replace->img_button_reset = Panel(confirm, Color{1, 1, 1, 1}, true);
    replace->color_button_active = Hex(kGreen);
    replace->color_button_inactive = Hex(kGrey);
    auto* confirmButton = confirm->AddComponent<eng::Button>();
    replace->text_reset =
        LabelAt(confirm, "Text", "Replace", 50, Color{1, 1, 1, 1}, {-100, 0}, {300, 100}, eng::TextAlignment::Center);
    replace->text_price =
        LabelAt(confirm, "Price", "", 50, Color{1, 1, 1, 1}, {150, 0}, {220, 100}, eng::TextAlignment::Center);
    confirmButton->onClick.Subscribe([replace] { replace->Button_ResetTile(); });
    eng::Button* rclose = CloseButton(rsheet, {-70, -70});
    rclose->onClick.Subscribe([replace] { replace->Button_Close(); });
    Sound(fb, replace->feedback_button_active, "purchase");
    Sound(fb, replace->feedback_button_inactive, "refused");
}

extern "C" int orvale_stack_tile_count() {
    UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance();
    return s ? s->TotalTiles() : -1;
}

extern "C" int orvale_shop_open() {
    UI_Panel_AddCards* s = UI_Panel_AddCards::Instance();
    return s ? int(s->panelOpened) : -1;
}
