/*
 * Builds the panels where the player spends: the tile shop with its pack list and upgrade view,
 * and the panel that replaces a placed tile. The shop's sheet comes first because the list and the
 * upgrade view are its children, share the same area and take turns being visible. Shop entries
 * are templates handed to the panel, and each wires its own buttons to its own component when it
 * is run. Panel motion and sounds go through effects registered by name, and each sound ends in
 * PlayInterfaceSound, which uses a replaceable player or else the default mixer. Two C functions
 * report the stack's tile count and whether the shop is open.
 */
#include "app/scene/SpendingPanels.h"

#include <cmath>
#include <functional>
#include <string>
#include "app/scene/BalanceView.h"
#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/lang/TextKey.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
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

// Holds the replaceable player in a function-local static, so it exists from its first use on,
// whichever code asks first. It is empty until a player is set.
std::function<void(std::string_view)>& SoundPlayer() {
    static std::function<void(std::string_view)> play;
    return play;
}

// Colours of the spending panels.
constexpr uint32_t kInkSoft = 0x5B6B7D;
constexpr uint32_t kSheet = 0xF6F1E7;
constexpr uint32_t kCard = 0xFFFFFF;
constexpr uint32_t kCardLocked = 0xE4E1DA;
constexpr uint32_t kGreenDark = 0x2E9A4A;
constexpr uint32_t kGrey = 0xA9B1BA;
constexpr uint32_t kPurple = 0x7B5CD6;

// Sprites of the atlas.
constexpr int kSpriteCircle = 1;
constexpr int kSpriteHex = 2;
constexpr int kSpriteCross = 3;
constexpr int kSpriteLock = 4;
constexpr int kSpriteStar = 5;

// Being constexpr, it can also be used inside the layout tables below.
constexpr Color Hex(uint32_t c, float a = 1) { return Color::FromHex(c, a); }

// ---------------------------------------------------------------- layout

// Every number the shop and the replacement panel are laid out with, in the units of the
// 1080x1920 reference screen.
namespace layout {

// A bottom sheet glides in and out.
constexpr struct { float openSeconds = 0.35f, closeSeconds = 0.3f; } kSheetMotion;

constexpr struct { Vec2 size{116, 116}, crossSize{60, 60}; } kClose;

// Labels 270 wide at a spacing of 280 leave 10 between them. The outer ones end 415 from the
// centre, inside the pill's half width of 430.
constexpr struct {
    Vec2 size{860, 76};
    Color colour = Hex(0xFFFFFF, 0.85f);
    float font = 40, spacing = 280;
    Vec2 labelBox{270, 70};
} kBalance;

// The tile shop's sheet: from below the heads-up display down to the bottom of the screen; it
// waits far below the screen while closed.
constexpr struct {
    // The sheet is 260 shorter than its parent and its centre sits 110 lower, so it leaves 240
    // free at the top and 20 at the bottom, with 20 on each side.
    UiBox sheet{{0, 0}, {1, 1}, {0, -110}, {-40, -260}};
    // Used as a full anchored position, not as an offset added to the shown one. It has to be
    // farther than the sheet is tall, or its top edge would stay in view.
    Vec2 hidden{0, -2400};
    float titleFont = 64;
    UiBox title{{0.5f, 1}, {0.5f, 1}, {0, -70}, {700, 90}};
    Vec2 closePos{-76, -70};
    // Centred 170 down and 76 high, the balance ends 208 below the sheet's top. The body starts at
    // 220, so a taller balance needs a lower body.
    UiBox balance{{0.5f, 1}, {0.5f, 1}, {0, -170}, {860, 76}};
    // The pack list and the upgrade view share the sheet under the balance.
    UiBox body{{0, 0}, {1, 1}, {0, -110}, {0, -220}};
} kShop;

// The pack list's two tabs over their pages.
constexpr struct {
    // Together they start the pages 140 below the list's top. The tabs take 10 to 110 and the
    // indicator bar reaches 128, so both fit above that.
    float height = 120, gap = 20;  // the pages start under them
    Vec2 size{420, 100};
    // Tabs 420 wide centred at -220 and 220 leave a gap of 20 in the middle.
    float basicX = -220, specialX = 220, y = -60;
    float font = 46;
    // Measured from the tab's centre. The tab ends 50 below it and the bar starts at 56, so the
    // bar hangs just under the tab and not on it.
    Vec2 indicatorPos{0, -62}, indicatorSize{300, 12};
    float otherAlpha = 0.5f;  // the tab to tap, paler than the chosen one
} kTabs;

constexpr struct {
    Vec2 contentSize{1419.5f, 1500};
    // So faint that it cannot be seen, yet the image is there to catch touches between the
    // entries.
    float hitAlpha = 0.001f;  // the page takes its drags
} kPage;

constexpr struct {
    Vec2 backSize{260, 100};
    UiBox back{{0.5f, 1}, {0.5f, 1}, {-300, -60}, {260, 100}};
    float backFont = 42;
    Vec2 subtitleSize{560, 90};
    UiBox subtitle{{0.5f, 1}, {0.5f, 1}, {150, -60}, {560, 90}};
    float subtitleFont = 54;
    // The area runs from 120 to 920 below the view's top and starts just under the back button,
    // which ends at 110.
    UiBox cards{{0.5f, 1}, {0.5f, 1}, {0, -520}, {880, 800}};
    // A pitch of 270 with cards 250 high leaves 20 between them. The three cards take 790 of the
    // area's 800, so a fourth does not fit.
    float card0Y = 270, card1Y = 0, card2Y = -270;
} kUpgrades;

// The exclamation mark on the dock's shop button.
constexpr struct {
    // Centred 14 inside the button's corner and 78 wide, the mark sticks out 25 beyond the corner
    // on both sides.
    UiBox rect{{1, 1}, {1, 1}, {-14, -14}, {78, 78}};
    // The red dot is 12 smaller than the white disc behind it, which shows as a rim 6 wide.
    Vec2 dotSize{66, 66}, textPos{0, 2};
    float font = 52;
} kShopMark;

// The replacement panel: below the heads-up display, so the camera brings the lifted tile to the
// lower half of the screen; it waits above the screen while closed.
constexpr struct {
    // The pivot is at the top, so the panel spans 250 to 720 below the top of the screen.
    UiBox sheet{{0.5f, 1}, {0.5f, 1}, {0, -250}, {900, 470}, {0.5f, 1}};
    // Puts the sheet's top edge 800 above the screen. With a height of 470 its lower edge is still
    // 330 out of view.
    Vec2 hidden{0, 800};
    float titleFont = 54;
    Vec2 titlePos{-40, 160}, titleBox{700, 80};
    float infoFont = 34;
    Vec2 infoPos{-40, 60}, infoBox{760, 100};
    Vec2 confirmPos{0, -115}, confirmSize{700, 150};
    float confirmFont = 50;
    Vec2 confirmTextPos{-100, 0}, confirmTextBox{300, 100};
    Vec2 pricePos{150, 0}, priceBox{220, 100};
    Vec2 closePos{-70, -70};
} kReplace;

}  // namespace layout

