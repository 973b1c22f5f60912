// The birds, the spinning objects and the camera follower, on a manual clock with the spawner's
// own seeded random stream: a small scene with a camera far from the world's origin, so a bird
// sent to the origin by mistake shows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/ambience/BirdController.h"
#include "game/ambience/BirdsSpawner.h"
#include "game/ambience/CameraMovementDuplicator.h"
#include "game/ambience/Rotate.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"

namespace {

using eng::Vec3;

constexpr double kFrame = 0.1;
const Vec3 kCameraAt{300, 92, 250};

class AmbienceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerSettings::Get().Reset();
        camObj = engine.scene()->CreateObject("Main Camera");
        camObj->transform().localPosition = kCameraAt;
        camera = camObj->AddComponent<eng::Camera>();
    }
    void TearDown() override { PlayerSettings::Get().Reset(); }

    // A spawner with a pool of plain birds; the first frame fills the pool and starts the first
    // spawn. Birds set out by that routine are taken down again when `quiet`.
    BirdsSpawner* MakeSpawner(uint64_t seed = 1, bool quiet = true) {
        spawner = engine.scene()->CreateObject("BirdsSpawner")->AddComponent<BirdsSpawner>();
        spawner->camera = &camObj->transform();
        spawner->random.Seed(seed);
        spawner->birdTemplate = [](eng::GameObject& root) { root.AddComponent<BirdController>()->speed_origin = 10; };
        engine.Step(kFrame);
        if (quiet)
            for (BirdController* b : spawner->birds)
                if (b->movement) b->HideBird();
        return spawner;
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Step(kFrame);
    }
    std::vector<BirdController*> Flying() const {
        std::vector<BirdController*> out;
        for (BirdController* b : spawner->birds)
            if (b->gameObject()->activeSelf()) out.push_back(b);
        return out;
    }
    // Keeps `n` birds in the air (the first ones of the pool).
    void FillPool(int n) {
        for (BirdController* b : spawner->birds)
            if (b->movement) b->HideBird();
        for (int i = 0; i < n; ++i) spawner->birds[size_t(i)]->SpawnBird(kCameraAt);
    }
    static Vec3 Pos(const BirdController* b) { return b->transform().position(); }
    static float Horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    eng::Engine engine;
    eng::GameObject* camObj = nullptr;
    eng::Camera* camera = nullptr;
    BirdsSpawner* spawner = nullptr;
};

// ---------------------------------------------------------------- one bird

TEST_F(AmbienceTest, ABirdSetsOutAtFlightHeightFacingTheMiddleOfTheViewAndFliesStraight) {
    MakeSpawner();
    BirdController* b = spawner->birds[0];
    const Vec3 from{260, 40, 180};
    b->SpawnBird(from);
    EXPECT_TRUE(b->movement);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    const Vec3 start = Pos(b);
    EXPECT_FLOAT_EQ(start.x, 260);
    EXPECT_FLOAT_EQ(start.y, BirdController::kFlightHeight);
    EXPECT_FLOAT_EQ(start.z, 180 + BirdController::kViewAhead);
    EXPECT_GE(b->speed, 8.0f);
    EXPECT_LE(b->speed, 12.0f);
    const Vec3 centre{kCameraAt.x, BirdController::kFlightHeight, kCameraAt.z + BirdController::kViewAhead};
    const Vec3 want = (centre - start).Normalized();
    const Vec3 heading = b->transform().forward();
    EXPECT_NEAR(heading.x, want.x, 1e-4);
    EXPECT_NEAR(heading.y, 0, 1e-4);
    EXPECT_NEAR(heading.z, want.z, 1e-4);

    Advance(2.0);
    const Vec3 now = Pos(b);
    EXPECT_NEAR(Vec3::Distance(now, start), b->speed * 2.0f, 1e-2);
    EXPECT_NEAR(now.y, BirdController::kFlightHeight, 1e-4);
}

