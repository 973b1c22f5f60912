#include "app/scene/GameSceneViews.h"

#include <algorithm>
#include <cmath>

#include "game/economy/DataContainer.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/placement/UI_Card_Tile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

eng::Color EdgeValueColour(int value) {
    // The same colours as the tile pictures of the sprite atlas.
    static constexpr uint32_t kTypes[12] = {0xF08A3C, 0x2E8B4F, 0xF2C14E, 0x3FA9F5, 0xE84A5F, 0x8E44AD,
                                            0xB0604A, 0x3A3A42, 0x9CCC3C, 0xA9B4C2, 0xF5F5F0, 0xD4A017};
    if (value >= 1 && value <= 12) return eng::Color::FromHex(kTypes[value - 1]);
    switch (value) {
        case -2: return eng::Color::FromHex(0x2E7D6B);
        case -3: return eng::Color::FromHex(0x3FA3A0);
        case -4: return eng::Color::FromHex(0x6A4FC4);
        default: return eng::Color::FromHex(0x7CC95A);
    }
}

// ---------------------------------------------------------------- group label pill

void GroupLabelPill::LateUpdate() {
    if (!label_) {
        label_ = gameObject()->GetComponent<UI_NodeGroupLabel>();
        if (label_) label_->lookView = this;
    }
    UI_NodeGroupLabel* label = label_;
    if (!label || !label->text_res || !label->background) return;
    eng::Text* text = label->text_res;
    if (!fittedOnce_ || label->textChanges != fittedChanges_) {
        fittedChanges_ = label->textChanges;
        fittedOnce_ = true;
        width_ = std::max(height * 1.3f, text->preferredWidth() + 2 * padding);
        label->background->sizeDelta = {width_, height};
    }
    const bool wrong = label->crossShown();
    const eng::Color& plateWanted = wrong ? wrongPlateColour : plateColour;
    const eng::Color& textWanted = wrong ? wrongTextColour : textColour;
    if (plate && !(plate->color == plateWanted)) plate->color = plateWanted;
    if (!(text->color == textWanted)) text->color = textWanted;
    // In step with the label: asleep until its text or cross changes (the label wakes it).
    SetEnabled(false);
}

void GroupLabelPill::OnDestroy() {
    if (label_ && label_->lookView == this) label_->lookView = nullptr;
}

// ---------------------------------------------------------------- card face

namespace {

// The hexagon of sprite 2 within its square, as fractions of the square's side: its centre sits a
// little above the square's, its sides this far from the centre.
constexpr float kHexCentreY = 6.0f / 128.0f;
constexpr float kHexApothem = 45.5f / 128.0f;
constexpr float kHexSide = 52.0f / 128.0f;

// Edge e faces this way on the board before any turn (degrees counter-clockwise from east),
// and so on the card, which shows the tile seen from the camera with north up.
float EdgeFacingDeg(int e) { return 300.0f - 60.0f * float(e); }

eng::Image* Part(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size, int sprite, eng::Color c,
                 float rotationDeg = 0) {
    eng::Image* img = eng::UIBuilder::NewImage(parent, name, pos, size, sprite);
    img->color = c;
    img->raycastTarget = false;
    if (rotationDeg != 0) img->gameObject()->transform().localRotation = eng::Quat::AngleAxis(rotationDeg, {0, 0, 1});
    return img;
}

}  // namespace

void CardFace::LateUpdate() {
    auto* card = gameObject()->GetComponent<UI_Card_Tile>();
    if (!card || !face) return;
    if (built_ && card->groupNr == groupNr_ && card->tileNr == tileNr_ && card->attachedNodePos == attachedPos_ &&
        card->attachedNodeID == attachedId_)
        return;
    groupNr_ = card->groupNr;
    tileNr_ = card->tileNr;
    attachedPos_ = card->attachedNodePos;
    attachedId_ = card->attachedNodeID;
    Build();
}

