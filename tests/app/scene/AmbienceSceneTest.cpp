// The ambience in the running game scene: birds on their own layer and camera, crossing the view
// now and then, and a windmill turning on every wheat tile.
#include <vector>

#include "app/scene/AmbienceScene.h"
#include "game/ambience/BirdController.h"
#include "game/ambience/BirdsSpawner.h"
#include "game/ambience/Rotate.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// Checks the ambience of a live game scene in two ways. The first test goes from the spawner's
// pool to the birds' meshes, then the two cameras, and ends with two simulated minutes of flight.
// The second places a wheat and a houses tile by way of their cards and counts the spinners under
// each cell. Time moves on when a test advances the app, so each wait has to come before the check
// that relies on it.
class AmbienceSceneTest : public GameSceneTest {};

TEST_F(AmbienceSceneTest, BirdsCrossTheViewOnTheirOwnLayerDrawnByACameraThatFollowsTheZoom) {
    BirdsSpawner* spawner = BirdsSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->birds.size(), size_t(BirdsSpawner::kPoolSize));
    for (BirdController* b : spawner->birds) {
        std::vector<eng::MeshRenderer*> parts;
        b->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(parts, true);
        ASSERT_EQ(parts.size(), 3u) << "body and two wings";
        for (eng::MeshRenderer* r : parts) {
            EXPECT_EQ(r->gameObject()->layer, kBirdsLayer);
            EXPECT_GE(r->mesh, 0);
        }
    }
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->cullingMask & (1 << kBirdsLayer), 0) << "the main camera would draw the birds under the tiles";
    eng::GameObject* birdsCamObj = main->gameObject()->Find("Birds Camera");
    ASSERT_NE(birdsCamObj, nullptr);
    auto* birdsCam = birdsCamObj->GetComponent<eng::Camera>();
    EXPECT_EQ(birdsCam->cullingMask, 1 << kBirdsLayer);
    EXPECT_GT(birdsCam->depth, main->depth);

    // The zoom is written on the main camera alone; the short advance gives the birds' camera a
    // frame in which to copy it.
    main->orthographicSize = 41;
    app.Advance(0.05);
    EXPECT_FLOAT_EQ(birdsCam->orthographicSize, 41);

    // Over two minutes, birds come into the view on their own, at flight height.
    const eng::Application& a = app.engine().app();
    // Counts samples, not birds: one bird that stays in view for two seconds adds 8.
    int seenOnScreen = 0;
    for (int i = 0; i < 120 * 4; ++i) {
        app.Advance(0.25);
        for (BirdController* b : spawner->birds) {
            // A bird without a movement is not flying, so neither its height nor its place on the
            // screen says anything.
            if (!b->movement) continue;
            ASSERT_FLOAT_EQ(b->transform().position().y, BirdController::kFlightHeight);
            const eng::Vec3 s = main->WorldToScreenPoint(b->transform().position());
            seenOnScreen += s.x >= 0 && s.y >= 0 && s.x < float(a.screenWidth) && s.y < float(a.screenHeight);
        }
    }
    EXPECT_GT(spawner->SpawnsStarted(), 3);
    EXPECT_GT(seenOnScreen, 0) << "no bird ever crossed the view";
}

TEST_F(AmbienceSceneTest, AWheatTileCarriesATurningWindmillAndOtherTilesNone) {
    AddCards(2, 0);  // wheat
    AddCards(0, 0);  // houses
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    // Once the wheat tile is accepted its card has left the stack, so index 0 below means the
    // houses card.
    app.Advance(1.2);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(3));
    Accept();
    app.Advance(1.2);

    auto spinnersOn = [&](int index) {
        std::vector<Rotate*> found;
        cell(index).gameObject()->GetComponentsInChildren<Rotate>(found);
        return found;
    };
    const std::vector<Rotate*> wheat = spinnersOn(CastleNeighbour(0));
    ASSERT_EQ(wheat.size(), 1u) << "one windmill on a wheat tile";
    EXPECT_TRUE(spinnersOn(CastleNeighbour(3)).empty()) << "houses have no windmill";
    EXPECT_TRUE(spinnersOn(HexTilesBuilder::kCastleCellIndex).empty());
    const float before = wheat[0]->angle.y;
    app.Advance(0.5);
    // Half a second turns it by about 50 degrees. Adding 360 before the remainder keeps the result
    // right across a full turn: from 340 to 30 gives -310 + 360 = 50.
    EXPECT_NEAR(std::fmod(wheat[0]->angle.y - before + 360.0f, 360.0f), 50.0f, 1.0f);
}

}  // namespace
