/*
 * Dresses two panels that already exist and starts the store of the player's settings. Each
 * builder creates the child objects and writes pointers to them into the panel, which then fills
 * in most of the texts itself. Taps on the settings look the panel up at that moment instead of
 * keeping a pointer to it, and animations run through effects registered by name. In the settings
 * panel the rows, links and effect names have to be in place before the closing refresh, which
 * works on them.
 */
#include "app/scene/SettingsViews.h"

#include <string>

#include "app/scene/SceneUi.h"
#include "game/persistence/PlayerSettingsStore.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Panel_Splash.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Device.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// In the units of the 1080x1920 reference screen. The rows are the card's width less its margins
// and tall enough for a thumb (about 45 points on a 390-point phone).
namespace layout {

// The distances depend on one another: a pitch of 138 less a height of 124 leaves 14 between rows,
// and a link pitch of 140 less 116 leaves 24 between the buttons. The chat button ends 256 below
// the links' top, so the version line at 300 clears it by 44.
constexpr struct {
    Vec2 cardPos{0, 10}, cardSize{940, 1480};
    float rowsTop = -200;  // from the card's top
    float rowHeight = 124, rowPitch = 138, rowWidth = 840;
    float labelFont = 46, labelInset = 36;
    Vec2 pillSize{230, 92};
    float pillInset = 20, valueFont = 42;
    Color row = Color::FromHex(0xEEF2F6);
    float linksGap = 30;  // under the last row
    Vec2 linkSize{760, 116};
    float linkFont = 44, linkPitch = 140;
    float versionTop = 300, versionFont = 32;
    Vec2 versionSize{840, 150};
    uint32_t support = 0x2D8CF0, chat = 0x6C5CE7;
    float tapScale = 0.96f, tapSeconds = 0.06f;
} kSettings;

constexpr struct {
    Color cover = Color::FromHex(0x2F7FC8);
    float titleFont = 120, loadingFont = 46;
    Vec2 titlePos{0, 120}, titleSize{900, 180};
    Vec2 loadingPos{0, -60}, loadingSize{900, 90};
    float fadeSeconds = 0.8f;
} kSplash;

}  // namespace layout

// A small press of a row or button when it is tapped.
void RegisterPress(const std::string& _name, GameObject* _obj) {
    // The registry is shared and can outlive the button, so the effect holds it weakly and does
    // nothing once it is gone.
    eng::Weak<GameObject> weak = _obj;
    eng::Feedback::Default().Register(
        _name, {[weak] {
                    GameObject* o = weak.get();
                    if (!o) return;
                    // A second tap can arrive in mid-press. Without the kill and the reset, the
                    // new tween would take the shrunken scale as its start and return there,
                    // leaving the button slightly small.
                    eng::Tween::Kill(o);
                    o->transform().localScale = {1, 1, 1};
                    const auto& L = layout::kSettings;
                    // Two yoyo loops are one press: down to 0.96 and back to 1, 0.06 seconds each
                    // way.
                    eng::Tween::Scale(o, L.tapScale, L.tapSeconds).SetLoops(2, eng::LoopType::Yoyo).SetTarget(o);
                },
                {}});
}

// Builds one row at the card's top edge, where all rows start on the same spot; the panel gets the
// rectangle, first offset and pitch it needs to space the rows it offers.
void BuildRow(UI_Panel_Settings* panel, GameObject* card, SettingsToggle t) {
    const auto& L = layout::kSettings;
    const std::string name = UI_Panel_Settings::ToggleName(t);
    GameObject* row = UiChild(card, "Row_" + name, {0.5f, 1}, {0.5f, 1}, {0, 0}, {L.rowWidth, L.rowHeight}, {0.5f, 1});
    UiSliced(row, L.row);
    // The toggle's value is the index, so the panel's array needs a slot for every value below
    // `count`.
    UI_Panel_Settings::Row& r = panel->rows[size_t(t)];
    r.rect = row->GetComponent<eng::RectTransform>();
    r.button = row->AddComponent<eng::Button>();
    r.label = UiLabel(row, "Label", "", L.labelFont, Color::FromHex(kInk), eng::TextAlignment::Left);
    // Narrower by 36 and shifted 18 to the right, the label starts 36 in from the row's left edge
    // and runs to its right edge.
    r.label->rectTransform()->Set({0, 0}, {1, 1}, {L.labelInset * 0.5f, 0}, {-L.labelInset, 0});
    GameObject* pill = UiChild(row, "Pill", {1, 0.5f}, {1, 0.5f}, {-L.pillInset, 0}, L.pillSize, {1, 0.5f});
    // The pill takes no touches, so a tap on it reaches the row's button. The colour is only a
    // first value.
    r.pill = UiSliced(pill, Color::FromHex(panel->colour_on), -1, false);
    r.value = UiLabel(pill, "Value", "", L.valueFont, {1, 1, 1, 1});
    // The toggle is captured by value and the panel looked up at the tap, so a tap without a live
    // panel does nothing.
    r.button->onClick.Subscribe([t] {
        if (UI_Panel_Settings* p = UI_Panel_Settings::Instance()) p->Button_Toggle(t);
    });
}

}  // namespace

