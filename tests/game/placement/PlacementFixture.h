#pragma once
// The game scene with helpers to play whole tiles, to read back the state of the board, and to
// rebuild a list of stored tiles into a fresh scene the way a saved game is loaded.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "game/persistence/HexTile.h"
#include "platform/render/model/MeshRenderer.h"
#include "tests/app/scene/GameSceneFixture.h"

// What the board shows and holds, with group numbers replaced by the lowest place (cell * 6 +
// edge) of their group, so two boards built with different random numbers compare equal.
struct BoardState {
    std::map<int, std::array<int32_t, 6>> values;  // edge values of every built cell
    // place -> (edge value, value faced, closed, wrong, group)
    std::map<int, std::tuple<int32_t, int32_t, bool, bool, int>> records;
    std::map<int, std::string> labels;  // group -> text of its shown label
    std::vector<int> tinted;            // built cells with an edge building not in its normal look
    int glows = 0;                      // edge glows shown

    bool operator==(const BoardState&) const = default;
};

// One tile as it stands: edge values, which edge building is drawn on each edge, the records of
// its cell and the direction its visual faces.
struct TileState {
    std::array<int32_t, 6> values{};
    std::array<std::string, 6> renderers;  // "<parent>/<object>" of each edge's renderer, "" for none
    std::map<int, int32_t> records;        // edge -> edge value of its record
    std::array<int, 2> facing{};           // the visual's forward (x, z), in hundredths

    bool operator==(const TileState&) const = default;
};

class PlacementTest : public GameSceneTest {
  protected:
    HexNodeGroupsManager& registry() { return *HexNodeGroupsManager::Instance(); }
    HexNodeGroupsLabelsManager& labels() { return *HexNodeGroupsLabelsManager::Instance(); }

    // Plays one tile from a card of its own: choose, tap, turn, accept, wait out the block.
    void PlayTile(int groupNr, int tileNr, int target, const std::vector<const char*>& turns, int pos = -1,
                  int id = -1) {
        AddCards(groupNr, tileNr, 1, pos, id);
        int card = stack().FindCardNr(groupNr, tileNr, id, pos);
        ASSERT_GE(card, 0);
        ASSERT_TRUE(TapCard(card));
        PlaceOn(target);
        for (const char* t : turns) Turn(t);
        Accept();
        app.Advance(1.0);
    }

    // A fresh game scene whose economy state holds `tiles`, before anything is rebuilt.
    void FreshSceneWith(const std::vector<HexTile>& tiles) {
        app.LoadScene(1);
        app.Advance(0.1);  // the castle stands
        data().hexTiles = tiles;
    }
    // The loader's order at one tile per frame: 0.1 s, then the stored tiles in list order, and
    // the labels 0.5 s after the last one was started.
    void RebuildStored() {
        app.Advance(0.1);
        for (size_t i = 0; i < data().hexTiles.size(); ++i) {
            builder().PlaceBuildingFromLoad(int(i));
            app.Step(1);
        }
        app.Advance(0.5 - app.frameTime());
        builder().ManageAllLabelsAfterLoad();
        app.Advance(0.2);
    }
    void Reload(const std::vector<HexTile>& tiles) {
        FreshSceneWith(tiles);
        RebuildStored();
    }

    BoardState Board() {
        BoardState s;
        std::map<int32_t, int> lowest;
        for (const Node& n : registry().nodes) {
            int place = n.hexIndex * 6 + n.posInHex;
            auto it = lowest.find(n.groupNr);
            if (it == lowest.end() || place < it->second) lowest[n.groupNr] = place;
        }
        for (const Node& n : registry().nodes)
            s.records[n.hexIndex * 6 + n.posInHex] = {n.productionType, n.hasNeigbour, n.closedGroup, n.wrongGroup,
                                                      lowest[n.groupNr]};
        for (HexCell* c : grid().cells)
            if (c->hexState == HexCell::builded) {
                s.values[c->index] = c->nodes_values;
                if (c->hexMeshController && c->hexMeshController->AnyTinted()) s.tinted.push_back(c->index);
            }
        for (eng::GameObject* g : grid().hex_edge_glows) s.glows += g->activeInHierarchy();
        for (UI_NodeGroupLabel* l : labels().activeLabels) {
            if (!l->gameObject()->activeSelf() || l->closed) continue;
            auto it = lowest.find(l->groupNr);
            s.labels[it == lowest.end() ? -1 - l->groupNr : it->second] = l->text;
        }
        return s;
    }

    TileState Tile(int index) {
        TileState s;
        HexCell& c = cell(index);
        s.values = c.nodes_values;
        if (c.hexMeshController)
            for (int e = 0; e < 6; ++e)
                if (eng::MeshRenderer* r = c.hexMeshController->renderers[size_t(e)]) {
                    eng::GameObject* g = r->gameObject();
                    s.renderers[size_t(e)] = (g->parent() ? g->parent()->name : std::string()) + "/" + g->name;
                }
        for (const Node& n : registry().nodes)
            if (n.hexIndex == index) s.records[n.posInHex] = n.productionType;
        if (c.hexMesh && c.hexMesh->childCount() > 0) {
            eng::Vec3 f = c.hexMesh->GetChild(0)->transform().localRotation * eng::Vec3{0, 0, 1};
            s.facing = {int(std::lround(f.x * 100)), int(std::lround(f.z * 100))};
        }
        return s;
    }

    static int Steps(int rotation) { return ((rotation % 6) + 6) % 6; }
};
