#include "app/scene/TutorialTextPlacement.h"

#include "app/scene/GuidanceScene.h"

#include <algorithm>
#include <cmath>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hex/HexMetrics.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::UIRect;

bool ShopOpen() {
    const UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
    return shop && shop->panelOpened;
}

// Screen pixels per canvas unit of the layer.
float PixelsPerUnit(const eng::RectTransform* layer) {
    UIRect s;
    const float h = layer ? layer->rect().height : 0;
    if (!layer || h <= 0 || !layer->GetScreenRect(s) || s.height <= 0) return 1;
    return s.height / h;
}

}  // namespace

float TutorialTextPlacement::ChooseTop(float _preferredTop, float _x, float _width, float _height, float _lowest,
                                       float _highest, const std::vector<UIRect>& _must,
                                       const std::vector<UIRect>& _rather) {
    if (_highest - _lowest < _height) return _preferredTop;  // no room to choose
    const float first = std::clamp(_preferredTop, _lowest + _height, _highest);
    float best = first;
    float bestMust = eng::CoveredArea({_x, first - _height, _width, _height}, _must);
    float bestRather = eng::CoveredArea({_x, first - _height, _width, _height}, _rather);
    float bestDistance = std::fabs(first - _preferredTop);
    if (bestMust <= 0 && bestRather <= 0) return first;  // the wanted spot is clear
    // Every few pixels from the top to the bottom of the room.
    const float step = std::max(2.0f, _height / 64);
    for (float top = _highest; top >= _lowest + _height - 0.01f; top -= step) {
        const UIRect b{_x, top - _height, _width, _height};
        const float must = eng::CoveredArea(b, _must);
        if (must > bestMust) continue;
        const float rather = eng::CoveredArea(b, _rather);
        const float distance = std::fabs(top - _preferredTop);
        if (must < bestMust || rather < bestRather || (rather == bestRather && distance < bestDistance)) {
            best = top;
            bestMust = must;
            bestRather = rather;
            bestDistance = distance;
        }
    }
    return best;
}

void TutorialTextPlacement::MustStayClear(std::vector<UIRect>& out) const {
    out.clear();
    const eng::Application& a = eng::engine().app();
    const float screenArea = float(a.screenWidth) * float(a.screenHeight);
    const float ppu = PixelsPerUnit(layer);
    const float g = gap * ppu;
    // A hand and what it points at: its picture's whole stroke, and as much again beyond its tip
    // (taken from the hand at rest, so the tapping does not move the box).
    for (const eng::GameObject* hand : hands) {
        if (!hand || !hand->activeInHierarchy() || hand->children().empty()) continue;
        const auto* tip = hand->GetComponent<eng::RectTransform>();
        const eng::GameObject* picObj = hand->children().front().get();
        const auto* pic = picObj->GetComponent<eng::RectTransform>();
        UIRect t;
        if (!tip || !pic || !tip->GetScreenRect(t)) continue;
        const HandTap* tap = picObj->GetComponent<HandTap>();
        const float stroke = tap ? tap->stroke : 0;
        const eng::Vec3 up3 = hand->transform().localRotation * eng::Vec3{0, 1, 0};
        const eng::Vec2 up{up3.x, up3.y}, right{up3.y, -up3.x};
        const eng::Vec2 at = t.center();
        const float w = pic->sizeDelta.x * 0.5f * ppu, h = pic->sizeDelta.y * ppu;
        UIRect r{at.x, at.y, 0, 0};
        for (float x : {-w, w})
            for (float y : {-h, h + stroke * ppu}) {
                const eng::Vec2 c = at + right * x + up * y;
                r = eng::Union(r, {c.x, c.y, 0, 0});
            }
        // The picture's stroke lies round all its sides; it is the gap kept from a hand.
        out.push_back(eng::Grown(r, std::max(g, stroke * ppu) + 1));
    }
    // Over the tile shop only the hands count: the rest lies under its sheet.
    if (ShopOpen()) return;
    // The heads-up display as far as it shows.
    if (const eng::GameObject* h = hud.get(); h && h->activeInHierarchy()) {
        graphics_.clear();
        h->GetComponentsInChildren<eng::Graphic>(graphics_);
        for (const eng::Graphic* gr : graphics_) {
            UIRect r;
            if (!gr->IsVisible() || !gr->rectTransform() || !gr->rectTransform()->GetScreenRect(r)) continue;
            if (r.width * r.height > screenArea * 0.4f) continue;  // a backdrop, not a control
            out.push_back(eng::Grown(r, g));
        }
    }
    // The island's tiles: what the player built stays in sight.
    IslandCells(HexCell::builded, out);
    for (const eng::Weak<eng::RectTransform>& weak : keepClearOf) {
        const eng::RectTransform* rt = weak.get();
        UIRect r;
        if (rt && rt->gameObject()->activeInHierarchy() && rt->GetScreenRect(r)) out.push_back(eng::Grown(r, g));
    }
}