// The name is copied into the effect because it is played long after this call. The player is
// chosen at that time too, so one set later also serves effects registered earlier.
void Sound(eng::Feedback& fb, const std::string& effect, const char* sound) {
    fb.Register(effect, {[s = std::string(sound)] { PlayInterfaceSound(s); }, {}});
}

// A bottom sheet that slides up when its panel opens and away when it closes.
void SheetMotion(eng::Feedback& fb, const std::string& open, const std::string& close, RectTransform* sheet, Vec2 shown,
                 Vec2 hidden, const char* openSound, const char* closeSound) {
    // Guards the plain `sheet` pointer in both effects: the rectangle is a component of this
    // object and cannot outlive it.
    eng::Weak<GameObject> weak = sheet->gameObject();
    fb.Register(open, {[sheet, weak, shown, hidden, s = std::string(openSound)] {
                           if (!weak) return;
                           // Stops a closing glide that is still running; two tweens on one sheet
                           // would pull it in opposite directions.
                           eng::Tween::Kill(sheet->gameObject());
                           // Opening jumps to the hidden place first, so the glide always has its
                           // full length. Closing has no such jump and starts wherever the sheet
                           // happens to be.
                           sheet->anchoredPosition = hidden;
                           eng::Tween::AnchorPos(sheet, shown, layout::kSheetMotion.openSeconds)
                               .SetEase(eng::Ease::OutQuint)
                               .SetTarget(sheet->gameObject());
                           PlayInterfaceSound(s);
                       },
                       {}});
    fb.Register(close, {[sheet, weak, hidden, s = std::string(closeSound)] {
                            if (!weak) return;
                            eng::Tween::Kill(sheet->gameObject());
                            eng::Tween::AnchorPos(sheet, hidden, layout::kSheetMotion.closeSeconds)
                                .SetEase(eng::Ease::InOutQuad)
                                .SetTarget(sheet->gameObject());
                            if (!s.empty()) PlayInterfaceSound(s);
                        },
                        {}});
}

// An upgrade card's buy button looks inactive while the coins do not cover its price; at the
// kind's highest level it only says so, in the middle of the button.
class UpgradeBuyLook : public eng::Component {
  public:
    // The card and the background are required, and nothing is updated without them. The caption
    // and the price are optional.
    UI_Card_Upgrade* card = nullptr;
    eng::Image* background = nullptr;
    GameObject* caption = nullptr;
    RectTransform* price = nullptr;
    // The price's height below the highest level. It must match the position the label was created
    // with, or the price would jump on the first update.
    float priceY = 0;
    // Runs after the ordinary updates, so it shows the coins and price of the same frame. It only
    // changes the look: the button stays tappable, and turning down a purchase is left to the
    // card.
    void LateUpdate() override {
        DataContainer* d = DataContainer::Instance();
        if (!d || !card || !background) return;
        const bool max = card->AtHighestLevel();
        // At the highest level the price is not consulted, so the button turns grey however many
        // coins there are.
        const bool can = !max && IntegerSystem::CanPay(d->coins, card->actualPrice);
        background->color = Color::FromHex(can ? 0x3FBF5F : 0xA9B1BA);
        // Calls SetActive only when the caption's state is wrong, that is, when it is shown at the
        // highest level or hidden below it.
        if (caption && caption->activeSelf() == max) caption->SetActive(!max);
        // Only the height changes. At the highest level the caption is gone and the text moves to
        // the middle.
        if (price) price->anchoredPosition = Vec2{price->anchoredPosition.x, max ? 0 : priceY};
    }
};

