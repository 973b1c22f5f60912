// The stored format of the game record and the checks a stored record must pass before the game
// takes anything from it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hex/HexCoordinates.h"
#include "game/lang/Texts.h"
#include "game/persistence/SaveData.h"
#include "platform/services/Log.h"

namespace {

using Json = eng::SaveRecord::Json;

// The stored position is flat: the x of a cell's centre goes to x and its z to y, and the height
// is dropped. Tests that need a tile the loader accepts start from this exact centre.
eng::Vec2 CellPos(int col, int row) {
    eng::Vec3 c = HexCoordinates::CellCentre(col, row);
    return {c.x, c.z};
}

// A sound game record with two tiles and one card.
Dt Sample() {
    // Starting from a new game gives the level and resource lists the lengths the loader expects,
    // so a test sees only the damage it makes itself.
    Dt d = Dt::NewGame();
    // Needed because tiles are placed: a record with tiles and a 0 here counts as damaged and
    // would be repaired on reading.
    d.initTutorialDone = 1;
    // The last value is the rotation, negative in the first tile so that the sign has to survive
    // too. The first tile carries a node, the second has none (-1, -1). Both cells lie beside the
    // castle's column, not on its cell (25, 25).
    d.hexTiles = {{CellPos(26, 25), 0, 1, 4, 5, -2}, {CellPos(24, 25), 3, 0, -1, -1, 5}};
    // The five aCards lists are parallel: entry 0 of each describes one card, here kind 2/1 with a
    // node of type 4 on edge 3 and 7 tiles. They must grow and shrink together.
    d.aCards_groupNr = {2};
    d.aCards_tileNr = {1};
    d.aCards_r = {3};
    d.aCards_aid = {4};
    d.aCards_nrOfCards = {7};
    return d;
}

}  // namespace

TEST(SaveFormat, TheNewGameRecordHasEveryStoredFieldWithItsTypeAndLength) {
    const Json j = ToRecord(Dt::NewGame()).json();
    // Stored order, kind and length: the format other versions of the game read.
    struct Field {
        const char* name;
        char kind;  // d double, i int, l list, t tiles
        // For a list, the number of entries in a new game, so 0 means stored but empty. For the
        // number kinds it is not looked at.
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
    // Fatal on purpose: the loop below indexes fields by the record's position and would run past
    // the table if the record had more entries.
    ASSERT_EQ(j.size(), std::size(fields));
    size_t k = 0;
    // Comparing key by key works because the record keeps its fields in the order they were
    // written, so a moved field fails here as well as a renamed one.
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        const Field& f = fields[k];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(it.key(), f.name);
        if (f.kind == 'l' || f.kind == 't') {
            ASSERT_TRUE(it->is_array());
            EXPECT_EQ(int(it->size()), f.length);
        } else {
            // Both number kinds pass this check. That a whole-valued double is still written as a
            // double is tested with crowns in the next test.
            EXPECT_TRUE(it->is_number());
        }
    }
    // SaveLoadTest.cpp expects the same 29, 10 and 25 after a restart into a new game, so a change
    // of these amounts touches both places.
    EXPECT_EQ(j["coins"], 29);
    EXPECT_EQ(j["gems"], 10);
    EXPECT_EQ(j["archPoints"], 25);
    EXPECT_EQ(j["firstTimeBuild"], 1);
    // 28 entries: a 1, eleven 0s, three 1s and thirteen 2s. Entry 13 is a 1, the value that an
    // invalid state of 3 there is repaired to further down.
    EXPECT_EQ(j["buildingsUnlocked"], Json::parse("[1,0,0,0,0,0,0,0,0,0,0,0,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2]"));

    // A tile is stored with its position and five whole numbers.
    const Json t = ToRecord(Sample()).json()["hexTiles"][0];
    // Six because the position is one nested object beside the five numbers.
    EXPECT_EQ(t.size(), 6u);
    EXPECT_TRUE(t["hexPos"].contains("x") && t["hexPos"].contains("y"));
    EXPECT_EQ(t["rotation"], -2);
}

