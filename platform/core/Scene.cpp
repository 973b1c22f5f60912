/*
 * Owns the object trees of a scene and steps their components from Awake to OnDestroy. Register
 * either wakes a new component at once or parks it until EndBuild; Enable then puts it in the
 * update lists and the start queue, which RunStarts, RunUpdates and RunLateUpdates work through.
 * Destruction is queued and carried out in ProcessDestroys, where the shared lists get nulls
 * instead of losing entries, so that walks by index keep their place.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"

namespace eng {

Scene::Scene(Engine* engine, int buildIndex) : engine_(engine), buildIndex_(buildIndex) {}

// DestroyAll calls the engine's scheduler and tween manager, so both must outlive the scene.
Scene::~Scene() { DestroyAll(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name), this);
    GameObject* raw = obj.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

GameObject* Scene::Instantiate(const Template& tmpl, GameObject* parent, std::string name) {
    BeginBuild();
    GameObject* obj = CreateObject(name.empty() ? "Clone" : std::move(name), parent);
    if (tmpl) tmpl(*obj);
    // Inside an outer build scope this only lowers the depth, so the object is returned before its
    // Awake has run.
    EndBuild();
    return obj;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Only the first live root with a matching name is searched: with two roots called A, the path
    // A/B never looks under the second.
    for (auto& r : roots_)
        if (!r->pendingDestroy_ && r->name == first)
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // An unmatched EndBuild would leave -1, and the next scope would then open at depth 0 and wake
    // its components at once.
    buildDepth_ = 0;
    // Awake then OnEnable, component by component, in creation order. The list is taken first:
    // an Awake that instantiates a template closes a scope of its own, which must deliver only its
    // own objects (and must not reach the component whose Awake is still running).
    std::vector<Component*> batch;
    batch.swap(awaitingAwake_);
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // Null marks a component destroyed while it waited. One on an inactive object drops out of
        // the batch without Awake, so it depends on a later Awaken.
        if (!c || c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
        Awaken(c);
        if (c->enabled_) Enable(c);
    }
    if (awaitingAwake_.empty()) {
        batch.clear();
        batch.swap(awaitingAwake_);  // keep the capacity
    }
}

void Scene::Register(Component* c) {
    // order_ is the index in components_ and is rewritten when that list is compacted; seq_ stays
    // fixed, which is why the update lists sort by it.
    c->order_ = components_.size();
    c->seq_ = nextOrder_++;
    components_.push_back(c);
    ++liveComponents_;
    if (buildDepth_ > 0) {
        awaitingAwake_.push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy()) {
        Awaken(c);
        if (c->enabled_) Enable(c);
    }
}

void Scene::Awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    if (buildDepth_ > 0) return;  // delivered when the build scope closes
    c->awoken_ = true;
    c->Awake();
}

void Scene::Enable(Component* c) {
    if (!c->awoken_ || c->enabledCalled_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) return;
    // The flag is set and the lists are joined before OnEnable, so that an OnEnable which switches
    // the component off lets Disable undo both. Joined afterwards, a switched-off component would
    // stay in the walks.
    c->enabledCalled_ = true;
    JoinUpdaters(c);
    c->OnEnable();
    if (!c->started_ && !c->wantsStart_) {
        c->wantsStart_ = true;
        starts_.push_back(c);
    }
}

void Scene::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    LeaveUpdaters(c);
    c->OnDisable();
    engine_->scheduler().OnOwnerDisabled(c);
}

void Scene::RunStarts() {
    // The size is read again on each pass, so a component enabled by another's Start is handled in
    // the same call.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        // Cleared even when Start is not run: a component that is switched off by now leaves the
        // queue, and its next Enable must be able to queue it again.
        c->wantsStart_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    starts_.clear();
}

void Scene::RunUpdates() {
    // A component switched on during the walk joins at its place: run this frame if that place is
    // still ahead (and it has started), as if it had never left.
    UpdaterList& list = updaters_;
    // The cursor lives in the list, not in a local, so that Join can shift it when it inserts
    // before the running slot.
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        Component* c = list.slots[list.cursor].c;
        if (!c || !c->started_) continue;
        c->Update();
        // Update may have switched c off, and Leave has then already counted the hole; without the
        // slot test it would be counted twice.
        if (c->noUpdate_ && list.cursor < list.slots.size() && list.slots[list.cursor].c == c) {  // still there
            list.slots[list.cursor].c = nullptr;
            c->inUpdaters_ = false;
            ++list.holes;
        }
    }
    // Reset first, because CompactUpdaters leaves a list alone while its cursor is set.
    list.cursor = SIZE_MAX;
    CompactUpdaters();
}

void Scene::RunLateUpdates() {
    UpdaterList& list = lateUpdaters_;
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        Component* c = list.slots[list.cursor].c;
        if (!c || !c->started_) continue;
        c->LateUpdate();
        if (c->noLateUpdate_ && list.cursor < list.slots.size() && list.slots[list.cursor].c == c) {
            list.slots[list.cursor].c = nullptr;
            c->inLateUpdaters_ = false;
            ++list.holes;
        }
    }
    list.cursor = SIZE_MAX;
    CompactUpdaters();
}

void Scene::Join(UpdaterList& list, Component* c) {
    std::vector<UpdaterSlot>& slots = list.slots;
    // Mostly a new component, the newest of all.
    if (slots.empty() || slots.back().seq < c->seq_) {
        slots.push_back({c->seq_, c});
        return;
    }
    auto it = std::lower_bound(slots.begin(), slots.end(), c->seq_,
                               [](const UpdaterSlot& s, unsigned long long seq) { return s.seq < seq; });
    if (it != slots.end() && it->seq == c->seq_) {  // its own hole
        if (!it->c) --list.holes;
        it->c = c;
        return;
    }
    const size_t at = size_t(it - slots.begin());
    // With seqs 3, 7, 9 and 7 running (cursor 1), joining 5 inserts at 1 and moves the cursor to
    // 2, still on 7, so 5 waits for the next walk. Joining 8 inserts at 2, ahead of the cursor,
    // and is reached in this one.
    slots.insert(it, {c->seq_, c});
    if (list.cursor != SIZE_MAX && at <= list.cursor) ++list.cursor;  // the walk goes on from where it was
}

void Scene::Leave(UpdaterList& list, Component* c) {
    std::vector<UpdaterSlot>& slots = list.slots;
    auto it = std::lower_bound(slots.begin(), slots.end(), c->seq_,
                               [](const UpdaterSlot& s, unsigned long long seq) { return s.seq < seq; });
    if (it == slots.end() || it->c != c) return;
    it->c = nullptr;
    ++list.holes;
}

void Scene::JoinUpdaters(Component* c) {
    if (c->destroyed_) return;
    if (!c->noUpdate_ && !c->inUpdaters_) {
        c->inUpdaters_ = true;
        Join(updaters_, c);
    }
    if (!c->noLateUpdate_ && !c->inLateUpdaters_) {
        c->inLateUpdaters_ = true;
        Join(lateUpdaters_, c);
    }
}

void Scene::LeaveUpdaters(Component* c) {
    if (c->inUpdaters_) {
        c->inUpdaters_ = false;
        Leave(updaters_, c);
    }
    if (c->inLateUpdaters_) {
        c->inLateUpdaters_ = false;
        Leave(lateUpdaters_, c);
    }
}

void Scene::CompactUpdaters() {
    // Holes cost a test per frame; closing them costs a pass over the list (and the next switch
    // back on an insertion): close them when they are a quarter of it, and never while walking.
    for (UpdaterList* list : {&updaters_, &lateUpdaters_}) {
        // 64 holes in 256 slots are closed, since 64 * 4 reaches 256; in 300 slots they stay.
        // Fewer than 64 are left alone in a list of any length.
        if (list->cursor != SIZE_MAX || list->holes < 64 || list->holes * 4 < list->slots.size()) continue;
        std::erase_if(list->slots, [](const UpdaterSlot& s) { return !s.c; });
        list->holes = 0;
    }
}

void Scene::BroadcastPause(bool paused) {
    // The count is fixed up front, so components created by a callback do not get this broadcast.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && !c->destroyed_) c->OnApplicationPause(paused);
    }
}

void Scene::BroadcastQuit() {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    }
}

void Scene::QueueDestroy(GameObject* obj, double dueTime) { destroys_.push_back({dueTime, Weak<GameObject>(obj), {}}); }

void Scene::QueueDestroy(Component* c) { destroys_.push_back({-1e300, {}, Weak<Component>(c)}); }

void Scene::ProcessDestroys(double now) {
    if (destroys_.empty()) return;
    // Take what is due, in the order it was asked for; keep the rest waiting. Compared in clock
    // ticks, so Destroy(obj, 0.1f) happens on the frame at 0.1 s, not one frame later.
    const int64_t nowTicks = Clock::ToTicks(now);
    dueScratch_.clear();
    size_t keep = 0;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (Clock::ToTicks(destroys_[i].due) <= nowTicks) dueScratch_.push_back(std::move(destroys_[i]));
        else destroys_[keep++] = std::move(destroys_[i]);
    }
    destroys_.resize(keep);
    // An object already destroyed, by an earlier duplicate request or along with its parent, gives
    // a null Weak here and the request does nothing.
    for (auto& d : dueScratch_) {
        if (GameObject* g = d.obj.get()) {
            if (!g->pendingDestroy_) DestroyNow(g);
        } else if (Component* c = d.comp.get()) {
            if (!c->destroyed_ && !c->owner_->pendingDestroy_) DestroyComponentNow(c);
        }
    }
    dueScratch_.clear();
    if (componentsDirty_) {
        size_t w = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) {
                // order_ must follow the move, since destroying a component clears
                // components_[order_]. With A, null, C the index of C goes from 2 to 1; left at 2,
                // its own entry would not be cleared later.
                components_[i]->order_ = w;
                components_[w++] = components_[i];
            }
        components_.resize(w);
        componentsDirty_ = false;
    }
}

void Scene::DestroyComponentNow(Component* c) {
    Disable(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    engine_->scheduler().OnOwnerDestroyed(c);
    components_[c->order_] = nullptr;
    componentsDirty_ = true;
    // Enable still accepts c until destroyed_ is set, so an OnDestroy that switches it on again
    // can put it back in the lists after Disable took it out.
    LeaveUpdaters(c);
    --liveComponents_;
    std::replace(starts_.begin(), starts_.end(), c, static_cast<Component*>(nullptr));
    std::replace(awaitingAwake_.begin(), awaitingAwake_.end(), c, static_cast<Component*>(nullptr));
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject* obj) {
    // Deactivation order (children first), then OnDestroy, then release.
    std::vector<GameObject*> order;
    obj->ForEachInTree([&](GameObject& g) {
        g.pendingDestroy_ = true;
        order.push_back(&g);
    });
    // A pass of its own, so that no OnDestroy runs while another component of the tree still has
    // its OnDisable to come.
    for (size_t i = order.size(); i-- > 0;)
        for (auto& c : order[i]->components_) Disable(c.get());
    for (size_t i = order.size(); i-- > 0;) {
        GameObject* g = order[i];
        for (auto& cp : g->components_) {
            Component* c = cp.get();
            if (c->destroyed_) continue;
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            engine_->scheduler().OnOwnerDestroyed(c);
            components_[c->order_] = nullptr;
            LeaveUpdaters(c);
            --liveComponents_;
            std::replace(starts_.begin(), starts_.end(), c, static_cast<Component*>(nullptr));
            std::replace(awaitingAwake_.begin(), awaitingAwake_.end(), c, static_cast<Component*>(nullptr));
        }
        engine_->scheduler().OnOwnerDestroyed(g);
        engine_->tweens().OnObjectDestroyed(g);
    }
    componentsDirty_ = true;
    ReleaseObject(obj);
}

void Scene::ReleaseObject(GameObject* obj) {
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
    if (it == list.end()) return;
    // Moved out before the erase, so that the list is already in order when the destructors run.
    std::unique_ptr<GameObject> hold = std::move(*it);
    list.erase(it);
    hold.reset();
}

// roots_ is tested again after each DestroyNow, so roots created by an OnDestroy go too. The
// queues are cleared afterwards because those callbacks may have added to them.
void Scene::DestroyAll() {
    while (!roots_.empty()) DestroyNow(roots_.front().get());
    destroys_.clear();
    starts_.clear();
    awaitingAwake_.clear();
    components_.clear();
    updaters_.slots.clear();
    updaters_.holes = 0;
    lateUpdaters_.slots.clear();
    lateUpdaters_.holes = 0;
    componentsDirty_ = false;
    liveComponents_ = 0;
}

}  // namespace eng