// The player's coins, crowns and gems on a light pill.
void BalanceRow(GameObject* parent, Vec2 pos) {
    const auto& L = layout::kBalance;
    GameObject* row = UiAt(parent, "Balance", pos, L.size);
    UiSliced(row, L.colour, 0, false);
    // The labels are created blank and the view fills them in, so the shop needs no code of its
    // own to keep them current.
    auto* view = row->AddComponent<BalanceView>();
    view->coins = UiLabelAt(row, "Coins", "", L.font, Hex(kInk), {-L.spacing, 0}, L.labelBox);
    view->crowns = UiLabelAt(row, "Crowns", "", L.font, Hex(kInk), {0, 0}, L.labelBox);
    view->gems = UiLabelAt(row, "Gems", "", L.font, Hex(kInk), {L.spacing, 0}, L.labelBox);
}

// A round close button with a cross.
eng::Button* CloseButton(GameObject* parent, Vec2 pos) {
    // Anchored to the parent's top right corner, so a position needs negative values to lie
    // inside. What the tap does is left to the caller, since the shop and the replacement panel
    // close in different ways.
    const auto& L = layout::kClose;
    GameObject* obj = UiChild(parent, "Close", {1, 1}, {1, 1}, pos, L.size);
    UiImage(obj, Hex(kRed), kSpriteCircle, true);
    // Takes no touches, so a tap on the cross reaches the disc that carries the button.
    UiImage(UiAt(obj, "Cross", {0, 0}, L.crossSize), Color{1, 1, 1, 1}, kSpriteCross, false);
    return obj->AddComponent<eng::Button>();
}

// ---------------------------------------------------------------- shop buttons

constexpr Vec2 kButtonSize{880, 316};

// Texts and pictures shared by both kinds, inside the buying part.
void ButtonFace(GameObject* part, UI_Button_AddCards_Base* b, float partWidth) {
    // Positions are counted from the part's left edge, so one layout serves both widths. The text
    // runs from 240 after that edge to 20 before the right one: in a part 636 wide it is 376 wide
    // and spans -78 to 298.
    const float left = -partWidth * 0.5f;
    GameObject* iconBack = UiAt(part, "IconBack", {left + 120, 12}, {176, 176});
    UiImage(iconBack, Hex(0xEEF3F7), kSpriteCircle, false);
    // Created without a sprite; the entry's component gets the image to set one. Keeping the
    // aspect stops pictures that are not square from being stretched.
    b->img_icon = UiImage(UiAt(part, "Icon", {left + 120, 12}, {140, 140}), Color{1, 1, 1, 1}, -1, false);
    b->img_icon->preserveAspect = true;
    GameObject* lock = UiAt(part, "Lock", {left + 120, 12}, {110, 110});
    UiImage(lock, Hex(kInkSoft), kSpriteLock, false);
    // Lies on the same spot as the icon and is drawn over it. It is handed to the component, which
    // can then switch it.
    b->img_lock = lock;
    const float textX = left + 240 + (partWidth - 260) * 0.5f;
    const float textW = partWidth - 260;
    b->text_title = UiLabelAt(part, "Title", "", 44, Hex(kInk), {textX, 98}, {textW, 64}, eng::TextAlignment::Left);
    b->text_description =
        UiLabelAt(part, "Description", "", 28, Hex(kInkSoft), {textX, 20}, {textW, 90}, eng::TextAlignment::Left);
    // Overrides the alignment passed just above: a wrapped text has to grow downwards from the top
    // of its box.
    b->text_description->alignment = eng::TextAlignment::TopLeft;
    b->text_description->wordWrap = true;
    // Narrower by 80 and shifted 40 to the left, so its left edge stays flush with the title's.
    b->text_price =
        UiLabelAt(part, "Price", "", 50, Hex(kInk), {textX - 40, -90}, {textW - 80, 70}, eng::TextAlignment::Left);
    // The pack size: a small hex with the count.
    GameObject* pack = UiAt(part, "Pack", {partWidth * 0.5f - 78, -90}, {120, 72});
    UiImage(UiAt(pack, "Hex", {-30, 0}, {56, 56}), Hex(kBlue), kSpriteHex, false);
    b->text_nrOfTiles = UiLabelAt(pack, "Count", "", 42, Hex(kInk), {30, 0}, {70, 64}, eng::TextAlignment::Left);
    b->color_txt_active = Hex(kInk);
    b->color_txt_inactive = Hex(0x9AA3AD);
}