TEST(SaveFormat, AStoredRecordReadsBackEqualAndTheDirectTextIsTheSameRecord) {
    Dt d = Sample();
    // One third has no exact decimal or binary form, so it comes back equal only if enough digits
    // are written.
    d.coins = 1.0 / 3.0;
    // Larger than a 64-bit integer can hold (about 9.2e18), so a writer that passes whole values
    // through an integer would spoil it.
    d.gems = 1e21;
    // A whole value in a double field. The direct text must still write it as a floating-point
    // number, which is checked below.
    d.crowns = 12;
    d.resources[2] = 0.1;
    // The nudge is small enough for the tile to count as on its cell, and the loader must keep it
    // rather than snap the tile to the centre.
    d.hexTiles[0].hexPos.x += 1e-4f;  // every bit of a float position survives
    auto back = ReadDtText(ToRecord(d).ToText(), SaveLimits{});
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    // Compared after parsing, so the two writers may differ in spacing or in how they spell a
    // number, but not in fields or values.
    EXPECT_EQ(Json::parse(ToRecordText(d)), ToRecord(d).json());
    auto direct = ReadDtText(ToRecordText(d), SaveLimits{});
    ASSERT_TRUE(direct);
    EXPECT_EQ(*direct, d);
    EXPECT_TRUE(Json::parse(ToRecordText(d))["crowns"].is_number_float());
    // Without the level lists the two writers must still agree on what goes into the record.
    d.hasTilesLvl = false;
    EXPECT_EQ(Json::parse(ToRecordText(d)), ToRecord(d).json());
}

TEST(SaveFormat, RecordsWithoutTheLevelListsLoadWithoutThem) {
    Json j = ToRecord(Sample()).json();
    j.erase("tiles_lvl");
    j.erase("tiles_buildCostLvl");
    j.erase("tiles_pack_lvl");
    auto d = ReadDtText(j.dump(), SaveLimits{});
    ASSERT_TRUE(d);
    // Lacking all three lists is an accepted form of the record, remembered in this flag, and not
    // damage to be filled in.
    EXPECT_FALSE(d->hasTilesLvl);
    // One of the three alone is repaired: the two there are kept, the third takes new-game levels.
    Json one = ToRecord(Sample()).json();
    // A level no new game has, to tell a list that was kept from one that was replaced.
    one["tiles_lvl"][3] = 7;
    one.erase("tiles_pack_lvl");
    SaveRepairs rep;
    auto d2 = ReadDtText(one.dump(), SaveLimits{}, nullptr, &rep);
    ASSERT_TRUE(d2);
    EXPECT_TRUE(d2->hasTilesLvl);
    EXPECT_EQ(d2->tiles_lvl[3], 7);
    EXPECT_EQ(d2->tiles_pack_lvl, std::vector<int32_t>(27, 0));
    EXPECT_FALSE(rep.empty());
}

