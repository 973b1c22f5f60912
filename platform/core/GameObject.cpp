/*
 * Keeps the scene tree consistent while objects are switched, moved, looked up and destroyed.
 * Activity is derived from the ancestors on demand, so the mutators compare it before and after a
 * change and run PropagateActive only when it flipped. That walk hands the components to the
 * scene, which owns the lifecycle lists. Destruction is queued with the scene as well, while
 * parents hold their children by unique_ptr, so a move between lists transfers ownership.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Redraw.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"

namespace eng {

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

// The base version only records that it was reached, which tells the scene that this component has
// nothing to run each frame. An override that does not call it leaves the flag alone.
void Component::Update() { noUpdate_ = true; }

void Component::LateUpdate() { noLateUpdate_ = true; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    RequestRedraw(RedrawReason::Activation);
    enabled_ = on;
    if (!owner_ || !owner_->scene()) return;
    Scene* s = owner_->scene();
    // Under an inactive object, switching on only stores the flag; PropagateActive enables the
    // component once the object becomes active.
    if (on && owner_->activeInHierarchy()) s->Enable(this);
    else if (!on) s->Disable(this);
}

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), transform_(this), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then components, in reverse order of creation.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

// The index is the final position: moving A to 2 in A B C D first leaves B C D, then gives B C A
// D. Values out of range are clamped, and a root is left where it is.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, int(sib.size()) - 1);
    if (cur == index) return;
    // Ownership is taken out before the erase, which would otherwise delete this object.
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

GameObject* GameObject::CreateChild(std::string childName) { return scene_->CreateObject(std::move(childName), this); }

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    // Activity and world pose are read while the old parent is still linked; afterwards they would
    // be worked out from the new one.
    bool wasActive = activeInHierarchy();
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    // The local values have not changed, so only this call tells the cached world matrices that
    // they are stale.
    transform_.ParentChanged();

    if (worldPositionStays) {
        transform_.SetPosition(wp);
        transform_.SetRotation(wr);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        // Scale is divided per axis: a world scale of 6 under a parent scale of 2 becomes 3
        // locally. An axis where the parent is 0 takes the world value undivided.
        transform_.localScale = {ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z};
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// An empty path gives this object. Each step takes the first child of that name not awaiting
// destruction and never backtracks: with two children named "Dock", only the first is searched for
// "Dock/Card 2".
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->pendingDestroy_ && ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    RequestRedraw(RedrawReason::Activation);
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so only activeSelf_ changes and no component
    // is told.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Parents are notified before children on activation, children before parents on deactivation.
    if (nowActive) {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            scene_->Awaken(c.get());
            if (c->enabled_) scene_->Enable(c.get());
        }
        // The size is read again on each pass, so a child appended meanwhile is reached too. A
        // child switched off itself is skipped with its whole subtree, whose effective state has
        // not changed.
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->PropagateActive(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->PropagateActive(false);
        for (auto& c : components_) scene_->Disable(c.get());
        scene_->engine()->scheduler().OnOwnerDisabled(this);  // routines started on the object itself
    }
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        fn(*g);
        // Pushed in reverse so that the first child is popped first. The list is read after fn
        // returns, so children that fn adds here are visited too.
        for (size_t i = g->children_.size(); i-- > 0;) stack.push_back(g->children_[i].get());
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->transform_ = &transform_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->Register(raw);
}

void Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->scene()) return;
    Scene* s = obj->scene();
    // The due time is on the engine clock: a delay of 1.5 at time 12 falls due at 13.5, and a
    // negative delay counts as 0.
    s->QueueDestroy(obj, s->engine()->clock().time() + (delay > 0 ? delay : 0));
}

void Destroy(Component* c) {
    if (!c || !c->gameObject()) return;
    c->gameObject()->scene()->QueueDestroy(c);
}

}  // namespace eng
