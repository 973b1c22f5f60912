/*
 * Drives the game frame by frame and owns the scene, clock, scheduler, tweens and input that a
 * frame uses. A static pointer names the engine that game code reaches; the constructor, Step and
 * the destructor switch it, so engines can be nested. A scene load asked for inside a frame waits
 * for its end, so the scene is not replaced while Step is still running its callbacks.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/store/SaveStore.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"

namespace eng {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(clock_)),
      tweens_(std::make_unique<TweenManager>(clock_)),
      input_(std::make_unique<Input>()) {
    previous_ = current_;
    current_ = this;
    // Index -1 marks the empty scene that stands in until the first load, so Step has a scene to
    // run.
    scene_ = std::make_unique<Scene>(this, -1);
}

Engine::~Engine() {
    Engine* saved = current_;
    current_ = this;  // objects being destroyed may still reach the engine
    scene_.reset();
    // If this engine was current, the one before it takes over; otherwise the current one stays.
    current_ = saved == this ? previous_ : saved;
}

void Engine::RegisterScene(int index, std::function<void(Scene&)> builder) {
    if (index < 0) return;
    if (size_t(index) >= builders_.size()) builders_.resize(size_t(index) + 1);
    builders_[size_t(index)] = std::move(builder);
}

void Engine::LoadScene(int index) {
    // Only the last request in a frame counts: LoadScene(2) then LoadScene(3) builds scene 3
    // alone.
    if (inFrame_) pendingScene_ = index;
    else DoLoadScene(index);
}

bool Engine::HasScene(int index) const {
    return index >= 0 && size_t(index) < builders_.size() && builders_[size_t(index)];
}

void Engine::DoLoadScene(int index) {
    pendingScene_ = -1;
    if (scene_) scene_->DestroyAll();
    scene_ = std::make_unique<Scene>(this, index);
    if (index >= 0 && size_t(index) < builders_.size() && builders_[size_t(index)]) {
        scene_->BeginBuild();
        builders_[size_t(index)](*scene_);
        scene_->EndBuild();
    }
    sceneLoaded.Raise(index);
}

void Engine::Step(double dt) {
    Engine* saved = current_;
    current_ = this;
    inFrame_ = true;
    clock_.Advance(dt);
    // Indexed, with the size read again on each pass, because a hook that calls AddSystem can
    // reallocate the vector.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();
    scene_->RunStarts();
    scene_->RunUpdates();
    scheduler_->Tick();
    tweens_->Tick(clock_.deltaTime(), clock_.unscaledDeltaTime());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostUpdate();
    scene_->RunLateUpdates();
    scheduler_->RunEndOfFrame();
    endOfFrame.Raise();
    scene_->ProcessDestroys(clock_.time());
    input_->EndFrame();
    inFrame_ = false;
    if (pendingScene_ >= 0) DoLoadScene(pendingScene_);
    current_ = saved ? saved : this;
}

void Engine::Pause(bool paused) {
    if (paused == app_.paused) return;
    app_.paused = paused;
    if (scene_) scene_->BroadcastPause(paused);
    if (paused && app_.saveStore) app_.saveStore->Flush();
}

void Engine::Quit() {
    if (quit_) return;
    quit_ = true;
    if (scene_) scene_->BroadcastQuit();
    if (app_.saveStore) app_.saveStore->Flush();
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

}  // namespace eng
