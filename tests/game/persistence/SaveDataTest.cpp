// The stored format of the game record and the checks a stored record must pass before the game
// takes anything from it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/HexCoordinates.h"
#include "game/persistence/SaveData.h"
#include "platform/services/Log.h"

namespace {

using Json = eng::SaveRecord::Json;

// A stored position has two parts: x is the world x and y holds the world z of the cell centre.
// The height is dropped.
eng::Vec2 CellPos(int col, int row) {
    eng::Vec3 c = HexCoordinates::CellCentre(col, row);
    return {c.x, c.z};
}

// A sound game record with two tiles and one card.
Dt Sample() {
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    // The first tile carries an attached node and a negative turn. The second has -1 in both node
    // fields, which stands for no node. The damage cases below rely on the first one having a
    // whole node, of which they break one half.
    d.hexTiles = {{CellPos(26, 25), 0, 1, 4, 5, -2}, {CellPos(24, 25), 3, 0, -1, -1, 5}};
    // The five card lists run in parallel: entry 0 of each together describes the one card, so
    // they must keep the same length.
    d.aCards_groupNr = {2};
    d.aCards_tileNr = {1};
    d.aCards_r = {3};
    d.aCards_aid = {4};
    d.aCards_nrOfCards = {7};
    return d;
}

}  // namespace

// The new game's record is walked in step with the table below, so a field that is renamed, moved,
// added or dropped fails here.
TEST(SaveFormat, TheNewGameRecordHasEveryStoredFieldWithItsTypeAndLength) {
    const Json j = ToRecord(Dt::NewGame()).json();
    // Stored order, kind and length: the format other versions of the game read.
    struct Field {
        const char* name;
        char kind;  // d double, i int, l list, t tiles
        int length;
    };
    const Field fields[] = {
        {"resources", 'l', 14},
        {"resources_targets_lvls", 'l', 14},
        {"coins", 'd', 0},
        {"crowns", 'd', 0},
        {"buildingsUnlocked", 'l', 28},
        {"buildingsUnlocked_count", 'i', 0},
        {"builded_banks", 'i', 0},
        {"builded_tax_collectors", 'i', 0},
        {"buyed_tax_collectors", 'i', 0},
        {"builded_archTowers", 'i', 0},
        {"maxGroupsSizeCreated", 'l', 14},
        {"nrOfGroupsOfTypeCreated", 'l', 14},
        {"buyedPacks", 'l', 27},
        {"hexTiles", 't', 0},
        {"firstTimeBuild", 'i', 0},
        {"gems", 'd', 0},
        {"archPoints", 'd', 0},
        {"aCards_groupNr", 'l', 0},
        {"aCards_tileNr", 'l', 0},
        {"aCards_r", 'l', 0},
        {"aCards_aid", 'l', 0},
        {"aCards_nrOfCards", 'l', 0},
        {"tiles_lvl", 'l', 27},
        {"tiles_buildCostLvl", 'l', 27},
        {"tiles_pack_lvl", 'l', 27},
        {"initTutorialDone", 'i', 0},
        {"bankTutorialDone", 'i', 0},
        {"quest_buildGroupOfSize_lvl", 'l', 15},
        {"quest_achieveRes_lvl", 'l', 15},
        {"quest_buildNrOfGroups_lvl", 'l', 15},
        {"quest_unlockTile", 'i', 0},
        {"timer_rev_x2_ad", 'i', 0},
        {"revX2Lvl", 'i', 0},
    };
    // Must stop the test on a mismatch, because the loop below indexes the table with the record's
    // position and would run past its end if the record had more fields.
    ASSERT_EQ(j.size(), std::size(fields));
    size_t k = 0;
    // The walk follows the order the fields were written in. The table is not alphabetical, so a
    // JSON type that sorts its keys would fail at once.
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        const Field& f = fields[k];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(it.key(), f.name);
        // Tiles are checked like any other list; a new game has none, hence length 0 in the table.
        if (f.kind == 'l' || f.kind == 't') {
            ASSERT_TRUE(it->is_array());
            EXPECT_EQ(int(it->size()), f.length);
        } else {
            EXPECT_TRUE(it->is_number());
        }
    }
    EXPECT_EQ(j["coins"], 29);
    EXPECT_EQ(j["gems"], 10);
    EXPECT_EQ(j["archPoints"], 25);
    EXPECT_EQ(j["firstTimeBuild"], 1);
    // The 28 unlock states are one 1, eleven 0s, three 1s and thirteen 2s. A state of 3 is refused
    // when a record is read.
    EXPECT_EQ(j["buildingsUnlocked"], Json::parse("[1,0,0,0,0,0,0,0,0,0,0,0,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2]"));

    // A tile is stored with its position and five whole numbers.
    const Json t = ToRecord(Sample()).json()["hexTiles"][0];
    EXPECT_EQ(t.size(), 6u);
    EXPECT_TRUE(t["hexPos"].contains("x") && t["hexPos"].contains("y"));
    EXPECT_EQ(t["rotation"], -2);
}

