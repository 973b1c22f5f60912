// Red edges and a card's dot are explained once: the first time the player meets them after the
// first-run tutorial, and not again, not even after a restart. What was explained lives under a
// key of its own, which may hold anything.
#include "game/lang/Texts.h"
#include "tests/app/notices/NoticesFixture.h"

#include <algorithm>

#include "app/scene/FirstTimeExplanations.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/ui/UI_Panel_Notifications.h"

namespace {

using nlohmann::json;

int Count(const json& notices, std::string_view text) {
    return int(std::count_if(notices.begin(), notices.end(), [&](const json& n) { return n == text; }));
}

// The explanations as shown, in the language of the moment.
std::string Red() { return lang::T(FirstTimeExplanations::kRedEdgesText); }
std::string Dot() { return lang::T(FirstTimeExplanations::kAttachedNodeText); }

// The cell in neighbour slot k of the castle (0 south-east, 1 north-west, 3 west, 4 north-east).
int CastleNeighbour(int k) { return HexGrid::Instance()->GetCell(HexGrid::kCastleCellIndex)->indexes[size_t(k)]; }

TEST_F(NoticesTest, RedEdgesAreExplainedOnTheFirstAcceptThatShowsThemAndNeverAgain) {
    StartPastTutorial();
    // A tile whose houses meet the castle's: no red edge, nothing to explain.
    PlaceTile(0, 0, CastleNeighbour(0), 3);
    json st = State();
    ASSERT_EQ(st["controller"]["acceptedTiles"], 1);
    EXPECT_EQ(Count(st["laterParts"]["notifications"], Red()), 0);
    EXPECT_FALSE(st["explained"]["redEdges"].get<bool>());

    // A forest tile's plain side against the castle's houses: red.
    PlaceTile(1, 0, CastleNeighbour(3), 0);
    st = State();
    ASSERT_EQ(st["controller"]["acceptedTiles"], 2);
    EXPECT_EQ(st["notification"]["text"], Red());
    EXPECT_TRUE(InsideSafeArea(BoxOf(st["notification"])));
    EXPECT_TRUE(st["explained"]["redEdges"].get<bool>());
    // Remembered with the next save, in its commit.
    EXPECT_EQ(Run({{"cmd", "store_get"}, {"key", "Explained_"}})["status"], "missing");
    EXPECT_EQ(Run({{"cmd", "save"}})["result"], "saved");
    EXPECT_EQ(Run({{"cmd", "store_get"}, {"key", "Explained_"}})["value"], "redEdges");

    Advance(12);  // the notice is gone
    PlaceTile(1, 0, CastleNeighbour(4), 0);
    st = State();
    ASSERT_EQ(st["controller"]["acceptedTiles"], 3);
    EXPECT_EQ(Count(st["laterParts"]["notifications"], Red()), 1);

    // The next start knows it was said.
    Advance(1.1);
    Run({{"cmd", "save"}});
    Run({{"cmd", "load"}, {"scene", 1}});
    Advance(3);
    EXPECT_TRUE(State()["explained"]["redEdges"].get<bool>());
    // Wheat against the castle's plain north-west side: red again, and nothing said.
    PlaceTile(2, 0, CastleNeighbour(1), 0);
    ASSERT_EQ(State()["controller"]["acceptedTiles"], 1);
    EXPECT_EQ(Count(State()["laterParts"]["notifications"], Red()), 0);
}

TEST_F(NoticesTest, ACardsDotIsExplainedWhenTheFirstSuchCardIsInTheDock) {
    StartPastTutorial();
    Run({{"cmd", "add_card"}, {"groupNr", 0}, {"tileNr", 0}});
    Advance(1.5);
    EXPECT_EQ(Count(State()["laterParts"]["notifications"], Dot()), 0) << "a card without a dot";

    Run({{"cmd", "add_card"}, {"groupNr", 0}, {"tileNr", 1}, {"attachedNodePos", 3}, {"attachedNodeID", 1}});
    Advance(1.5);
    json st = State();
    EXPECT_EQ(st["notification"]["text"], Dot());
    EXPECT_TRUE(st["explained"]["attachedNode"].get<bool>());
    EXPECT_EQ(ButtonsUnder(BoxOf(st["notification"])), "");

    Advance(12);
    Run({{"cmd", "add_card"}, {"groupNr", 2}, {"tileNr", 1}, {"attachedNodePos", 2}, {"attachedNodeID", 0}});
    Advance(1.5);
    EXPECT_EQ(Count(State()["laterParts"]["notifications"], Dot()), 1);
}

TEST_F(NoticesTest, NothingIsExplainedDuringTheTutorialAndABusyNoticeOnlyDelaysAnExplanation) {
    Run({{"cmd", "new_game"}});
    Advance(1);
    ASSERT_TRUE(State()["tutorial"]["running"].get<bool>());
    Run({{"cmd", "add_card"}, {"groupNr", 0}, {"tileNr", 1}, {"attachedNodePos", 3}, {"attachedNodeID", 1}});
    Advance(1.5);
    json st = State();
    EXPECT_EQ(Count(st["laterParts"]["notifications"], Dot()), 0);
    EXPECT_FALSE(st["explained"]["attachedNode"].get<bool>());

    // After the tutorial, another notice shows as the card comes: the explanation waits its turn.
    Run({{"cmd", "new_game"}, {"past_tutorial", true}});
    Advance(0.5);
    UI_Panel_Notifications* n = UI_Panel_Notifications::Instance();
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->ShowNotificationSmall("Something else to read first."));
    Run({{"cmd", "add_card"}, {"groupNr", 0}, {"tileNr", 1}, {"attachedNodePos", 3}, {"attachedNodeID", 1}});
    Advance(1.5);
    st = State();
    EXPECT_EQ(st["notification"]["text"], "Something else to read first.");
    EXPECT_FALSE(st["explained"]["attachedNode"].get<bool>());
    // Once it has gone, the explanation comes within a look at the dock.
    Advance(UI_Panel_Notifications::kMinSeconds + UI_Panel_Notifications::kHideSeconds);
    st = State();
    EXPECT_EQ(st["notification"]["text"], Dot());
    EXPECT_TRUE(st["explained"]["attachedNode"].get<bool>());
}

TEST_F(NoticesTest, StoredFlagsOfAnyShapeAreReadWithoutHarm) {
    const struct {
        const char* what;
        std::string value;
        bool red, dot;
    } cases[] = {
        {"both", "redEdges attachedNode", true, true},
        {"unknown words around one", "zz \x01 redEdges  junk", true, false},
        {"garbage", std::string(5000, '\x7f'), false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run({{"cmd", "new_game"}, {"past_tutorial", true}});
        Run({{"cmd", "store_set"}, {"key", "Explained_"}, {"value", c.value}});
        Run({{"cmd", "load"}, {"scene", 1}});
        Advance(0.5);
        const json st = State();
        EXPECT_EQ(st["explained"]["redEdges"].get<bool>(), c.red);
        EXPECT_EQ(st["explained"]["attachedNode"].get<bool>(), c.dot);
    }
}

}  // namespace