TEST(SaveFormat, StatesThePlayReachesNeedNoRepair) {
    // What the game itself writes: a drawn node type kept on edge -1 by a shape with no edge for
    // it, a full card and a second card of the same kind, more tax-collector packs bought than the
    // catalogue has entries, no tiles in a record of a game still in its first tutorial.
    struct Case {
        const char* what;
        void (*make)(Dt&);
    };
    const Case cases[] = {
        {"a node type on edge -1",
         [](Dt& d) {
             // The edge goes to -1 while the type stays, a pair the loader must not clear as a
             // broken node.
             d.aCards_r[0] = -1;
             d.aCards_aid[0] = 1;
         }},
        {"a full card and one more of its kind",
         [](Dt& d) {
             d.aCards_nrOfCards[0] = SaveLimits::kMaxTilesPerCard;
             // Copies the first card's entry in four lists; the count follows separately. Missing
             // one list would make the lengths differ, which is damage.
             for (auto* v : {&d.aCards_groupNr, &d.aCards_tileNr, &d.aCards_r, &d.aCards_aid}) v->push_back(v->front());
             d.aCards_nrOfCards.push_back(3);
         }},
        {"30 tax-collector packs bought", [](Dt& d) { d.buyed_tax_collectors = 30; }},
        {"a bank tutorial not started", [](Dt& d) { d.bankTutorialDone = -1; }},
        {"a new game in its tutorial",
         [](Dt& d) {
             // Both changes belong together: an unfinished tutorial with tiles still on the board
             // would be repaired.
             d.hexTiles.clear();
             d.initTutorialDone = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dt d = Sample();
        c.make(d);
        // An empty text means the saver finds nothing wrong. The loader is asked separately below,
        // since both must accept the same states.
        EXPECT_EQ(ValidateDt(d, SaveLimits{}), "");
        SaveRepairs rep;
        auto back = ReadDtText(ToRecordText(d), SaveLimits{}, nullptr, &rep);
        ASSERT_TRUE(back);
        EXPECT_TRUE(rep.empty()) << rep.Joined();
        // Catches a value changed without a note in the repairs.
        EXPECT_EQ(*back, d);
    }
}

TEST(SaveFormat, DamagedEntriesAreRepairedOneByOneAndTheRestOfTheIslandIsKept) {
    lang::Texts::Get().LoadShipped();  // the line for the player
    eng::Log::SetStderrEnabled(false);
    const eng::Vec2 castle = CellPos(25, 25);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the castle's position
        // is handed in as an argument.
        void (*damage)(Dt&, eng::Vec2 castle);
        const char* note;    // part of the repair's note
        int tilesLost;       // placed tiles dropped
        // Counts tiles, not cards: dropping the sample's one card costs 7.
        int stackTilesLost;  // tiles of the stack dropped
        void (*check)(const Dt&);
    };
    auto none = [](const Dt&) {};
    const Case cases[] = {
        {"a tile on the castle", [](Dt& d, eng::Vec2 c) { d.hexTiles[0].hexPos = c; }, "castle", 1, 0, none},
        {"two tiles on one cell", [](Dt& d, eng::Vec2) { d.hexTiles[1].hexPos = d.hexTiles[0].hexPos; }, "already", 1,
         0, [](const Dt& d) { EXPECT_EQ(d.hexTiles[0].groupNr, 0); }},
        {"a tile between cells",
         [](Dt& d, eng::Vec2) {
             // Three units aside is too far from a centre to be accepted, unlike the 1e-4 nudge of
             // the earlier test.
             d.hexTiles[0].hexPos = d.hexTiles[0].hexPos + eng::Vec2{3, 0};
         },
         "cell", 1, 0, none},
        {"a tile off the board", [](Dt& d, eng::Vec2) { d.hexTiles[0].hexPos = CellPos(60, 3); }, "cell", 1, 0, none},
        {"a tile far beyond any float cast",
         [](Dt& d, eng::Vec2) {
             // Finite, as a float reaches about 3.4e38, but far outside any integer. The range has
             // to be checked before the position is turned into a column and row, because such a
             // conversion is undefined in C++.
             d.hexTiles[0].hexPos = {3e38f, -3e38f};
         },
         "hexTiles[0]", 1, 0, none},
        {"a tile not finite",
         [](Dt& d, eng::Vec2) {
             // Every ordered comparison with NaN is false, so a test for too small or too large
             // alone would let it through.
             d.hexTiles[0].hexPos = {NAN, 1};
         },
         "hexTiles[0]", 1, 0, none},
        {"a tile of an unknown shape", [](Dt& d, eng::Vec2) { d.hexTiles[0].tileNr = 8; }, "unknown kind", 1, 0, none},
        {"a tile of a negative kind", [](Dt& d, eng::Vec2) { d.hexTiles[0].groupNr = -1; }, "unknown kind", 1, 0, none},
        {"a tile turned too far", [](Dt& d, eng::Vec2) { d.hexTiles[0].rotation = 8; }, "turned", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.hexTiles[0].rotation, 2); }},
        {"a tile's node on edge 6", [](Dt& d, eng::Vec2) { d.hexTiles[0].attachedNodePos = 6; }, "attached node", 0, 0,
         [](const Dt& d) {
             // Edges run from 0 to 5. A bad edge clears the node's type as well, and the tile
             // itself stays.
             EXPECT_EQ(d.hexTiles[0].attachedNodePos, -1);
             EXPECT_EQ(d.hexTiles[0].attachedNodeID, -1);
         }},
        {"a tile's node of type 13", [](Dt& d, eng::Vec2) { d.hexTiles[0].attachedNodeID = 13; }, "attached node", 0, 0,
         none},
        {"card lists of different lengths", [](Dt& d, eng::Vec2) { d.aCards_aid.push_back(1); }, "differ", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.aCards_nrOfCards, std::vector<int32_t>{7}); }},
        {"a card of an unknown kind", [](Dt& d, eng::Vec2) { d.aCards_groupNr[0] = 27; }, "unknown kind", 0, 7,
         [](const Dt& d) { EXPECT_TRUE(d.aCards_groupNr.empty()); }},
        {"a card count below zero", [](Dt& d, eng::Vec2) { d.aCards_nrOfCards[0] = -1; }, "card is dropped", 0, 0,
         none},
        {"a card's node of type 13", [](Dt& d, eng::Vec2) { d.aCards_aid[0] = 13; }, "kept without it", 0, 0,
         [](const Dt& d) {
             // The card loses its node but none of its 7 tiles.
             EXPECT_EQ(d.aCards_r[0], -1);
             EXPECT_EQ(d.aCards_nrOfCards[0], 7);
         }},
        {"a card past its bound", [](Dt& d, eng::Vec2) { d.aCards_nrOfCards[0] = SaveLimits::kMaxTilesPerCard + 5; },
         "at most", 0, 5, none},
        {"too many tiles in the stack",
         [](Dt& d, eng::Vec2) {
             // Eleven full cards are one too many for the stack: ten stay and exactly one card's
             // worth of tiles is reported lost.
             d.aCards_groupNr.assign(11, 0);
             d.aCards_tileNr.assign(11, 0);
             d.aCards_r.assign(11, -1);
             d.aCards_aid.assign(11, -1);
             d.aCards_nrOfCards.assign(11, SaveLimits::kMaxTilesPerCard);
         },
         "stack", 0, SaveLimits::kMaxTilesPerCard, [](const Dt& d) { EXPECT_EQ(d.aCards_nrOfCards.size(), 10u); }},
        {"per-entry lists of different lengths", [](Dt& d, eng::Vec2) { d.tiles_pack_lvl.push_back(0); }, "tiles_lvl",
         0, 0, [](const Dt& d) { EXPECT_EQ(d.tiles_lvl.size(), d.tiles_pack_lvl.size()); }},
        {"a level list shorter than the catalogue", [](Dt& d, eng::Vec2) { d.buyedPacks.resize(26); }, "buyedPacks", 0,
         0, [](const Dt& d) { EXPECT_EQ(d.buyedPacks.size(), 27u); }},
        {"a negative resource", [](Dt& d, eng::Vec2) { d.resources[3] = -1; }, "resources[3]", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.resources[3], 0); }},
        {"a bonus ladder past its top", [](Dt& d, eng::Vec2) { d.revX2Lvl = 6; }, "revX2Lvl", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.revX2Lvl, SaveLimits::kMaxBonusLevel); }},
        {"an unlock state of 3", [](Dt& d, eng::Vec2) { d.buildingsUnlocked[13] = 3; }, "buildingsUnlocked", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.buildingsUnlocked[13], 1); }},
        {"a negative counter", [](Dt& d, eng::Vec2) { d.builded_banks = -4; }, "builded_banks", 0, 0,
         [](const Dt& d) { EXPECT_EQ(d.builded_banks, 0); }},
        {"the tutorial unfinished on a built island", [](Dt& d, eng::Vec2) { d.initTutorialDone = 0; }, "tutorial", 0,
         0, [](const Dt& d) { EXPECT_EQ(d.initTutorialDone, 1); }},
    };
    SaveLimits limits;
    // Replacement values come from this record, as the missing gems do at the end of the test.
    limits.newGame = Dt::NewGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dt d = Sample();
        // Differs from a new game's 29, so a loader that fell back to a fresh game would be
        // noticed.
        d.coins = 4321;
        c.damage(d, castle);
        EXPECT_NE(ValidateDt(d, limits), "");  // the saver's check sees it
        SaveRepairs rep;
        auto back = ReadDtText(ToRecord(d).ToText(), limits, nullptr, &rep);
        ASSERT_TRUE(back);
        EXPECT_NE(rep.Joined().find(c.note), std::string::npos) << rep.Joined();
        EXPECT_EQ(rep.tilesDropped, c.tilesLost);
        EXPECT_EQ(rep.stackTilesDropped, c.stackTilesLost);
        // The player hears of what was lost; an empty card was nothing of theirs.
        EXPECT_EQ(rep.PlayerLine().find("could not be restored") != std::string::npos,
                  c.tilesLost + c.stackTilesLost > 0);
        // The rest of the island stays.
        EXPECT_EQ(back->coins, 4321);
        // The sample has two tiles and a case loses at most one.
        EXPECT_EQ(back->hexTiles.size(), 2u - size_t(c.tilesLost));
        c.check(*back);
        // Repaired once is repaired for good: the saver writes it, the loader takes it as it is.
        EXPECT_EQ(ValidateDt(*back, limits), "");
    }
    // Values that are not numbers of their kind are repaired like values out of range.
    Json j = ToRecord(Sample()).json();
    // A missing or wrongly typed crowns is repaired to 0, while coins in that state make the whole
    // record refused, as the next test shows.
    j["crowns"] = "many";
    j["resources"][2] = nullptr;
    // A number inside a string is not converted. The count is unreadable, so the whole card goes.
    j["aCards_nrOfCards"][0] = "7";
    // A third entry that is no tile: it counts as one dropped tile, and the two sound ones stay.
    j["hexTiles"].push_back(0);
    j.erase("gems");
    SaveRepairs rep;
    auto back = ReadDtText(j.dump(), limits, nullptr, &rep);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->crowns, 0);
    EXPECT_EQ(back->resources[2], 0);
    EXPECT_EQ(back->gems, limits.newGame.gems);
    EXPECT_TRUE(back->aCards_nrOfCards.empty());
    EXPECT_EQ(back->hexTiles.size(), 2u);
    EXPECT_EQ(rep.tilesDropped, 1);
    // Only the tile is mentioned. The dropped card had no readable count, so there is no number of
    // stack tiles to report.
    EXPECT_EQ(rep.PlayerLine(), "Your island is back; 1 damaged tile could not be restored.");
    EXPECT_EQ(rep.PlayerLine(lang::Language::Chinese), "你的小岛回来了；1块损坏的瓷砖没能恢复。");
    EXPECT_EQ(ValidateDt(*back, limits), "");
    eng::Log::SetStderrEnabled(true);
}

