/*
 * Builds the start scene's map in code, and adds the island progress chip and the won panel to a
 * canvas handed in by the caller. BuildStartScene loads the texts first, then creates the sea,
 * circles, islands and buttons, and hands the controllers raw pointers to what it made. Taps go
 * straight to those controllers. The sound pills work in a loop instead: a tap only changes
 * PlayerSettings, and MapSoundToggles notices the change in its next Update and redraws.
 * UseMapPaceOfPlayers sets a static value that building the scene leaves alone.
 */
#include "app/scene/StartSceneLoader.h"

#include <optional>
#include <string>

#include "app/scene/GameSceneViews.h"
#include "app/scene/SceneUi.h"
#include "game/lang/TextKey.h"
#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "game/progression/IslandCompletion.h"
#include "game/progression/IslandProgress.h"
#include "game/progression/UI_MainMenu.h"
#include "game/progression/UI_Map_Controller.h"
#include "game/progression/UI_Map_Island_Controller.h"
#include "game/progression/UI_Menu_CircleRandomMovement.h"
#include "game/progression/UI_Panel_Won.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using eng::GameObject;
using eng::Vec2;

namespace layout {

constexpr uint32_t kSea = 0x2E7FB8, kSeaDeep = 0x1F5E8C, kCream = 0xFFF8EC;
// Island centres from the first (bottom) to the ninth (top), a winding path up the screen.
// Islands of one column stand 300 apart, so crowns and number plates never meet.
constexpr Vec2 kIslands[] = {{-230, -560}, {230, -410}, {-250, -260}, {210, -110}, {-230, 40},
                             {250, 190},   {-210, 340}, {230, 490},   {-240, 640}};
// Vertical room within a column: the plate reaches 98 + 36 = 134 below an island's centre and the
// crowns 106 + 25 = 131 above it. Together that is 265 of the 300 between centres, so 35 units
// stay free. Recheck this sum when changing any of these sizes.
constexpr Vec2 kIslandSize{210, 180};
constexpr Vec2 kPlateSize{72, 72};
constexpr Vec2 kPlatePos{0, -98};
// Crowns 50 wide at steps of 54 leave 4 units between neighbours.
constexpr float kCrownSize = 50, kCrownY = 106, kCrownGap = 54;
// Parallel to kCircleSizes: the loop runs over the positions and reads the size at the same index,
// so a new circle needs an entry in both.
constexpr Vec2 kCircles[] = {{-380, 700}, {360, 420}, {-300, -200}, {400, -620}, {-60, 900}, {120, -860}};
constexpr float kCircleSizes[] = {320, 220, 260, 380, 180, 240};
// Sound effects and music, on and off from the map (the game's settings button comes later): a
// row of two pills right of the ninth island, under the title.
constexpr Vec2 kToggleSize{240, 78};
// With a width of 240 the pills span -75 to 165 and 185 to 425, a gap of 20. The ninth island ends
// at x -135, and the title's box starts at y 760, above the pills' top edge at 739.
constexpr Vec2 kTogglePos[] = {{45, 700}, {305, 700}};  // inside the narrowest phone's width
constexpr float kToggleFont = 34;
constexpr uint32_t kToggleOn = 0x1F5E8C, kToggleOff = 0x5B6B7A;

// The progress label in the game: a small card in the HUD's band, right of the quest line and
// left of the right-hand buttons, so it covers none of the board.
constexpr Vec2 kProgressPos{215, -372}, kProgressSize{230, 96};

}  // namespace layout