void CardFace::Build() {
    for (eng::GameObject* p : parts_) eng::Destroy(p);
    parts_.clear();
    built_ = true;
    edges_.fill(-1);
    icon_ = -1;
    attachedEdge_ = -1;

    DataContainer* data = DataContainer::Instance();
    if (data && groupNr_ >= 0 && size_t(groupNr_) < data->buildingsList.size()) {
        const Data_Building& b = data->buildingsList[size_t(groupNr_)];
        icon_ = b.icon_ID;
        if (tileNr_ >= 0 && size_t(tileNr_) < b.tiles_edges.size())
            for (size_t e = 0; e < 6; ++e) edges_[e] = b.tiles_edges[size_t(tileNr_)][e];
    }
    if (attachedPos_ >= 0 && attachedPos_ < 6 && attachedId_ >= 0) attachedEdge_ = attachedPos_;

    auto* rt = face->GetComponent<eng::RectTransform>();
    const float s = rt ? std::min(rt->sizeDelta.x, rt->sizeDelta.y) : 240.0f;
    const eng::Vec2 centre{0, kHexCentreY * s};
    const eng::Color white{1, 1, 1, 1};

    // One holder, so a rebuild takes everything away at once.
    eng::GameObject* holder = eng::UIBuilder::NewRect(face, "Shape", {0, 0}, {s, s})->gameObject();
    parts_.push_back(holder);
    Part(holder, "Tile", {0, 0}, {s, s}, 2, white);
    // The sprite's drawing in the middle disappears under the icon's disc.
    Part(holder, "Disc", centre, {0.42f * s, 0.42f * s}, 1, {1, 1, 1, 0.95f});

    const float thick = 0.085f * s, len = kHexSide * s * 0.72f;
    for (int e = 0; e < 6; ++e) {
        const float a = EdgeFacingDeg(e) * eng::kDeg2Rad;
        const eng::Vec2 n{std::cos(a), std::sin(a)};
        if (edges_[size_t(e)] != -1) {
            const float r = kHexApothem * s - thick * 0.5f - 0.06f * s;
            const eng::Vec2 at = centre + n * r;
            const float rot = EdgeFacingDeg(e) + 90.0f;
            Part(holder, "Rim", at, {len + 0.035f * s, thick + 0.035f * s}, -1, white, rot);
            Part(holder, "Edge", at, {len, thick}, -1, EdgeValueColour(edges_[size_t(e)]), rot);
        } else if (e == attachedEdge_) {
            // The attached node: one spot of its type by that side.
            const eng::Vec2 at = centre + n * (kHexApothem * s - 0.085f * s);
            Part(holder, "AttachedRim", at, {0.16f * s, 0.16f * s}, 1, white);
            Part(holder, "Attached", at, {0.12f * s, 0.12f * s}, 1, EdgeValueColour(attachedId_ + 1));
        }
    }
    if (icon_ >= 0) {
        eng::Image* icon = Part(holder, "Icon", centre, {0.3f * s, 0.3f * s}, icon_, white);
        icon->preserveAspect = true;
    }
}

// ---------------------------------------------------------------- safe area

void SafeAreaAnchors::Add(eng::RectTransform* rect) {
    if (!rect) return;
    entries_.push_back({rect, rect->anchorMin, rect->anchorMax});
    last_[0] = -1;  // apply at the next update
}

namespace {
// The safe rectangle in use and the screen size: a degenerate rectangle counts as the whole screen.
void SafeRect(eng::Application::Rect& safe, float& w, float& h) {
    const eng::Application& app = eng::engine().app();
    w = float(std::max(1, app.screenWidth));
    h = float(std::max(1, app.screenHeight));
    safe = app.safeArea;
    if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, w, h};
}
}  // namespace

void SafeAreaAnchors::Apply() {
    eng::Application::Rect safe;
    float w, h;
    SafeRect(safe, w, h);
    const float used[6] = {safe.x, safe.y, safe.width, safe.height, w, h};
    std::copy(used, used + 6, last_);
    // The safe rectangle is in screen pixels from the bottom-left corner, like pointer positions.
    const eng::Vec2 lo{std::clamp(safe.x / w, 0.0f, 1.0f), std::clamp(safe.y / h, 0.0f, 1.0f)};
    const eng::Vec2 hi{std::clamp((safe.x + safe.width) / w, lo.x, 1.0f),
                       std::clamp((safe.y + safe.height) / h, lo.y, 1.0f)};
    for (const Entry& e : entries_) {
        e.rect->anchorMin = {lo.x + (hi.x - lo.x) * e.min.x, lo.y + (hi.y - lo.y) * e.min.y};
        e.rect->anchorMax = {lo.x + (hi.x - lo.x) * e.max.x, lo.y + (hi.y - lo.y) * e.max.y};
    }
}

void SafeAreaAnchors::Update() {
    eng::Application::Rect safe;
    float w, h;
    SafeRect(safe, w, h);
    const float used[6] = {safe.x, safe.y, safe.width, safe.height, w, h};
    if (!std::equal(used, used + 6, last_)) Apply();
}
