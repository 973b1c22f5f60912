// While a stored island is rebuilt, no group label shows anywhere but over its own group: the
// labels stay hidden until the island stands and its closed groups are closed, then show at once
// in their places.
#include "tests/app/notices/NoticesFixture.h"

#include <cmath>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

int CastleNeighbour(int k) { return HexGrid::Instance()->GetCell(HexGrid::kCastleCellIndex)->indexes[size_t(k)]; }

struct Seen {
    int visible = 0;    // labels seen showing
    int hidden = 0;     // labels kept out of sight
    int misplaced = 0;  // labels showing away from their group, or for a closed one
};

// Every label handed to a group now: where it shows, if it shows.
void Look(Seen& seen, std::string& first) {
    HexNodeGroupsLabelsManager* m = HexNodeGroupsLabelsManager::Instance();
    HexNodeGroupsManager* g = HexNodeGroupsManager::Instance();
    if (!m || !g) return;
    for (UI_NodeGroupLabel* l : m->activeLabels) {
        if (!l || !l->gameObject()->activeInHierarchy() || l->closed) continue;
        if (eng::CanvasGroup::InheritedAlpha(l->gameObject()) <= 0.01f) {
            ++seen.hidden;
            continue;
        }
        ++seen.visible;
        const eng::Vec3 at = l->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition3D();
        const eng::Vec3 want = g->GetGroupAveragePosition(l->groupNr);
        bool closed = false;
        for (const auto& n : g->nodes)
            if (n.groupNr == l->groupNr && n.closedGroup) closed = true;
        const float d = std::sqrt((at.x - want.x) * (at.x - want.x) + (at.y - want.y) * (at.y - want.y) +
                                  (at.z - want.z) * (at.z - want.z));
        if (d > 0.05f || closed) {
            ++seen.misplaced;
            if (first.empty())
                first = "group " + std::to_string(l->groupNr) + " label " + std::to_string(d) + " away" +
                        (closed ? ", group closed" : "");
        }
    }
}

TEST_F(NoticesTest, GroupLabelsStayHiddenWhileAStoredIslandIsRebuiltThenStandOverTheirGroups) {
    StartPastTutorial();
    PlaceTile(0, 0, CastleNeighbour(0), 3);  // a closed group of houses
    PlaceTile(1, 1, CastleNeighbour(3), 0);  // two open groups of forest
    PlaceTile(1, 0, CastleNeighbour(4), 0);
    PlaceTile(2, 3, CastleNeighbour(1), 0);  // a wrong group of wheat: no label
    Advance(1);
    const size_t openLabels = State()["labels"].size();
    ASSERT_GE(openLabels, 2u) << State()["labels"].dump();
    Run({{"cmd", "save"}});

    Run({{"cmd", "load"}, {"scene", 0}});
    Seen during, after;
    std::string first;
    // Through the rebuild, the judgement half a second after the last tile, and the fade-in.
    for (int frame = 0; frame < 120; ++frame) {
        Run({{"cmd", "step"}, {"frames", 1}});
        const int before = during.misplaced;
        Look(during, first);
        if (during.misplaced != before && first.find("frame") == std::string::npos)
            first += " at frame " + std::to_string(frame) + " hidden " + std::to_string(during.hidden);
    }
    EXPECT_EQ(during.misplaced, 0) << first;
    EXPECT_GT(during.visible, 0) << "no label came within two seconds of the load";
    Advance(0.5);
    Look(after, first);
    EXPECT_EQ(after.misplaced, 0) << first;
    EXPECT_EQ(size_t(after.visible), openLabels);
    EXPECT_EQ(after.hidden, 0);
    const nlohmann::json st = State();
    for (const auto& l : st["labels"]) EXPECT_FALSE(l["hiddenWhileLoading"].get<bool>());
}

}  // namespace
