// The tiles' details by screen size, drawn: the flat tops look like the full tiles from above, and
// a full board costs few triangles and draw calls however far the view is zoomed out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/meshes/IslandArt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"

using namespace eng;

namespace {

struct Detail : ::testing::Test {
    static void SetUpTestSuite() {
        context_ = OffscreenContext::Create().release();
        RegisterIslandArt();
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        if (!context_) GTEST_SKIP() << "no EGL device for offscreen rendering";
        context_->MakeCurrent();
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init((std::filesystem::temp_directory_path() / "orvale-no-assets").string()));
    }
    void TearDown() override {
        renderer.reset();
        engine.reset();
    }
    Scene& scene() { return *engine->scene(); }

    PixelImage Draw(int w, int h) {
        engine->Step(1.0 / 60.0);
        target.Bind();
        renderer->Render(scene(), w, h);
        return target.Read();
    }

    static OffscreenContext* context_;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    RenderTarget target;
};
OffscreenContext* Detail::context_ = nullptr;

// Seen from straight above in plain vertex colours, the sector of edge 0 of a tile drawn with its
// flat top has about the mean colour it has with the full meshes.
TEST_F(Detail, FlatTopsHaveTheFullTilesColoursPerSector) {
    constexpr int kSize = 400;
    ASSERT_TRUE(target.Create(kSize, kSize, 0));
    engine->app().screenWidth = engine->app().screenHeight = kSize;
    Material plain;
    plain.name = "detail_plain";
    plain.unlit = true;
    const MaterialId mat = MaterialLibrary::Register(plain);
    GameObject* camGo = scene().CreateObject("Camera");
    camGo->transform().localPosition = {0, 50, 0};
    camGo->transform().localRotation = Quat::Euler({90, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 8.5f;  // 23.5 pixels per unit: the full meshes themselves
    GameObject* base = scene().CreateObject("Base");
    GameObject* edge = scene().CreateObject("Edge");
    auto* baseR = base->AddComponent<MeshRenderer>(-1, mat);
    auto* edgeR = edge->AddComponent<MeshRenderer>(-1, mat);

    // The mean colour of the pixels in the tile's sector (a sixth of the hexagon, out to the grass's
    // rim) around the direction in which the full feature's vertices lie: the feature's own sector.
    auto sectorMean = [&](const PixelImage& img, const Mesh& feature) {
        Vec2 mid{};
        for (const Vertex& v : feature.vertices) mid = mid + Vec2{v.position.x, v.position.z};
        const float towards = std::atan2(mid.y, mid.x);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // screen (200 + 200 x / 8.5, 200 + 200 z / 8.5) <- world (x, z)
                const float wx = (float(x) + 0.5f - 200) * 8.5f / 200, wz = (float(y) + 0.5f - 200) * 8.5f / 200;
                float off = std::remainder(std::atan2(wz, wx) - towards, 2 * kPi);
                const float along = wx * std::cos(towards) + wz * std::sin(towards);
                if (std::fabs(off) > 29 * kDeg2Rad || along > island_art::kTileTopRadius * 0.86f) continue;
                const uint8_t* p = img.AtScreen(x, y);
                for (int k = 0; k < 3; ++k) sum[k] += p[k];
                ++n;
            }
        EXPECT_GT(n, 2000);  // the sector covers a good part of the picture
        return Vec3{float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
    };

    std::vector<std::string> features;
    for (int i = 0; i < island_art::kProductionTypes; ++i) features.push_back("edge_" + std::to_string(i));
    features.push_back("edge_none");
    for (const std::string& f : features) {
        SCOPED_TRACE(f);
        baseR->mesh = MeshLibrary::Find("tile_base");
        edgeR->mesh = MeshLibrary::Find(f);
        const PixelImage full = Draw(kSize, kSize);
        EXPECT_EQ(renderer->stats().lodInstances, 0);
        baseR->mesh = MeshLibrary::Find("tile_base@lod3");
        edgeR->mesh = MeshLibrary::Find(f + "@lod3");
        ASSERT_GE(edgeR->mesh, 0);
        const PixelImage flat = Draw(kSize, kSize);
        const Mesh& feature = *MeshLibrary::Get(MeshLibrary::Find(f));
        const Vec3 want = sectorMean(full, feature), got = sectorMean(flat, feature);
        EXPECT_NEAR(got.x, want.x, 14) << "red";
        EXPECT_NEAR(got.y, want.y, 14) << "green";
        EXPECT_NEAR(got.z, want.z, 14) << "blue";
    }
}

// A 50 x 50 board seen as the game's camera sees it (50 degrees down from the south) at three
// zooms: near, the board's first view and the whole board.
TEST_F(Detail, AFullBoardCostsFewTrianglesAndDrawCallsAtEveryZoom) {
    constexpr int kW = 540, kH = 960;
    ASSERT_TRUE(target.Create(kW, kH, 0));
    engine->app().screenWidth = kW;
    engine->app().screenHeight = kH;
    constexpr int kCells = 50;
    const float pitchX = 2 * island_art::kInnerRadius, pitchZ = 1.5f * island_art::kOuterRadius;
    GameObject* board = scene().CreateObject("Board");
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            GameObject* tile = board->CreateChild("Tile");
            tile->transform().localPosition = {(float(c) + 0.5f * float(r % 2)) * pitchX, 0, float(r) * pitchZ};
            int edges[6];
            for (int e = 0; e < 6; ++e) {
                const int k = (r * 5 + c * 3 + e * 7) % 13;
                edges[e] = k == 12 ? island_art::kEdgeNone : k + 1;
            }
            BuildTileVisual(*tile->CreateChild("Visual"), edges, 0);
        }
    const Vec3 centre{25 * pitchX, 0, 25 * pitchZ};
    GameObject* camGo = scene().CreateObject("Camera");
    const Quat rot = Quat::Euler({50, 0, 0});
    camGo->transform().localRotation = rot;
    camGo->transform().localPosition = centre - rot * Vec3{0, 0, 900};
    Camera* cam = camGo->AddComponent<Camera>();
    cam->farClip = 3000;

    struct Case {
        const char* label;
        float orthographicSize;  // 480 / size pixels per unit
        long long maxTriangles;
        int maxDrawCalls;
        bool lowDetail, merged;
    };
    // (a chunk across the border of the view is drawn renderer by renderer, so near views merge
    // little; the whole board in view is merged nearly all)
    const Case cases[] = {
        {"near, full detail", 20, 45000, 20, false, false},  // 24 px per unit: a few dozen tiles in view
        {"first view", 60, 60000, 20, true, false},          // 8: a few hundred, the far-off stand-ins
        {"the whole board", 420, 45000, 150, true, true},    // 1.1: all 2 500 tiles, flat tops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cam->orthographicSize = c.orthographicSize;
        // long enough for every renderer to rest and every chunk to be built
        for (int f = 0; f < Renderer::kRestFrames + 60; ++f) Draw(kW, kH);
        const RenderStats& st = renderer->stats();
        EXPECT_LE(st.triangles, c.maxTriangles);
        EXPECT_LE(st.drawCalls, c.maxDrawCalls);
        EXPECT_EQ(st.lodInstances > 0, c.lowDetail);
        if (c.merged) {
            EXPECT_GT(st.chunkedInstances, 2500 * 7 / 2);
        }
        EXPECT_EQ(st.chunkBuilds, 0);                           // nothing changes: nothing is built again
        EXPECT_GT(st.meshInstances + st.chunkedInstances, 60);  // the board is in view
    }
}

}  // namespace
