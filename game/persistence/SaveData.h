#pragma once
// The three records the game keeps in the save store: `Dt` (the game state, under "Dt_"), `Dt2`
// (the moment of the last save, under "Dt2_") and `Dt2p` (the same moment, read back on resume,
// under "Dt2p_"). Field names, types and list lengths are the stored format.
//
// A stored record is outside input: reading it checks every field's type, every list's length,
// every index and every number against the running game's catalogue and board before anything
// is handed to the game, and a record that fails is refused as a whole with a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/HexTile.h"
#include "platform/store/SaveRecord.h"

class DataContainer;
class HexGrid;

struct Dt {
    std::vector<double> resources;
    std::vector<int32_t> resources_targets_lvls;
    double coins = 0;
    double crowns = 0;
    std::vector<int32_t> buildingsUnlocked;
    int32_t buildingsUnlocked_count = 0;
    int32_t builded_banks = 0;
    int32_t builded_tax_collectors = 0;
    int32_t buyed_tax_collectors = 0;
    int32_t builded_archTowers = 0;
    std::vector<int32_t> maxGroupsSizeCreated;
    std::vector<int32_t> nrOfGroupsOfTypeCreated;
    std::vector<int32_t> buyedPacks;
    std::vector<HexTile> hexTiles;
    int32_t firstTimeBuild = 1;
    double gems = 0;
    double archPoints = 0;
    std::vector<int32_t> aCards_groupNr;
    std::vector<int32_t> aCards_tileNr;
    std::vector<int32_t> aCards_r;
    std::vector<int32_t> aCards_aid;
    std::vector<int32_t> aCards_nrOfCards;
    std::vector<int32_t> tiles_lvl;
    std::vector<int32_t> tiles_buildCostLvl;
    std::vector<int32_t> tiles_pack_lvl;
    int32_t initTutorialDone = 0;
    int32_t bankTutorialDone = 0;
    std::vector<int32_t> quest_buildGroupOfSize_lvl;
    std::vector<int32_t> quest_achieveRes_lvl;
    std::vector<int32_t> quest_buildNrOfGroups_lvl;
    int32_t quest_unlockTile = 0;
    int32_t timer_rev_x2_ad = 0;
    int32_t revX2Lvl = 0;

    // Not stored: whether the stored record carried the per-entry level lists (older records may
    // not; loading then keeps the catalogue's own levels).
    bool hasTilesLvl = true;

    bool operator==(const Dt&) const = default;

    // The record a new game starts with.
    static Dt NewGame();
};

struct Dt2 {
    std::string dateString;
    bool operator==(const Dt2&) const = default;
};

struct Dt2p {
    std::string dateString_pause;
    bool operator==(const Dt2p&) const = default;
};

// What a stored record is checked against: the running game's catalogue and board.
struct SaveLimits {
    static constexpr int32_t kResourceSlots = 14;
    static constexpr int32_t kQuestSlots = 15;
    static constexpr int32_t kUnlockSlots = 28;
    static constexpr int32_t kCatalogueSlots = 27;
    // Upper bounds of the stored lists and counts: far above anything play reaches, low enough
    // that a hostile record cannot make loading hang or overflow.
    static constexpr size_t kMaxListSlots = 256;          // per-catalogue and per-resource lists
    static constexpr size_t kMaxCards = 512;              // distinct cards in the stack
    static constexpr int32_t kMaxTilesPerCard = 10'000;   // tiles held by one card
    static constexpr int64_t kMaxTilesInStack = 100'000;  // tiles held by all cards together
    static constexpr int32_t kMaxLevel = 100'000;         // levels, packs bought, quest steps
    static constexpr int32_t kMaxCount = 10'000'000;      // groups created of one type
    static constexpr double kMaxAmount = 1e300;           // currencies and resources, either sign
    static constexpr int32_t kMaxBonusSeconds = 7 * 24 * 3600;
    static constexpr int32_t kMaxBonusLevel = 5;
    static constexpr size_t kMaxDateText = 32;
    static constexpr size_t kMaxRecordText = 16u << 20;  // bytes of one stored record

    int32_t catalogueSize = kCatalogueSlots;
    std::vector<int32_t> shapesPerEntry = std::vector<int32_t>(size_t(kCatalogueSlots), 8);
    int32_t attachedNodeTypes = 13;  // catalogue indexes an attached node may take: 0 .. n-1
    int32_t boardWidth = 50;
    int32_t boardHeight = 50;
    int32_t castleCell = 1275;

    // From the running game's economy state and board; anything missing keeps the defaults.
    static SaveLimits FromGame(const DataContainer* _data, const HexGrid* _grid);
};

// Record form of the three records.
eng::SaveRecord ToRecord(const Dt& _dt);
// The text of ToRecord(_dt), written directly (the save's hot path: a full board in well under a
// millisecond); it reads back as the same record.
std::string ToRecordText(const Dt& _dt);
eng::SaveRecord ToRecord(const Dt2& _dt2);
eng::SaveRecord ToRecord(const Dt2p& _dt2p);

// Reads a stored game record: every field must be there with its type (the three per-entry level
// lists may be missing together) and pass ValidateDt. On failure: nullopt and the reason.
std::optional<Dt> ReadDt(const eng::SaveRecord& _rec, const SaveLimits& _limits, std::string* _why = nullptr);
// Reads stored record text (bounded in size, strict JSON) and then the record.
std::optional<Dt> ReadDtText(std::string_view _text, const SaveLimits& _limits, std::string* _why = nullptr);
// Checks lengths, indexes and numbers of a game record; the first fault found, or "" when sound.
std::string ValidateDt(const Dt& _dt, const SaveLimits& _limits);

// The time records: a text field of at most kMaxDateText characters.
std::optional<Dt2> ReadDt2Text(std::string_view _text, std::string* _why = nullptr);
std::optional<Dt2p> ReadDt2pText(std::string_view _text, std::string* _why = nullptr);
