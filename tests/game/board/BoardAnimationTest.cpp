// The board's small animations in the game scene, played by the real tweens: buildable markers
// flying in and growing back, tiles dropping in, bobbing on accept, rising and sinking for a
// replacement, and the red glow markers on mismatched edges.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/board/HexEdgeGlowController.h"
#include "game/groups/HexMeshController.h"
#include "game/hex/HexMetrics.h"
#include "platform/render/model/MeshRenderer.h"
#include "tests/app/scene/GameSceneFixture.h"
#include "tests/game/groups/BoardFixture.h"

namespace {

constexpr int kCastle = HexTilesBuilder::kCastleCellIndex;

float Dist(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

class BoardAnimationTest : public GameSceneTest {
  protected:
    int Across(int index, int edge) { return cell(index).indexes[size_t(HexMetrics::slotOfEdge[size_t(edge)])]; }
    eng::GameObject* Marker(int index) { return cell(index).tile_canBuild; }
    eng::Transform& Tile(int index) { return cell(index).hexMeshController->transform(); }
    std::vector<eng::GameObject*> ActiveGlows() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* g : grid().hex_edge_glows)
            if (g->activeSelf()) out.push_back(g);
        return out;
    }
    // Frames until the placement's tile stands on its cell; the seconds that took.
    double WaitForTile(double limit = 1.0) {
        double t = 0;
        while (!builder().tileStanding() && t < limit) t += app.frameTime() * app.Advance(app.frameTime());
        return t;
    }
};

TEST_F(BoardAnimationTest, MarkersFlyInFromTheNewTileAndOnlyOnNewlyBuildableCells) {
    const int se = Across(kCastle, 0);
    // Neighbours of the new tile: some were buildable already (they touch the castle), the
    // others become buildable with the accept.
    std::vector<int> already, fresh;
    std::map<int, eng::Vec3> restLocal;
    for (int e = 0; e < 6; ++e) {
        int n = Across(se, e);
        if (n == kCastle) continue;
        (cell(n).hexState == HexCell::canBuild ? already : fresh).push_back(n);
        restLocal[n] = Marker(n)->transform().localPosition;
    }
    ASSERT_EQ(already.size(), 2u);
    ASSERT_EQ(fresh.size(), 3u);
    app.Advance(1.2);  // the castle's own markers have landed
    std::map<int, eng::Vec3> alreadyAt;
    for (int n : already) alreadyAt[n] = Marker(n)->transform().position();

    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(se);
    const eng::Vec3 from = cell(se).transform().position();
    ASSERT_TRUE(TapButton("Accept"));  // one frame
    for (int n : fresh) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cell(n).hexState, HexCell::canBuild);
        eng::GameObject* m = Marker(n);
        EXPECT_TRUE(m->activeSelf());
        EXPECT_NEAR(m->transform().position().x, from.x, 1e-3f);
        EXPECT_NEAR(m->transform().position().y, -0.56f, 1e-3f);
        EXPECT_NEAR(m->transform().position().z, from.z, 1e-3f);
        EXPECT_NEAR(m->transform().localScale.x, 0.8f, 1e-4f);
    }
    // Half a second's wait before the flight.
    app.Advance(0.45);
    for (int n : fresh) EXPECT_LT(Dist(Marker(n)->transform().position(), {from.x, -0.56f, from.z}), 1e-3f);
    app.Advance(0.3);
    for (int n : fresh) {
        eng::Vec3 rest = cell(n).transform().position() + restLocal[n];
        eng::Vec3 p = Marker(n)->transform().position();
        EXPECT_GT(Dist(p, {from.x, -0.56f, from.z}), 0.1f);
        EXPECT_GT(Dist(p, rest), 0.1f);
    }
    app.Advance(0.3);  // 0.5 s wait + 0.5 s flight
    for (int n : fresh) {
        SCOPED_TRACE(n);
        EXPECT_LT(Dist(Marker(n)->transform().localPosition, restLocal[n]), 1e-3f);
        EXPECT_NEAR(Marker(n)->transform().localScale.x, 0.956f, 1e-4f);
        EXPECT_TRUE(Marker(n)->activeSelf());
    }
    // Cells that were buildable before kept their marker where it stood all along.
    for (int n : already) {
        EXPECT_LT(Dist(Marker(n)->transform().position(), alreadyAt[n]), 1e-4f);
        EXPECT_TRUE(Marker(n)->activeSelf());
    }
    // The new tile's own marker is gone.
    EXPECT_FALSE(Marker(se)->activeSelf());
}