// There are two ways to write a record: building the JSON and turning it into text, or writing the
// text directly. Both must read back to an equal game and parse to the same JSON. Parsed records
// are compared rather than texts, so spacing and number spelling may differ.
TEST(SaveFormat, AStoredRecordReadsBackEqualAndTheDirectTextIsTheSameRecord) {
    Dt d = Sample();
    // One third has no finite decimal form, so it comes back equal only if enough digits are
    // written. The 1e21 below tests a large exponent in the same way.
    d.coins = 1.0 / 3.0;
    d.gems = 1e21;
    // A whole value in a floating field: the direct text must still mark it as floating, which the
    // check on crowns below looks for.
    d.crowns = 12;
    d.resources[2] = 0.1;
    // The shift is also small enough for the tile to count as lying on its cell, while the damage
    // case that moves a tile by 3 is refused.
    d.hexTiles[0].hexPos.x += 1e-4f;  // every bit of a float position survives
    auto back = ReadDtText(ToRecord(d).ToText(), SaveLimits{});
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_EQ(Json::parse(ToRecordText(d)), ToRecord(d).json());
    auto direct = ReadDtText(ToRecordText(d), SaveLimits{});
    ASSERT_TRUE(direct);
    EXPECT_EQ(*direct, d);
    EXPECT_TRUE(Json::parse(ToRecordText(d))["crowns"].is_number_float());
    // The two writers must also agree when the level lists are flagged as absent.
    d.hasTilesLvl = false;
    EXPECT_EQ(Json::parse(ToRecordText(d)), ToRecord(d).json());
}

// The three level lists are optional only as a group: all three missing clears hasTilesLvl and
// loads, while one missing fails the record.
TEST(SaveFormat, RecordsWithoutTheLevelListsLoadWithoutThem) {
    Json j = ToRecord(Sample()).json();
    j.erase("tiles_lvl");
    j.erase("tiles_buildCostLvl");
    j.erase("tiles_pack_lvl");
    auto d = ReadDtText(j.dump(), SaveLimits{});
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->hasTilesLvl);
    // One of the three alone is a damaged record.
    Json one = ToRecord(Sample()).json();
    one.erase("tiles_pack_lvl");
    EXPECT_FALSE(ReadDtText(one.dump(), SaveLimits{}));
}