TEST_F(AmbienceTest, ABirdIsHiddenOnceItIsMoreThan200UnitsFromTheMiddleOfTheView) {
    MakeSpawner();
    BirdController* b = spawner->birds[0];
    // Set out from the middle of the view itself: it heads north and its distance grows evenly.
    b->SpawnBird({kCameraAt.x, 0, kCameraAt.z});
    const double leaves = BirdController::kRange / b->speed;
    Advance(std::floor(leaves / kFrame) * kFrame - kFrame);
    ASSERT_TRUE(b->movement) << "hidden before it left the range";
    EXPECT_LE(Vec3::Distance(Pos(b), b->ViewCentre()), BirdController::kRange);
    Advance(2 * kFrame);
    EXPECT_FALSE(b->movement);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(AmbienceTest, WingsBeatWhileABirdFlies) {
    MakeSpawner();
    BirdController* b = spawner->birds[0];
    eng::GameObject* left = b->gameObject()->CreateChild("WingL");
    eng::GameObject* right = b->gameObject()->CreateChild("WingR");
    b->wingLeft = &left->transform();
    b->wingRight = &right->transform();
    b->SpawnBird(kCameraAt);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0 / 60);
        low = std::min(low, b->WingAngle());
        high = std::max(high, b->WingAngle());
        // The two wings mirror each other about the body.
        const Vec3 l = left->transform().localRotation * Vec3{-1, 0, 0};
        const Vec3 r = right->transform().localRotation * Vec3{1, 0, 0};
        ASSERT_NEAR(l.y, r.y, 1e-4);
        ASSERT_NEAR(l.x, -r.x, 1e-4);
    }
    EXPECT_GT(high - low, 10.0f) << "the wings hardly moved in a second";
}

// ---------------------------------------------------------------- where birds set out

TEST_F(AmbienceTest, BirdsSetOutRadiusUnitsFromTheCameraAcrossTheBoard) {
    MakeSpawner(7);
    std::set<int> quadrants;
    for (int i = 0; i < 500; ++i) {
        const Vec3 p = spawner->GetAroundPos();
        ASSERT_NEAR(p.y, kCameraAt.y, 1e-3);
        ASSERT_NEAR(Horizontal(p, kCameraAt), float(spawner->radius), 1e-3);
        quadrants.insert((p.x > kCameraAt.x ? 1 : 0) + (p.z > kCameraAt.z ? 2 : 0));
    }
    EXPECT_EQ(quadrants.size(), 4u) << "birds come from every side";
}

// ---------------------------------------------------------------- the pool

TEST_F(AmbienceTest, WithAll25InFlightFurtherSpawnsDoNothingUntilOneHasFlownOut) {
    MakeSpawner(3);
    ASSERT_EQ(spawner->birds.size(), size_t(BirdsSpawner::kPoolSize));
    for (int i = 0; i < BirdsSpawner::kPoolSize; ++i) spawner->SpawnBird();
    ASSERT_EQ(spawner->FlyingCount(), BirdsSpawner::kPoolSize);
    std::vector<Vec3> before;
    for (BirdController* b : spawner->birds) before.push_back(Pos(b));
    const int started = spawner->SpawnsStarted();

    spawner->SpawnBird();
    spawner->SpawnBirdGroup(3);
    EXPECT_EQ(spawner->SpawnsStarted(), started);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Pos(spawner->birds[i]), before[i]) << "bird " << i;

    // Time passes (the routine tries again meanwhile): nothing new sets out while all fly.
    int frames = 0;
    while (spawner->FlyingCount() == BirdsSpawner::kPoolSize && frames < 2000) {
        engine.Step(kFrame);
        ++frames;
        ASSERT_EQ(spawner->SpawnsStarted(), started);
    }
    ASSERT_LT(spawner->FlyingCount(), BirdsSpawner::kPoolSize) << "no bird ever left";
    const int flying = spawner->FlyingCount();
    spawner->SpawnBird();
    EXPECT_EQ(spawner->FlyingCount(), flying + 1);
    EXPECT_EQ(spawner->SpawnsStarted(), started + 1);
}

