// One engine frame of a busy scene: 1000 objects with an updating component, 200 endless tweens,
// 50 timed routines and 300 interface widgets (laid out every frame). The pointer is idle, or, with
// taps, pressed and released on a widget every frame (two ray casts and the handler searches).
//
// And one frame of the game scene on a full board (every cell of the 50 x 50 board built): 300
// coin popups cycling (half of them paid by tax collectors, the others collected as soon as they
// offer while fewer than 60 pieces fly) and about 60 reward pieces in the air.
//
//   bench_engine_frame                      Google Benchmark; reports heap allocations per frame
//   bench_engine_frame --frames=N [--taps]  runs N frames after warm-up and prints the counts
//                                           (for valgrind --tool=callgrind --toggle-collect=RunFrames)
//   bench_engine_frame --frames=N --game [--quiet-counters]
//                                           the same for the full-board game scene
//   bench_engine_frame --frames=N --idle | --idle-full
//                                           the game scene left alone: the first island, or the
//                                           full board without popups
//   bench_engine_frame --render=WxH [--frames=N] [--samples=S] [--shots=DIR]
//                                           draws the full-board game scene offscreen (EGL) at the
//                                           nearest, the first and the farthest zoom, and prints
//                                           triangles, draw calls and ms per frame (with glFinish);
//                                           --shots writes the last frame of each zoom into DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/AssetDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#ifdef ORVALE_BENCH_RENDER
#include "platform/render/Gl.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/model/Camera.h"
#endif