TEST_F(BoardAnimationTest, AMarkerShrinksAwayUnderATileAndGrowsBackInPlaceOnCancel) {
    app.Advance(1.2);
    const int target = CastleNeighbour(2);
    eng::GameObject* m = Marker(target);
    ASSERT_TRUE(m->activeSelf());
    const eng::Vec3 rest = m->transform().position();
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(TapCell(target));
    app.Advance(0.2);
    EXPECT_TRUE(m->activeSelf());
    EXPECT_GT(m->transform().localScale.x, 0.0f);
    EXPECT_LT(m->transform().localScale.x, 0.956f);
    app.Advance(0.25);
    EXPECT_FALSE(m->activeSelf());
    EXPECT_NEAR(m->transform().localScale.x, 0.0f, 1e-4f);
    WaitForTile();
    ASSERT_TRUE(builder().tileStanding());

    ASSERT_TRUE(TapButton("Cancel"));
    app.Advance(0.2);
    EXPECT_TRUE(m->activeSelf());
    EXPECT_GT(m->transform().localScale.x, 0.0f);
    EXPECT_LT(m->transform().localScale.x, 0.956f);
    EXPECT_LT(Dist(m->transform().position(), rest), 1e-4f);  // no flight
    app.Advance(0.25);
    EXPECT_NEAR(m->transform().localScale.x, 0.956f, 1e-4f);
    EXPECT_LT(Dist(m->transform().position(), rest), 1e-4f);
}

TEST_F(BoardAnimationTest, ATileStandsAfterFortyOneHundredthsAndDropsFromHigh) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    const int target = CastleNeighbour(4);
    const eng::Vec3 p = cell(target).transform().position();
    ASSERT_TRUE(TapCell(target));  // the tap is taken on release, in this frame
    app.Advance(0.38);
    EXPECT_FALSE(builder().tileStanding());
    EXPECT_EQ(cell(target).hexMeshController, nullptr);
    const double waited = 0.38 + WaitForTile();
    ASSERT_TRUE(builder().tileStanding());
    EXPECT_NEAR(waited, 0.41, 1.5 / 60);
    eng::Transform& t = Tile(target);
    EXPECT_NEAR(t.position().y, 60.0f, 1e-3f);
    EXPECT_NEAR(t.position().x, p.x, 1e-3f);
    EXPECT_NEAR(t.position().z, p.z, 1e-3f);
    app.Advance(0.1);
    // Out-quint: most of the way down early on.
    EXPECT_LT(t.position().y, 60.0f * 0.5f);
    EXPECT_GT(t.position().y, 0.5f);
    app.Advance(0.31);
    EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t.position().x, p.x, 1e-3f);
}

TEST_F(BoardAnimationTest, AnAcceptedTileBobsUpTwoAndBack) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    const int target = CastleNeighbour(4);
    PlaceOn(target);
    app.Advance(0.5);  // landed
    eng::Transform& t = Tile(target);
    ASSERT_NEAR(t.position().y, 0.0f, 1e-4f);
    ASSERT_TRUE(TapButton("Accept"));
    double at = 0, peakAt = -1;
    float peak = -1;
    while (at < 0.5) {
        at += app.frameTime() * app.Advance(app.frameTime());
        if (t.position().y > peak) {
            peak = t.position().y;
            peakAt = at;
        }
    }
    EXPECT_NEAR(peak, 2.0f, 1e-3f);
    EXPECT_NEAR(peakAt, 0.2, 2.5 / 60);
    EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
}

TEST_F(BoardAnimationTest, ATileAcceptedWhileItStillDropsComesToRestOnTheBoard) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    const int target = CastleNeighbour(4);
    ASSERT_TRUE(TapCell(target));
    WaitForTile();
    ASSERT_TRUE(builder().tileStanding());
    app.Advance(0.05);
    eng::Transform& t = Tile(target);
    ASSERT_GT(t.position().y, 2.0f);  // still on its way down
    ASSERT_TRUE(TapButton("Accept"));
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        app.Advance(app.frameTime());
        peak = std::max(peak, t.position().y);
    }
    EXPECT_NEAR(peak, 2.0f, 1e-3f);  // the bob, from where the drop ends
    EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
}