// An entry of two separate buttons, buying on the left and unlocking or upgrading on the right.
// The lambdas keep plain pointers, which works because button, gate and component all live under
// the same root.
eng::Template NormalButtonTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0.5f, 1}, {0.5f, 1}, {0, 0}, kButtonSize);
        auto* b = root.AddComponent<UI_Button_AddCards_normal>();
        // The buying part.
        const float mainW = 636;
        // The part is pushed against the left edge: 636 wide at -122, it spans -440 to 196. The
        // side part gets 228 at 326 and spans 212 to 440, which leaves the 16 between them.
        GameObject* main = UiAt(&root, "Main", {-(kButtonSize.x - mainW) * 0.5f, 0}, {mainW, 300});
        b->img_background_main = UiSliced(main, Hex(kCard), 0, true);
        b->button_main = main->AddComponent<eng::Button>();
        b->gate = main->AddComponent<UI_Tutorial_ButtonBlock>();
        b->gate->canClickNumber = 2;
        ButtonFace(main, b, mainW);
        // The unlock / upgrade part.
        const float sideW = kButtonSize.x - mainW - 16;
        GameObject* side = UiAt(&root, "Side", {(kButtonSize.x - sideW) * 0.5f, 0}, {sideW, 300});
        b->img_background_upgrade_unlock = UiSliced(side, Hex(kGreen), 0, true);
        b->button_unlock_upgrade = side->AddComponent<eng::Button>();
        GameObject* unlock = UiAt(side, "Unlock", {0, 0}, {sideW, 300});
        // Re-anchored to the upper half of the part, so that the price has the lower half to
        // itself.
        lang::Bind(UiLabel(unlock, "Text", "", 40, Color{1, 1, 1, 1}), "shop.unlock")
            ->rectTransform()
            ->Set({0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
        b->text_unlock_price = UiLabelAt(unlock, "Price", "", 42, Color{1, 1, 1, 1}, {0, -60}, {sideW - 10, 70});
        b->label_unlock = unlock;
        GameObject* upgrade = UiAt(side, "Upgrade", {0, 0}, {sideW, 300});
        GameObject* star = UiAt(upgrade, "Star", {0, 44}, {110, 110});
        UiImage(star, Hex(0xFFFFFF, 0.95f), kSpriteStar, false);
        lang::Bind(UiLabelAt(upgrade, "Text", "", 38, Color{1, 1, 1, 1}, {0, -66}, {sideW, 60}), "shop.upgrade");
        // This face and the unlock face fill the same area and both start active. They would draw
        // over each other if the component did not choose between them.
        b->label_upgrade = upgrade;
        // Both states use the same sprite, so the colours below are all that sets active and
        // inactive apart.
        b->sprite_background_main_active = b->sprite_background_main_inactive = 0;
        b->sprite_background_upgrade_unlock_active = b->sprite_background_upgrade_unlock_inactive = 0;
        b->color_background_main_active = Hex(kCard);
        b->color_background_main_inactive = Hex(kCardLocked);
        b->color_background_upgrade_unlock_active = Hex(kGreen);
        b->color_background_upgrade_unlock_inactive = Hex(kGrey);
        // The tap goes to the gate first and ChooseGroup hangs on the gate's action, so the
        // tutorial can hold a purchase back. Wiring the button straight to ChooseGroup would
        // bypass that. The side button has no gate.
        b->button_main->onClick.Subscribe([gate = b->gate] { gate->CheckIfCanClick(); });
        b->gate->action.Subscribe([b] { b->ChooseGroup(); });
        b->button_unlock_upgrade->onClick.Subscribe([b] { b->UnlockUpgradeButton(); });
    };
}

// An entry with a single buying part over the full width. Its unlock control is a small button on
// top, not a second column.
eng::Template SpecialButtonTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0.5f, 1}, {0.5f, 1}, {0, 0}, kButtonSize);
        auto* b = root.AddComponent<UI_Button_AddCards>();
        GameObject* main = UiAt(&root, "Main", {0, 0}, {kButtonSize.x, 300});
        b->img_background = UiSliced(main, Hex(kCard), 0, true);
        b->button = main->AddComponent<eng::Button>();
        b->gate = main->AddComponent<UI_Tutorial_ButtonBlock>();
        b->gate->canClickNumber = 2;
        b->gate->canClickNumber_b = 2;  // the bank tutorial's last step: buy the bank
        b->gate->bankStepButtonID = UI_Tutorial::kBankEntry;
        ButtonFace(main, b, kButtonSize.x);
        // What the architect's tower pays.
        b->text_profit = UiLabelAt(main, "Profit", "+25 <sprite=15>", 40, Hex(kPurple), {300, 98}, {200, 60},
                                   eng::TextAlignment::Right);
        b->text_profit_desc = lang::Bind(
            UiLabelAt(main, "ProfitDesc", "", 26, Hex(kInkSoft), {300, 50}, {200, 40}, eng::TextAlignment::Right),
            "shop.archPoints");
        // The lock control of a locked entry.
        GameObject* lock = UiAt(&root, "Lock", {300, 60}, {220, 110});
        UiSliced(lock, Hex(kGreen), 0, true);
        b->button_lock = lock->AddComponent<eng::Button>();
        b->text_unlock_price = UiLabelAt(lock, "Price", "", 38, Color{1, 1, 1, 1}, {0, 0}, {210, 100});
        b->label_unlock = lock;
        b->sprite_background_active = b->sprite_background_inactive = 0;
        b->color_background_active = Hex(kCard);
        b->color_background_inactive = Hex(kCardLocked);
        // The same path through the gate as in the normal entry; unlocking goes directly to the
        // component.
        b->button->onClick.Subscribe([gate = b->gate] { gate->CheckIfCanClick(); });
        b->gate->action.Subscribe([b] { b->ChooseGroup(); });
        b->button_lock->onClick.Subscribe([b] { b->UnlockButton(); });
    };
}