namespace {

using namespace eng;

struct Spinner : Component {
    float speed = 90;
    void Update() override {
        Vec3 e = transform().localEulerAngles();
        e.y += speed * Time().deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// Lays the canvas out once a frame, as the renderer does before drawing it.
struct LayoutDriver : Component {
    Canvas* canvas = nullptr;
    void LateUpdate() override { canvas->UpdateLayout(); }
};

Routine Pulse(GameObject* obj, float period, int* counter) {
    for (;;) {
        co_await Seconds{period};
        ++*counter;
        obj->transform().localScale = Vec3::One() * (1.0f + float(*counter % 3) * 0.01f);
        co_await NextFrame{};
        co_await EndOfFrame{};
    }
}

// Panel 3, widget 10: a tap there lands on an image.
constexpr Vec2 kTapPoint{378, 660};

void Frame(Engine& e, bool tap) {
    if (tap) {
        e.input().SetPointer(true, kTapPoint);
        e.input().SetPointer(false, kTapPoint);  // released before the same frame: a quick tap
    }
    e.Step(1.0 / 60);
}

struct World {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<EventSystem> events;
    int pulses = 0;

    explicit World(bool taps) {
        Log::SetStderrEnabled(false);
        Scene& s = *engine->scene();
        events = std::make_unique<EventSystem>(*engine);
        GameObject* board = s.CreateObject("Board");
        for (int i = 0; i < 1000; ++i) {
            GameObject* g = board->CreateChild("Tile " + std::to_string(i));
            g->transform().localPosition = {float(i % 40), 0, float(i / 40)};
            g->AddComponent<Spinner>()->speed = float(30 + i % 90);
            if (i < 200) {
                Ease ease = Ease(1 + i % (kEaseCount - 1));
                if (i % 4 == 0) {
                    Sequence seq = Sequence::Create();
                    seq.Append(Tween::LocalMove(g, g->transform().localPosition + Vec3{0, 2, 0}, 0.5f).SetEase(ease));
                    seq.Append(Tween::LocalMove(g, g->transform().localPosition, 0.5f).SetEase(ease));
                    seq.SetLoops(-1);
                } else {
                    Tween::LocalMove(g, g->transform().localPosition + Vec3{0, 1, 0}, 0.3f + float(i % 7) * 0.1f)
                        .SetEase(ease)
                        .SetLoops(-1, LoopType::Yoyo);
                }
            }
            if (i < 50) engine->scheduler().StartRoutine(g, Pulse(g, 0.05f + float(i % 5) * 0.05f, &pulses));
        }

        GameObject* canvasObj = s.CreateObject("Canvas");
        canvasObj->AddComponent<RectTransform>();
        Canvas* canvas = canvasObj->AddComponent<Canvas>();
        canvasObj->AddComponent<LayoutDriver>()->canvas = canvas;
        for (int p = 0; p < 10; ++p) {
            GameObject* panel = canvasObj->CreateChild("Panel " + std::to_string(p));
            auto* prt = panel->AddComponent<RectTransform>();
            prt->Set({0.1f * float(p), 0}, {0.1f * float(p + 1), 1}, {}, {});
            auto* group = panel->AddComponent<CanvasGroup>();
            Tween::Fade(group, 0.5f, 1.0f).SetLoops(-1, LoopType::Yoyo);
            for (int w = 0; w < 29; ++w) {
                GameObject* widget = panel->CreateChild("Widget");
                auto* rt = widget->AddComponent<RectTransform>();
                rt->anchoredPosition = {0, float(w) * 60 - 900};
                rt->sizeDelta = {90, 50};
                widget->AddComponent<Image>()->sprite = w % 5;
                if (w == 0) Tween::AnchorPos(rt, {0, 900}, 2.0f).SetLoops(-1, LoopType::Yoyo);
            }
        }
        // 10 panels + 290 widgets = 300 interface elements.
        for (int i = 0; i < 120; ++i) Frame(*engine, taps);  // warm-up: pools and lists at size
    }
};

__attribute__((noinline)) void RunFrames(Engine& e, int n, bool taps) {
    for (int i = 0; i < n; ++i) Frame(e, taps);
}

// ---- the game scene on a full board

// Collects offered hand-collected popups, one a frame, while fewer than `pieces` pieces fly.
struct Collector : Component {
    int pieces = 60;
    size_t next = 0;
    void Update() override {
        DataContainer* d = DataContainer::Instance();
        UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance();
        if (!d || !c || d->coinPopups.empty()) return;
        if (c->FlyingCount() + int(c->PendingAmount() > 0) * 10 >= pieces) return;
        for (size_t tries = 0; tries < d->coinPopups.size(); ++tries) {
            World_CoinPopup* p = d->coinPopups[next];
            next = (next + 1) % d->coinPopups.size();
            if (p->offering() && !p->IsAutomatic()) {
                p->Collect();
                return;
            }
        }
    }
};

// The game scene left alone: nothing to collect and nobody playing (with fullBoard false, the
// first island as a new game has it), so that what a frame costs when nothing happens is told
// apart.
struct IdleRun {
    bool on = false;
    bool fullBoard = false;
};

struct GameWorld {
    orvale::HeadlessApp app;
    int popups = 0;

    // quietCounters: the placeholder counters stop rewriting their texts, so that what the counters'
    // formatting and text layout cost is told apart from the popups' and pieces' own.
    explicit GameWorld(bool quietCounters = false, IdleRun idle = {}) {
        bench::StartGameScene(app);
        DataContainer* d = DataContainer::Instance();
        app.Step(1);
        if (idle.on && !idle.fullBoard) {
            app.Advance(8.0);
            return;
        }
        // Every cell of the board gets a tile of one of the first eight types, turned at random.
        HexGrid* grid = HexGrid::Instance();
        HexTilesBuilder* builder = HexTilesBuilder::Instance();
        Random rng(42);
        for (HexCell* cell : grid->cells) {
            if (!cell || cell->index == HexTilesBuilder::kCastleCellIndex) continue;
            const int g = rng.Range(0, 8);
            const int shapes = int(d->buildingsList[size_t(g)].tiles_prefabs.size());
            const Vec3 p = cell->transform().position();
            d->AddHexTile({p.x, p.z}, g, rng.Range(0, shapes), -1, -1, rng.Range(-5, 6));
        }
        for (size_t i = 0; i < d->hexTiles.size(); ++i) {
            builder->PlaceBuildingFromLoad(int(i));
            if (i % 100 == 99) app.Step(1);
        }
        app.Advance(0.6);
        builder->ManageAllLabelsAfterLoad();
        app.Advance(0.5);
        if (idle.on) {
            app.Advance(8.0);
            return;
        }
        // Coin popups for 300 groups; types below four are collected by tax collectors.
        d->builded_tax_collectors = 4;
        d->builded_banks = 40;  // a cap the run never reaches
        d->RecalculateCoinsMax();
        HexNodeGroupsManager* groups = HexNodeGroupsManager::Instance();
        for (const Node& n : groups->nodes) {
            if (int(d->coinPopups.size()) >= 300) break;
            if (n.productionType < 1 || n.productionType > 8 || d->FindCoinPopupNr(n.groupNr) != -1) continue;
            groups->SpawnWorldCoinPopup(n.groupNr, groups->nodes.GroupCount(n.groupNr), n.productionType);
        }
        popups = int(d->coinPopups.size());
        app.scene()->CreateObject("Collector")->AddComponent<Collector>();
        if (quietCounters)
            if (GameObject* top = app.scene()->Find("Canvas/HUD/Top"))
                for (const char* name : {"Coins", "Crowns", "Gems"})
                    if (GameObject* counter = top->Find(name))
                        for (auto& c : counter->components())
                            if (!ComponentCast<RectTransform>(c.get())) c->SetEnabled(false);
        app.Advance(8.0);  // warm-up: every cycle running, the pools at their size
    }
};

__attribute__((noinline)) void RunGameFrames(orvale::HeadlessApp& app, int n) {
    for (int i = 0; i < n; ++i) app.Step(1);
}

#ifdef ORVALE_BENCH_RENDER
// CPU time of the whole process (the rasteriser's threads too), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The zooms of the board camera: most zoomed in, the first view, most zoomed out.
int RenderBoard(int width, int height, int frames, int samples, const std::string& shots) {
    auto ctx = OffscreenContext::Create();
    if (!ctx) {
        std::fprintf(stderr, "bench_engine_frame: no offscreen GL context\n");
        return 1;
    }
    GameWorld world;
    RenderTarget target;
    if (!target.Create(width, height, samples)) return 1;
    Renderer renderer;
    if (!renderer.Init(AssetDir())) return 1;
    Camera* cam = Camera::main();
    if (!cam) return 1;
    std::printf("%s, %dx%d, %s\n", ctx->description().c_str(), width, height,
                samples < 0 ? "multisampling by the renderer" : (std::to_string(samples) + " samples").c_str());
    for (float zoom : {28.0f, 64.0f, 120.0f}) {
        cam->orthographicSize = zoom;
        // settle: the renderers at rest are merged before the frames are timed
        for (int i = 0; i < Renderer::kRestFrames + 30; ++i) {
            world.app.Step(1);
            target.Bind();
            renderer.Render(*world.app.scene(), width, height);
        }
        glFinish();
        double total = 0, worst = 0, cpu = 0;
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            world.app.Step(1);
            target.Bind();
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuMs();
            renderer.Render(*world.app.scene(), width, height);
            glFinish();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            cpu += ProcessCpuMs() - c0;
            total += ms;
            worst = std::max(worst, ms);
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        const double median = times.empty() ? 0 : times[times.size() / 2];
        const RenderStats& st = renderer.stats();
        if (!shots.empty()) {
            const std::string file = shots + "/board_zoom" + std::to_string(int(zoom)) + ".png";
            if (!WritePng(file, target.Read()))
                std::fprintf(stderr, "bench_engine_frame: cannot write %s\n", file.c_str());
        }
        std::printf(
            "zoom %5.1f: %6.2f ms a frame (median %6.2f, worst %6.2f, CPU of all threads %6.2f), draw calls %d, "
            "triangles %lld, instances %d, merged %d in %d chunk draws, low detail %d, culled %d\n",
            double(zoom), total / frames, median, worst, cpu / frames, st.drawCalls, st.triangles, st.meshInstances,
            st.chunkedInstances, st.chunkDraws, st.lodInstances, st.culledInstances);
    }
    return 0;
}
#endif

void BM_GameFrame(benchmark::State& state) {
    GameWorld world;
    bench::TimeFrames(state, [&] { RunGameFrames(world.app, 1); });
    state.counters["popups"] = world.popups;
    if (auto* c = UI_ResourcesPopupController::Instance()) state.counters["pieces"] = c->FlyingCount();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
    const bool taps = state.range(0) != 0;
    World world(taps);
    bench::TimeFrames(state, [&] { RunFrames(*world.engine, 1, taps); });
    state.counters["tweens"] = world.engine->tweens().ActiveCount();
    state.counters["routines"] = double(world.engine->scheduler().RunningRoutineCount());
    state.counters["components"] = double(world.engine->scene()->ComponentCount());
}
BENCHMARK(BM_EngineFrame)->ArgName("taps")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    bool taps = false;
    bool game = false;
    bool quietCounters = false;
    IdleRun idle;
    int renderWidth = 0, renderHeight = 0, samples = -1;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        if (const bench::FramesArg f = bench::ReadFramesArg(argv[i], frames); f != bench::FramesArg::absent) {
            if (f == bench::FramesArg::bad) return 2;
        } else if (std::strcmp(argv[i], "--taps") == 0) {
            taps = true;
        } else if (std::strcmp(argv[i], "--game") == 0) {
            game = true;
        } else if (std::strcmp(argv[i], "--quiet-counters") == 0) {
            quietCounters = true;
        } else if (std::strcmp(argv[i], "--idle") == 0) {
            idle.on = true;
        } else if (std::strcmp(argv[i], "--idle-full") == 0) {
            idle = {true, true};
        } else if (std::sscanf(argv[i], "--render=%dx%d", &renderWidth, &renderHeight) == 2) {
            if (renderWidth < 16 || renderHeight < 16 || renderWidth > 4096 || renderHeight > 4096) return 2;
        } else if (std::strncmp(argv[i], "--shots=", 8) == 0) {
            shots = argv[i] + 8;
        } else if (std::sscanf(argv[i], "--samples=%d", &samples) == 1) {
            if (samples > 8) return 2;
        }
    }
    if (renderWidth > 0) {
#ifdef ORVALE_BENCH_RENDER
        return RenderBoard(renderWidth, renderHeight, frames > 0 ? frames : 20, samples, shots);
#else
        std::fprintf(stderr, "--render needs the renderer (a build with ORVALE_GRAPHICS)\n");
        return 2;
#endif
    }
    if (frames > 0 && idle.on) {
        GameWorld world(false, idle);
        unsigned long long before = bench::g_allocs;
        RunGameFrames(world.app, frames);
        unsigned long long allocs = bench::g_allocs - before;
        std::printf("game scene left alone, %s: frames %d, heap allocations %llu (%.3f per frame), tiles %zu\n",
                    idle.fullBoard ? "full board" : "first island", frames, allocs, double(allocs) / frames,
                    DataContainer::Instance()->hexTiles.size());
        return 0;
    }
    if (frames > 0 && game) {
        GameWorld world(quietCounters);
        DataContainer* d = DataContainer::Instance();
        UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance();
        const double coins = d->coins;
        unsigned long long before = bench::g_allocs;
        unsigned long long flying = 0;
        for (int i = 0; i < frames; ++i) {
            RunGameFrames(world.app, 1);
            flying += unsigned(c->FlyingCount());
        }
        unsigned long long allocs = bench::g_allocs - before;
        std::printf(
            "game scene, full board%s: frames %d, heap allocations %llu (%.3f per frame), coin popups %d, "
            "pieces in the air %.1f on average, coins earned %.0f\n",
            quietCounters ? " (counters quiet)" : "", frames, allocs, double(allocs) / frames, world.popups,
            double(flying) / frames, d->coins - coins);
        return 0;
    }
    if (frames > 0) {
        World world(taps);
        unsigned long long before = bench::g_allocs;
        RunFrames(*world.engine, frames, taps);
        unsigned long long allocs = bench::g_allocs - before;
        std::printf("frames %d%s, heap allocations %llu (%.3f per frame), tweens %d, routines %zu, pulses %d\n", frames,
                    taps ? (world.events->pressBeganOverUI() ? " with taps on a widget" : " with taps (missed)") : "",
                    allocs, double(allocs) / frames, world.engine->tweens().ActiveCount(),
                    world.engine->scheduler().RunningRoutineCount(), world.pulses);
        return 0;
    }
    if (taps) {
        std::fprintf(stderr, "--taps goes with --frames=N\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
