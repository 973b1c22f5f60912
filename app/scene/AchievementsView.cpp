/*
 * Derives a fixed list of achievements from the identifier lists, builds a scrolling screen from
 * it and keeps that screen in step with the game service. BuildAchievements prepares the service,
 * then creates the components and, given a canvas, the screen and the trophy button. A tap on the
 * trophy goes to SystemAchievements, while the view opens on the service's achievementsUIRequested
 * event. Text is written in two passes: SetTexts covers what depends on the language alone,
 * Refresh what also depends on the earned state, so a language change needs both. Rows point into
 * the static table instead of copying it.
 */
#include "app/scene/AchievementsView.h"

#include <algorithm>
#include <cstdio>

#include "app/scene/GameSceneViews.h"
#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/lang/Texts.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/SystemAchievements.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/GameService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

AchievementsView* AchievementsView::instance = nullptr;

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

constexpr uint32_t kPurple = 0x7B57D6;
constexpr int kCircle = 1, kCross = 3, kCheck = 66;
constexpr int kTrophy = 110, kBadgeLevel = 111, kBadgeGroup = 112, kBadgeUnlock = 113;

// Every number the screen and its button are laid out with, in the units of the 1080x1920
// reference screen.
namespace layout {

// The trophy button: the third of the HUD's right column, under the construction points'
// button and the balance that hangs under it.
constexpr struct {
    // The face and the icon are shares of the button's size: 132 * 0.84 gives a face of about 111,
    // which leaves a rim of about 10 all round, and 132 * 0.56 an icon of about 74.
    Vec2 pos{86, -430};
    float size = 132, face = 0.84f, icon = 0.56f;
} kButton;

// Where the anchors stretch, a negative size is what is taken off the parent's. The card's -60
// leaves 30 at each side; its -160 leaves 80 above and below, which the shift of -20 turns into
// 100 above and 60 below.
constexpr struct {
    Color background = Color::FromHex(0x0B1622, 0.72f);
    // The card keeps this far inside the safe area.
    Vec2 cardPos{0, -20}, cardSize{-60, -160};
    uint32_t cardColour = 0xFFF7E8;
    float headHeight = 200;
    uint32_t headColour = kPurple;
    float titleFont = 64, countFont = 36;
    UiBox title{{0, 1}, {1, 1}, {0, -28}, {-260, 80}, {0.5f, 1}};
    UiBox count{{0, 1}, {1, 1}, {0, -116}, {-260, 50}, {0.5f, 1}};
    UiBox close{{1, 1}, {1, 1}, {-24, -24}, {124, 124}, {1, 1}};
    float closeFace = 0.84f, closeIcon = 0.7f;
    // The list under the head.
    float listTop = 214, listBottom = 20, listSide = 16;
} kScreen;

constexpr struct {
    float height = 150, gap = 12, sectionHeight = 84, top = 8;
    uint32_t colour = 0xFFFFFF;
    Vec2 badgePos{82, 0};
    float badge = 112, typeIcon = 58;
    float typeIconDrop = -10;  // on the level badge the face sits low
    float groupFont = 44;
    float textLeft = 160, textRight = 120;
    float nameY = -32, nameFont = 42;
    float descY = -78, descFont = 32;
    float statusY = -116, statusFont = 28;
    uint32_t descColour = 0x5B6B7D, earnedColour = 0x2E9A4A, notYetColour = 0x8A96A3;
    float unearnedAlpha = 0.35f;
    Vec2 checkPos{-64, 0};
    float check = 76;
    float sectionFont = 40;
} kRow;

}  // namespace layout

std::string TypeName(int32_t _type) { return lang::T("achievements.type." + std::to_string(_type)); }

eng::Image* IconAt(GameObject* parent, const std::string& name, Vec2 pos, float size, int sprite,
                   Color c = {1, 1, 1, 1}) {
    GameObject* obj = UiAt(parent, name, pos, {size, size});
    eng::Image* img = UiImage(obj, c, sprite, false);
    img->preserveAspect = true;
    return img;
}