namespace {

// Nine looks per state: the hex island in nine colours (greens done, warm current, greys locked).
std::vector<UI_Map_Controller::Look> Looks(std::initializer_list<uint32_t> _colours) {
    // The looks differ only in colour; the shared 2 is the same number BuildIsland passes to
    // UiImage for the island picture.
    std::vector<UI_Map_Controller::Look> v;
    for (uint32_t c : _colours) v.push_back({2, c});
    return v;
}

// The map's positions and sizes are numbers in this 1080 x 1920 space, so another reference
// resolution would shift the whole layout.
GameObject* Canvas(eng::Scene& scene, const std::string& name) {
    GameObject* canvasObj = scene.CreateObject(name);
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    canvasObj->AddComponent<eng::RectTransform>();
    return canvasObj;
}

// Takes pointers to the name fields of components and reads them at once, so a name assigned later
// is not registered. Empty names and names already known are skipped, which lets every island pass
// the same effects.
void RegisterEffects(std::initializer_list<const std::string*> _names) {
    eng::Feedback& fb = eng::Feedback::Default();
    for (const std::string* n : _names)
        if (!n->empty() && !fb.Has(*n)) fb.Register(*n);
}

// Needs i within kIslands. Islands are appended to the controller's list as they are built, so
// calling this with 0, 1, 2... keeps list position and index equal.
UI_Map_Island_Controller* BuildIsland(GameObject* map, UI_Map_Controller* mapC, int i) {
    using namespace layout;
    // Object names count from 0 and plates from 1: "Island0" shows the number 1.
    GameObject* obj = UiAt(map, "Island" + std::to_string(i), kIslands[i], kIslandSize);
    auto* island = obj->AddComponent<UI_Map_Island_Controller>();
    island->mapC = mapC;
    island->img_island = UiImage(obj, {1, 1, 1, 1}, 2);
    island->img_island->preserveAspect = true;
    island->button = obj->AddComponent<eng::Button>();
    island->button->onClick.Subscribe([island] { island->PickIsland(); });
    GameObject* plate = UiAt(obj, "Plate", kPlatePos, kPlateSize);
    island->img_label_nr = UiImage(plate, {1, 1, 1, 1}, 1, false);
    island->text_nr = UiLabel(plate, "Number", std::to_string(i + 1), 44, {1, 1, 1, 1});
    // The crowns are three separate members, so their addresses go in an array for the loop to
    // fill. The offset k - 1 puts them at x -54, 0 and 54.
    eng::Image** crowns[3] = {&island->img_crown_0, &island->img_crown_1, &island->img_crown_2};
    for (int k = 0; k < 3; ++k) {
        GameObject* c =
            UiAt(obj, "Crown" + std::to_string(k), {kCrownGap * float(k - 1), kCrownY}, {kCrownSize, kCrownSize});
        *crowns[k] = UiImage(c, {1, 1, 1, 1}, 10, false);
    }
    RegisterEffects({&island->feedback_button_active, &island->feedback_button_inactive});
    mapC->islands.push_back(island);
    return island;
}

// The current island breathes, so the eye finds it (still with reduced motion).
class CurrentIslandPulse : public eng::Component {
  public:
    UI_Map_Controller* map = nullptr;
    void Start() override {
        // The setting is read once, here; changing it later neither starts nor stops a pulse.
        if (!map || PlayerSettings::Get().reducedMotion()) return;
        // States are read only at this point, so the current island must already be marked. One
        // leg of the tween takes 0.6 s, so a full breath out and back takes 1.2 s.
        for (UI_Map_Island_Controller* i : map->islands)
            if (i->state == UI_Map_Island_Controller::State::current)
                eng::Tween::Scale(i->gameObject(), 1.12f, 0.6f)
                    .SetEase(eng::Ease::InOutSine)
                    .SetLoops(-1, eng::LoopType::Yoyo)
                    .SetTarget(i->gameObject());
    }
};

// The two pills that silence the game's sounds and its music from the map, so a new player need
// not wait for the settings button. Each reads "Music: On" in the player's language and follows
// the settings wherever they change.
class MapSoundToggles : public eng::Component {
  public:
    // Pointers to parts that belong to the scene, filled in by BuildStartScene. Show skips a label
    // or face that is null.
    struct Pill {
        eng::Button* button = nullptr;
        eng::Image* face = nullptr;
        eng::Text* label = nullptr;
    };
    Pill sound, music;

    // Compares a snapshot with the one last drawn, so labels are rewritten only after a change.
    // The first call finds shown_ empty and always draws, which gives the pills their first text.
    void Update() override {
        const PlayerSettings& s = PlayerSettings::Get();
        // The language is part of the snapshot because these labels are filled here rather than
        // through lang::Bind; a switch of language alone must redraw them.
        const Shown now{s.soundEffects(), s.music(), s.language()};
        if (shown_ && *shown_ == now) return;
        shown_ = now;
        Show(sound, "map.sounds", now.sound);
        Show(music, "settings.music", now.music);
    }
    // The member pointer picks the setting to flip. The values are copied, one is changed and the
    // whole set is written back: with both on, a tap on Music stores sounds on and music off. The
    // effect is played before Set, while the old settings still hold.
    static void Toggle(bool PlayerSettingsValues::*_which) {
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.*_which = !(v.*_which);
        eng::Feedback::Default().Play("settings_toggle");
        PlayerSettings::Get().Set(v);
    }

  private:
    struct Shown {
        bool sound, music;
        lang::Language language;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;