// A vertical scroll view filling `parent` below `top`, with its content anchored at the top.
RectTransform* Page(GameObject* parent, const std::string& name, float top, eng::CanvasGroup*& group) {
    // Shorter by `top` and lowered by half of it, the page keeps its bottom edge. With 140 it
    // starts 140 below the parent's top and ends level with it.
    GameObject* page = UiChild(parent, name, {0, 0}, {1, 1}, {0, -top * 0.5f}, {0, -top});
    UiImage(page, Color{1, 1, 1, layout::kPage.hitAlpha}, -1, true);
    // Clips the content to the page; scrolled entries would otherwise run over the tabs above.
    page->AddComponent<eng::RectMask>();
    auto* scroll = page->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    // The group is returned through the reference, which lets the caller pass the panel's field
    // directly. The page starts visible and tappable.
    group = UiGroup(page, true);
    GameObject* content = UiChild(page, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, layout::kPage.contentSize);
    auto* rect = content->GetComponent<RectTransform>();
    scroll->content = rect;
    return rect;
}

// ---------------------------------------------------------------- upgrade view

UI_Card_Upgrade* UpgradeCard(GameObject* parent, int k, float y) {
    // `k` is the card's place, 0 to 2. Card 1 gets an orange disc with a minus, the other two a
    // green one with a plus.
    GameObject* card = UiAt(parent, "Card" + std::to_string(k), {0, y}, {880, 250});
    UiSliced(card, Hex(kCard), 0, false);
    auto* c = card->AddComponent<UI_Card_Upgrade>();
    // Both kinds use the same disc sprite; colour and sign tell them apart, and those are set once
    // here.
    c->sprite_icon_plus = kSpriteCircle;
    c->sprite_icon_reduce = kSpriteCircle;
    c->sprite_icon_coin = 6;
    c->sprite_icon_tiles = kSpriteHex;
    // The kind's sign on a disc, and what it changes.
    c->img_icon =
        UiImage(UiAt(card, "Icon", {-350, 30}, {120, 120}), Hex(k == 1 ? kOrange : kGreen), kSpriteCircle, false);
    UiLabelAt(c->img_icon->gameObject(), "Sign", k == 1 ? "-" : "+", 80, Color{1, 1, 1, 1}, {0, 6}, {120, 120});
    c->img_icon_2 = UiImage(UiAt(card, "Icon2", {-350, -70}, {76, 76}), Color{1, 1, 1, 1}, 6, false);
    c->img_icon_2->preserveAspect = true;
    c->text_title = UiLabelAt(card, "Title", "", 46, Hex(kInk), {-70, 70}, {380, 64}, eng::TextAlignment::Left);
    c->text_lvl = UiLabelAt(card, "Level", "", 34, Hex(kInkSoft), {-70, 18}, {380, 50}, eng::TextAlignment::Left);
    c->text_value = UiLabelAt(card, "Value", "", 48, Hex(kInk), {-110, -60}, {300, 70}, eng::TextAlignment::Left);
    c->text_value_change =
        UiLabelAt(card, "Change", "", 44, Hex(kGreenDark), {90, -60}, {140, 70}, eng::TextAlignment::Left);
    GameObject* buy = UiAt(card, "Buy", {300, 0}, {240, 200});
    // Its fields are filled in over the next lines. Updates check for null, so the order of these
    // assignments does not matter.
    auto* look = buy->AddComponent<UpgradeBuyLook>();
    look->card = c;
    look->background = UiSliced(buy, Hex(kGreen), 0, true);
    auto* button = buy->AddComponent<eng::Button>();
    look->caption =
        lang::Bind(UiLabelAt(buy, "Text", "", 36, Color{1, 1, 1, 1}, {0, 48}, {230, 56}), "shop.upgrade")->gameObject();
    c->text_price = UiLabelAt(buy, "Price", "", 40, Color{1, 1, 1, 1}, {0, -36}, {230, 70});
    look->price = c->text_price->rectTransform();
    // Repeats the height given to the price label two lines above; change both together.
    look->priceY = -36;
    // Calls the card even while the button looks grey, so that a refusal can be answered with its
    // own sound.
    button->onClick.Subscribe([c] { c->ButtonUpgrade(); });
    return c;
}