// A round button: a white rim round a coloured face with an icon.
eng::Button* Round(GameObject* parent, const std::string& name, const UiBox& box, float face, uint32_t colour,
                   int sprite, float icon) {
    // Face and icon are sized from the box's width alone, so the box has to be square for the rim
    // to be even.
    GameObject* obj = UiChild(parent, name, box);
    UiImage(obj, {1, 1, 1, 1}, kCircle);
    auto* b = obj->AddComponent<eng::Button>();
    IconAt(obj, "Face", {0, 0}, box.size.x * face, kCircle, Color::FromHex(colour));
    IconAt(obj, "Icon", {0, 0}, box.size.x * icon, sprite);
    return b;
}

// The day is the player's local one, so the same moment can give different dates in different time
// zones. Ten characters and the terminator fit the buffer, and snprintf cuts a longer result short
// instead of overrunning it.
std::string DateText(const eng::DateTime& _d) {
    const eng::CivilTime c = _d.Local();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- the table

const std::vector<AchievementInfo>& AchievementTable() {
    // Built once, on the first call, and constant from then on. That keeps the addresses of its
    // elements valid for the whole run, which Row::info and the screen's ordering list rely on.
    static const std::vector<AchievementInfo> kTable = [] {
        std::vector<AchievementInfo> t;
        const auto& lists = GPGSIds::Lists();
        for (size_t l = 0; l < lists.size(); ++l) {
            const GPGSIds::ListInfo& list = lists[l];
            for (size_t e = 0; e < list.ids->size(); ++e) {
                AchievementInfo a;
                a.id = (*list.ids)[e];
                a.kind = list.kind;
                a.list = int32_t(l);
                a.entry = int32_t(e);
                switch (list.kind) {
                    case GPGSIds::Kind::levelUp:
                        a.type = list.type;
                        // The entry's place in its list picks the threshold, with no range check
                        // here: a level-up list must not have more entries than kLvlThresholds.
                        a.value = SystemAchievements::kLvlThresholds[e];
                        break;
                    case GPGSIds::Kind::buildGroups:
                        // The last entry has no group size: the game never awards it.
                        a.value = e < std::size(SystemAchievements::kGroupThresholds)
                                      ? SystemAchievements::kGroupThresholds[e]
                                      : 0;
                        // An unlisted entry stays in the table and is still described to the
                        // service; it only gets no row on the screen.
                        a.listed = a.value > 0;
                        break;
                    case GPGSIds::Kind::unlockTiles:
                        // Houses are open from the first tile: there is nothing to unlock.
                        a.type = int32_t(e);
                        // The place in this list is the catalogue type itself, so the list must
                        // keep the catalogue's order: entry 3 unlocks type 3, and entry 0 is the
                        // one left off the screen.
                        a.listed = e > 0;
                        break;
                }
                t.push_back(std::move(a));
            }
        }
        return t;
    }();
    return kTable;
}

std::string AchievementName(const AchievementInfo& _a) {
    switch (_a.kind) {
        case GPGSIds::Kind::levelUp:
            return lang::Fill(lang::T("achievements.level.name"), {TypeName(_a.type), std::to_string(_a.value)});
        case GPGSIds::Kind::buildGroups:
            // No row shows this text, but BuildAchievements asks for the name of every table
            // entry, so the entry without a size needs wording that has no number in it.
            if (_a.value <= 0) return lang::T("achievements.group.spare.name");
            return lang::Fill(lang::T("achievements.group.name"), {std::to_string(_a.value)});
        case GPGSIds::Kind::unlockTiles: return lang::Fill(lang::T("achievements.unlock.name"), {TypeName(_a.type)});
    }
    // Reached only by a kind outside the three cases; the identifier then stands in for a name.
    return _a.id;
}

std::string AchievementDescription(const AchievementInfo& _a) {
    switch (_a.kind) {
        case GPGSIds::Kind::levelUp:
            return lang::Fill(lang::T("achievements.level.desc"), {TypeName(_a.type), std::to_string(_a.value)});
        case GPGSIds::Kind::buildGroups:
            if (_a.value <= 0) return lang::T("achievements.group.spare.desc");
            return lang::Fill(lang::T("achievements.group.desc"), {std::to_string(_a.value)});
        case GPGSIds::Kind::unlockTiles: return lang::Fill(lang::T("achievements.unlock.desc"), {TypeName(_a.type)});
    }
    return {};
}

// ---------------------------------------------------------------- the screen's behaviour

void AchievementsView::Awake() {
    instance = this;
    // The service is picked at this moment. Assigning `service` later changes where Refresh reads,
    // but not whose request opens the screen.
    uiSub_ = eng::Subscription(Service().achievementsUIRequested, [this] { Show(); });
    // SetTexts alone would leave the status lines and the count in the old language, as only
    // Refresh writes those.
    langSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        SetTexts();
        Refresh();
    });
}