// Returns without a change if the panel or its card is missing. Run it once per panel: each call
// creates another set of rows and links.
void BuildSettingsPanelLook(UI_Panel_Settings* panel) {
    if (!panel) return;
    const auto& L = layout::kSettings;
    GameObject* card = panel->gameObject()->Find("Card");
    if (!card) return;
    card->GetComponent<eng::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, L.cardPos, L.cardSize);
    // The card comes with generic parts. The picture is switched off and the title is reused;
    // either may be absent.
    if (GameObject* picture = card->Find("Picture")) picture->SetActive(false);
    if (GameObject* title = card->Find("Head/Title")) panel->text_title = title->GetComponent<eng::Text>();

    for (size_t i = 0; i < size_t(SettingsToggle::count); ++i) BuildRow(panel, card, SettingsToggle(i));
    panel->rowsTop = L.rowsTop;
    panel->rowPitch = L.rowPitch;
    panel->linksGap = L.linksGap;

    // The two buttons and the version line move up together when a row is not offered.
    GameObject* links = UiChild(card, "Links", {0.5f, 1}, {0.5f, 1}, {0, 0}, {L.rowWidth, 0}, {0.5f, 1});
    // The holder has no height and its pivot is at the top, so its children hang from its upper
    // edge and moving this one rectangle moves them all.
    panel->rect_links = links->GetComponent<eng::RectTransform>();
    eng::Button* support =
        UiPillButton(links, "Support", {0, -L.linkSize.y * 0.5f}, L.linkSize, Color::FromHex(L.support));
    // UiPillButton anchors to the parent's centre; this anchors the button to the holder's top
    // instead, as is done for the chat button.
    support->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {0, 0}, L.linkSize, {0.5f, 1});
    panel->text_support = UiLabel(support->gameObject(), "Caption", "", L.linkFont, {1, 1, 1, 1});
    support->onClick.Subscribe([] {
        if (UI_Panel_Settings* p = UI_Panel_Settings::Instance()) p->Button_Support();
    });
    eng::Button* chat = UiPillButton(links, "Chat", {0, 0}, L.linkSize, Color::FromHex(L.chat));
    chat->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {0, -L.linkPitch}, L.linkSize, {0.5f, 1});
    panel->text_discord = UiLabel(chat->gameObject(), "Caption", "", L.linkFont, {1, 1, 1, 1});
    chat->onClick.Subscribe([] {
        if (UI_Panel_Settings* p = UI_Panel_Settings::Instance()) p->Button_Discord();
    });
    panel->text_version = UiLabel(links, "Version", "", L.versionFont, Color::FromHex(kInk));
    panel->text_version->rectTransform()->Set({0.5f, 1}, {0.5f, 1}, {0, -L.versionTop}, L.versionSize, {0.5f, 1});

    // The names must be set before the registrations below, which read them from the panel.
    panel->feedback_button_support = "settings_button_support";
    panel->feedback_button_discord = "settings_button_discord";
    panel->feedback_toggle = "settings_toggle";
    panel->feedback_exitButton = "settings_button_exit";
    RegisterPress(panel->feedback_button_support, support->gameObject());
    RegisterPress(panel->feedback_button_discord, chat->gameObject());
    eng::Feedback& fb = eng::Feedback::Default();
    for (const std::string* n : {&panel->feedback_toggle, &panel->feedback_exitButton})
        if (!fb.Has(*n)) fb.Register(*n);
    // Comes last because it works with the rows, labels and distances set above.
    panel->Refresh();
}

void BuildSplashLook(UI_Panel_Splash* panel) {
    if (!panel) return;
    const auto& L = layout::kSplash;
    GameObject* obj = panel->gameObject();
    // Not a card with a close button: a cover over the whole screen, the game's name and a line.
    if (GameObject* card = obj->Find("Card")) card->SetActive(false);
    // Created after the hidden card and stretched over the whole panel, so it needs no size of its
    // own.
    GameObject* cover = UiChild(obj, "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(cover, L.cover);
    UiLabelAt(cover, "Title", "Orvale", L.titleFont, {1, 1, 1, 1}, L.titlePos, L.titleSize);
    panel->text_loading = UiLabelAt(cover, "Loading", "", L.loadingFont, {1, 1, 1, 1}, L.loadingPos, L.loadingSize);
    // Shown from the start. The taps are held by the splash cover over the board, which the end
    // of loading lifts at once; the picture only fades.
    auto* cg = obj->GetComponent<eng::CanvasGroup>();
    // The group may be missing; the cover is then still built, but the closing effect has nothing
    // to fade and returns early.
    if (cg) {
        cg->alpha = 1;
        cg->blocksRaycasts = false;
        cg->interactable = false;
    }
    panel->feedback_closeWindow = "splash_fade";
    panel->feedback_panel_close.clear();  // the card is not shown: no card to shrink
    eng::Weak<GameObject> weak = obj;
    eng::Feedback::Default().Register(panel->feedback_closeWindow,
                                      {[weak, cg] {
                                           // `cg` is a plain pointer, but it is a component of the
                                           // watched object, so checking the object also covers
                                           // the component.
                                           if (!weak || !cg) return;
                                           eng::Tween::Kill(weak.get());
                                           eng::Tween::Fade(cg, 0.0f, L.fadeSeconds).SetTarget(weak.get());
                                       },
                                       {}});
}

void StartPlayerSettings() {
    // With no engine running the store is null, and the settings are still started with the
    // device's language.
    eng::Engine* e = eng::Engine::current();
    PlayerSettingsStore::Start(e ? e->app().saveStore : nullptr, eng::Device::LanguageCode());
}
