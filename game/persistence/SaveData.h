#pragma once
// The three records the game keeps in the save store: `Dt` (the game state, under "Dt_"), `Dt2`
// (the moment of the last save, under "Dt2_") and `Dt2p` (the same moment, read back on resume,
// under "Dt2p_"). Field names, types and list lengths are the stored format.
//
// A stored record is outside input. One description of what a game can hold (RepairDt) serves
// both sides: the saver brings the record inside it before writing, so it never writes what the
// loader would refuse, and the loader repairs a stored record field by field with it (an entry
// out of range is dropped or clamped, the rest of the island is kept). It accepts every state
// the game itself reaches. A record is refused as a whole only when it cannot be read at all:
// not a JSON object, or its island (`hexTiles`) or its coins missing or of the wrong type.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/lang/Texts.h"
#include "game/persistence/HexTile.h"
#include "platform/store/SaveRecord.h"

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
    // What a new game starts with.
    static constexpr double kNewGameCoins = 29;
    static constexpr double kNewGameGems = 10;
    static constexpr double kNewGameArchPoints = 25;
    static constexpr int32_t kUnlockSlots = 28;
    static std::vector<int32_t> NewGameBuildingsUnlocked();  // 1, then 11 x 0, then 1, 1, 1, then 13 x 2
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
    // The bounds below are the only copy: the tile stack bounds its cards with the same ones.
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
    // What a field missing from a stored record, or a list slot it lacks, takes instead.
    Dt newGame;
};

// Record form of the three records.
eng::SaveRecord ToRecord(const Dt& _dt);
// The text of ToRecord(_dt), written directly (the save's hot path: a full board in well under a
// millisecond); it reads back as the same record.
std::string ToRecordText(const Dt& _dt);
eng::SaveRecord ToRecord(const Dt2& _dt2);
eng::SaveRecord ToRecord(const Dt2p& _dt2p);

// What RepairDt changed, field by field.
struct SaveRepairs {
    std::vector<std::string> notes;  // one line per repair, naming the field
    int tilesDropped = 0;            // placed tiles that could not be kept
    int stackTilesDropped = 0;       // tiles in the stack that could not be kept
    int valuesRepaired = 0;          // other fields brought back inside what a game holds
    bool empty() const { return notes.empty(); }
    // The one line for the player about what was lost, in `_l`; "" when nothing the player had
    // changed.
    std::string PlayerLine(lang::Language _l = lang::Language::English) const;
    // The notes as one log line.
    std::string Joined() const;
};

// Brings a game record inside what a game can hold: list lengths padded (from `newGame`) or cut,
// numbers clamped into their ranges, tiles that stand nowhere or twice dropped, a tile's or card's
// attached node no tile can carry taken off, cards of unknown kinds or without tiles dropped,
// card counts bounded; a record that claims the first tutorial is unfinished while it holds
// placed tiles is taken as past it (the tutorial's own cells are built, so it could never run).
// Running it again on its result changes nothing.
SaveRepairs RepairDt(Dt& _dt, const SaveLimits& _limits);
// The first fault RepairDt would repair, or "" when the record is sound.
std::string ValidateDt(const Dt& _dt, const SaveLimits& _limits);

// Reads a stored game record and repairs it (RepairDt); a field missing or of the wrong type takes
// its new-game value (the three per-entry level lists may be missing together: the catalogue's
// own levels stay). Nullopt, with the reason, only for a record that cannot be read as a game.
std::optional<Dt> ReadDt(const eng::SaveRecord& _rec, const SaveLimits& _limits, std::string* _why = nullptr,
                         SaveRepairs* _repairs = nullptr);
// Reads stored record text (bounded in size, strict JSON) and then the record.
std::optional<Dt> ReadDtText(std::string_view _text, const SaveLimits& _limits, std::string* _why = nullptr,
                             SaveRepairs* _repairs = nullptr);

// The time records: a text field of at most kMaxDateText characters.
std::optional<Dt2> ReadDt2Text(std::string_view _text, std::string* _why = nullptr);
std::optional<Dt2p> ReadDt2pText(std::string_view _text, std::string* _why = nullptr);