void AchievementsView::OnDestroy() {
    // Both handlers capture `this`, so they have to go before the component does.
    uiSub_.Reset();
    langSub_.Reset();
    // The store belongs to the program, which may close it once the scene has gone.
    Service().SetStore(nullptr);
    // Another view may have taken the place in its own Awake; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

eng::GameService& AchievementsView::Service() { return service ? *service : eng::GameService::Default(); }

// Without a canvas there is no screen and the request is ignored. If the screen is already open, a
// further request refreshes the rows but keeps the player's place in the list and does not count
// as another opening.
void AchievementsView::Show() {
    if (!screen) return;
    Refresh();
    if (open_) return;
    open_ = true;
    ++opens;
    // Movement left from the last drag is stopped first, or it could carry the list away from the
    // top again. The content hangs from the view's top edge, so position zero is the top.
    if (scroll) scroll->StopMovement();
    if (content) content->anchoredPosition = {0, 0};
    screen->SetActive(true);
}

void AchievementsView::Hide() {
    // Closing twice counts once, so `closes` stays equal to `opens` or one behind it.
    if (!open_ || !screen) return;
    open_ = false;
    ++closes;
    screen->SetActive(false);
}

// Counts the check marks that Refresh has set, not the service's records, so it is only as fresh
// as the last Refresh. It reads each mark's own flag, which makes it work while the whole screen
// is inactive.
int32_t AchievementsView::EarnedCount() const {
    int32_t n = 0;
    for (const Row& r : rows)
        if (r.check && r.check->activeSelf()) ++n;
    return n;
}

void AchievementsView::Refresh() {
    const auto& L = layout::kRow;
    for (Row& r : rows) {
        // A null result, for an identifier the service does not find, is treated as not earned.
        // The date is read only when the achievement is completed.
        const eng::Achievement* a = Service().Find(r.info->id);
        const bool earned = a && a->completed;
        if (r.status) {
            r.status->text = earned ? lang::Fill(lang::T("achievements.earnedOn"), {DateText(a->completedDate)})
                                    : lang::T("achievements.notYet");
            r.status->color = Color::FromHex(earned ? L.earnedColour : L.notYetColour);
        }
        const float alpha = earned ? 1.0f : L.unearnedAlpha;
        // Only the alpha changes, so the images keep their tint.
        if (r.badge) r.badge->color.a = alpha;
        if (r.typeIcon) r.typeIcon->color.a = alpha;
        if (r.check) r.check->SetActive(earned);
    }
    // Has to follow the loop, because EarnedCount reads the marks set there. The total is the
    // number of rows, which leaves out the unlisted entries.
    if (text_count)
        text_count->text = lang::Fill(lang::T("achievements.earnedCount"),
                                      {std::to_string(EarnedCount()), std::to_string(rows.size())});
}

void AchievementsView::SetTexts() {
    if (text_title) text_title->text = lang::T("achievements.title");
    // Matched by position to the headings BuildScreen makes, so both must keep the same order. A
    // heading is made only when a section has a row, so an empty section would move the later
    // titles up by one.
    static const char* kSections[] = {"achievements.section.levels", "achievements.section.groups",
                                      "achievements.section.unlocks"};
    for (size_t i = 0; i < sectionTitles.size() && i < std::size(kSections); ++i)
        sectionTitles[i]->text = lang::T(kSections[i]);
    for (Row& r : rows) {
        if (r.name) r.name->text = AchievementName(*r.info);
        if (r.description) r.description->text = AchievementDescription(*r.info);
    }
}

// Moves the list only; it neither opens the screen nor refreshes it. An unlisted achievement has
// no row and gives false.
bool AchievementsView::ScrollTo(const std::string& _id) {
    if (!content || !scroll) return false;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.info->id == _id; });
    if (it == rows.end()) return false;
    RectTransform* view = scroll->viewRect();
    auto* rect = it->obj->GetComponent<RectTransform>();
    if (!view || !rect) return false;
    scroll->StopMovement();
    const float viewH = view->rect().height;
    // Rows hang by their top edge at a negative y, so the middle lies half a height further down.
    // A row 3000 below the top has its middle at 3075; in a view 1400 high the content moves to
    // 3075 - 700 = 2375.
    const float centre = -rect->anchoredPosition.y + rect->sizeDelta.y * 0.5f;
    // Content shorter than the view would give a negative limit, and std::clamp needs its upper
    // bound to be no less than the lower one. The clamp also keeps the first and last rows from
    // being pulled to the middle past the list's ends.
    const float maxScroll = std::max(0.0f, content->sizeDelta.y - viewH);
    content->anchoredPosition = {0, std::clamp(centre - viewH * 0.5f, 0.0f, maxScroll)};
    return true;
}

