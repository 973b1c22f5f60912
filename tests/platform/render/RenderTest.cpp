// Offscreen renders of small fixed scenes, checked at known screen points.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/Mesh.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

using namespace eng;

namespace {

// With the fixture's camera size of 10 this makes 10 pixels per world unit, so expected screen
// points can be worked out by hand.
constexpr int kW = 200, kH = 200;

// A flat 2 x 2 square on y = 0, facing up, white vertices.
MeshId SquareMesh() {
    // The corners lie at -1 and 1, so a square of scale s reaches s units to each side of its
    // centre. The fixture registers this mesh anew before each test, with white vertices, because
    // one test recolours the library's copy.
    Mesh m;
    m.name = "test_square";
    Vec3 n{0, 1, 0};
    m.vertices = {{{-1, 0, -1}, n, {1, 1, 1, 1}, {}},
                  {{1, 0, -1}, n, {1, 1, 1, 1}, {}},
                  {{1, 0, 1}, n, {1, 1, 1, 1}, {}},
                  {{-1, 0, 1}, n, {1, 1, 1, 1}, {}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return MeshLibrary::Register(m);
}

// The same square in one vertex colour, registered under `name`; lodBelow as Mesh's field.
MeshId ColouredSquare(const std::string& name, Color c, float lodBelow = 0) {
    // Works on a copy, so the white square keeps its colour. SquareMesh must have run first, since
    // the lookup result is dereferenced unchecked; the fixture's SetUp sees to that.
    Mesh m = *MeshLibrary::Get(MeshLibrary::Find("test_square"));
    m.name = name;
    for (Vertex& v : m.vertices) v.color = c;
    m.lodBelowPixelsPerUnit = lodBelow;
    return MeshLibrary::Register(m);
}

MaterialId Mat(const std::string& name, Color c, bool unlit = true) {
    Material m;
    m.name = name;
    m.color = c;
    m.unlit = unlit;
    return MaterialLibrary::Register(m);
}

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult Near(const PixelImage& img, Vec2 at, Rgb want, int tol = 6) {
    // Fractions are cut off, so the pixel that contains the point is read. A point off the image
    // is reported as a failure rather than read from outside the buffer.
    int x = int(at.x), y = int(at.y);
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure() << "point (" << x << "," << y << ") is off the image";
    const uint8_t* p = img.AtScreen(x, y);
    if (std::abs(p[0] - want.r) <= tol && std::abs(p[1] - want.g) <= tol && std::abs(p[2] - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << "," << y << ") got " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << " want " << want.r << "," << want.g << "," << want.b;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, the value the emission case expects.
// Channels must lie in 0 to 1, as nothing is clamped here.
Rgb To255(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

// Pixels in a screen rectangle whose colour is within tol of `c`.
int CountNear(const PixelImage& img, UIRect r, Rgb c, int tol = 40) {
    // The upper edges are left out, so {85, 85, 30, 30} covers 85 to 114 both ways. Parts of the
    // rectangle that lie off the image add nothing to the count.
    int n = 0;
    for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
        for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* p = img.AtScreen(x, y);
            if (std::abs(p[0] - c.r) <= tol && std::abs(p[1] - c.g) <= tol && std::abs(p[2] - c.b) <= tol) ++n;
        }
    return n;
}

const Color kBackground = Color::FromHex(0x203040);

}  // namespace

// Draws scenes into a 200 by 200 target without a window. The context is shared by the tests of a
// suite and outlives them, while the engine, the renderer and the target are made per test. A test
// builds its scene, calls Draw, then checks pixels and the renderer's stats for that frame.
class Render : public ::testing::Test {
  protected:
    // Stays null when no context can be made, which SetUp turns into a skip rather than a failure.
    static void SetUpTestSuite() { context_ = OffscreenContext::Create().release(); }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no EGL device for offscreen rendering";
        // Must come before the target and the renderer are set up, since GL calls act on the
        // current context.
        context_->MakeCurrent();
        ASSERT_TRUE(target.Create(kW, kH));
        engine = std::make_unique<Engine>();
        engine->app().screenWidth = kW;
        engine->app().screenHeight = kH;
        renderer = std::make_unique<Renderer>();
        // No asset folder: the renderer falls back to the system font and an empty atlas.
        ASSERT_TRUE(renderer->Init((std::filesystem::temp_directory_path() / "orvale-no-assets").string()));
        square = SquareMesh();
        // Straight down from above, north up: world (x, z) -> screen (100 + 10x, 100 + 10z).
        GameObject* camGo = scene().CreateObject("Camera");
        camGo->transform().localPosition = {0, 50, 0};
        camGo->transform().localRotation = Quat::Euler({90, 0, 0});
        cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = 10;
        cam->backgroundColor = kBackground;
    }

    void TearDown() override {
        // The renderer goes while the context is still current, so errors from freeing its GL
        // objects show in the check below. The target is destroyed later, with the fixture, and
        // the shared context is still there then.
        renderer.reset();
        engine.reset();
        // TearDown also runs after a skipped SetUp, so the context may be null here.
        if (context_) {
            EXPECT_EQ(gl::CheckErrors("test teardown"), 0);
        }
    }

    Scene& scene() { return *engine->scene(); }

    GameObject* Square(const char* name, Vec3 pos, MaterialId mat, float scale = 1) {
        GameObject* go = scene().CreateObject(name);
        go->transform().localPosition = pos;
        go->transform().localScale = {scale, scale, scale};
        go->AddComponent<MeshRenderer>(square, mat);
        return go;
    }

    // Steps one frame before rendering, so time moves on by a sixtieth of a second with each call
    // and two calls in a row show different moments. The stats a test reads afterwards belong to
    // this render.
    PixelImage Draw() {
        engine->Step(1.0 / 60.0);
        target.Bind();
        renderer->Render(scene(), kW, kH);
        EXPECT_EQ(gl::CheckErrors("render"), 0);
        return target.Read();
    }

    // Projects with the camera's present settings, so if the zoom changes after Draw the points no
    // longer match the image.
    Vec2 Screen(Vec3 world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    static OffscreenContext* context_;
    RenderTarget target;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    MeshId square = -1;
    Camera* cam = nullptr;
};

OffscreenContext* Render::context_ = nullptr;

TEST_F(Render, MaterialsGiveTheirColoursAtKnownPoints) {
    struct Case {
        const char* name;
        Material material;
        Color tint;
        Rgb expected;
    };
    auto mat = [](Color c) {
        Material m;
        m.color = c;
        m.unlit = true;
        return m;
    };
    Material grey = mat({1, 0, 0, 1});
    // Red weighs about 0.299 in luminance, and 0.299 * 255 = 76, the grey expected below.
    grey.saturation = 0;  // a hint's grey look: luminance of red
    Material glowing = mat({0, 0, 0, 1});
    glowing.emission = {0, 0.5f, 0, 1};
    const Case cases[] = {
        {"red", mat({1, 0, 0, 1}), {1, 1, 1, 1}, {255, 0, 0}},
        {"tinted", mat({1, 1, 1, 1}), {0, 0, 1, 1}, {0, 0, 255}},
        {"grey", grey, {1, 1, 1, 1}, {76, 76, 76}},
        {"emission", glowing, {1, 1, 1, 1}, {0, 128, 0}},
    };
    std::vector<Vec3> where;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Material m = cases[i].material;
        m.name = std::string("case_") + cases[i].name;
        // Centres at x = -6, -2, 2 and 6 land on screen x 40, 80, 120 and 160. The squares are 20
        // px wide, so they do not touch.
        Vec3 pos{-6.0f + 4.0f * float(i), 0, 0};
        Square(cases[i].name, pos, MaterialLibrary::Register(m))->GetComponent<MeshRenderer>()->tint = cases[i].tint;
        where.push_back(pos);
    }
    PixelImage img = Draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(Near(img, Screen(where[i]), cases[i].expected));
    }
    EXPECT_TRUE(Near(img, {5, 5}, To255(kBackground)));
}

TEST_F(Render, SameMeshAndMaterialIsOneInstancedDraw) {
    MaterialId white = Mat("white", {1, 1, 1, 1});
    const Color tints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i)
        Square("Tile", {-6.0f + 4.0f * float(i), 0, 5}, white)->GetComponent<MeshRenderer>()->tint = tints[i];
    Square("Other", {0, 0, -5}, Mat("other", {0, 1, 1, 1}));
    PixelImage img = Draw();
    // A tint belongs to the instance and must not split a batch: the four tinted squares share one
    // draw, and the square with the other material adds the second.
    EXPECT_EQ(renderer->stats().meshBatches, 2);
    EXPECT_EQ(renderer->stats().meshInstances, 5);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(img, Screen({-6.0f + 4.0f * float(i), 0, 5}), To255(tints[i])));
}

TEST_F(Render, InstancesOutsideTheViewAreLeftOutButEdgeOnesAreDrawn) {
    // The view covers x and z in [-10, 10] and y from 49.7 down to -950.
    MaterialId white = Mat("cull_white", {1, 1, 1, 1});
    struct Case {
        const char* name;
        Vec3 pos;
        bool drawn;
    };
    // The last two cases sit in the middle of the view, so depth alone can rule them out.
    const Case cases[] = {
        {"centre", {0, 0, 0}, true},
        {"across the right edge", {10.8f, 0, 0}, true},  // reaches in to x = 9.8 (its corner)
        {"across the top corner", {-10.6f, 0, 10.6f}, true},
        {"far left", {-30, 0, 0}, false},
        {"far north", {0, 0, 25}, false},
        {"behind the camera", {0, 60, 0}, false},
        {"past the far plane", {0, -1200, 0}, false},
    };
    int drawn = 0;
    for (const Case& c : cases) {
        Square(c.name, c.pos, white);
        drawn += c.drawn;
    }
    PixelImage img = Draw();
    EXPECT_EQ(renderer->stats().meshInstances, drawn);
    EXPECT_EQ(renderer->stats().culledInstances, int(std::size(cases)) - drawn);
    EXPECT_EQ(renderer->stats().triangles, 2LL * drawn);
    // the edge squares still show their visible part
    EXPECT_TRUE(Near(img, Screen({9.95f, 0, 0}), {255, 255, 255}));
    EXPECT_TRUE(Near(img, Screen({-9.95f, 0, 9.95f}), {255, 255, 255}));
}

TEST_F(Render, ZoomedOutViewsDrawTheLowDetailStandIns) {
    MaterialId white = Mat("lod_white", {1, 1, 1, 1});
    MeshId full = ColouredSquare("lodtest", {1, 0, 0, 1});
    GameObject* go = scene().CreateObject("Board");
    go->transform().localScale = {20, 20, 20};  // 40 units across: on screen at every zoom below
    go->AddComponent<MeshRenderer>(full, white);
    // No stand-in yet: the mesh itself at any zoom.
    cam->orthographicSize = 25;
    // Size 25 is 4 px per unit, a zoom at which lod1 would take over if it were registered.
    EXPECT_TRUE(Near(Draw(), {100, 100}, {255, 0, 0}));
    EXPECT_EQ(renderer->stats().lodInstances, 0);
    // Stand-ins registered after the first frame are found too.
    ColouredSquare("lodtest@lod1", {0, 1, 0, 1}, 5);
    ColouredSquare("lodtest@lod2", {0, 0, 1, 1}, 2);
    struct Case {
        float orthographicSize;  // 200 pixels high: 100 / size pixels per unit
        Rgb colour;
        bool standIn;
    };
    // The thresholds count pixels per world unit, not per mesh unit: at size 21 the board's scale
    // of 20 makes one mesh unit about 95 px wide, yet lod1 with its limit of 5 is expected.
    const Case cases[] = {
        {10, {255, 0, 0}, false},  // 10 px per unit
        {19, {255, 0, 0}, false},  // 5.3
        {21, {0, 255, 0}, true},   // 4.8: under lod1's 5
        {45, {0, 255, 0}, true},   // 2.2
        {55, {0, 0, 255}, true},   // 1.8: under lod2's 2 as well, and lod2 is the coarser
        {10, {255, 0, 0}, false},  // back in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orthographicSize);
        cam->orthographicSize = c.orthographicSize;
        EXPECT_TRUE(Near(Draw(), {100, 100}, c.colour));
        EXPECT_EQ(renderer->stats().lodInstances, c.standIn ? 1 : 0);
        EXPECT_EQ(renderer->stats().meshInstances, 1);
    }
}

TEST_F(Render, AFinerDetailComesBackOnlyClearlyPastItsThreshold) {
    MaterialId white = Mat("hyst_white", {1, 1, 1, 1});
    MeshId full = ColouredSquare("hysttest", {1, 0, 0, 1});
    ColouredSquare("hysttest@lod1", {0, 1, 0, 1}, 5);
    GameObject* go = scene().CreateObject("Board");
    go->transform().localScale = {20, 20, 20};
    go->AddComponent<MeshRenderer>(full, white);
    struct Case {
        float orthographicSize;  // 100 / size pixels per unit
        bool standIn;
    };
    const Case cases[] = {
        {19, false},  // 5.26: over 5
        {21, true},   // 4.76: under 5, the stand-in at once
        {19, true},   // 5.26: back over 5, but not 15 % over: no flicker back and forth
        {18, true},   // 5.56
        {17, false},  // 5.88: clearly past
        {19, false},  // and it stays while over 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orthographicSize);
        cam->orthographicSize = c.orthographicSize;
        EXPECT_TRUE(Near(Draw(), {100, 100}, c.standIn ? Rgb{0, 255, 0} : Rgb{255, 0, 0}));
        EXPECT_EQ(renderer->stats().lodInstances, c.standIn ? 1 : 0);
    }
}

// Renderers at rest are drawn merged by chunk; one that changes leaves its chunk, is drawn on its
// own until it rests, and only its chunk is built again.
TEST_F(Render, RenderersAtRestAreMergedAndAChangeRebuildsOnlyItsChunk) {
    MaterialId white = Mat("chunk_white", {1, 1, 1, 1});
    cam->orthographicSize = 60;  // world (x, z) -> screen (100 + x * 100 / 60, 100 + z * 100 / 60)
    auto screen = [](float x, float z) { return Vec2{100 + x * 100 / 60, 100 + z * 100 / 60}; };
    std::vector<GameObject*> squares;
    // 8 x 8 squares from -42 to 42: two chunks along each axis, four in all
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            squares.push_back(Square("Tile", {float(i) * 12 - 42, 0, float(j) * 12 - 42}, white, 2));
    int builds = 0;
    for (int f = 0; f < Renderer::kRestFrames + 2; ++f) {
        Draw();
        builds += renderer->stats().chunkBuilds;
    }
    EXPECT_EQ(builds, 4);
    EXPECT_EQ(renderer->stats().chunkDraws, 4);
    EXPECT_EQ(renderer->stats().chunkedInstances, 64);
    EXPECT_EQ(renderer->stats().meshInstances, 0);
    EXPECT_EQ(renderer->stats().triangles, 64 * 2);
    PixelImage img = Draw();
    EXPECT_TRUE(Near(img, screen(-42, -42), {255, 255, 255}));
    EXPECT_TRUE(Near(img, screen(42, 42), {255, 255, 255}));
    EXPECT_TRUE(Near(img, screen(-36, -36), {0x20, 0x30, 0x40}));  // between squares

    // One square moves within the chunk at the far corner and turns red.
    GameObject* moved = squares.back();  // at (42, 42)
    moved->transform().localPosition = {36, 0, 36};
    moved->GetComponent<MeshRenderer>()->tint = {1, 0, 0, 1};
    builds = 0;
    img = Draw();
    EXPECT_EQ(renderer->stats().meshInstances, 1);  // drawn on its own
    EXPECT_EQ(renderer->stats().chunkedInstances, 63);
    EXPECT_TRUE(Near(img, screen(36, 36), {255, 0, 0}));
    EXPECT_TRUE(Near(img, screen(42, 42), {0x20, 0x30, 0x40}));
    builds += renderer->stats().chunkBuilds;
    for (int f = 0; f < Renderer::kRestFrames + 2; ++f) {
        img = Draw();
        builds += renderer->stats().chunkBuilds;
    }
    // its chunk without it, then with it again; the other three untouched
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(renderer->stats().chunkedInstances, 64);
    EXPECT_EQ(renderer->stats().meshInstances, 0);
    EXPECT_TRUE(Near(img, screen(36, 36), {255, 0, 0}));  // merged with its tint baked in
    EXPECT_TRUE(Near(img, screen(-42, -42), {255, 255, 255}));

    // A renderer that goes away leaves its chunk too.
    Destroy(moved);
    builds = 0;
    for (int f = 0; f < 3; ++f) {
        img = Draw();
        builds += renderer->stats().chunkBuilds;
    }
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(renderer->stats().chunkedInstances, 63);
    EXPECT_TRUE(Near(img, screen(36, 36), {0x20, 0x30, 0x40}));

    // Chunks long out of view give their builds up and are built again when seen.
    cam->transform().localPosition = {1000, 50, 0};
    for (int f = 0; f <= Renderer::kKeepBuildFrames; ++f) Draw();
    cam->transform().localPosition = {0, 50, 0};
    img = Draw();
    EXPECT_EQ(renderer->stats().chunkBuilds, 4);
    EXPECT_TRUE(Near(img, screen(-42, -42), {255, 255, 255}));
}

TEST_F(Render, NearerObjectsHideFartherOnesAndTransparentOnesBlend) {
    Square("Far", {0, 0, 0}, Mat("far", {1, 0, 0, 1}), 3);
    Square("Near", {-2, 1, 0}, Mat("near", {0, 1, 0, 1}), 1);  // higher up: nearer the camera
    Material glass;
    glass.name = "glass";
    glass.color = {0, 0, 1, 0.5f};
    glass.unlit = glass.transparent = true;
    Square("Glass", {2, 2, 0}, MaterialLibrary::Register(glass), 1);
    PixelImage img = Draw();
    // The camera looks straight down without perspective, so height does not shift a point on
    // screen and y = 0 still finds the squares at heights 1 and 2.
    EXPECT_TRUE(Near(img, Screen({-2, 0, 0}), {0, 255, 0}));
    // Half blue over opaque red leaves 0.5 * 255, about 128, in both channels. This needs the red
    // to be in the target before the glass is blended.
    EXPECT_TRUE(Near(img, Screen({2, 0, 0}), {128, 0, 128}, 8));
    EXPECT_TRUE(Near(img, Screen({0, 0, 2}), {255, 0, 0}));
}

TEST_F(Render, CameraSeesOnlyTheLayersOfItsMask) {
    GameObject* hidden = Square("Hidden", {-4, 0, 0}, Mat("layer_a", {1, 0, 0, 1}));
    hidden->layer = 5;
    Square("Shown", {4, 0, 0}, Mat("layer_b", {0, 1, 0, 1}));
    cam->cullingMask = ~(1 << 5);
    PixelImage img = Draw();
    EXPECT_TRUE(Near(img, Screen({-4, 0, 0}), To255(kBackground)));
    EXPECT_TRUE(Near(img, Screen({4, 0, 0}), {0, 255, 0}));
}

TEST_F(Render, LightingDarkensFacesTurnedAwayFromTheLight) {
    MaterialId lit = Mat("lit", {1, 1, 1, 1}, false);
    Square("Up", {-4, 0, 0}, lit);
    GameObject* tilted = Square("Tilted", {4, 0, 0}, lit);
    // A tilt of 60 degrees halves the cosine to the light. A plain cosine law would give 0.3 + 0.5
    // * 0.5 = 0.55, or 140; the bounds of 77 and 190 below leave the exact shading curve open.
    tilted->transform().localRotation = Quat::AngleAxis(60, {1, 0, 0});
    GameObject* l = scene().CreateObject("Light");
    auto* light = l->AddComponent<Light>();
    light->direction = {0, -1, 0};
    light->color = {1, 1, 1, 1};
    // Together with the ambient of 0.3 a face turned to the light gets 0.3 + 0.5 = 0.8, and 0.8 *
    // 255 = 204.
    light->intensity = 0.5f;
    light->ambient = {0.3f, 0.3f, 0.3f, 1};
    PixelImage img = Draw();
    // Facing the light: ambient + full light.
    EXPECT_TRUE(Near(img, Screen({-4, 0, 0}), {204, 204, 204}));
    Vec2 t = Screen({4, 0, 0});
    EXPECT_LT(int(img.AtScreen(int(t.x), int(t.y))[0]), 190);
    EXPECT_GT(int(img.AtScreen(int(t.x), int(t.y))[0]), 77);  // never below ambient
}

TEST_F(Render, EditedMeshIsUploadedAgain) {
    Square("Square", {0, 0, 0}, Mat("plain", {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Draw(), {100, 100}, {255, 255, 255}));
    Mesh* m = MeshLibrary::GetMutable(square);
    for (Vertex& v : m->vertices) v.color = {1, 0, 1, 1};
    // The version announces the edit. Recolouring in place leaves the vertex and index counts as
    // they were, so the mesh's size gives no hint that a new upload is due.
    ++m->version;
    EXPECT_TRUE(Near(Draw(), {100, 100}, {255, 0, 255}));
}

TEST_F(Render, BrokenMeshIsSkippedWithALogLine) {
    Mesh bad;
    bad.name = "test_broken";
    bad.vertices = {{{0, 0, 0}, {0, 1, 0}, {1, 1, 1, 1}, {}}};
    // With one vertex, 0 is the sole valid index; 1 and 7 point past the vertex data.
    bad.indices = {0, 1, 7};
    MeshId id = MeshLibrary::Register(bad);
    GameObject* go = scene().CreateObject("Broken");
    go->AddComponent<MeshRenderer>(id, Mat("plain2", {1, 1, 1, 1}));
    Square("Fine", {5, 0, 5}, Mat("fine", {0, 1, 0, 1}));
    // Starts after the mesh is registered, so the log line has to come from drawing.
    Log::Capture log;
    PixelImage img = Draw();
    EXPECT_TRUE(log.Contains("test_broken"));
    EXPECT_TRUE(Near(img, Screen({5, 0, 5}), {0, 255, 0}));
}

TEST_F(Render, ParticlesShowAroundTheirEmitter) {
    GameObject* go = scene().CreateObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    // At 0.5 units per second one frame moves a particle less than 0.01 units, a tenth of a pixel,
    // so the burst is still at the emitter when drawn. Equal start and end values keep size and
    // colour the same at whatever age.
    ps->speed = 0.5f;
    ps->gravity = {};
    ps->startSize = ps->endSize = 2;
    ps->startColor = ps->endColor = {1, 1, 0, 1};
    ps->Play();
    PixelImage img = Draw();
    EXPECT_GT(renderer->stats().particles, 0);
    EXPECT_GT(CountNear(img, {85, 85, 30, 30}, {255, 255, 0}, 60), 20);
    EXPECT_EQ(CountNear(img, {0, 0, 40, 40}, {255, 255, 0}, 60), 0);
}

// ---- interface ----

class RenderUi : public Render {
  protected:
    void SetUp() override {
        Render::SetUp();
        // After a skip the base has made no engine, and scene() would dereference a null pointer.
        if (IsSkipped()) return;
        canvas = UIBuilder::NewOverlayCanvas(scene());
        root = canvas->gameObject();
        // 200 px wide screen on a 1080 reference: one canvas unit is 200/1080 px.
    }
    // Canvas units from screen pixels (the scaler matches the width).
    static float U(float px) { return px * 1080.0f / kW; }
    // Takes screen pixels and places the image relative to the screen's centre: (50, 150) becomes
    // (-50, 50) px, or (-270, 270) canvas units. This holds for a parent centred on the screen, as
    // root, Faded and Mask are.
    Image* Rect(GameObject* parent, const char* name, Vec2 centrePx, Vec2 sizePx, Color c) {
        Image* img = UIBuilder::NewImage(parent, name, {U(centrePx.x - kW / 2.0f), U(centrePx.y - kH / 2.0f)},
                                         {U(sizePx.x), U(sizePx.y)});
        img->color = c;
        return img;
    }
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
};

TEST_F(RenderUi, ImagesPanelsFillsAndGroupsDrawInHierarchyOrder) {
    Rect(root, "Plain", {50, 150}, {60, 60}, {1, 0, 0, 1});
    Rect(root, "Over", {70, 150}, {20, 20}, {0, 0, 1, 1});  // later sibling: on top
    Image* panel = Rect(root, "Panel", {150, 150}, {80, 60}, {0, 1, 0, 1});
    panel->type = Image::Type::Sliced;  // no sprite: a rounded panel
    Image* ring = Rect(root, "Ring", {50, 50}, {60, 60}, {1, 1, 1, 1});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::Top;
    ring->fillAmount = 0.5f;  // clockwise from the top: the right half
    GameObject* faded = UIBuilder::NewRect(root, "Faded", {}, {U(200), U(200)})->gameObject();
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Rect(faded, "Half", {150, 50}, {40, 40}, {1, 1, 1, 1});

    PixelImage img = Draw();
    Rgb bg = To255(kBackground);
    EXPECT_TRUE(Near(img, {40, 150}, {255, 0, 0}));
    EXPECT_TRUE(Near(img, {70, 150}, {0, 0, 255}));
    EXPECT_TRUE(Near(img, {150, 150}, {0, 255, 0}));
    EXPECT_TRUE(Near(img, {110, 120}, bg, 20));       // the panel's rounded-off corner
    EXPECT_TRUE(Near(img, {150, 122}, {0, 255, 0}));  // its straight edge is filled
    EXPECT_TRUE(Near(img, {65, 50}, {255, 255, 255}));
    EXPECT_TRUE(Near(img, {35, 50}, bg));
    EXPECT_TRUE(Near(img, {150, 50}, {(255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2}, 8));
    // One call per kind: the plain rectangles, the rounded panel and the radial fill.
    EXPECT_EQ(renderer->stats().uiDrawCalls, 3);
}

TEST_F(RenderUi, KindsDrawnTogetherStillCoverWhatTheyCoverInOrder) {
    // Five labels in a row, each a rounded panel under a plain badge: the panels are drawn in
    // one call and the badges in one more, each badge still over its own panel.
    for (int i = 0; i < 5; ++i) {
        const float x = 20.0f + 40.0f * float(i);
        Image* panel = Rect(root, "Panel", {x, 150}, {30, 30}, {0, 1, 0, 1});
        panel->type = Image::Type::Sliced;
        Rect(root, "Badge", {x, 150}, {10, 10}, {1, 0, 0, 1});
    }
    // A stack of the kinds in turn: a plain square under a rounded panel under a plain square.
    Rect(root, "Under", {100, 50}, {60, 60}, {0, 0, 1, 1});
    Image* middle = Rect(root, "Middle", {100, 50}, {40, 40}, {1, 1, 0, 1});
    middle->type = Image::Type::Sliced;
    Rect(root, "Top", {100, 50}, {10, 10}, {1, 0, 1, 1});
    // Wholly off the screen: left out.
    Rect(root, "Away", {600, 600}, {20, 20}, {1, 1, 1, 1});

    PixelImage img = Draw();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float x = 20.0f + 40.0f * float(i);
        EXPECT_TRUE(Near(img, {x, 150}, {255, 0, 0}));
        EXPECT_TRUE(Near(img, {x + 10.0f, 150}, {0, 255, 0}));
    }
    EXPECT_TRUE(Near(img, {100, 50}, {255, 0, 255}));
    EXPECT_TRUE(Near(img, {112, 50}, {255, 255, 0}));
    EXPECT_TRUE(Near(img, {125, 50}, {0, 0, 255}));
    // the panels; the badges with the square under; the rounded middle; the square on top
    EXPECT_EQ(renderer->stats().uiDrawCalls, 4);
    EXPECT_EQ(renderer->stats().uiQuads, 14);
    EXPECT_EQ(renderer->stats().uiCulledQuads, 1);
}

TEST_F(RenderUi, ABigRoundedPanelIsWholeInsideAndCutOnlyAtItsCorners) {
    // Big enough to be drawn as a plain middle and a rounded rim: the same pixels as one quad.
    Image* panel = Rect(root, "Big", {100, 100}, {180, 160}, {0, 1, 0, 1});
    panel->type = Image::Type::Sliced;
    PixelImage img = Draw();
    const Rgb green{0, 255, 0}, bg = To255(kBackground);
    struct Probe {
        const char* where;
        Vec2 at;
        Rgb colour;
    };
    for (const Probe& p : {Probe{"middle", {100, 100}, green}, Probe{"near the rim, inside", {16, 100}, green},
                           Probe{"a straight edge", {100, 21}, green}, Probe{"a cut corner", {10.5f, 20.5f}, bg},
                           Probe{"outside", {5, 100}, bg}, Probe{"the rim by a corner", {16, 30}, green}}) {
        SCOPED_TRACE(p.where);
        EXPECT_TRUE(Near(img, p.at, p.colour, 20));
    }
    EXPECT_EQ(renderer->stats().uiQuads, 9);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 2);  // the rim, the middle
}

TEST_F(RenderUi, MaskClipsItsChildren) {
    // The mask spans 70 to 130 px while its child runs from 10 to 190, so the point at x = 20 is
    // inside the child but outside the mask.
    GameObject* mask = UIBuilder::NewRect(root, "Mask", {0, 0}, {U(60), U(60)})->gameObject();
    mask->AddComponent<RectMask>();
    Rect(mask, "Wide", {100, 100}, {180, 40}, {1, 0, 1, 1});
    PixelImage img = Draw();
    EXPECT_TRUE(Near(img, {100, 100}, {255, 0, 255}));
    EXPECT_TRUE(Near(img, {20, 100}, To255(kBackground)));
}

TEST_F(RenderUi, SpritesComeFromTheAtlasAlsoInsideText) {
    // A 4 x 2 atlas: sprite 0 is the red left half, sprite 1 the green right half.
    std::vector<uint8_t> px(4 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &px[size_t(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0;
            p[1] = x < 2 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    renderer->sprites().SetImage(4, 2, px);
    renderer->sprites().Add("0", 0, 0, 2, 2);
    // The names match the order of adding, so the number on the icon and the name in the text tag
    // follow the same count.
    renderer->sprites().Add("1", 2, 0, 2, 2);
    Rect(root, "Icon", {50, 150}, {40, 40}, {1, 1, 1, 1})->sprite = 1;
    Text* t = UIBuilder::NewText(root, "Label", {0, U(-50)}, {U(200), U(60)}, "<sprite=0>", U(40));
    (void)t;
    PixelImage img = Draw();
    EXPECT_TRUE(Near(img, {50, 150}, {0, 255, 0}, 12));
    // The label is centred at y = 50 with a font size of 40 px, so a sprite of about that height
    // could fill some 1600 pixels. Asking for 200 leaves room for differences in layout.
    EXPECT_GT(CountNear(img, {60, 25, 80, 50}, {255, 0, 0}, 30), 200);
}

TEST_F(RenderUi, TextDrawsLatinAndChineseGlyphsInItsRectangle) {
    if (!renderer->font().loaded()) GTEST_SKIP() << "no font on this machine";
    struct Case {
        const char* text;
        float yPx;
    };
    const Case cases[] = {{"Hello", 150}, {"岛屿", 100}, {"<color=#ff0000>+6</color>", 50}};
    for (const Case& c : cases) {
        Text* t = UIBuilder::NewText(root, c.text, {0, U(c.yPx - 100)}, {U(200), U(40)}, c.text, U(30));
        t->color = {1, 1, 1, 1};
    }
    PixelImage img = Draw();
    // Pixels are counted over a band instead of checked at points, since where the strokes fall
    // depends on the font that was found.
    EXPECT_GT(CountNear(img, {40, 135, 120, 30}, {255, 255, 255}), 40);
    EXPECT_GT(CountNear(img, {40, 85, 120, 30}, {255, 255, 255}), 60);
    EXPECT_GT(CountNear(img, {40, 35, 120, 30}, {255, 0, 0}), 30);
    EXPECT_EQ(CountNear(img, {40, 35, 120, 30}, {255, 255, 255}), 0);  // the colour tag wins
    EXPECT_EQ(CountNear(img, {0, 170, 200, 30}, {255, 255, 255}), 0);  // nothing above the labels
}

TEST_F(RenderUi, WorldSpaceLabelSitsWhereTheCameraSeesItsPoint) {
    Canvas* world = UIBuilder::NewWorldCanvas(scene(), "Board Canvas", {100, 100});
    world->gameObject()->transform().localRotation = Quat::Euler({90, 0, 0});  // faces the camera
    Image* label = UIBuilder::NewImage(world->gameObject(), "Label", {}, {2, 2});
    label->color = {1, 0.5f, 0, 1};
    // This projects to screen (150, 70). The second check looks at the mirrored point, screen (50,
    // 130), so a label flipped in both axes would be caught.
    Vec3 p{5, 1, -3};
    label->gameObject()->transform().SetPosition(p);
    PixelImage img = Draw();
    EXPECT_TRUE(Near(img, Screen(p), {255, 128, 0}));
    EXPECT_TRUE(Near(img, Screen({-5, 1, 3}), To255(kBackground)));
}

TEST_F(RenderUi, FramePngRoundTrip) {
    Rect(root, "Plain", {100, 100}, {200, 200}, {0, 0, 1, 1});
    PixelImage img = Draw();
    auto path = std::filesystem::temp_directory_path() / "orvale-render-test.png";
    ASSERT_TRUE(WritePng(path.string(), img));
    EXPECT_GT(std::filesystem::file_size(path), 50u);
    std::filesystem::remove(path);
    // Opened after the successful write, so the message checked below belongs to the failing one.
    Log::Capture log;
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img));
    EXPECT_TRUE(log.Contains("cannot write"));
}

TEST_F(Render, SeaSwellsShimmerOverTimeWhileStillMaterialsHoldTheirColour) {
    Material sea;
    sea.name = "test_sea";
    sea.color = {0.2f, 0.5f, 0.8f, 1};
    sea.unlit = true;
    sea.waveHeight = 0.1f;
    const Vec3 seaAt{-3, 0, 0}, stillAt{3, 0, 0};
    Square("Sea", seaAt, MaterialLibrary::Register(sea), 2);
    Square("Still", stillAt, Mat("test_still", {0.2f, 0.5f, 0.8f, 1}), 2);

    auto colourAt = [&](const PixelImage& img, Vec3 w) {
        Vec2 s = Screen(w);
        const uint8_t* p = img.AtScreen(int(s.x), int(s.y));
        return Rgb{p[0], p[1], p[2]};
    };
    PixelImage first = Draw();
    const Rgb seaFirst = colourAt(first, seaAt), stillFirst = colourAt(first, stillAt);
    // These sixty steps and the one inside Draw pass the time; the test itself does not wait.
    for (int i = 0; i < 60; ++i) engine->Step(1.0 / 60.0);  // a second later the swell has moved on
    PixelImage later = Draw();
    Rgb seaLater = colourAt(later, seaAt);

    // The still square is held to its own first frame with no tolerance, which shows that the
    // change measured next comes from the waves and not from rendering noise.
    EXPECT_TRUE(Near(later, Screen(stillAt), stillFirst, 0)) << "a still material must not change";
    // Two limits hold the sea between them: the summed change must exceed 2, and each channel must
    // stay within 30 of the base colour.
    int change =
        std::abs(seaLater.r - seaFirst.r) + std::abs(seaLater.g - seaFirst.g) + std::abs(seaLater.b - seaFirst.b);
    EXPECT_GT(change, 2) << "the sea did not move";
    EXPECT_TRUE(Near(later, Screen(seaAt), To255(sea.color), 30)) << "the shimmer stays gentle";
}
