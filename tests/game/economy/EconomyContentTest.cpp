/*
 * Checks the game's data files through EconomyContent::Load, from two sides. The shipped files are
 * loaded once and tested for sizes, layout, prices and the first moves on the board, where a small
 * model of the hexagonal board counts closed groups. The broken-data tests copy the shipped files
 * into a temporary directory, spoil one thing at a time, load the copy and look for a given piece
 * of text in the error message. Each broken case must start from fresh documents, so the loops
 * call SetUp again for every row.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"

namespace {

using json = nlohmann::json;
using Edges = EconomyContent::Edges;

// The static local is filled on the first call and kept, so the tests share one load. A failed
// load is kept as well: LoadsWithoutProblems then shows the message, while other tests see
// whatever content came with it.
const ContentLoadResult& Shipped() {
    static const ContentLoadResult r = EconomyContent::Load(EconomyContent::ShippedDataDir());
    return r;
}

TEST(ShippedContent, LoadsWithoutProblems) {
    const ContentLoadResult& r = Shipped();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.message.empty());
    const EconomyContent& c = r.content;
    ASSERT_EQ(c.buildingsList.size(), 27u);
    // The loops go through pointers to avoid copying the tables. There are two of them because the
    // whole-number tables and the multiplier tables have different element types.
    for (const auto* table :
         {&c.buildings_basePrice, &c.buildings_baseProd, &c.buildings_baseUpgradePrice,
          &c.buildings_tilesPack_baseUpgradePrice, &c.buildCost_baseUpgradePrice, &c.buildings_unlockCost})
        EXPECT_EQ(table->size(), 27u);
    for (const auto* table :
         {&c.buildings_priceMultiplier, &c.buildings_prodMultiplier, &c.buildings_upgradepriceMultiplier,
          &c.buildings_tilesPack_priceMultiplier, &c.buildCost_priceMultiplier})
        EXPECT_EQ(table->size(), 27u);
    EXPECT_EQ(c.resources_targets, std::vector<int32_t>(14, 12));  // 12 x level + 12 at level 0
}

// The unlock list is written in code and the catalogue comes from a file, and both are indexed the
// same way. Moving an entry in one without the other would unlock the wrong building, so the kind
// of each entry is compared with its unlock value.
TEST(ShippedContent, CatalogueLayoutMatchesTheNewGameUnlockList) {
    const EconomyContent& c = Shipped().content;
    const std::vector<int32_t> unlocked = DataContainer::NewGameBuildingsUnlocked();
    using BT = Data_Building::BuildingType;
    for (size_t i = 0; i < c.buildingsList.size(); ++i) {
        const Data_Building& b = c.buildingsList[i];
        if (unlocked[i] == 2) {
            // Available once its normal type is unlocked: it must name one.
            EXPECT_EQ(b.buildingType, BT::bonus) << b.name;
            // The bonus type is turned into a name and back into a catalogue index. An unknown
            // name gives -1 and "none" gives -2, so both fail the first check; the second keeps
            // the result among the normal types 0 to 11.
            const int32_t type =
                DataContainer::ChangeBuildingNameToID(Data_Building::BonusBuildingTypeName(b.bonusBuildingType));
            EXPECT_GE(type, 0) << b.name;
            EXPECT_LT(type, 12) << b.name;
            EXPECT_EQ(b.tiles_edges.size(), 1u) << b.name;
        } else if (i < 12) {
            EXPECT_EQ(b.buildingType, BT::normal) << b.name;
        } else {
            EXPECT_EQ(b.buildingType, BT::special) << b.name;
        }
    }
    // Marks and special entries run in opposite directions: entry 12 has mark -2, 13 has -3 and 14
    // has -4, so the mark is 10 minus the index. -1 is a plain edge and belongs to no entry, and
    // an entry that is not special reports 0, which is not a valid edge value.
    EXPECT_EQ(c.ArchitectsTowerIndex(), 14);
    EXPECT_EQ(c.SpecialEntryOfMark(-2), 12);
    EXPECT_EQ(c.SpecialEntryOfMark(-3), 13);
    EXPECT_EQ(c.SpecialEntryOfMark(-4), 14);
    EXPECT_EQ(c.SpecialEntryOfMark(-1), -1);
    EXPECT_EQ(c.MarkOfEntry(14), -4);
    EXPECT_EQ(c.MarkOfEntry(0), 0);
    // Special tiles keep their mark on edge 0 whatever the turn.
    for (int32_t i = 12; i <= 14; ++i) {
        // With the same mark on all six edges a turn changes nothing, so edge 0 can be read
        // without knowing how the tile was turned.
        Edges all{};
        all.fill(c.MarkOfEntry(i));
        EXPECT_EQ(*c.TileEdges(i, 0), all) << i;
    }
}

// ---- the opening of the game on the board ----

constexpr int32_t kWidth = 50;

struct Cell {
    int32_t x, z;  // axial
};
// Turns a row-by-row index into axial coordinates. Taking off half the row number undoes the
// sideways shift of the rows, so one step over an edge is the same offset in even and odd rows.
// 1275 is row 25, column 25, which gives x = 25 - 12 = 13 and z = 25.
Cell CellOf(int32_t index) {
    const int32_t row = index / kWidth, col = index % kWidth;
    return {col - row / 2, row};
}
// The inverse of CellOf: 13 + 12 + 25 x 50 = 1275. It has no range check, so cells must lie away
// from the border; one step east of index 49 gives 50, which is the start of the next row.
int32_t IndexOf(Cell c) { return c.x + c.z / 2 + c.z * kWidth; }
// The cell across edge e (0 south-east, 1 south-west, 2 west, 3 north-west, 4 north-east, 5 east).
int32_t Across(int32_t index, int32_t e) {
    // Entries e and e + 3 are exact opposites, which is why the edge facing e is (e + 3) % 6. From
    // 1275, at (13, 25), edge 1 leads to (13, 24), which is 13 + 12 + 1200 = 1225.
    static constexpr int32_t dx[6] = {1, 0, -1, -1, 0, 1};
    static constexpr int32_t dz[6] = {-1, -1, 0, 1, 1, 0};
    const Cell c = CellOf(index);
    return IndexOf({c.x + dx[e], c.z + dz[e]});
}
// A turn of k steps: what was on edge e is now on edge e + k.
Edges Turned(const Edges& edges, int32_t k) {
    Edges out{};
    // The second + 6 keeps the index in range for a negative turn: for e = 0 and k = -3 the
    // remainder is -3, which becomes 3. Turns of 3 and -3 therefore give the same edges.
    for (int32_t e = 0; e < 6; ++e) out[size_t(((e + k) % 6 + 6) % 6)] = edges[size_t(e)];
    return out;
}

// Groups on a small board: runs of equal production edges around a tile, joined with the equal
// edges facing them. A group is wrong when one of its edges faces a different value, closed when
// every edge faces an equal one.
struct BoardCheck {
    // Keyed by board index, with the edges as they lie after turning. A cell that is not in the
    // map is empty.
    std::map<int32_t, Edges> tiles;

    // Returns 0 for an empty cell. The loader refuses 0 as an edge value, so it cannot be mistaken
    // for the edge of a real tile.
    int32_t Facing(int32_t cell, int32_t e) const {
        auto it = tiles.find(Across(cell, e));
        return it == tiles.end() ? 0 : it->second[size_t((e + 3) % 6)];
    }
    bool AnyMismatch() const {
        for (const auto& [cell, edges] : tiles)
            for (int32_t e = 0; e < 6; ++e) {
                // An empty neighbour is not a mismatch, but a plain edge (-1) or a mark facing a
                // production edge is. Looking from production edges alone is enough, because each
                // tile in the map takes its turn.
                const int32_t v = edges[size_t(e)], f = Facing(cell, e);
                if (v >= 1 && f != 0 && f != v) return true;
            }
        return false;
    }
    // Number of closed groups of edge value v.
    int ClosedGroups(int32_t v) const {
        // A union-find forest whose nodes are (cell, edge) pairs. A node that is its own parent is
        // the root that stands for its group.
        std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> parent;
        // Follows parents to the root and shortens the path on the way back. It must be called
        // with known nodes only, because parent[k] would otherwise insert a new entry pointing at
        // {0, 0}.
        std::function<std::pair<int32_t, int32_t>(std::pair<int32_t, int32_t>)> find = [&](auto k) {
            return parent[k] == k ? k : parent[k] = find(parent[k]);
        };
        // Enters each edge of value v as a group of its own. This pass must finish before any
        // joining, since a join can reach a tile that comes later in the map.
        for (const auto& [cell, edges] : tiles)
            for (int32_t e = 0; e < 6; ++e)
                if (edges[size_t(e)] == v) parent[{cell, e}] = {cell, e};
        for (const auto& [cell, edges] : tiles)
            for (int32_t e = 0; e < 6; ++e) {
                if (edges[size_t(e)] != v) continue;
                // Joins neighbouring equal edges around one tile; the remainder also links edge 5
                // with edge 0.
                if (edges[size_t((e + 1) % 6)] == v) parent[find({cell, e})] = find({cell, (e + 1) % 6});
                // Joins the two sides of a shared border. Facing returned v, so the neighbour
                // exists and its edge was entered in the first pass.
                if (Facing(cell, e) == v) parent[find({cell, e})] = find({Across(cell, e), (e + 3) % 6});
            }
        std::map<std::pair<int32_t, int32_t>, bool> closed;
        // The find calls in this loop change parents but add no keys, so the iteration stays
        // valid.
        for (auto& [k, p] : parent) {
            const auto root = find(k);
            const bool matched = Facing(k.first, k.second) == v;
            // A group stays closed only while every edge so far was matched; one open edge makes
            // it false for good. The count is read before the assignment creates the entry, so the
            // first edge of a group sets the value directly.
            closed[root] = closed.count(root) ? closed[root] && matched : matched;
        }
        int n = 0;
        for (auto& [root, ok] : closed) n += ok;
        return n;
    }
};

// The tutorial lays houses shape 0 unturned on 1225 (south-west of the castle), then houses shape 0
// on 1175 turned three steps (either way). Step 11 waits for a coin collection, so those two tiles
// must close a group; and no edge of the castle or the two tiles may go wrong.
TEST(ShippedContent, TutorialTilesCloseAGroupNextToTheCastle) {
    const EconomyContent& c = Shipped().content;
    // Ties the model to the tutorial's board positions. If the numbering of cells or edges were
    // off, the group checks below would be about the wrong tiles, so the test stops here.
    ASSERT_EQ(Across(1275, 1), 1225);
    ASSERT_EQ(Across(1225, 0), 1175);
    const Edges houses0 = *c.TileEdges(0, 0);

    BoardCheck board;
    board.tiles[1275] = c.castleEdges;
    board.tiles[1225] = houses0;
    EXPECT_FALSE(board.AnyMismatch()) << "the castle and the first tile must not clash";
    // An edge next to an empty cell faces 0 and not 1, so its group is still open.
    EXPECT_EQ(board.ClosedGroups(1), 0);

    board.tiles[1175] = houses0;  // as it drops in, unturned: the lesson of step 8
    // Unturned, the second tile must not close the group, or the player would have no reason to
    // turn it.
    EXPECT_EQ(board.ClosedGroups(1), 0);
    for (int32_t turn : {3, -3}) {
        board.tiles[1175] = Turned(houses0, turn);
        EXPECT_FALSE(board.AnyMismatch()) << "turn " << turn;
        EXPECT_EQ(board.ClosedGroups(1), 1) << "turn " << turn;
    }

    // Right after the tutorial the castle's south-east houses edge is one tile from a second group.
    board.tiles[1226] = Turned(houses0, 3);
    EXPECT_FALSE(board.AnyMismatch());
    EXPECT_EQ(board.ClosedGroups(1), 2);
}

TEST(ShippedContent, OpeningPricesLeaveRoomToPlay) {
    const EconomyContent& c = Shipped().content;
    // The cap of a new game is the bank's base price: room for the 29 starting coins and several packs.
    const int32_t cap = c.buildings_basePrice[13];
    EXPECT_GT(cap, 29 + 100);
    // The tutorial's pack is free but counts; the next houses pack is affordable with the start coins.
    const double secondHousesPack =
        double(float(c.buildings_basePrice[0]) * std::pow(c.buildings_priceMultiplier[0], 1.0f));
    EXPECT_LE(secondHousesPack, 29.0);
    // Two level-ups (4 + 6 crowns) unlock the second type.
    EXPECT_LE(c.buildings_unlockCost[1], 4 + 6);
    // Covers the normal types, each against the one before, so the loop starts at 1. Equal
    // neighbours fail too: prices and unlock costs must strictly rise.
    for (int32_t i = 1; i < 12; ++i) {
        EXPECT_GT(c.buildings_unlockCost[size_t(i)], c.buildings_unlockCost[size_t(i - 1)]) << i;
        EXPECT_GT(c.buildings_basePrice[size_t(i)], c.buildings_basePrice[size_t(i - 1)]) << i;
        EXPECT_GE(c.buildings_baseProd[size_t(i)], 1) << i;
    }
    EXPECT_GE(c.buildings_baseProd[0], 1);  // the tutorial's group always earns something
}

// Checks that the loaded content reaches the running economy, and that its own formulas agree with
// the numbers written in the files.
TEST(ShippedContent, EconomyStateTakesTheContent) {
    DataContainer dc;
    dc.ApplyContent(Shipped().content);
    ASSERT_EQ(dc.buildingsList.size(), 27u);
    EXPECT_EQ(dc.buildingsList[0].tiles_edges.size(), 5u);
    EXPECT_EQ(dc.buildCost_baseUpgradePrice.size(), 27u);
    dc.RecalculateCoinsMax();
    EXPECT_EQ(dc.coins_max, Shipped().content.buildings_basePrice[13]);
    for (int32_t i = 0; i < 27; ++i) {
        // The price is kept before RecalculateTilesCost overwrites it. A difference would make a
        // price jump at the first recalculation, so the comparison is exact and covers all 27
        // entries.
        const double shippedPrice = dc.buildingsList[size_t(i)].actualPrice;
        dc.RecalculateTilesCost(i);
        EXPECT_EQ(dc.buildingsList[size_t(i)].actualPrice, shippedPrice) << i;
    }
}

// ---- broken data stops start-up with a message naming the file, the entry and the problem ----

json ReadJson(const std::string& file) {
    std::ifstream in(EconomyContent::ShippedDataDir() + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

class BrokenContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test programs running at the same time out of each
        // other's files. Within one test the path stays the same, so one TearDown clears up after
        // many SetUp calls.
        dir =
            std::filesystem::temp_directory_path() / ("orvale_economy_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An existing directory is accepted here, which lets the loops call SetUp again. The
        // assignments below then replace whatever the previous row had spoiled.
        std::filesystem::create_directories(dir);
        docs["catalogue.json"] = ReadJson("catalogue.json");
        docs["economy.json"] = ReadJson("economy.json");
        docs["tiles.json"] = ReadJson("tiles.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    ContentLoadResult LoadWritten() {
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before Load reads it. Indented output puts a space after each colon, and the text
        // searches further down rely on that.
        for (auto& [file, doc] : docs) std::ofstream(dir / file) << doc.dump(2);
        return EconomyContent::Load(dir.string());
    }

    std::filesystem::path dir;
    // The key is also the name of the file that LoadWritten creates.
    std::map<std::string, json> docs;
};

// The control case: writing the documents out again does no harm by itself, so a failure in the
// other tests comes from the change they make.
TEST_F(BrokenContent, UnchangedCopyLoads) {
    const ContentLoadResult r = LoadWritten();
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(BrokenContent, EachProblemIsNamed) {
    // The message is compared as a part of the text, so a row can leave out a prefix but must name
    // the field and the value at fault.
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, json>&)> breakIt;
        const char* message;  // expected part of the message
    };
    // For reading the rows: the edge value of a normal type is its index plus 1, so Houses use 1
    // and Wheat Field, at index 2, uses 3. A bonus entry uses the value of its type, so entry 15
    // uses 1. Some rows break a rule between two files, such as the number of pictures against the
    // number of shapes, or the starting price against the 20 worked out from economy.json.
    const Case cases[] = {
        {"short catalogue", [](auto& d) { d["catalogue.json"]["buildings"].erase(26); },
         "catalogue.json: buildings: must hold 27 entries (one per catalogue index), holds 26"},
        {"seven edges", [](auto& d) { d["tiles.json"]["tiles"][3]["shapes"][2].push_back(-1); },
         "tiles.json: tiles[3] \"Water\" shape 2: must have 6 edge values (one per edge), has 7"},
        {"edge above 14", [](auto& d) { d["tiles.json"]["tiles"][0]["shapes"][1][1] = 15; },
         "tiles.json: tiles[0] \"Houses\" shape 1: edge 1 has the value 15"},
        {"edge 0 means no tile", [](auto& d) { d["tiles.json"]["tiles"][0]["shapes"][1][1] = 0; },
         "tiles.json: tiles[0] \"Houses\" shape 1: edge 1 has the value 0"},
        {"production on an attached-node edge", [](auto& d) { d["tiles.json"]["tiles"][0]["shapes"][0][3] = 1; },
         "tiles.json: tiles[0] \"Houses\" shape 0: edge 3 receives attached nodes on this shape and must be -1"},
        {"other type on a normal tile", [](auto& d) { d["tiles.json"]["tiles"][2]["shapes"][4][5] = 1; },
         "tiles.json: tiles[2] \"Wheat Field\" shape 4: edge 5 is 1; this entry's edges are -1 or its type's edge "
         "value 3"},
        {"bonus of another type", [](auto& d) { d["tiles.json"]["tiles"][15]["shapes"][0][0] = 2; },
         "edge 0 is 2; this entry's edges are -1 or its type's edge value 1"},
        {"bank mark on one edge only",
         [](auto& d) { d["tiles.json"]["tiles"][13]["shapes"][0] = {-3, -1, -1, -1, -1, -1}; },
         "tiles.json: tiles[13] \"Bank\" shape 0: edge 1 is -1; every edge of this special tile must carry its mark "
         "-3"},
        {"four shapes", [](auto& d) { d["tiles.json"]["tiles"][5]["shapes"].erase(4); },
         "tiles.json: tiles[5] \"Vineyard\": a normal type must have 5 shapes (tileNr 0-4), has 4"},
        {"castle with a mark", [](auto& d) { d["tiles.json"]["castle"][2] = -3; },
         "tiles.json: castle: edge 2 carries a special mark"},
        {"shrinking price", [](auto& d) { d["economy.json"]["types"][0]["buildings_priceMultiplier"] = 0.5; },
         "economy.json: types[0] \"Houses\": \"buildings_priceMultiplier\" must be a number of at least 1, got 0.5"},
        {"free pack", [](auto& d) { d["economy.json"]["types"][7]["buildings_basePrice"] = 0; },
         "economy.json: types[7] \"Coal Mine\": \"buildings_basePrice\" must be between 1 and 2147483647, got 0"},
        {"missing table", [](auto& d) { d["economy.json"]["types"][4].erase("buildings_baseProd"); },
         "economy.json: types[4] \"Apple Orchard\": \"buildings_baseProd\" is missing"},
        {"fractional price", [](auto& d) { d["economy.json"]["types"][1]["buildings_baseUpgradePrice"] = 2.5; },
         "\"buildings_baseUpgradePrice\" must be a whole number, got 2.5"},
        {"discount to nothing", [](auto& d) { d["economy.json"]["buildCost_maxLvl"] = 10; },
         "economy.json: (file): \"buildCost_maxLvl\" must be between 0 and 9, got 10"},
        {"too few targets", [](auto& d) { d["economy.json"]["resources_targets"].erase(0); },
         "economy.json: resources_targets: must hold at least 14 values (one per resource), holds 13"},
        {"unknown currency", [](auto& d) { d["catalogue.json"]["buildings"][3]["currency"] = "dollar"; },
         "catalogue.json: buildings[3] \"Water\": \"currency\" \"dollar\" is not one of coin, crown, gem"},
        {"tower renamed", [](auto& d) { d["catalogue.json"]["buildings"][14]["name"] = "Tower"; },
         "catalogue.json: buildings[14] \"Tower\": entry 14 is the architect's tower and must be named \"Architect's "
         "Tower\""},
        {"bank made normal", [](auto& d) { d["catalogue.json"]["buildings"][13]["buildingType"] = "normal"; },
         "catalogue.json: buildings[13] \"Bank\": must be a special entry (0-11 normal, 12-14 special, 15-26 bonus), "
         "is normal"},
        {"two bonus entries for one type",
         [](auto& d) { d["catalogue.json"]["buildings"][16]["bonusBuildingType"] = "houses"; },
         "\"bonusBuildingType\" houses already has a bonus entry"},
        {"icon of a currency", [](auto& d) { d["catalogue.json"]["buildings"][2]["icon_ID"] = 14; },
         "catalogue.json: buildings[2] \"Wheat Field\": \"icon_ID\" 14 is a currency icon"},
        {"starting price off the formula", [](auto& d) { d["catalogue.json"]["buildings"][0]["actualPrice"] = 5; },
         "catalogue.json: buildings[0] \"Houses\": \"actualPrice\" is 5 but the price of pack 1 from economy.json is "
         "20"},
        {"pictures and shapes differ", [](auto& d) { d["catalogue.json"]["buildings"][1]["tiles_img"].erase(0); },
         "catalogue.json: buildings[1] \"Forest\": \"tiles_img\" lists 4 pictures but tiles.json has 5 shapes"},
        {"misspelt field", [](auto& d) { d["economy.json"]["types"][2]["buildings_basePrise"] = 3; },
         "economy.json: types[2] \"Wheat Field\": unknown field \"buildings_basePrise\""},
        {"entries out of order", [](auto& d) { d["tiles.json"]["tiles"][6]["index"] = 7; },
         "tiles.json: tiles[6]: \"index\" says 7 but the entry stands at place 6"},
    };
    for (const Case& c : cases) {
        // Restores the documents, so each row fails because of its own change and not one left by
        // an earlier row.
        SetUp();
        c.breakIt(docs);
        const ContentLoadResult r = LoadWritten();
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << "\n  got: " << r.message;
    }
}

// Data that the loader used to take: an edge of 2^64 - 1 wrapped to the mark -1, a starting price
// that overflows to infinity passed the price check, and multipliers and list lengths had no
// upper bound.
TEST_F(BrokenContent, AbsurdValuesAreNamed) {
    struct Case {
        const char* what;
        std::function<void(std::map<std::string, json>&)> breakIt;
        const char* message;
    };
    // These values are well-formed JSON of the right kind, so only limits on size or on a computed
    // result can refuse them.
    const Case cases[] = {
        {"edge that wraps to -1",
         [](auto& d) { d["tiles.json"]["tiles"][0]["shapes"][1][4] = std::numeric_limits<uint64_t>::max(); },
         "tiles.json: tiles[0] \"Houses\" shape 1: edge 4 has the value 18446744073709551615"},
        {"price overflowing to infinity",
         [](auto& d) {
             // With 1000 packs bought the next one is pack 1001, and its price grows past the
             // number range. The large finite actualPrice shows that the overflow itself is
             // reported, not a difference between two prices.
             d["catalogue.json"]["buildings"][0]["buyedPacks"] = 1000;
             d["catalogue.json"]["buildings"][0]["actualPrice"] = 1e300;
         },
         "catalogue.json: buildings[0] \"Houses\": the price of pack 1001 from economy.json overflows"},
        {"absurd price multiplier", [](auto& d) { d["economy.json"]["types"][2]["buildings_priceMultiplier"] = 1e30; },
         "economy.json: types[2] \"Wheat Field\": \"buildings_priceMultiplier\" must be a number of at most 100"},
        {"absurd production multiplier",
         [](auto& d) { d["economy.json"]["types"][2]["buildings_prodMultiplier"] = 1e30; },
         "\"buildings_prodMultiplier\" must be a number of at most 2147483647"},
        {"resources per pack beyond 32 bits",
         [](auto& d) {
             // Each factor fits into 32 bits, but the product, 10^12, is far above 2147483647. The
             // check has to look at the product.
             d["catalogue.json"]["buildings"][1]["buyedPacks"] = 1000000;
             d["catalogue.json"]["buildings"][1]["resNeededMultiplier"] = 1000000;
         },
         "catalogue.json: buildings[1] \"Forest\": \"buyedPacks\" x \"resNeededMultiplier\" is 1000000000000"},
        {"endless resource targets",
         [](auto& d) {
             // Added to the shipped 14 values, this makes 14 + 100000 = 100014.
             for (int i = 0; i < 100000; ++i) d["economy.json"]["resources_targets"].push_back(12);
         },
         "economy.json: (file): \"resources_targets\" must hold at most 64 values, holds 100014"},
        {"endless shapes",
         [](auto& d) {
             json& tiles = d["tiles.json"]["tiles"][15]["shapes"];
             json& imgs = d["catalogue.json"]["buildings"][15]["tiles_img"];
             // Both lists grow together, 1 + 1000 = 1001 entries each, so the rule that pictures
             // and shapes must match in number still holds and the length limit is what stops the
             // load.
             for (int i = 0; i < 1000; ++i) {
                 tiles.push_back(tiles[0]);
                 imgs.push_back(imgs[0]);
             }
         },
         "\"tiles_img\" must hold at most 64 values, holds 1001"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.breakIt(docs);
        const ContentLoadResult r = LoadWritten();
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << "\n  got: " << r.message;
    }
}

// Text the JSON library reads without a word: a key twice (the last won), bytes after a NUL (never
// read), and a wrong-typed value nested so deep that showing it in the message took the stack.
TEST_F(BrokenContent, TextTheLibraryWouldAcceptIsRefused) {
    // The change is made to the text, because a parsed document cannot hold a key twice or bytes
    // after its end.
    struct Case {
        const char* file;
        std::function<std::string(const std::string& text)> breakIt;
        const char* message;
    };
    // The NUL row passes the length 14 to std::string, since a plain C string would end at its
    // first byte. The rest counts 13 characters, plus 1 for the NUL.
    const Case cases[] = {
        {"catalogue.json",
         [](const std::string& t) {
             // The second name goes in front of the existing one, inside the same object. If the
             // searched text were absent, substr would throw, so a renamed entry cannot pass
             // unnoticed.
             const size_t at = t.find("\"name\": \"Forest\"");
             return t.substr(0, at) + "\"name\": \"Wood\", " + t.substr(at);
         },
         "catalogue.json: (file): is not valid JSON: the key \"name\" appears twice in buildings[1]"},
        {"tiles.json", [](const std::string& t) { return t + std::string("\0{\"castle\": 1}", 14); },
         "tiles.json: (file): is not valid JSON: a NUL byte at offset"},
        {"economy.json",
         [](const std::string& t) {
             // The searched text is 25 characters long, so at + 25 continues right after the old
             // price. The brackets are balanced, which leaves the depth of 20000 as the problem.
             const size_t at = t.find("\"buildings_basePrice\": 20");
             return t.substr(0, at) + "\"buildings_basePrice\": " + std::string(20000, '[') + std::string(20000, ']') +
                    t.substr(at + 25);
         },
         "economy.json: (file): is not valid JSON: nested deeper than 48 levels, in types[0].buildings_basePrice"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Called for the files it writes; its result is not needed here.
        LoadWritten();
        std::ifstream in(dir / c.file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        // Binary mode keeps the bytes exactly as edited, including the NUL. The reading stream was
        // closed first because this opens the same file and empties it.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << c.breakIt(text.str());
        // Loads directly: LoadWritten would write the documents again and undo the edit.
        const ContentLoadResult r = EconomyContent::Load(dir.string());
        EXPECT_FALSE(r.ok) << c.file;
        // Cuts the printed message to 300 characters, so that a failure does not print thousands
        // of brackets.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.file << "\n  got: " << r.message.substr(0, 300);
    }
}

TEST_F(BrokenContent, MissingOrMalformedFile) {
    LoadWritten();
    std::filesystem::remove(dir / "tiles.json");
    ContentLoadResult r = EconomyContent::Load(dir.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("tiles.json: (file): cannot be read at"), std::string::npos) << r.message;

    std::ofstream(dir / "tiles.json") << "{\"castle\": [1, -1, 1, -1, 1, -1], \"tiles\": [";
    r = EconomyContent::Load(dir.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("tiles.json: (file): is not valid JSON: "), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("line 1"), std::string::npos) << r.message;

    // This is valid JSON of the wrong shape. tiles.json is still cut off from the step before, yet
    // the message must report economy.json.
    std::ofstream(dir / "economy.json") << "[1, 2, 3]";
    r = EconomyContent::Load(dir.string());
    EXPECT_NE(r.message.find("economy.json: (file): must hold a JSON object at the top"), std::string::npos)
        << r.message;
}

}  // namespace
