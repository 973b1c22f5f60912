#include "app/frontend/Frontend.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/frontend/RendererScenes.h"
#include "app/scene/GalleryScene.h"
#include "app/scene/GameScene.h"
#include "game/economy/EconomyContent.h"
#include "game/persistence/SavingScript.h"
#include "platform/audio/Audio.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/input/Input.h"
#include "platform/render/model/CameraController.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/EventSystem.h"

namespace orvale {

bool ParseStartScene(std::string_view name, StartScene& out) {
    for (StartScene s : {StartScene::Game, StartScene::Gallery, StartScene::Demo, StartScene::Bench})
        if (name == StartSceneName(s)) {
            out = s;
            return true;
        }
    return false;
}

const char* StartSceneName(StartScene s) {
    switch (s) {
        case StartScene::Game: return "game";
        case StartScene::Gallery: return "gallery";
        case StartScene::Demo: return "demo";
        case StartScene::Bench: return "bench";
    }
    return "game";
}

bool CheckGameContent(std::string& error) {
    ContentLoadResult r = EconomyContent::Load(EconomyContent::ShippedDataDir());
    if (r.ok) return true;
    error = r.message.empty() ? "the game's data files did not load" : r.message;
    return false;
}

bool OpenStartScene(eng::Engine& engine, StartScene which, std::string& error) {
    switch (which) {
        case StartScene::Game:
            if (!CheckGameContent(error)) return false;
            RegisterGameScenes(engine);
            break;
        case StartScene::Gallery:
            engine.RegisterScene(0, [](eng::Scene& s) {
                BuildGalleryScene(s);
                AddSoundButton(s);
            });
            break;
        case StartScene::Demo: engine.RegisterScene(0, [](eng::Scene& s) { BuildDemoScene(s); }); break;
        case StartScene::Bench: engine.RegisterScene(0, [](eng::Scene& s) { BuildBenchBoardScene(s); }); break;
    }
    engine.LoadScene(0);
    return true;
}

GameArea GameAreaIn(int windowWidth, int windowHeight) {
    const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    // Up to 3:4 the whole window; wider, a column of a phone's shape (390 x 844 points).
    if (int64_t(w) * 4 <= int64_t(h) * 3) return {0, 0, w, h};
    const int column = std::clamp(int((int64_t(h) * 390 + 422) / 844), 1, w);
    return {(w - column) / 2, 0, column, h};
}

Frontend::Frontend() = default;

Frontend::~Frontend() {
    // Quitting saves the game; the scene goes before the systems it may still reach.
    engine_.Quit();
    engine_.LoadScene(-1);
    if (storeBound_) SavingScript::SetStore(nullptr);
    camera_.reset();
    events_.reset();
    eng::Audio::DetachMixer(eng::SoundMixer::Default());
    eng::Audio::Shutdown();
}

bool Frontend::Init(const std::string& assetDir, int width, int height) {
    eng::Audio::Init();
    eng::Audio::AttachMixer(eng::SoundMixer::Default());  // the game's sounds, one master volume
    if (!renderer_.Init(assetDir)) return false;
    const GameArea area = GameAreaIn(width, height);
    engine_.app().screenWidth = area.width;
    engine_.app().screenHeight = area.height;
    engine_.app().safeArea = {0, 0, float(area.width), float(area.height)};
    events_ = std::make_unique<eng::EventSystem>(engine_);
    engine_.redraw().ambientFrameRate = kAmbientFrameRate;
    // The game saves into the store the front end was given (SQLite natively, the browser's storage
    // on the web); without one, into a store in memory that lasts as long as the front end.
    if (!SavingScript::HasStore()) {
        if (!engine_.app().saveStore) {
            store_ = std::make_unique<eng::MemoryStore>();
            engine_.app().saveStore = store_.get();
        }
        SavingScript::SetStore(engine_.app().saveStore);
        storeBound_ = true;
    }
    return true;
}

bool Frontend::Open(StartScene which, std::string& error) {
    // The game's camera rig makes its own controller, bounded to the board, unless one exists.
    if (which != StartScene::Game && !camera_) camera_ = std::make_unique<eng::CameraController>(engine_);
    return OpenStartScene(engine_, which, error);
}

bool Frontend::Frame(double dt, int width, int height) {
    eng::Application& app = engine_.app();
    const GameArea area = GameAreaIn(width, height);
    if (app.screenWidth != area.width || app.screenHeight != area.height) {
        app.screenWidth = area.width;
        app.screenHeight = area.height;
        app.safeArea = {0, 0, float(area.width), float(area.height)};
    }
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    if (engine_.input().pointerDown()) ++taps_;
    // The sea swells with time: while it is in view it moves at the ambient pace.
    if (sceneWaves_) engine_.redraw().Request(eng::RedrawReason::Ambient);
    // A new framebuffer size (the bars beside the game too) is painted whole.
    if (width != lastWidth_ || height != lastHeight_ || drawEveryFrame_) {
        lastWidth_ = width;
        lastHeight_ = height;
        engine_.redraw().Request(eng::RedrawReason::Window);
    }
    auto t0 = Clock::now();
    engine_.Step(dt);
    auto t1 = Clock::now();
    const bool draw = engine_.redraw().drawThisFrame();
    if (draw) {
        if (area.Letterboxed(width, height)) renderer_.Clear(width, height, kLetterboxBars);
        if (eng::Scene* s = engine_.scene()) renderer_.Render(*s, area.width, area.height, area.x, area.y);
        sceneWaves_ = renderer_.stats().waveBatches > 0;
    }
    auto t2 = Clock::now();
    stepMs_ = ms(t1 - t0);
    renderMs_ = ms(t2 - t1);
    return draw;
}

void Frontend::RequestWindowRedraw() { engine_.redraw().Request(eng::RedrawReason::Window); }

double Frontend::SecondsUntilNextFrame() const {
    const eng::Redraw& r = engine_.redraw();
    if (r.drawThisFrame()) return 0;
    const double ambient = r.SecondsToAmbient();
    return ambient >= 0 ? std::min(ambient, kIdleFrameSeconds) : kIdleFrameSeconds;
}

void Frontend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.Pause(paused);
}

bool ParseSize(const std::string& s, int& w, int& h) {
    // Digits only, at most five of them: nothing can overflow on the way to the 16384 limit.
    auto dimension = [](std::string_view t, int& out) {
        if (t.empty() || t.size() > 5) return false;
        int v = 0;
        for (char c : t) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < 1 || v > 16384) return false;
        out = v;
        return true;
    };
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!dimension(std::string_view(s).substr(0, x), a) || !dimension(std::string_view(s).substr(x + 1), b))
        return false;
    w = a;
    h = b;
    return true;
}

}  // namespace orvale