TEST(SaveFormat, OnlyARecordThatCannotBeReadAsAGameIsRefused) {
    const Json good = ToRecord(Sample()).json();
    // Each helper damages its own copy, so the cases do not affect one another.
    auto without = [&](const char* field) {
        Json j = good;
        j.erase(field);
        return j.dump();
    };
    auto with = [&](const char* field, Json v) {
        Json j = good;
        j[field] = std::move(v);
        return j.dump();
    };
    // Coins and the tile list are the fields a game cannot do without. The NUL case gives its
    // length explicitly, as a plain literal would end before the NUL.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"coins\":", "unreadable"},
        {"a list", "[1,2,3]", "not a record"},
        {"no island", without("hexTiles"), "hexTiles"},
        {"an island that is no list", with("hexTiles", "lots"), "hexTiles"},
        {"no coins", without("coins"), "coins"},
        {"coins not finite", with("coins", "nan"), "coins"},
        {"a NUL byte", good.dump() + std::string("\0", 1), "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(ReadDtText(c.text, SaveLimits{}, &why));
        // The reason has to name the field or the fault, not merely be there.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(SaveFormat, TimeRecordsAreShortTexts) {
    EXPECT_EQ(ReadDt2Text(R"({"dateString":"-8584035002841137640"})")->dateString, "-8584035002841137640");
    // An empty stamp is a readable record; only its time is unknown.
    EXPECT_EQ(ReadDt2pText(R"({"dateString_pause":""})")->dateString_pause, "");
    // A signed 64-bit number takes at most 20 characters with its sign, and this text is far
    // longer.
    EXPECT_FALSE(ReadDt2Text(R"({"dateString":"-85840350028411376400000000000000000000"})"));
    // The two time records are not interchangeable: the pause record's field does not stand in for
    // the other one.
    EXPECT_FALSE(ReadDt2Text(R"({"dateString_pause":"-1"})"));
    // The JSON takes 17 characters, so a length of 18 takes in the NUL and leaves out the x after
    // it. One trailing NUL is enough for a refusal.
    EXPECT_FALSE(ReadDt2Text(std::string("{\"dateString\":\"\"}\0x", 18)));
}
