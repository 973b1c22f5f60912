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

// Inside the convex quad (edges included); a collapsed quad contains nothing. The edges come
// first: most quads a cast meets are elsewhere, and two edges with the point on opposite sides
// settle that.
bool InQuad(const Vec2 q[4], Vec2 p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) & 3], p);
        pos = pos || c > 0;
        neg = neg || c < 0;
        if (pos && neg) return false;
    }
    float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    return area != 0;  // NaN counts as not collapsed, like any other non-zero area
}

bool Hit(const RectTransform& rt, Vec2 p) {
    const auto& c = rt.cached();
    return c.onScreen && InQuad(c.screenCorners, p);
}

template <typename H>
H* As(const Weak<Component>& w) {
    Component* c = w.get();
    return c && c->isActiveAndEnabled() ? ComponentCast<H>(c) : nullptr;
}

void Visit(GameObject& obj, Vec2 p, bool allowed, const Canvas* canvas, RaycastResult& best) {
    // One pass over the components. A component is at most one of these kinds (each derives from
    // Component, and an object can only hold a component with a single Component base). Every
    // graphic of the object is tested against the same rectangle, so the first enabled raycast
    // target decides for all of them.
    RectTransform* rt = nullptr;
    Graphic* target = nullptr;
    bool mask = false;
    for (auto& comp : obj.components()) {
        Component* c = comp.get();
        if (auto* r = ComponentCast<RectTransform>(c)) rt = r;
        else if (auto* g = ComponentCast<Graphic>(c)) {
            if (!target && g->enabled() && g->raycastTarget) target = g;
        } else if (auto* cg = ComponentCast<CanvasGroup>(c); cg && cg->enabled())
            allowed = cg->ignoreParentGroups ? cg->blocksRaycasts : (allowed && cg->blocksRaycasts);
        else if (ComponentCast<RectMask>(c) && c->enabled()) mask = true;
    }
    if (rt && allowed && target && Hit(*rt, p)) {
        best.graphic = target;
        best.gameObject = &obj;
        best.canvas = const_cast<Canvas*>(canvas);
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
            if (auto* h = ComponentCast<H>(comp.get()); h && comp->isActiveAndEnabled()) {
                if (owner) *owner = comp.get();
                return h;
            }
    if (owner) *owner = nullptr;
    return nullptr;
}

const PointerEventData& EventSystem::pointer() const {
    if (hitPending_) {
        hitPending_ = false;
        data_.hit = Raycast(data_.position).gameObject;
    }
    return data_;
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
    // The ray cast lays out and walks every canvas, so it is done only when some handler is about
    // to hear of the pointer, and always before the first one does (a handler may change the
    // interface; what it is told must be what was under the pointer when the frame began). An idle
    // pointer costs nothing; pointer() casts on demand for anyone asking what is under it.
    RaycastResult hit;
    bool cast = false;
    auto castNow = [&] {
        if (cast) return;
        cast = true;
        hitPending_ = false;
        hit = Raycast(pos);
        data_.hit = hit.gameObject;
    };
    hitPending_ = true;

    if (in.pointerDown()) {
        castNow();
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
                castNow();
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
                if (auto* d2 = As<IDragHandler>(dragHandler_)) {
                    castNow();
                    d2->OnDrag(data_);
                }
        }
    }

    if (in.pointerUp()) {
        castNow();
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

    if (data_.scrollDelta != 0) {
        castNow();
        if (auto* s = FindHandler<IScrollHandler>(hit.gameObject)) s->OnScroll(data_);
    }
}

}  // namespace eng