    // The on or off word is looked up separately and filled into the "map.toggle" text, so each
    // language can arrange name and state its own way.
    static void Show(Pill& _pill, const char* _name, bool _on) {
        if (_pill.label)
            _pill.label->text =
                lang::Fill(lang::T("map.toggle"), {lang::T(_name), lang::T(_on ? "settings.on" : "settings.off")});
        if (_pill.face) _pill.face->color = eng::Color::FromHex(_on ? layout::kToggleOn : layout::kToggleOff, 0.9f);
    }
};

}  // namespace

void UseMapPaceOfPlayers() { UI_Map_Controller::showSeconds = IslandRules::Shipped().mapSeconds; }

void BuildStartScene(eng::Scene& scene) {
    using namespace layout;
    // Comes before any label is bound to a text key.
    lang::Texts::Get().LoadShipped();
    GameObject* canvas = Canvas(scene, "MapCanvas");
    // Anchored to the canvas corners, so it fills screens of any shape, while the circles and the
    // map keep a centred 1080 x 1920 area.
    GameObject* sea = UiChild(canvas, "Sea", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(sea, eng::Color::FromHex(kSea), -1, false);

    // The drifting circles behind the map.
    GameObject* circles = UiChild(canvas, "Circles", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    for (size_t i = 0; i < std::size(kCircles); ++i) {
        GameObject* c = UiAt(circles, "Circle" + std::to_string(i), kCircles[i], {kCircleSizes[i], kCircleSizes[i]});
        UiImage(c, eng::Color::FromHex(kSeaDeep, 0.45f), 1, false);
        c->AddComponent<UI_Menu_CircleRandomMovement>();
    }

    GameObject* map = UiChild(canvas, "Map", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto* mapC = map->AddComponent<UI_Map_Controller>();
    mapC->scrollsnap = map;
    mapC->sprites_done =
        Looks({0x6CC46A, 0x5DB870, 0x79C95C, 0x64BE7E, 0x70C266, 0x58B46A, 0x7CCB70, 0x66BF60, 0x5FBA74});
    mapC->sprites_active =
        Looks({0xFFC53D, 0xFFB938, 0xFFCF4A, 0xFFC045, 0xFFD157, 0xFFB52E, 0xFFC94F, 0xFFBD3A, 0xFFCB44});
    mapC->sprites_locked =
        Looks({0x8C98A4, 0x8592A0, 0x93A0AB, 0x8A95A1, 0x909CA8, 0x8390A0, 0x96A1AC, 0x8794A2, 0x8E9AA6});
    // The smaller number wins, which keeps BuildIsland inside kIslands: rules asking for 12
    // islands give 9, rules asking for 5 give 5.
    const int count = std::min<int>(int(std::size(kIslands)), IslandRules::Shipped().islandCount);
    for (int i = 0; i < count; ++i) BuildIsland(map, mapC, i);

    eng::Text* title =
        lang::Bind(UiLabelAt(map, "Title", "", 84, eng::Color::FromHex(kCream), {0, 820}, {960, 120}), "map.title");
    (void)title;
    mapC->text_hint = UiLabelAt(map, "Hint", "", 44, eng::Color::FromHex(kCream), {0, -700}, {960, 70});
    eng::Button* play = UiPillButton(map, "Play", {0, -820}, {520, 130}, eng::Color::FromHex(kGreen));
    lang::Bind(UiLabel(play->gameObject(), "Text", "", 56, {1, 1, 1, 1}), "map.play");
    play->onClick.Subscribe([mapC] { mapC->OpenScene(); });

    auto* toggles = map->AddComponent<MapSoundToggles>();
    // One row per pill ties together the pill to fill, its object name and the setting it flips,
    // so a single loop builds both.
    struct PillOf {
        MapSoundToggles::Pill* pill;
        const char* name;
        bool PlayerSettingsValues::*which;
    };
    // Counts through kTogglePos in row order, Sound at x 45 and Music at 305. Another row needs
    // another position.
    int k = 0;
    for (const PillOf& p : {PillOf{&toggles->sound, "Sound", &PlayerSettingsValues::soundEffects},
                            PillOf{&toggles->music, "Music", &PlayerSettingsValues::music}}) {
        MapSoundToggles::Pill* pill = p.pill;
        pill->button = UiPillButton(map, p.name, kTogglePos[k++], kToggleSize, eng::Color::FromHex(kToggleOn, 0.9f));
        pill->face = pill->button->gameObject()->GetComponent<eng::Image>();
        // Stays empty until the first Update of MapSoundToggles.
        pill->label = UiLabel(pill->button->gameObject(), "Text", "", kToggleFont, eng::Color::FromHex(kCream));
        pill->label->minFontSize = 22;
        // A local copy for the click handler to capture by value; the row itself belongs to a
        // temporary list that is gone after the loop.
        bool PlayerSettingsValues::*which = p.which;
        pill->button->onClick.Subscribe([which] { MapSoundToggles::Toggle(which); });
    }
    // The name that Toggle plays, registered only if it is not known yet.
    if (!eng::Feedback::Default().Has("settings_toggle")) eng::Feedback::Default().Register("settings_toggle");

    auto* menu = scene.CreateObject("MainMenu")->AddComponent<UI_MainMenu>();
    // Centred at y 2668 with a height of 1920, it starts at 1708, well above the map's top edge at
    // 960.
    GameObject* titleScreen = UiChild(canvas, "TitleScreen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2668}, {1080, 1920});
    menu->menu_titleScreen = titleScreen->GetComponent<eng::RectTransform>();
    menu->menu_levelSelect = map->GetComponent<eng::RectTransform>();
    menu->background_circles = circles->GetComponent<eng::RectTransform>();
    RegisterEffects({&menu->feedback_open_levelSelect, &menu->feedback_open_titleScreen,
                     &menu->feedback_button_arrow_left, &menu->feedback_button_arrow_right});
    // The circles drift around the map's middle; the title screen waits above it.
    menu->menu_titleScreen->anchoredPosition = {0, 2668};

    scene.CreateObject("MapPulse")->AddComponent<CurrentIslandPulse>()->map = mapC;
}

// Both `safe` and a "HUD" child of the canvas are optional; without a HUD the chip hangs directly
// on the canvas.
void BuildIslandCompletion(eng::Scene& scene, GameObject* canvas, SafeAreaAnchors* safe) {
    using namespace layout;
    auto* completion = scene.CreateObject("IslandCompletion")->AddComponent<IslandCompletion>();

    // The progress on this island, on the HUD's layer (under the panels, hidden with the HUD); a
    // tap goes to the map.
    GameObject* hud = canvas->Find("HUD");
    eng::Button* chip =
        UiPillButton(hud ? hud : canvas, "IslandProgress", {0, 0}, kProgressSize, eng::Color::FromHex(kPill, 0.85f));
    // Replaces the placeholder position given above. Anchor and pivot are at the top centre, so
    // the chip runs from 372 to 468 below its parent's top edge.
    UiRect(chip->gameObject(), {0.5f, 1}, {0.5f, 1}, kProgressPos, kProgressSize, {0.5f, 1});
    // Under the HUD the chip follows its parent, so only a chip placed straight on the canvas is
    // added to the safe area.
    if (safe && !hud) safe->Add(chip->gameObject()->GetComponent<eng::RectTransform>());
    completion->text_progress =
        UiLabelAt(chip->gameObject(), "Text", "", 28, {1, 1, 1, 1}, {-8, 0}, {200, 88}, eng::TextAlignment::Left);
    completion->text_progress->minFontSize = 20;
    // This box overlaps the right part of the progress text's box; left and right alignment keep
    // the two apart.
    completion->text_crowns = UiLabelAt(chip->gameObject(), "Crowns", "", 26, eng::Color::FromHex(kGold), {55, 22},
                                        {100, 40}, eng::TextAlignment::Right);
    chip->onClick.Subscribe([completion] { completion->ShowMap(); });

    // The won panel: a dimmed screen and a card.
    GameObject* root = UiChild(canvas, "WonPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(root, eng::Color::FromHex(0x102030, 0.6f));
    auto* panel = root->AddComponent<UI_Panel_Won>();
    GameObject* card = UiAt(root, "Card", {0, 40}, {900, 900});
    UiSliced(card, eng::Color::FromHex(kCream));
    panel->text_title = UiLabelAt(card, "Title", "", 70, eng::Color::FromHex(kInk), {0, 330}, {840, 110});
    for (int k = 0; k < 3; ++k) {
        // Crowns 150 wide stand at x -170, 0 and 170, which leaves 20 between them.
        GameObject* c = UiAt(card, "Crown" + std::to_string(k), {170.0f * float(k - 1), 140}, {150, 150});
        panel->img_crowns[k] = UiImage(c, {1, 1, 1, 1}, 10, false);
    }
    panel->text_body = UiLabelAt(card, "Body", "", 40, eng::Color::FromHex(kInk), {0, -60}, {800, 160});
    panel->text_body->wordWrap = true;
    eng::Button* accept = UiPillButton(card, "Accept", {0, -300}, {620, 150}, eng::Color::FromHex(kGreen));
    panel->text_accept = lang::Bind(UiLabel(accept->gameObject(), "Text", "", 52, {1, 1, 1, 1}), "map.won.accept");
    accept->onClick.Subscribe([panel] { panel->ButtonAccept(); });
    RegisterEffects({&panel->feedback_showWindow, &panel->feedback_hideWindow, &panel->feedback_button});
    // The group sits on the root, so it acts on the dimmed screen and the card together.
    panel->cg = UiGroup(root, false);
}