TEST(SaveFormat, TilesAndCardsThatNoGameCouldHoldFailTheRecord) {
    // Logging to stderr is off while records are refused on purpose. The checks below are EXPECTs,
    // which do not leave the test, so the line that turns it on again is reached even after a
    // failure.
    eng::Log::SetStderrEnabled(false);
    const eng::Vec2 castle = CellPos(25, 25);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything; that is why the castle
        // position is handed in as an argument.
        void (*damage)(Dt&, eng::Vec2 castle);
        const char* reason;  // part of the reason given
    };
    const Case cases[] = {
        {"a tile on the castle", [](Dt& d, eng::Vec2 c) { d.hexTiles[0].hexPos = c; }, "castle"},
        {"two tiles on one cell", [](Dt& d, eng::Vec2) { d.hexTiles[1].hexPos = d.hexTiles[0].hexPos; }, "already"},
        {"a tile between cells",
         [](Dt& d, eng::Vec2) {
             d.hexTiles[0].hexPos = d.hexTiles[0].hexPos + eng::Vec2{3, 0};
         },
         "cell"},
        {"a tile off the board", [](Dt& d, eng::Vec2) { d.hexTiles[0].hexPos = CellPos(60, 3); }, "cell"},
        {"a tile far beyond any float cast",
         [](Dt& d, eng::Vec2) {
             // Near the largest float. Converting such a value to an integer is undefined in C++,
             // so the reader has to refuse it before any cast to a cell index.
             d.hexTiles[0].hexPos = {3e38f, -3e38f};
         },
         "hexTiles[0]"},
        {"a tile not finite",
         [](Dt& d, eng::Vec2) {
             d.hexTiles[0].hexPos = {NAN, 1};
         },
         "hexTiles[0]"},
        {"a tile of an unknown shape", [](Dt& d, eng::Vec2) { d.hexTiles[0].tileNr = 8; }, "unknown kind"},
        {"a tile of a negative kind", [](Dt& d, eng::Vec2) { d.hexTiles[0].groupNr = -1; }, "unknown kind"},
        {"a tile turned too far", [](Dt& d, eng::Vec2) { d.hexTiles[0].rotation = 6; }, "turned"},
        {"a node on edge 6", [](Dt& d, eng::Vec2) { d.hexTiles[0].attachedNodePos = 6; }, "attached node"},
        {"a node of type 13", [](Dt& d, eng::Vec2) { d.hexTiles[0].attachedNodeID = 13; }, "attached node"},
        {"a node with no edge", [](Dt& d, eng::Vec2) { d.hexTiles[0].attachedNodePos = -1; }, "attached node"},
        {"card lists of different lengths", [](Dt& d, eng::Vec2) { d.aCards_aid.push_back(1); }, "differ"},
        {"a card of an unknown kind", [](Dt& d, eng::Vec2) { d.aCards_groupNr[0] = 27; }, "unknown kind"},
        {"a card count below zero", [](Dt& d, eng::Vec2) { d.aCards_nrOfCards[0] = -1; }, "aCards_nrOfCards"},
        {"too many tiles in the stack",
         [](Dt& d, eng::Vec2) {
             // All five lists get 20 entries, so the check for equal lengths passes, and each card
             // stays at the per-card maximum. What fails is the total over the stack.
             d.aCards_groupNr.assign(20, 0);
             d.aCards_tileNr.assign(20, 0);
             d.aCards_r.assign(20, -1);
             d.aCards_aid.assign(20, -1);
             d.aCards_nrOfCards.assign(20, SaveLimits::kMaxTilesPerCard);
         },
         "stack holds"},
        {"per-entry lists of different lengths", [](Dt& d, eng::Vec2) { d.tiles_pack_lvl.push_back(0); },
         "tiles_pack_lvl"},
        {"a level list shorter than the catalogue", [](Dt& d, eng::Vec2) { d.buyedPacks.resize(26); }, "buyedPacks"},
        {"a negative resource", [](Dt& d, eng::Vec2) { d.resources[3] = -1; }, "resources[3]"},
        {"a bonus ladder past its top", [](Dt& d, eng::Vec2) { d.revX2Lvl = 6; }, "revX2Lvl"},
        {"an unlock state of 3", [](Dt& d, eng::Vec2) { d.buildingsUnlocked[4] = 3; }, "buildingsUnlocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a sound record, so its one damage is the only cause of the
        // refusal.
        Dt d = Sample();
        c.damage(d, castle);
        std::string why;
        EXPECT_FALSE(ReadDtText(ToRecord(d).ToText(), SaveLimits{}, &why));
        // The reason is checked too, otherwise a case could pass because some other rule refused
        // the record first.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // More tiles than the board has cells are refused before any tile is read.
    Json j = ToRecord(Sample()).json();
    j["hexTiles"] = Json::array();
    // The entries are bare zeros, not tiles. If the reader looked at one before counting, the
    // reason would be about that entry and not about the number of tiles.
    for (int i = 0; i < 2501; ++i) j["hexTiles"].push_back(0);
    std::string why;
    EXPECT_FALSE(ReadDtText(j.dump(), SaveLimits{}, &why));
    EXPECT_NE(why.find("more than"), std::string::npos) << why;
    eng::Log::SetStderrEnabled(true);
}

TEST(SaveFormat, TimeRecordsAreShortTexts) {
    EXPECT_EQ(ReadDt2Text(R"({"dateString":"-8584035002841137640"})")->dateString, "-8584035002841137640");
    EXPECT_EQ(ReadDt2pText(R"({"dateString_pause":""})")->dateString_pause, "");
    // Far more digits than a 64-bit number can have, so the text is refused for its length.
    EXPECT_FALSE(ReadDt2Text(R"({"dateString":"-85840350028411376400000000000000000000"})"));
    // The two time records differ in their key, and one is not accepted in place of the other.
    EXPECT_FALSE(ReadDt2Text(R"({"dateString_pause":"-1"})"));
    // The length 18 takes the 17 characters of sound JSON and the NUL after them. Without an
    // explicit length the string would end before the NUL and be a valid record.
    EXPECT_FALSE(ReadDt2Text(std::string("{\"dateString\":\"\"}\0x", 18)));
}