void TutorialTextPlacement::IslandCells(int32_t _state, std::vector<UIRect>& out) {
    const HexGrid* grid = HexGrid::Instance();
    const eng::Camera* cam = eng::Camera::main();
    if (!grid || !cam) return;
    for (const HexCell* cell : grid->cells) {
        if (!cell || cell->hexState != _state) continue;
        const eng::Vec3 w = cell->transform().position();
        const eng::Vec3 s = cam->WorldToScreenPoint(w);
        // A tile's own hexagon (its inner circle); a free cell with a margin for what may grow there.
        const bool tile = _state == HexCell::builded;
        const float radius = tile ? HexMetrics::innerRadius : HexMetrics::outerRadius * 1.15f;
        const eng::Vec3 e = cam->WorldToScreenPoint(w + eng::Vec3{radius, 0, 0});
        if (s.z <= 0) continue;
        const float r = std::fabs(e.x - s.x);
        out.push_back({s.x - r, s.y - r, 2 * r, 2 * r});
    }
}

void TutorialTextPlacement::RatherClear(std::vector<UIRect>& out) const {
    out.clear();
    // Over the tile shop: its title, close button, balances and tabs, where a player looks first.
    if (ShopOpen()) {
        const eng::GameObject* shop = UI_Panel_AddCards::Instance()->gameObject();
        for (const char* path :
             {"Sheet/Title", "Sheet/Close", "Sheet/BalanceHolder", "Sheet/List/TabBasic", "Sheet/List/TabSpecial"}) {
            const eng::GameObject* part = shop->Find(path);
            const auto* rt = part && part->activeInHierarchy() ? part->GetComponent<eng::RectTransform>() : nullptr;
            UIRect r;
            if (rt && rt->GetScreenRect(r)) out.push_back(r);
        }
        return;
    }
    // The free cells round the island it can grow into, cell by cell (the sea between them is free
    // to cover).
    IslandCells(HexCell::canBuild, out);
}

// A step with no OK button needs no room for one: the box is as tall as its lines, the text in its
// middle (never taller than it was laid out). With the button, the box is as laid out.
void TutorialTextPlacement::FitHeight() {
    eng::Text* text = tutorial->text_tutorial;
    eng::RectTransform* rt = text ? text->rectTransform() : nullptr;
    if (!rt) return;
    if (fullHeight_ <= 0) {
        fullHeight_ = box->sizeDelta.y;
        fullTextPos_ = rt->anchoredPosition;
        fullTextSize_ = rt->sizeDelta;
    }
    int lines = 0;
    for (const eng::TextGlyph& g : text->glyphs()) lines = std::max(lines, g.line + 1);
    const bool ok = tutorial->button_ok && tutorial->button_ok->activeSelf();
    float height = fullHeight_;
    eng::Vec2 textPos = fullTextPos_, textSize = fullTextSize_;
    if (!ok && lines > 0) {
        // The text's rectangle is the box less its side margins; above and below it, a third of a
        // line.
        const float lineHeight = text->fontSize * 1.3f * text->lineSpacing;
        const float pad = lineHeight * 0.7f;
        height = std::min(fullHeight_, float(lines) * lineHeight + pad);
        textPos.y = 0;
        textSize.y = -std::min(-fullTextSize_.y, pad);
    }
    if (box->sizeDelta.y != height) box->sizeDelta = eng::Vec2{box->sizeDelta.x, height};
    if (rt->anchoredPosition.y != textPos.y) rt->anchoredPosition = textPos;
    if (rt->sizeDelta.y != textSize.y) rt->sizeDelta = textSize;
}

void TutorialTextPlacement::LateUpdate() {
    if (!tutorial || !box || !layer || !box->gameObject()->activeInHierarchy() ||
        !(tutorial->LayerShown() || tutorial->bankPlaceHintShown))
        return;
    FitHeight();
    // A place the tutorial set itself (a new step) is the one to come back to whenever it is clear.
    const bool stepMoved = box->anchoredPosition.x != written_.x || box->anchoredPosition.y != written_.y;
    if (stepMoved) preferred_ = box->anchoredPosition;
    UIRect now;
    if (!box->GetScreenRect(now)) return;
    const eng::Application& a = eng::engine().app();
    const float ppu = PixelsPerUnit(layer);
    const float margin = gap * ppu;
    Inputs in;
    in.box = now;
    in.lowest = float(a.safeArea.y) + margin;
    in.highest = float(a.safeArea.y + a.safeArea.height) - margin;
    in.preferredTop = now.yMax() + (preferred_.y - box->anchoredPosition.y) * ppu;
    // Gathering what it keeps clear of is the costly part: it is done every few frames (counted in
    // frames, not seconds), and at once when the box, the wanted spot or the screen changed.
    if (chosen_ && in == chosenFrom_ && ++framesSinceLook_ < lookFrames) return;
    framesSinceLook_ = 0;
    MustStayClear(must_);
    RatherClear(rather_);
    // Nothing it depends on moved: the box stays where the last choice put it.
    if (chosen_ && in == chosenFrom_ && must_ == chosenMust_ && rather_ == chosenRather_) return;
    ++choices;
    const float top = ChooseTop(in.preferredTop, now.x, now.width, now.height, in.lowest, in.highest, must_, rather_);
    if (std::fabs(top - now.yMax()) >= 0.5f) {
        box->anchoredPosition =
            eng::Vec2{box->anchoredPosition.x, box->anchoredPosition.y + ((top - now.yMax()) / ppu)};
        ++moves;
    }
    written_ = box->anchoredPosition;
    // Kept as they were before the move: the next frame sees the box where it now is, which is a
    // change, and confirms the place once (choosing the same spot again moves nothing).
    chosenFrom_ = in;
    chosenMust_ = must_;
    chosenRather_ = rather_;
    chosen_ = true;
}
