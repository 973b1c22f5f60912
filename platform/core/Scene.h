#pragma once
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
    // The components whose Update / LateUpdate may do something, in creation order; null where
    // destroyed or found to have the empty default.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    size_t updaterHoles_ = 0;  // nulls in the two lists; compacted when they are the most
    void CompactUpdaters();
    void DropFromUpdaters(Component* c);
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
