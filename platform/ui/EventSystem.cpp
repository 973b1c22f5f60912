#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside the convex quad (edges included); a collapsed quad contains nothing.
bool InQuad(const Vec2 q[4], Vec2 p) {
    float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    if (!(area != 0)) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    return !(pos && neg);
}

bool Hit(const RectTransform& rt, Vec2 p) {
    const auto& c = rt.cached();
    return c.onScreen && InQuad(c.screenCorners, p);
}

template <typename H>
H* As(const Weak<Component>& w) {
    Component* c = w.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

void Visit(GameObject& obj, Vec2 p, bool allowed, const Canvas* canvas, RaycastResult& best) {
    RectTransform* rt = nullptr;
    bool mask = false;
    for (auto& comp : obj.components()) {
        Component* c = comp.get();
        if (auto* r = dynamic_cast<RectTransform*>(c)) rt = r;
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c); cg && cg->enabled())
            allowed = cg->ignoreParentGroups ? cg->blocksRaycasts : (allowed && cg->blocksRaycasts);
        else if (dynamic_cast<RectMask*>(c) && c->enabled())
            mask = true;
    }
    if (rt && allowed) {
        for (auto& comp : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (g && g->enabled() && g->raycastTarget && Hit(*rt, p)) {
                best.graphic = g;
                best.gameObject = &obj;
                best.canvas = const_cast<Canvas*>(canvas);
                break;
            }
        }
    }
    if (mask && rt && !Hit(*rt, p)) return;  // children are clipped away here
    for (auto& ch : obj.children())
        if (ch->activeSelf() && !ch->isDestroyed()) Visit(*ch, p, allowed, canvas, best);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
    Systems().push_back(this);
}

EventSystem::~EventSystem() {
    engine_.RemoveSystem(this);
    std::erase(Systems(), this);
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::current();
    for (size_t i = Systems().size(); i-- > 0;)
        if (&Systems()[i]->engine_ == e) return Systems()[i];
    return nullptr;
}

void EventSystem::RaycastCanvas(Canvas& c, Vec2 screen, RaycastResult& best) const {
    c.UpdateLayout();
    Visit(*c.gameObject(), screen, true, &c, best);
}

RaycastResult EventSystem::Raycast(Vec2 screen) const {
    RaycastResult best;
    Canvas::SortedForDrawing(canvases_);
    // Topmost canvas first: the first one with a hit wins.
    for (size_t i = canvases_.size(); i-- > 0;) {
        Canvas* c = canvases_[i];
        if (!c->receivesRaycasts) continue;
        RaycastCanvas(*c, screen, best);
        if (best) break;
    }
    return best;
}

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(engine_.input().pointerPosition()); }

bool EventSystem::IsPointerOverUI(Vec2 screen) const { return bool(Raycast(screen)); }

GameObject* EventSystem::pressedObject() const { return press_.get(); }

template <typename H>
H* EventSystem::FindHandler(GameObject* from, Component** owner) {
    for (GameObject* g = from; g; g = g->parent())
        for (auto& comp : g->components())
            if (comp->isActiveAndEnabled())
                if (auto* h = dynamic_cast<H*>(comp.get())) {
                    if (owner) *owner = comp.get();
                    return h;
                }
    if (owner) *owner = nullptr;
    return nullptr;
}

void EventSystem::PreUpdate() {
    Input& in = engine_.input();
    Vec2 pos = in.pointerPosition();
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.scrollDelta = in.scrollDelta();
    if (releasedLastFrame_) {
        pressBeganOverUI_ = false;
        releasedLastFrame_ = false;
    }
    RaycastResult hit = Raycast(pos);
    data_.hit = hit.gameObject;

    if (in.pointerDown()) {
        data_.pressPosition = pos;
        data_.dragging = false;
        data_.eligibleForClick = true;
        data_.delta = {};
        pressBeganOverUI_ = bool(hit);
        Component* owner = nullptr;
        auto* down = FindHandler<IPointerDownHandler>(hit.gameObject, &owner);
        pressHandler_ = owner;
        Component* click = nullptr;
        FindHandler<IPointerClickHandler>(hit.gameObject, &click);
        clickHandler_ = click;
        Component* drag = nullptr;
        FindHandler<IDragHandler>(hit.gameObject, &drag);
        dragHandler_ = drag;
        GameObject* pressed = owner ? owner->gameObject() : (click ? click->gameObject() : hit.gameObject);
        press_ = pressed;
        data_.pointerPress = pressed;
        if (down) down->OnPointerDown(data_);
    }

    if (in.pointerHeld() || in.pointerUp()) {
        if (auto* d = As<IDragHandler>(dragHandler_)) {
            bool began = false;
            if (!data_.dragging && Vec2::Distance(pos, data_.pressPosition) >= dragThreshold) {
                data_.dragging = true;
                began = true;
                d->OnBeginDrag(data_);
                // A drag taken by something else than what was pressed ends that press.
                if (pressHandler_.get() && pressHandler_.get() != dragHandler_.get()) {
                    if (auto* up = As<IPointerUpHandler>(pressHandler_)) up->OnPointerUp(data_);
                    pressHandler_.reset();
                }
                if (clickHandler_.get() != dragHandler_.get()) data_.eligibleForClick = false;
            }
            if (data_.dragging && (began || data_.delta.x != 0 || data_.delta.y != 0))
                if (auto* d2 = As<IDragHandler>(dragHandler_)) d2->OnDrag(data_);
        }
    }

    if (in.pointerUp()) {
        // What is under the pointer now (a press handler earlier in this frame may have changed it).
        RaycastResult upHit = in.pointerDown() ? Raycast(pos) : hit;
        data_.hit = upHit.gameObject;
        if (auto* up = As<IPointerUpHandler>(pressHandler_)) up->OnPointerUp(data_);
        Component* clickNow = nullptr;
        auto* click = FindHandler<IPointerClickHandler>(upHit.gameObject, &clickNow);
        if (data_.eligibleForClick && click && clickNow == clickHandler_.get()) click->OnPointerClick(data_);
        if (data_.dragging)
            if (auto* d = As<IDragHandler>(dragHandler_)) d->OnEndDrag(data_);
        press_.reset();
        pressHandler_.reset();
        clickHandler_.reset();
        dragHandler_.reset();
        data_.pointerPress = nullptr;
        data_.dragging = false;
        data_.eligibleForClick = false;
        releasedLastFrame_ = true;
    }

    if (data_.scrollDelta != 0)
        if (auto* s = FindHandler<IScrollHandler>(hit.gameObject)) s->OnScroll(data_);
}

}  // namespace eng
