/*
 * Runs one game by passing each frame through the clock, systems, scene, scheduler and tweens in a
 * fixed order. Scene changes asked for during a frame wait until its work is done, so objects
 * aren't torn down while being updated. Near the end of the frame, stored stamps, counts and
 * screen values are compared with the current ones, and each difference becomes a redraw request.
 * Engines can nest: the static current engine is swapped in and put back around frames and
 * destruction.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/store/SaveStore.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"

namespace eng {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(clock_)),
      tweens_(std::make_unique<TweenManager>(clock_)),
      input_(std::make_unique<Input>()) {
    previous_ = current_;
    current_ = this;
    // Index -1 marks the initial empty scene, so scene_ is set before any load.
    scene_ = std::make_unique<Scene>(this, -1);
}

Engine::~Engine() {
    Engine* saved = current_;
    current_ = this;  // objects being destroyed may still reach the engine
    scene_.reset();
    // Destroying the current engine brings back the one that was current when it was constructed;
    // destroying another leaves the current one alone.
    current_ = saved == this ? previous_ : saved;
}

void Engine::RegisterScene(int index, std::function<void(Scene&)> builder) {
    if (index < 0) return;
    // Gaps are filled with empty functions: registering 3 first makes four slots, and HasScene
    // stays false for 0 to 2.
    if (size_t(index) >= builders_.size()) builders_.resize(size_t(index) + 1);
    builders_[size_t(index)] = std::move(builder);
}

void Engine::LoadScene(int index) {
    // Only the last request made in a frame is kept.
    if (inFrame_) pendingScene_ = index;
    else DoLoadScene(index);
}

bool Engine::HasScene(int index) const {
    return index >= 0 && size_t(index) < builders_.size() && builders_[size_t(index)];
}

void Engine::DoLoadScene(int index) {
    pendingScene_ = -1;
    if (scene_) scene_->DestroyAll();
    // An index without a builder still gives an empty scene, and sceneLoaded is raised for it too.
    scene_ = std::make_unique<Scene>(this, index);
    if (index >= 0 && size_t(index) < builders_.size() && builders_[size_t(index)]) {
        scene_->BeginBuild();
        builders_[size_t(index)](*scene_);
        scene_->EndBuild();
    }
    redraw_.Request(RedrawReason::Scene);
    sceneLoaded.Raise(index);
}

void Engine::Step(double dt) {
    Engine* saved = current_;
    current_ = this;
    inFrame_ = true;
    clock_.Advance(dt);
    // Sampled before and after the tick, so a tween that finishes in this frame still gets its
    // last position drawn.
    const TweenManager::Motion tweensBefore = tweens_->RunningMotion();
    // Indexing stays valid if a hook adds a system and the vector reallocates.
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
    const TweenManager::Motion tweensAfter = tweens_->RunningMotion();
    if (tweensBefore.visible || tweensAfter.visible) redraw_.Request(RedrawReason::Tween);
    if (tweensBefore.ambient || tweensAfter.ambient) redraw_.Request(RedrawReason::Ambient);
    // Reads this frame's input, so it comes before the input's EndFrame.
    NoticeChanges();
    input_->EndFrame();
    inFrame_ = false;
    // Runs before the redraw's EndFrame, so the load's request counts towards this frame.
    if (pendingScene_ >= 0) DoLoadScene(pendingScene_);
    redraw_.EndFrame(clock_.unscaledDeltaTime());
    current_ = saved ? saved : this;
}

void Engine::NoticeChanges() {
    const Input& in = *input_;
    const Vec2 moved = in.pointerDelta();
    if (in.pointerDown() || in.pointerUp() || in.pointerHeld() || in.touchCount() > 0 || in.scrollDelta() != 0 ||
        moved.x != 0 || moved.y != 0)
        redraw_.Request(RedrawReason::Input);
    // Against the end of the last frame: what ran or was made between frames counts too.
    if (scheduler_->activity() != timerActivity_) {
        timerActivity_ = scheduler_->activity();
        redraw_.Request(RedrawReason::Timer);
    }
    // The pointer is compared as well, since a new scene may hold equally many components.
    if (scene_.get() != countedScene_ || scene_->ComponentCount() != componentCount_) {
        countedScene_ = scene_.get();
        componentCount_ = scene_->ComponentCount();
        redraw_.Request(RedrawReason::Activation);
    }
    const uint64_t look = Graphic::LookStamp(this);
    if (look != lookStamp_) {
        lookStamp_ = look;
        redraw_.Request(RedrawReason::Look);
    }
    const uint64_t camera = Camera::ViewStamp();
    if (camera != cameraStamp_) {
        cameraStamp_ = camera;
        redraw_.Request(RedrawReason::Camera);
    }
    const Application::Rect& safe = app_.safeArea;
    if (app_.screenWidth != lastScreenWidth_ || app_.screenHeight != lastScreenHeight_ || safe.x != lastSafeArea_.x ||
        safe.y != lastSafeArea_.y || safe.width != lastSafeArea_.width || safe.height != lastSafeArea_.height) {
        lastScreenWidth_ = app_.screenWidth;
        lastScreenHeight_ = app_.screenHeight;
        lastSafeArea_ = safe;
        redraw_.Request(RedrawReason::Screen);
    }
}

void Engine::Pause(bool paused) {
    if (paused == app_.paused) return;
    // Set before the broadcast, so handlers already see the new state.
    app_.paused = paused;
    if (scene_) scene_->BroadcastPause(paused);
    if (paused && app_.saveStore) app_.saveStore->Flush();
}

void Engine::Quit() {
    if (quit_) return;
    // Set first, so a handler that calls Quit again returns at once.
    quit_ = true;
    if (scene_) scene_->BroadcastQuit();
    if (app_.saveStore) app_.saveStore->Flush();
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

}  // namespace eng
