/*
 * Sizes the group labels for the current zoom and drives the scroll edge hints. The label part
 * compares the scale and manager with those stored last frame to decide how many labels to touch.
 * The scroll part measures overhang in screen pixels and converts it to content units; that one
 * measure both toggles the hints and caps how far a tap scrolls.
 */
#include "app/scene/BoardViewAids.h"

#include <algorithm>

#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

// The screen height cancels out, so only the zoom matters: with the default fields the ratio is
// 0.015 times the orthographic size. Size 100 gives 1.5; below about 67 the clamp holds 1, above
// about 147 it holds 2.2.
float BoardViewAids::LabelScale() const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || cam->orthographicSize <= 0) return 1;
    const float h = float(std::max(1, eng::engine().app().screenHeight));
    const float pixelsPerUnit = h / (2 * cam->orthographicSize);
    const float shown = labelTextWorldHeight * pixelsPerUnit;
    const float wanted = minLabelTextFraction * h;
    return std::clamp(wanted / shown, 1.0f, maxLabelScale);
}

void BoardViewAids::LateUpdate() {
    HexNodeGroupsLabelsManager* m = HexNodeGroupsLabelsManager::Instance();
    if (!m) return;
    const float s = LabelScale();
    // Every label when the zoom or the manager changed; otherwise only the ones handed out since
    // the last frame, which stand at the back of the list.
    size_t from = 0;
    if (m == manager_ && s == appliedScale_) {
        // Ten active labels with three handed out since last frame give from = 7; none handed out
        // skips the loop. The min keeps the unsigned subtraction from wrapping when more were
        // handed out than are active now.
        const size_t fresh = m->labelsShown - seenShown_;
        from = m->activeLabels.size() - std::min(fresh, m->activeLabels.size());
    }
    manager_ = m;
    appliedScale_ = s;
    seenShown_ = m->labelsShown;
    for (size_t i = from; i < m->activeLabels.size(); ++i) {
        UI_NodeGroupLabel* l = m->activeLabels[i];
        if (!l) continue;
        eng::Transform& t = l->transform();
        if (t.localScale.x != s) t.localScale = {s, s, s};
    }
}

namespace {

// The content's shown children reach this far past the view's left and right edges, in screen
// pixels (the content rectangle itself may be wider than what it holds).
void Reach(const eng::ScrollRect* scroll, float& left, float& right) {
    left = right = 0;
    eng::RectTransform* c = scroll ? scroll->content.get() : nullptr;
    eng::RectTransform* v = scroll ? scroll->viewRect() : nullptr;
    eng::UIRect view;
    if (!c || !v || !v->GetScreenRect(view)) return;
    bool any = false;
    float lo = 0, hi = 0;
    for (const auto& ch : c->gameObject()->children()) {
        if (!ch->activeSelf()) continue;
        auto* r = ch->GetComponent<eng::RectTransform>();
        eng::UIRect cr;
        if (!r || !r->GetScreenRect(cr) || cr.width <= 0) continue;
        lo = any ? std::min(lo, cr.x) : cr.x;
        hi = any ? std::max(hi, cr.x + cr.width) : cr.x + cr.width;
        any = true;
    }
    if (!any) return;
    // A view from 100 to 900 over children from 40 to 1000 gives left 60 and right 100; an edge
    // the children don't pass gives 0.
    left = std::max(0.0f, view.x - lo);
    right = std::max(0.0f, hi - (view.x + view.width));
}

// Screen pixels per content unit.
float PixelsPerUnit(const eng::ScrollRect* scroll) {
    eng::RectTransform* v = scroll ? scroll->viewRect() : nullptr;
    eng::UIRect view;
    if (!v || !v->GetScreenRect(view) || v->rect().width <= 0) return 1;
    return view.width / v->rect().width;
}

}  // namespace

float ScrollEdgeHints::BeyondLeft() const {
    float l, r;
    Reach(scroll, l, r);
    return l / PixelsPerUnit(scroll);
}

float ScrollEdgeHints::BeyondRight() const {
    float l, r;
    Reach(scroll, l, r);
    return r / PixelsPerUnit(scroll);
}

void ScrollEdgeHints::ScrollBy(float _direction) {
    eng::RectTransform* c = scroll ? scroll->content.get() : nullptr;
    eng::RectTransform* v = scroll ? scroll->viewRect() : nullptr;
    if (!c || !v) return;
    const float room = _direction > 0 ? BeyondRight() : BeyondLeft();
    // With 100 units beyond the edge and a view 500 wide, the default share asks for 300 but the
    // step is 100, so the content's end stops at the view's edge.
    const float step = std::min(room, v->rect().width * stepShare);
    if (step <= 0) return;
    scroll->StopMovement();
    // A second tap replaces the glide still running and starts from where the content stands now.
    eng::Tween::Kill(c->gameObject());
    eng::Tween::AnchorPos(c, {c->anchoredPosition.x - (_direction > 0 ? step : -step), c->anchoredPosition.y}, 0.35f)
        .SetEase(eng::Ease::OutQuad)
        .SetTarget(c->gameObject());
}

void ScrollEdgeHints::LateUpdate() {
    float l, r;
    Reach(scroll, l, r);
    const float ppu = PixelsPerUnit(scroll);
    const bool left = l / ppu > slack, right = r / ppu > slack;
    if (leftHint && leftHint->activeSelf() != left) leftHint->SetActive(left);
    if (rightHint && rightHint->activeSelf() != right) rightHint->SetActive(right);
}
