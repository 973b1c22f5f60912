// The game scene fed what a hostile tester (or a damaged save) would feed it.
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/Runner.h"
#include "app/scene/DeveloperMenu.h"
#include "game/hex/HexCoordinates.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

using nlohmann::json;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The cases reach the game two ways: directly through the fixture's grid, builder and data, or as
// JSON lines through the runner. Both act on the same app, so the effect of a command can be
// checked on the board afterwards.
class HostileInput : public GameSceneTest {
  protected:
    // The runner builds the developer menu in every build (orvale_game_runner turns it on), and
    // these cases drive it; without it a Release build would leave it out of the scene.
    void SetUp() override {
        // The flag is not tied to this fixture, so its old value is kept for TearDown. It has to
        // be set before the base SetUp, which loads the scene.
        devMenuWas = DeveloperMenuEnabled();
        SetDeveloperMenuEnabled(true);
        GameSceneTest::SetUp();
        orvale::GameRunner::AddCommands(runner, app);
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        SetDeveloperMenuEnabled(devMenuWas);
    }
    bool devMenuWas = false;
    // A reply that is not valid JSON makes parse throw, which fails the case.
    json Ask(const std::string& line) { return json::parse(runner.HandleLine(line)); }
    int BuiltCells() {
        int n = 0;
        // Empty slots in the grid are skipped; each built cell adds 1.
        for (HexCell* c : grid().cells) n += c && c->hexState == HexCell::builded;
        return n;
    }
    // Declared in the derived class, so it is built after the app it refers to and destroyed
    // before it.
    orvale::Runner runner{app};
};

// Positions that are not finite or lie far beyond the board used to reach an unchecked float to
// integer conversion (undefined) and then an overflowing sum.
TEST_F(HostileInput, PositionsFarOffOrNotFiniteLieOnNoCell) {
    // 3e9 is finite but above the largest 32-bit integer, 2147483647; 1e20 is beyond 64 bits as
    // well.
    const float far[] = {kInf, -kInf, kNaN, 1e20f, -1e20f, std::numeric_limits<float>::max(), 3e9f};
    // Each value is tried in x alone, in z alone and in both, with 300 as the ordinary coordinate.
    for (float v : far)
        for (const eng::Vec3 p : {eng::Vec3{v, 0, 300}, eng::Vec3{300, 0, v}, eng::Vec3{v, 0, v}}) {
            const HexCoordinates c = HexCoordinates::FromPosition(p);
            EXPECT_EQ(grid().IndexOf(c), -1) << p.x << ", " << p.z;
            EXPECT_EQ(grid().FindCellByPosition({p.x, p.z}), nullptr) << p.x << ", " << p.z;
        }
    // The board itself is untouched by the limit.
    EXPECT_EQ(grid().IndexOf(HexCoordinates::FromPosition(HexCoordinates::CellCentre(25, 25))), 1275);
}

TEST_F(HostileInput, AStoredTileAtANonFinitePositionIsSkippedAtLoad) {
    const int built = BuiltCells();
    const size_t stored = data().hexTiles.size();
    const eng::Vec2 bad[] = {{kInf, 0}, {0, -kInf}, {kNaN, kNaN}, {1e20f, 300}, {-1e20f, -1e20f}};
    for (const eng::Vec2 p : bad) data().AddHexTile(p, 0, 0, -1, -1, 0);
    // Starting at the old size loads just the entries added above, not the tiles stored before.
    for (size_t i = stored; i < data().hexTiles.size(); ++i) builder().PlaceBuildingFromLoad(int(i));
    app.Advance(0.6);
    EXPECT_EQ(BuiltCells(), built);
    EXPECT_EQ(Ask("{\"cmd\":\"state\"}")["ok"], true);
}

TEST_F(HostileInput, ATapFarOffTheScreenReachesNoCell) {
    AddCards(0, 0);
    // With a card chosen, a tap that reached a buildable cell would put a tile down, so the checks
    // below have something to catch.
    ASSERT_TRUE(TapCard(0));
    app.Advance(0.1);
    const int built = BuiltCells();
    // 3.4e38 lies just under the largest float, so it stays finite.
    for (const char* line : {"{\"cmd\":\"tap\",\"x\":1e20,\"y\":500}", "{\"cmd\":\"tap\",\"x\":500,\"y\":-1e20}",
                             "{\"cmd\":\"tap\",\"x\":3.4e38,\"y\":3.4e38}"}) {
        EXPECT_EQ(Ask(line)["ok"], true) << line;
        // As long as PlaceOn waits for a tile to stand.
        app.Advance(0.5);
    }
    EXPECT_EQ(BuiltCells(), built);
    EXPECT_FALSE(builder().tileStanding());
}

TEST_F(HostileInput, GameCommandsRefuseWhatTheyWouldHaveToGuess) {
    struct Case {
        const char* line;
        const char* errorPart;
    };
    // Several values would look valid after a careless conversion: 4294967301 is 2^32 + 5 and
    // becomes 5 in 32 bits, inside 1 to 100; 18446744073709551615 becomes -1 as a signed 64-bit
    // number; 1e39 overflows a float to infinity.
    const Case cases[] = {
        {"{\"cmd\":\"add_card\",\"groupNr\":0,\"tileNr\":true}", "'tileNr' must be a whole number"},
        {"{\"cmd\":\"add_card\",\"groupNr\":0,\"count\":4294967301}", "'count' must be a whole number from 1 to 100"},
        {"{\"cmd\":\"add_card\",\"groupNr\":0.0}", "'groupNr' must be a whole number"},
        {"{\"cmd\":\"add_card\"}", "missing whole number 'groupNr'"},
        {"{\"cmd\":\"add_card\",\"groupNr\":0,\"attachedNodePos\":\"3\",\"attachedNodeID\":1}",
         "'attachedNodePos' must be a whole number"},
        {"{\"cmd\":\"hold\"}", "missing number 'seconds'"},
        {"{\"cmd\":\"hold\",\"seconds\":1e39}", "'seconds' must be a number from 0 to 1000000"},
        {"{\"cmd\":\"tap_cell\",\"index\":18446744073709551615}", "'index' must be a whole number"},
        {"{\"cmd\":\"cell_point\"}", "missing whole number 'index'"},
        {"{\"cmd\":\"dev_menu\",\"open\":\"yes\"}", "'open' must be true or false"},
        {"{\"cmd\":\"load\",\"scene\":999}", "there is no scene 999"},
        {"{\"cmd\":\"add_card\",\"cmd\":\"state\",\"groupNr\":0}", "appears twice"},
    };
    const size_t cards = stack().cards.size();
    for (const Case& c : cases) {
        const json a = Ask(c.line);
        EXPECT_EQ(a["ok"], false) << c.line;
        // A reply without an error gives an empty string here, so the search fails the check
        // instead of throwing.
        EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << c.line << "\n  got: " << a.dump();
    }
    // A refused command must not have added cards before it was refused.
    EXPECT_EQ(stack().cards.size(), cards);
    ASSERT_NE(HexGrid::Instance(), nullptr) << "the game scene is still there";
    // The same command with good arguments works, so the refusals above came from the arguments.
    EXPECT_EQ(Ask("{\"cmd\":\"add_card\",\"groupNr\":0,\"count\":2}")["ok"], true);
    EXPECT_EQ(Ask("{\"cmd\":\"dev_menu\",\"open\":false}")["open"], false);
}

}  // namespace