// ---------------------------------------------------------------- the panels' parts

struct ShopPanel {
    UI_Panel_AddCards* panel;
    GameObject* sheet;
};

// The tile-pack shop: its panel and the sheet with the title, the close button and the balance.
ShopPanel BuildShopSheet(GameObject* canvas) {
    // Returns the sheet along with the panel because the pack list and the upgrade view are later
    // added to it.
    const auto& L = layout::kShop;
    eng::Feedback& fb = eng::Feedback::Default();
    GameObject* shopObj = UiChild(canvas, "AddCardsPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Starts hidden and without touches. The full-screen object would otherwise lie over the game
    // from the first frame.
    eng::CanvasGroup* shopGroup = UiGroup(shopObj, false);
    auto* shop = shopObj->AddComponent<UI_Panel_AddCards>();
    shop->cg = shopGroup;
    GameObject* sheet = UiChild(shopObj, "Sheet", L.sheet);
    UiSliced(sheet, Hex(kSheet), 0, true);
    // The shop button's own effect sounds the opening; closing sounds once.
    SheetMotion(fb, shop->feedback_openWindow, shop->feedback_closeWindow, sheet->GetComponent<RectTransform>(),
                L.sheet.pos, L.hidden, "", "button");
    fb.Register(shop->feedback_exitButton);
    eng::Text* title = UiLabelAt(sheet, "Title", lang::T("shop.title"), L.titleFont, Hex(kInk), {0, 0}, L.title.size);
    lang::Bind(title, "shop.title");
    // UiLabelAt can only centre on the parent, so the title is moved to its place at the sheet's
    // top afterwards.
    UiRect(title->gameObject(), L.title);
    // Closes through the window manager, which is looked up at the tap, and not by calling the
    // panel directly.
    CloseButton(sheet, L.closePos)->onClick.Subscribe([] {
        if (auto* w = UI_Windows::Instance()) w->AddCards_Panel_Hide();
    });
    BalanceRow(UiChild(sheet, "BalanceHolder", L.balance), {0, 0});
    return {shop, sheet};
}

// A tab switch of the pack list with its caption.
eng::Button* PackTab(GameObject* list, const char* name, float x, uint32_t colour, const char* captionKey) {
    const auto& L = layout::kTabs;
    // The button is created at the centre and then anchored to the list's top, because
    // UiPillButton takes no anchors.
    eng::Button* tab = UiPillButton(list, name, {0, 0}, L.size, Hex(colour), 0);
    UiRect(tab->gameObject(), {0.5f, 1}, {0.5f, 1}, {x, L.y}, L.size);
    lang::Bind(UiLabel(tab->gameObject(), "Text", "", L.font, Color{1, 1, 1, 1}), captionKey);
    return tab;
}

// The bar under a tab that marks it chosen.
GameObject* TabIndicator(eng::Button* tab) {
    const auto& L = layout::kTabs;
    GameObject* indicator = UiAt(tab->gameObject(), "Indicator", L.indicatorPos, L.indicatorSize);
    // Takes no touches, so it does not widen the tab's tap area downwards.
    UiSliced(indicator, Hex(kInk), 0, false);
    return indicator;
}

// The two tabs: the chosen one (not tappable) in full colour and marked by a bar under it, the
// other one paler.
void BuildPackTabs(UI_Panel_AddCards* shop, GameObject* list) {
    const auto& L = layout::kTabs;
    eng::Button* tabBasic = PackTab(list, "TabBasic", L.basicX, kBlue, "shop.tab.basic");
    eng::Button* tabSpecial = PackTab(list, "TabSpecial", L.specialX, kPurple, "shop.tab.special");
    GameObject* indBasic = TabIndicator(tabBasic);
    GameObject* indSpecial = TabIndicator(tabSpecial);
    // The basic page is the starting one. This, the tab switched off below and the hidden special
    // page in BuildPackList describe the same state, so changing the first page means changing all
    // of them.
    indSpecial->SetActive(false);
    shop->switch_basic = tabBasic;
    shop->switch_special = tabSpecial;
    shop->indicator_basic = indBasic;
    shop->indicator_special = indSpecial;
    // The chosen tab is the one that is not interactable, so the disabled colour is the full one
    // and the normal colour the pale one, the reverse of what is usual.
    for (eng::Button* t : {tabBasic, tabSpecial}) {
        t->disabledColor = Color{1, 1, 1, 1};
        t->normalColor = Color{1, 1, 1, L.otherAlpha};
    }
    tabBasic->interactable = false;
    // SwitchPanel takes no target and flips between the pages, so each tab calls it only when the
    // other page is open. The sound plays either way.
    tabBasic->onClick.Subscribe([shop] {
        if (!shop->panelBasicOpened) shop->SwitchPanel();
        PlayInterfaceSound("button");
    });
    tabSpecial->onClick.Subscribe([shop] {
        if (shop->panelBasicOpened) shop->SwitchPanel();
        PlayInterfaceSound("button");
    });
}

// The effects of the pack list and its buttons: a tick for the views' switches, a chime for a
// purchase and a low note for a refusal.
void RegisterPackSounds(UI_Panel_AddCards* shop) {
    eng::Feedback& fb = eng::Feedback::Default();
    // These only need to exist, so they are registered without content and only where nothing is
    // present yet.
    for (const std::string* n : {&shop->feedback_openPanel_addTiles, &shop->feedback_closePanel_addTiles,
                                 &shop->feedback_closePanel_upgradeTiles})
        if (!fb.Has(*n)) fb.Register(*n);
    Sound(fb, shop->feedback_openPanel_upgradeTiles, "button");
    Sound(fb, shop->feedback_exitButton_upgrades, "button");
    // Unlike the names above, these are literals and not fields of the panel, so whatever plays
    // them must spell them exactly the same.
    Sound(fb, "shop_button_m_active", "purchase");
    Sound(fb, "shop_button_m_inactive", "refused");
    Sound(fb, "shop_button_u_active", "unlock");
    Sound(fb, "shop_button_u_inactive", "refused");
    Sound(fb, "shop_button_active", "purchase");
    Sound(fb, "shop_button_inactive", "refused");
}

// The pack list: the tabs and their pages, the special page hidden.
void BuildPackList(const ShopPanel& shop) {
    const float pagesTop = layout::kTabs.height + layout::kTabs.gap;
    GameObject* list = UiChild(shop.sheet, "List", layout::kShop.body);
    shop.panel->cg_addTiles = UiGroup(list, true);
    BuildPackTabs(shop.panel, list);
    // The panel's field is passed by reference and set inside Page, so the group can be used
    // directly below.
    shop.panel->scrollRect_content_basic = Page(list, "PageBasic", pagesTop, shop.panel->cg_rect_basic);
    shop.panel->scrollRect_content_special = Page(list, "PageSpecial", pagesTop, shop.panel->cg_rect_special);
    // Page makes every page visible, so the special one is switched off here. Without this both
    // pages would overlap and compete for the same drags.
    shop.panel->cg_rect_special->alpha = 0;
    shop.panel->cg_rect_special->interactable = false;
    shop.panel->cg_rect_special->blocksRaycasts = false;
    shop.panel->prefab_button_normal = NormalButtonTemplate();
    shop.panel->prefab_button_special = SpecialButtonTemplate();
    RegisterPackSounds(shop.panel);
}

// The upgrade view: a way back to the packs, the kind's name and its three upgrade cards.
void BuildUpgradeView(const ShopPanel& shop) {
    const auto& L = layout::kUpgrades;
    GameObject* upgrades = UiChild(shop.sheet, "Upgrades", layout::kShop.body);
    // Fills the same area as the list, which starts visible, so this view has to start hidden.
    shop.panel->cg_upgradeTiles = UiGroup(upgrades, false);
    auto* view = upgrades->AddComponent<UI_Panel_UpgradeTiles>();
    shop.panel->ui_panel_Upgrades = view;
    eng::Button* backButton = UiPillButton(upgrades, "Back", {0, 0}, L.backSize, Hex(kBlue), 0);
    UiRect(backButton->gameObject(), L.back);
    lang::Bind(UiLabel(backButton->gameObject(), "Text", "", L.backFont, Color{1, 1, 1, 1}), "shop.back");
    // The way back also goes through the window manager; the view does not hide itself.
    backButton->onClick.Subscribe([] {
        if (auto* w = UI_Windows::Instance()) w->UpgradeTiles_Panel_Hide();
    });
    view->text_subtitle = UiLabelAt(upgrades, "Subtitle", "", L.subtitleFont, Hex(kInk), {0, 0}, L.subtitleSize,
                                    eng::TextAlignment::Right);
    UiRect(view->text_subtitle->gameObject(), L.subtitle);
    GameObject* cards = UiChild(upgrades, "Cards", L.cards);
    // The number passed must match the field, since it decides the card's sign and colour.
    view->card_0 = UpgradeCard(cards, 0, L.card0Y);
    view->card_1 = UpgradeCard(cards, 1, L.card1Y);
    view->card_2 = UpgradeCard(cards, 2, L.card2Y);
    eng::Feedback& fb = eng::Feedback::Default();
    Sound(fb, "upgrade_tap_active", "purchase");
    Sound(fb, "upgrade_tap_inactive", "refused");
}

// The exclamation mark on the dock's shop button, and the button itself.
void BuildShopButtonMark(UI_Panel_AddCards* shop, GameObject* shopButton) {
    // A scene without a dock button is allowed: the shop is still built, but it gets no mark and
    // no tap to open it from here.
    if (!shopButton) return;
    const auto& L = layout::kShopMark;
    GameObject* mark = UiChild(shopButton, "ExMark", L.rect);
    UiImage(mark, Color{1, 1, 1, 1}, kSpriteCircle, false);
    UiImage(UiAt(mark, "Dot", {0, 0}, L.dotSize), Hex(kRed), kSpriteCircle, false);
    UiLabelAt(mark, "Text", "!", L.font, Color{1, 1, 1, 1}, L.textPos, L.dotSize);
    mark->SetActive(false);
    shop->label_exMark_addButton = mark;
    // Adds the shop's handler to the button the dock already has; an object without a button is
    // left as it is.
    if (auto* b = shopButton->GetComponent<eng::Button>()) b->onClick.Subscribe([shop] { shop->ShopButton(); });
}

// The replacement panel; the lifted tile stays in view.
void BuildReplacePanel(GameObject* canvas) {
    const auto& L = layout::kReplace;
    eng::Feedback& fb = eng::Feedback::Default();
    GameObject* replaceObj = UiChild(canvas, "ReplaceTilePanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Hidden at the start for the same reason as the shop: its object covers the whole screen.
    UiGroup(replaceObj, false);
    auto* replace = replaceObj->AddComponent<UI_Panel_ReplaceTile>();
    GameObject* sheet = UiChild(replaceObj, "Sheet", L.sheet);
    UiSliced(sheet, Hex(kSheet), 0, true);
    // The hidden place has a positive height, so with the same helper this sheet drops in from
    // above instead of rising.
    SheetMotion(fb, replace->feedback_openWindow, replace->feedback_closeWindow, sheet->GetComponent<RectTransform>(),
                L.sheet.pos, L.hidden, "button", "button");
    fb.Register(replace->feedback_exitButton);
    lang::Bind(UiLabelAt(sheet, "Title", "", L.titleFont, Hex(kInk), L.titlePos, L.titleBox, eng::TextAlignment::Left),
               "shop.replace.title");
    eng::Text* info = lang::Bind(
        UiLabelAt(sheet, "Info", "", L.infoFont, Hex(kInkSoft), L.infoPos, L.infoBox, eng::TextAlignment::Left),
        "shop.replace.info");
    info->wordWrap = true;
    // Set after creation for the wrapped text, as with the description of a shop entry.
    info->alignment = eng::TextAlignment::TopLeft;
    GameObject* confirm = UiAt(sheet, "Confirm", L.confirmPos, L.confirmSize);
    // The white is only a starting colour; the panel gets this image together with the two colours
    // it can show.
    replace->img_button_reset = UiSliced(confirm, Color{1, 1, 1, 1}, 0, true);
    replace->color_button_active = Hex(kGreen);
    replace->color_button_inactive = Hex(kGrey);
    auto* confirmButton = confirm->AddComponent<eng::Button>();
    replace->text_reset =
        lang::Bind(UiLabelAt(confirm, "Text", "", L.confirmFont, Color{1, 1, 1, 1}, L.confirmTextPos, L.confirmTextBox),
                   "shop.replace.confirm");
    replace->text_price = UiLabelAt(confirm, "Price", "", L.confirmFont, Color{1, 1, 1, 1}, L.pricePos, L.priceBox);
    // The tap always reaches the panel, which has both an active and an inactive effect to answer
    // it with.
    confirmButton->onClick.Subscribe([replace] { replace->Button_ResetTile(); });
    CloseButton(sheet, L.closePos)->onClick.Subscribe([replace] { replace->Button_Close(); });
    Sound(fb, replace->feedback_button_active, "purchase");
    Sound(fb, replace->feedback_button_inactive, "refused");
}

}  // namespace

// Replaces the player for all interface sounds, including effects that are already registered. An
// empty function brings the default mixer back.
void SetInterfaceSoundPlayer(std::function<void(std::string_view)> _play) { SoundPlayer() = std::move(_play); }

void PlayInterfaceSound(std::string_view _name) {
    // An empty name means no sound, and neither the player nor the mixer is called.
    if (_name.empty()) return;
    if (SoundPlayer()) SoundPlayer()(_name);
    else eng::SoundMixer::Default().Play(_name);
}

void BuildSpendingPanels(eng::Scene& /*scene*/, GameObject* canvas, GameObject* shopButton) {
    // The shop's panels are panels of the manager, built after it so that they draw over its
    // shared background.
    Sound(eng::Feedback::Default(), "windows_button_addTile", "button");
    // The following steps need this result, so it has to come first. The replacement panel is
    // built last and is therefore drawn over the shop.
    ShopPanel shop = BuildShopSheet(canvas);
    BuildPackList(shop);
    BuildUpgradeView(shop);
    BuildShopButtonMark(shop.panel, shopButton);
    BuildReplacePanel(canvas);
}

// Has C linkage, so it can be found by its plain name. A result of -1 means there is no stack,
// which differs from 0 for an empty one.
extern "C" int orvale_stack_tile_count() {
    UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance();
    return s ? s->TotalTiles() : -1;
}

// Returns 1 for open, 0 for closed and -1 while there is no shop panel, so a caller must not treat
// every nonzero value as open.
extern "C" int orvale_shop_open() {
    UI_Panel_AddCards* s = UI_Panel_AddCards::Instance();
    return s ? int(s->panelOpened) : -1;
}