struct FlockCase {
    int freeBirds;  // in the pool before the flock sets out
    int amount;
    uint64_t seed;
};

class Flocks : public AmbienceTest, public ::testing::WithParamInterface<FlockCase> {};

// Each member takes the first bird free at that moment; one with none free is left out, and the
// others still fly beside the leader's place (never beside the world's origin).
TEST_P(Flocks, MembersSetOutWithin5UnitsOfTheLeaderInXAndZ) {
    const FlockCase c = GetParam();
    MakeSpawner(c.seed);
    FillPool(BirdsSpawner::kPoolSize - c.freeBirds);
    std::vector<BirdController*> freeBefore;
    for (BirdController* b : spawner->birds)
        if (!b->gameObject()->activeSelf()) freeBefore.push_back(b);
    std::vector<Vec3> restingAt;
    for (BirdController* b : freeBefore) restingAt.push_back(Pos(b));

    spawner->SpawnBirdGroup(c.amount);

    const int expected = std::min(c.freeBirds, c.amount);
    std::vector<BirdController*> started;
    for (BirdController* b : freeBefore)
        if (b->movement) started.push_back(b);
    ASSERT_EQ(int(started.size()), expected);
    // In pool order: the first free birds, the leader first.
    for (int i = 0; i < expected; ++i) EXPECT_EQ(started[size_t(i)], freeBefore[size_t(i)]);
    for (size_t i = size_t(expected); i < freeBefore.size(); ++i)
        EXPECT_EQ(Pos(freeBefore[i]), restingAt[i]) << "a bird left out was moved";
    if (started.empty()) return;
    const Vec3 leader = Pos(started[0]);
    // The leader sets out radius units from the camera (moved north by the view's reach).
    EXPECT_NEAR(Horizontal(leader - Vec3{0, 0, BirdController::kViewAhead}, kCameraAt), float(spawner->radius), 1e-2);
    for (size_t i = 1; i < started.size(); ++i) {
        const Vec3 p = Pos(started[i]);
        EXPECT_LE(std::fabs(p.x - leader.x), BirdsSpawner::kFlockSpread) << "member " << i;
        EXPECT_LE(std::fabs(p.z - leader.z), BirdsSpawner::kFlockSpread) << "member " << i;
        EXPECT_FLOAT_EQ(p.y, BirdController::kFlightHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Flocks,
                         ::testing::Values(FlockCase{25, 2, 1}, FlockCase{25, 3, 2}, FlockCase{25, 3, 3},
                                           FlockCase{25, 12, 4},  // a wide flock: spread stays within 5
                                           FlockCase{2, 3, 5},    // the third member finds no bird
                                           FlockCase{1, 3, 6},    // only the leader flies
                                           FlockCase{0, 3, 7}));  // nobody: nothing moves

// ---------------------------------------------------------------- the spawning routine

TEST_F(AmbienceTest, TheRoutineSendsSinglesAndFlocksEvery10To29Seconds) {
    MakeSpawner(11, false);
    const int first = spawner->SpawnsStarted();
    ASSERT_GE(first, 1) << "the first spawn comes at once";
    ASSERT_LE(first, 3);
    std::vector<double> at;
    std::set<int> sizes;
    int last = first;
    for (int frame = 0; frame < 20 * 60 * 10; ++frame) {  // twenty minutes
        engine.Step(kFrame);
        if (spawner->SpawnsStarted() != last) {
            at.push_back(engine.clock().time());
            sizes.insert(spawner->SpawnsStarted() - last);
            last = spawner->SpawnsStarted();
        }
    }
    ASSERT_GT(at.size(), 30u);
    double prev = kFrame;  // the first spawn's frame
    for (double t : at) {
        const double gap = t - prev;
        EXPECT_GE(gap, BirdsSpawner::kWaitMin - 1e-6);
        EXPECT_LE(gap, BirdsSpawner::kWaitMax + kFrame + 1e-6);
        EXPECT_NEAR(gap, std::round(gap), kFrame + 1e-6) << "waits are whole seconds";
        prev = t;
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

// ---------------------------------------------------------------- reduced motion

TEST_F(AmbienceTest, ReducedMotionTakesTheBirdsDownAndSendsNoneUntilItIsOff) {
    MakeSpawner(5);
    for (int i = 0; i < 4; ++i) spawner->SpawnBird();
    ASSERT_EQ(spawner->FlyingCount(), 4);

    PlayerSettingsValues v = PlayerSettings::Get().values();
    v.reducedMotion = true;
    PlayerSettings::Get().Set(v);
    EXPECT_EQ(spawner->FlyingCount(), 0) << "birds in the air stay up";
    for (BirdController* b : spawner->birds) EXPECT_FALSE(b->movement);

    const int started = spawner->SpawnsStarted();
    spawner->SpawnBird();
    spawner->SpawnBirdGroup(3);
    Advance(120);  // several turns of the routine
    EXPECT_EQ(spawner->SpawnsStarted(), started);
    EXPECT_EQ(spawner->FlyingCount(), 0);

    v.reducedMotion = false;
    PlayerSettings::Get().Set(v);
    Advance(BirdsSpawner::kWaitMax + 1);
    EXPECT_GT(spawner->SpawnsStarted(), started);
    EXPECT_GT(spawner->FlyingCount(), 0);
}

// ---------------------------------------------------------------- spinning

struct SpinCase {
    bool reducedMotion;
    float startYaw;
    double seconds;
    float expectedYaw;
};

class Spinning : public AmbienceTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinning, Turns100DegreesASecondAboutItsOwnY) {
    const SpinCase c = GetParam();
    PlayerSettingsValues v;
    v.reducedMotion = c.reducedMotion;
    PlayerSettings::Get().Set(v);
    eng::GameObject* obj = engine.scene()->CreateObject("Sails");
    obj->transform().SetLocalEulerAngles({0, c.startYaw, 0});
    auto* spin = obj->AddComponent<Rotate>();
    engine.Step(0);  // starts: takes the object's angles
    EXPECT_NEAR(spin->angle.y, c.startYaw, 1e-3);
    for (double t = 0; t < c.seconds - 1e-9; t += 1.0 / 50) engine.Step(1.0 / 50);
    EXPECT_NEAR(spin->angle.y, c.expectedYaw, 0.05);
    // The object wears the angle: its forward turned by the expected yaw.
    const Vec3 f = obj->transform().localRotation * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, std::sin(c.expectedYaw * eng::kDeg2Rad), 1e-3);
    EXPECT_NEAR(f.z, std::cos(c.expectedYaw * eng::kDeg2Rad), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, Spinning,
                         ::testing::Values(SpinCase{false, 0, 1.0, 100}, SpinCase{false, 30, 0.5, 80},
                                           SpinCase{false, 0, 4.0, 40},  // past a whole turn
                                           SpinCase{true, 30, 2.0, 30}));

// ---------------------------------------------------------------- the camera follower

TEST_F(AmbienceTest, TheFollowerCopiesTheMainCamerasZoomEveryFrame) {
    eng::GameObject* second = camObj->CreateChild("Second Camera");
    auto* own = second->AddComponent<eng::Camera>();
    own->depth = 1;
    own->orthographicSize = 10;
    auto* follower = second->AddComponent<CameraMovementDuplicator>();
    follower->mainCamera = camera;
    camera->orthographicSize = 64;
    engine.Step(kFrame);
    EXPECT_EQ(follower->thisCamera, own) << "finds its own camera";
    EXPECT_FLOAT_EQ(own->orthographicSize, 64);
    for (float zoom : {28.0f, 120.0f, 47.5f}) {
        camera->orthographicSize = zoom;
        engine.Step(kFrame);
        EXPECT_FLOAT_EQ(own->orthographicSize, zoom);
        EXPECT_FLOAT_EQ(camera->orthographicSize, zoom) << "the main camera is only read";
    }
    EXPECT_EQ(eng::Camera::main(), camera);
}

}  // namespace
