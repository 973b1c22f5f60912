#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace eng {

class Engine;

// Builds an object tree: the factory fills in the fresh root it is given.
using Template = std::function<void(GameObject& root)>;

// The objects of one loaded scene and the bookkeeping of their lifecycle.
class Scene {
  public:
    Scene(Engine* engine, int buildIndex);
    ~Scene();

    Engine* engine() const { return engine_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of a template under the parent. Awake/OnEnable of the whole new tree run once
    // the factory has finished, so the factory may configure components freely.
    GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr, std::string name = "");

    // Finds by path from the scene root, e.g. "Canvas/HUD/Coins".
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // While a build scope is open, Awake/OnEnable of new components wait for its end.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Frame phases, called by the engine.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys(double now);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void DestroyAll();  // scene unload: every object gets OnDisable/OnDestroy and is released

    void QueueDestroy(GameObject* obj, double dueTime);
    void QueueDestroy(Component* c);

    size_t ComponentCount() const { return liveComponents_; }

  private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void Awaken(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void ReleaseObject(GameObject* obj);

    Engine* engine_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // The enabled components whose Update / LateUpdate may do something, in creation order.
    // A component joins when it is enabled and leaves when it is disabled, destroyed or found to
    // have the empty default, so a frame walks only what is live, however much of the scene is
    // switched off. Leaving leaves a hole that keeps the sequence, so a component switched off
    // and on again takes its place back without moving the others.
    struct UpdaterSlot {
        unsigned long long seq;
        Component* c;  // null: a hole
    };
    struct UpdaterList {
        std::vector<UpdaterSlot> slots;
        size_t cursor = SIZE_MAX;  // the slot being run while the list is walked
        size_t holes = 0;
    };
    UpdaterList updaters_;
    UpdaterList lateUpdaters_;
    static void Join(UpdaterList& list, Component* c);
    static void Leave(UpdaterList& list, Component* c);
    void JoinUpdaters(Component* c);
    void LeaveUpdaters(Component* c);
    void CompactUpdaters();
    std::vector<Component*> awaitingAwake_;
    std::vector<Component*> starts_;
    struct PendingDestroy {
        double due;
        Weak<GameObject> obj;
        Weak<Component> comp;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> dueScratch_;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    size_t liveComponents_ = 0;
    unsigned long long nextOrder_ = 0;
};

}  // namespace eng