TEST_F(BoardAnimationTest, BuiltTilesRiseAndSinkForAReplacementAndFlyOffOnCancel) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    const int target = CastleNeighbour(4);
    PlaceOn(target);
    Accept();
    app.Advance(1.0);
    HexCell& c = cell(target);
    eng::Transform& t = Tile(target);
    const eng::Vec3 p = t.position();
    ASSERT_NEAR(p.y, 0.0f, 1e-4f);
    struct Step {
        void (HexCell::*move)();
        double wait;  // seconds before the next step; the movement's own duration or less
        float endY;
    } steps[] = {
        {&HexCell::MeshPositionOnReplace_Anim, 0.2, 5.0f},
        {&HexCell::MeshPositionOnCancelReplace_Anim, 0.2, 0.0f},
        {&HexCell::MeshPositionOnReplace_Anim, 0.1, 5.0f},        // put back half way up:
        {&HexCell::MeshPositionOnCancelReplace_Anim, 0.2, 0.0f},  // it sinks back to the board
        {&HexCell::MeshPositionOnReplace_Anim, 0.2, 5.0f},
        {&HexCell::MeshPositionOnReplace_Anim, 0.2, 10.0f},  // from where it stands
        {&HexCell::EaseMeshOnCancel, 0.4, 60.0f},
    };
    for (const Step& s : steps) {
        const float y0 = t.position().y;
        (c.*s.move)();
        app.Advance(s.wait * 0.5);
        EXPECT_GT(std::fabs(t.position().y - y0), 0.01f);
        EXPECT_GT(std::fabs(t.position().y - s.endY), 0.01f);
        if (s.wait < 0.2) continue;
        app.Advance(s.wait * 0.5 + 1.0 / 60);
        EXPECT_NEAR(t.position().y, s.endY, 1e-4f);
        EXPECT_NEAR(t.position().x, p.x, 1e-4f);
        EXPECT_NEAR(t.position().z, p.z, 1e-4f);
    }
}

TEST_F(BoardAnimationTest, GlowMarkersBobOnMismatchedEdgesAndFollowTheTurns) {
    // Houses shape 0 west of the castle: its blank east edge (5) faces the castle's houses edge.
    const int west = Across(kCastle, 2);
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(west);
    std::vector<eng::GameObject*> glows = ActiveGlows();
    ASSERT_EQ(glows.size(), 1u);
    eng::GameObject* g = glows[0];
    HexMeshController* tile = cell(west).hexMeshController;
    EXPECT_EQ(g->parent(), tile->nodes_edge_transforms[5]->gameObject());
    EXPECT_LT(Dist(g->transform().localPosition, {0, -1.9f, 0}), 1e-4f);
    // Turned to look across the ground at the tile's centre.
    eng::Vec3 f = g->transform().forward();
    eng::Vec3 to = cell(west).transform().position() - g->transform().position();
    float len = std::sqrt(to.x * to.x + to.z * to.z);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_GT((f.x * to.x + f.z * to.z) / len, 0.999f);
    auto* ctl = g->GetComponent<HexEdgeGlowController>();
    ASSERT_NE(ctl, nullptr);
    ASSERT_NE(ctl->child, nullptr);
    auto* r = ctl->child->gameObject()->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material, grid().hexGlow_mat_red);

    // Up to its height over one duration, down over the next, and again.
    const float d = ctl->duration, h = ctl->height;
    ASSERT_GT(d, 0.0f);
    ASSERT_GT(h, 0.0f);
    float top = 0, low = 1e9f;
    double t = 0;
    for (int cycle = 0; cycle < 2; ++cycle) {
        top = 0;
        low = 1e9f;
        double end = t + 2.0 * d;
        while (t < end - 1e-9) {
            t += app.frameTime() * app.Advance(app.frameTime());
            float y = ctl->child->localPosition.y;
            top = std::max(top, y);
            if (t > end - d * 0.5) low = std::min(low, y);
        }
        EXPECT_NEAR(top, h, h * 0.01f) << cycle;
        EXPECT_NEAR(low, 0.0f, h * 0.05f) << cycle;
    }

    // One step right: the blank edge 5 still faces the castle's houses; one step further left of
    // the start the houses edge does, and no glow is left.
    builder().RotateBuilding("R");
    EXPECT_EQ(ActiveGlows().size(), 1u);
    app.Advance(0.45);
    builder().RotateBuilding("L");
    app.Advance(0.45);
    builder().RotateBuilding("L");
    EXPECT_TRUE(ActiveGlows().empty());
    EXPECT_EQ(g->parent(), nullptr);
    EXPECT_FALSE(ctl->idleRunning());
    EXPECT_NEAR(ctl->child->localPosition.y, 0.0f, 1e-6f);
    app.Advance(0.45);
    builder().RotateBuilding("L");  // blank again on edge 5
    EXPECT_EQ(ActiveGlows().size(), 1u);
    app.Advance(0.45);
    ASSERT_TRUE(TapButton("Cancel"));
    EXPECT_TRUE(ActiveGlows().empty());
    for (eng::GameObject* o : grid().hex_edge_glows) EXPECT_EQ(o->parent(), nullptr);
}

}  // namespace