// The component sits on a scene object of its own, outside the canvas, so it keeps running while
// the trophy and the screen are inactive.
void AchievementsView::LateUpdate() {
    // The trophy shows with the HUD's settings button (from the second level on).
    if (trophyButton && followButton && trophyButton->activeSelf() != followButton->activeSelf())
        trophyButton->SetActive(followButton->activeSelf());
}

// ---------------------------------------------------------------- building

namespace {

// Adds one row whose top edge is `y` below the content's top. The row keeps a pointer to `a`, so
// `a` must be an element of the table and not a temporary copy. The three lines start empty and
// are filled by SetTexts and Refresh.
void BuildRow(AchievementsView* view, GameObject* content, const AchievementInfo& a, float y,
              const DataContainer* data) {
    const auto& L = layout::kRow;
    GameObject* obj = UiChild(content, "Row_" + a.id, {0, 1}, {1, 1}, {0, -y}, {-16, L.height}, {0.5f, 1});
    UiSliced(obj, Color::FromHex(L.colour), -1, false);
    AchievementsView::Row r;
    r.info = &a;
    r.obj = obj;
    const int badge = a.kind == GPGSIds::Kind::levelUp       ? kBadgeLevel
                      : a.kind == GPGSIds::Kind::buildGroups ? kBadgeGroup
                                                             : kBadgeUnlock;
    GameObject* badgeObj = UiChild(obj, "Badge", {0, 0.5f}, {0, 0.5f}, L.badgePos, {L.badge, L.badge});
    r.badge = UiImage(badgeObj, {1, 1, 1, 1}, badge, false);
    r.badge->preserveAspect = true;
    if (a.kind == GPGSIds::Kind::buildGroups) {
        // A bare number needs no translation, so it is written once here. These rows have no type
        // icon, which is why Refresh tests for one.
        UiLabel(badgeObj, "Size", std::to_string(a.value), L.groupFont, Color::FromHex(0x2E8B4F));
    } else {
        // Used when there is no data or the type lies outside the catalogue: type 3 would then
        // take sprite 23.
        int sprite = 20 + a.type;
        if (data && a.type >= 0 && size_t(a.type) < data->buildingsList.size())
            sprite = data->buildingsList[size_t(a.type)].icon_ID;
        const float drop = a.kind == GPGSIds::Kind::levelUp ? L.typeIconDrop : -6.0f;
        r.typeIcon = IconAt(badgeObj, "Type", {0, drop}, L.typeIcon, sprite);
    }
    // The lines stretch with the row: the width is the row's less 280 and the middle is moved
    // right by 20, so the text runs from 160 after the left edge to 120 before the right one,
    // clear of the badge and the check mark.
    const float x = (L.textLeft - L.textRight) * 0.5f, w = -(L.textLeft + L.textRight);
    auto line = [&](const char* name, float lineY, float font, uint32_t colour) {
        eng::Text* t = UiLabel(obj, name, "", font, Color::FromHex(colour), eng::TextAlignment::Left);
        UiRect(t->gameObject(), {0, 1}, {1, 1}, {x, lineY}, {w, font * 1.3f});
        // Leaves room for long translations to shrink to 60% of the size, from 42 to about 25 for
        // the name.
        t->minFontSize = font * 0.6f;
        return t;
    };
    r.name = line("Name", L.nameY, L.nameFont, kInk);
    r.description = line("Description", L.descY, L.descFont, L.descColour);
    r.status = line("Status", L.statusY, L.statusFont, L.notYetColour);
    GameObject* check = UiChild(obj, "Check", {1, 0.5f}, {1, 0.5f}, L.checkPos, {L.check, L.check});
    UiImage(check, Color::FromHex(kGreen), kCircle, false);
    IconAt(check, "Icon", {0, 0}, L.check * 0.7f, kCheck);
    // Off until Refresh finds the achievement earned, so EarnedCount starts at zero.
    check->SetActive(false);
    r.check = check;
    view->rows.push_back(r);
}

void BuildScreen(AchievementsView* view, GameObject* canvas, const DataContainer* data) {
    const auto& L = layout::kScreen;
    GameObject* screen = UiChild(canvas, "Achievements", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage(screen, L.background);  // takes every touch while open
    GameObject* card = UiChild(screen, "Card", {0, 0}, {1, 1}, L.cardPos, L.cardSize);
    if (auto* safe = canvas->GetComponent<SafeAreaAnchors>()) safe->Add(card->GetComponent<RectTransform>());
    UiSliced(card, Color::FromHex(L.cardColour), -1, true);
    GameObject* head = UiChild(card, "Head", {0, 1}, {1, 1}, {0, 0}, {0, L.headHeight}, {0.5f, 1});
    UiSliced(head, Color::FromHex(L.headColour), -1, false);
    view->text_title = UiLabel(head, "Title", "", L.titleFont, {1, 1, 1, 1});
    UiRect(view->text_title->gameObject(), L.title);
    view->text_count = UiLabel(head, "Count", "", L.countFont, {1, 1, 1, 1});
    UiRect(view->text_count->gameObject(), L.count);
    // The handler looks the view up when tapped instead of holding the pointer, so it does nothing
    // once the view has gone.
    Round(card, "Close", L.close, L.closeFace, kRed, kCross, L.closeIcon)->onClick.Subscribe([] {
        if (auto* v = AchievementsView::Instance()) v->Hide();
    });

    // With 214 kept free above and 20 below, the list is 234 shorter than the card and its middle
    // is 97 lower.
    GameObject* list = UiChild(card, "List", {0, 0}, {1, 1}, {0, (L.listBottom - L.listTop) * 0.5f},
                               {-2 * L.listSide, -(L.listTop + L.listBottom)});
    UiImage(list, {1, 1, 1, 0});  // the list takes its drags
    list->AddComponent<eng::RectMask>();
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = UiChild(list, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    scroll->content = content->GetComponent<RectTransform>();
    view->scroll = scroll;
    view->content = content->GetComponent<RectTransform>();

    // Levels by tile type in the catalogue's order, then groups, then unlocks.
    const auto& R = layout::kRow;
    // The table follows the order of declaration, so it is scanned once per type to sort the
    // levels; within a type the entries keep their order. `listed` is not tested for levels
    // because the table never clears it for them.
    std::vector<const AchievementInfo*> order;
    for (int32_t type = 0; type < GPGSIds::kTypes; ++type)
        for (const AchievementInfo& a : AchievementTable())
            if (a.kind == GPGSIds::Kind::levelUp && a.type == type) order.push_back(&a);
    for (GPGSIds::Kind k : {GPGSIds::Kind::buildGroups, GPGSIds::Kind::unlockTiles})
        for (const AchievementInfo& a : AchievementTable())
            if (a.kind == k && a.listed) order.push_back(&a);
    float y = R.top;
    GPGSIds::Kind section = GPGSIds::Kind::levelUp;
    // `section` already starts as levelUp, so without this flag the first rows would get no
    // heading.
    bool first = true;
    for (const AchievementInfo* a : order) {
        if (first || a->kind != section) {
            section = a->kind;
            first = false;
            eng::Text* t = UiLabel(content, "Section" + std::to_string(view->sectionTitles.size()), "", R.sectionFont,
                                   Color::FromHex(kInk), eng::TextAlignment::Left);
            // Placed by its middle, unlike the rows: the first heading starts at 8 and is centred
            // at 50, and the first row follows at 8 + 84 = 92. The next row comes 150 + 12 further
            // down, at 254.
            UiRect(t->gameObject(), {0, 1}, {1, 1}, {0, -y - R.sectionHeight * 0.5f}, {-48, R.sectionHeight});
            view->sectionTitles.push_back(t);
            y += R.sectionHeight;
        }
        BuildRow(view, content, *a, y, data);
        y += R.height + R.gap;
    }
    // The height is known only after the last row. It sets how far the list can scroll, and
    // ScrollTo computes its limit from it.
    view->content->sizeDelta = {0, y};
    view->screen = screen;
    // Matches `open_`, which starts false; Show and Hide change the two together.
    screen->SetActive(false);
}

}  // namespace

// Works on the program's default service, the one the view uses too because its `service` is left
// null. Without a canvas the view still exists, but with no rows and no screen, and its methods
// pass over the missing parts.
void BuildAchievements(eng::Scene& scene, GameObject* canvas, DataContainer* data) {
    eng::GameService& service = eng::GameService::Default();
    service.Reset();
    service.SetStore(&SavingScript::Store());
    // Covers the whole table, unlisted entries included, with texts in the language current at
    // this moment.
    std::vector<eng::AchievementDescription> descriptions;
    for (const AchievementInfo& a : AchievementTable())
        descriptions.push_back({a.id, AchievementName(a), AchievementDescription(a), AchievementDescription(a)});
    service.SetDescriptions(std::move(descriptions));

    auto* system = scene.CreateObject("SystemAchievements")->AddComponent<SystemAchievements>();
    system->dataC = data;

    auto* view = scene.CreateObject("AchievementsView")->AddComponent<AchievementsView>();
    if (canvas) {
        BuildScreen(view, canvas, data);
        // Over the game and its panels, under the developer menu.
        if (GameObject* dev = canvas->Find("DevMenu")) dev->SetAsLastSibling();
        if (GameObject* right = canvas->Find("HUD/Right")) {
            const auto& L = layout::kButton;
            UiBox box{{0, 1}, {0, 1}, L.pos, {L.size, L.size}};
            eng::Button* b = Round(right, "Achievements", box, L.face, kGold, kTrophy, L.icon);
            b->onClick.Subscribe([] {
                if (auto* a = SystemAchievements::Instance()) a->OpenAchievementUI();
            });
            view->trophyButton = b->gameObject();
            // Without a settings button to follow, the trophy simply keeps the state it was built
            // in.
            if (GameObject* settings = canvas->Find("HUD/Top/Settings")) view->followButton = settings;
        }
    }
    // The labels were created empty, so both passes have to run once before the screen is first
    // shown.
    view->SetTexts();
    view->Refresh();
}
