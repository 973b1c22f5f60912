#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Redraw.h"
#include "platform/core/Scene.h"
#include "platform/time/Clock.h"

namespace eng {

class Scheduler;
class TweenManager;
class Input;
class SaveStore;

// Per-frame hooks for engine-level systems (UI event dispatch, camera controls, renderers' data).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void PreUpdate() {}   // after input is in, before components' Update
    virtual void PostUpdate() {}  // after tweens, before LateUpdate
};

// The application object: outlives scenes.
struct Application {
    int screenWidth = 1080;
    int screenHeight = 1920;
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Rect safeArea{0, 0, 1080, 1920};
    int targetFrameRate = 60;
    int sleepTimeout = 0;                           // 0: system setting; -1: never sleep
    std::string version = orvale::build::kVersion;  // the project's version, set by the build
    std::string persistentDataPath;                 // where saves and logs go
    // The store the game saves into, owned by the front end. After the pause and quit
    // notifications (where the game saves) the engine forces it onto the device.
    SaveStore* saveStore = nullptr;
    bool paused = false;
};

// One running game: clock, scheduler, tweens, input, the loaded scene. Frame order:
//   clock advance -> systems PreUpdate -> Start of new components -> Update -> delayed calls and
//   timed routines -> tweens -> systems PostUpdate -> LateUpdate -> end-of-frame routines ->
//   destroys due -> scene load
class Engine {
  public:
    Engine();
    ~Engine();
    static Engine* current() { return current_; }

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    Application& app() { return app_; }
    Scene* scene() { return scene_.get(); }

    // Scene builders by index. LoadScene happens at the end of the current frame
    // (immediately if no frame is running).
    void RegisterScene(int index, std::function<void(Scene&)> builder);
    void LoadScene(int index);
    // Whether a builder is registered for the index.
    bool HasScene(int index) const;
    Event<int> sceneLoaded;

    // Runs one frame of dt seconds.
    void Step(double dt);
    bool inFrame() const { return inFrame_; }

    // Application pause / resume: the notification to every object, then on pause the save store
    // is flushed. A pause while paused or a resume while running changes nothing.
    void Pause(bool paused);
    // The quit notification once, then the save store is flushed.
    void Quit();
    bool quitRequested() const { return quit_; }

    void AddSystem(EngineSystem* s) { systems_.push_back(s); }
    void RemoveSystem(EngineSystem* s);

    Event<> endOfFrame;  // for renderers and drivers that want the settled state

    // Whether the frame that just ran is drawn, and why (see Redraw.h). Front ends draw only the
    // frames it says; headless ones count them the same way.
    Redraw& redraw() { return redraw_; }
    const Redraw& redraw() const { return redraw_; }

  private:
    void DoLoadScene(int index);
    // What the engine sees changed in the frame on its own (see Redraw.h).
    void NoticeChanges();

    static Engine* current_;
    Engine* previous_ = nullptr;
    Clock clock_;
    Application app_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::function<void(Scene&)>> builders_;
    std::vector<EngineSystem*> systems_;
    Redraw redraw_;
    uint64_t cameraStamp_ = 0, lookStamp_ = 0, timerActivity_ = 0;
    const Scene* countedScene_ = nullptr;
    size_t componentCount_ = 0;
    Application::Rect lastSafeArea_{};
    int lastScreenWidth_ = 0, lastScreenHeight_ = 0;
    int pendingScene_ = -1;
    bool inFrame_ = false;
    bool quit_ = false;
};

// Shorthands for game code.
inline Engine& engine() { return *Engine::current(); }
inline Clock& Time() { return Engine::current()->clock(); }

}  // namespace eng