namespace {

TEST(BuildableMarker, ShownAgainInPlaceEvenWhenItsFlightWasCutShort) {
    // A cell made buildable by a replacement takes a tile at once, while its marker is still
    // on its way in from the neighbour; the placement is then cancelled.
    BoardFixture b(8, 8);
    const int32_t a = b.IndexAt(3, 3);
    b.Build(a, {1, 1, 1, 1, 1, 1});
    b.Settle();
    const int32_t east = b.Across(a, 5);
    HexCell* c = b.Cell(east);
    eng::GameObject* m = c->tile_canBuild;
    const eng::Vec3 rest = m->transform().localPosition;
    b.Build(east, {1, 1, 1, 1, 1, 1});
    b.Settle();
    b.Remove(east);   // flies in from the first tile
    b.Advance(0.75);  // half way
    ASSERT_GT(Dist(m->transform().localPosition, rest), 0.5f);
    c->SetTileCanBuildRenderer(false, 0);  // the tap that sets a tile
    b.Set(east, {2, 2, 2, 2, 2, 2});
    b.Advance(0.5);
    b.Cancel();
    b.Settle();
    EXPECT_TRUE(m->activeSelf());
    EXPECT_NEAR(m->transform().localScale.x, 0.956f, 1e-4f);
    EXPECT_LT(Dist(m->transform().localPosition, rest), 1e-4f);
}

}  // namespace

namespace {

TEST(GlowPool, SixMarkersServeEveryMismatchOfOneTile) {
    struct Case {
        int32_t ring, mid;
        int glows;
    } cases[] = {
        {1, -1, 6},   // production edges facing blank sides
        {-1, 1, 6},   // blank sides facing production edges
        {1, 2, 6},    // two production types
        {-1, -1, 0},  // blank against blank shows nothing
        {1, 1, 0},    // all matched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ring << " around " << c.mid);
        BoardFixture b(10, 10);
        const int32_t mid = b.IndexAt(4, 4);
        for (int e = 0; e < 6; ++e) b.Build(b.Across(mid, e), {c.ring, c.ring, c.ring, c.ring, c.ring, c.ring});
        b.Settle();
        const std::vector<eng::GameObject*> pool = b.grid->hex_edge_glows;
        ASSERT_EQ(pool.size(), 6u);
        HexCell* cell = b.Set(mid, {c.mid, c.mid, c.mid, c.mid, c.mid, c.mid});
        auto shown = [&] {
            std::set<eng::GameObject*> anchors;
            int n = 0;
            for (eng::GameObject* g : b.grid->hex_edge_glows) {
                if (!g->activeSelf()) continue;
                ++n;
                anchors.insert(g->parent());
                EXPECT_TRUE(g->GetComponent<HexEdgeGlowController>()->idleRunning());
            }
            if (n == 6) {  // one on each of the tile's edge anchors
                std::set<eng::GameObject*> all;
                for (eng::Transform* t : cell->hexMeshController->nodes_edge_transforms) all.insert(t->gameObject());
                EXPECT_EQ(anchors, all);
            }
            return n;
        };
        EXPECT_EQ(shown(), c.glows);
        if (c.glows == 6) {
            EXPECT_EQ(b.grid->PickGlowObjects(), nullptr);
        }
        b.Turn(true);
        EXPECT_EQ(shown(), c.glows);
        b.Advance(0.3);
        EXPECT_EQ(b.grid->hex_edge_glows, pool);  // the same six, reused
        b.Cancel();
        EXPECT_EQ(shown(), 0);
        for (eng::GameObject* g : pool) {
            EXPECT_EQ(g->parent(), nullptr);
            EXPECT_FALSE(g->GetComponent<HexEdgeGlowController>()->idleRunning());
        }
        EXPECT_NE(b.grid->PickGlowObjects(), nullptr);
    }
}

}  // namespace
