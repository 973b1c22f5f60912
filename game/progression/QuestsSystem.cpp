/*
 * Holds the quest levels and hands out the next quest as a pair of kind and type. Saving and
 * loading reach the levels through events subscribed while the component is enabled. A draw asks
 * the quest line which kind it shows, picks another kind, then picks a type from a list built at
 * that moment from the economy state or the resource labels. The result leaves only through
 * questPicked, and nothing here remembers the active quest.
 */
#include "game/progression/QuestsSystem.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Random.h"

QuestsSystem* QuestsSystem::instance = nullptr;

namespace {
// Normal types are the catalogue's first entries; only their groups and levels can grow.
constexpr int32_t kLastNormalType = 11;
}  // namespace

eng::Event<int32_t, int32_t> QuestsSystem::questPicked;
eng::Event<int32_t&> QuestsSystem::activeKindAsked;

void QuestsSystem::Awake() { instance = this; }

void QuestsSystem::OnEnable() {
    saveToken_ = SavingScript::saveAllDataEvent_New.Subscribe([this](Dt& _d) { SaveNew(_d); });
    loadToken_ = SavingScript::loadAllDataEvent_New.Subscribe([this](const Dt& _d) { LoadNew(_d); });
}

// The handlers capture this, so they must be gone before the object is; zeroing the tokens marks
// that no subscription is held.
void QuestsSystem::OnDisable() {
    SavingScript::saveAllDataEvent_New.Unsubscribe(saveToken_);
    SavingScript::loadAllDataEvent_New.Unsubscribe(loadToken_);
    saveToken_ = loadToken_ = 0;
}

void QuestsSystem::SaveNew(Dt& _d) {
    _d.quest_buildGroupOfSize_lvl = quest_buildGroupOfSize_lvl;
    _d.quest_achieveRes_lvl = quest_achieveRes_lvl;
    _d.quest_buildNrOfGroups_lvl = quest_buildNrOfGroups_lvl;
    _d.quest_unlockTile = quest_unlockTile;
}

void QuestsSystem::LoadNew(const Dt& _d) {
    // Levels only rise from 0; a list of the wrong length keeps what fits.
    auto take = [](std::vector<int32_t>& _to, const std::vector<int32_t>& _from) {
        // Clearing all 15 slots first means a saved list of 12 leaves slots 12 to 14 at 0, while a
        // list of 20 loses its last five. A stored -3 becomes 0.
        _to.assign(kLevelSlots, 0);
        for (size_t i = 0; i < _from.size() && i < _to.size(); ++i) _to[i] = std::max(_from[i], 0);
    };
    take(quest_buildGroupOfSize_lvl, _d.quest_buildGroupOfSize_lvl);
    take(quest_achieveRes_lvl, _d.quest_achieveRes_lvl);
    take(quest_buildNrOfGroups_lvl, _d.quest_buildNrOfGroups_lvl);
    quest_unlockTile = std::max(_d.quest_unlockTile, 0);
}

void QuestsSystem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void QuestsSystem::Bind() {
    if (!dataC) dataC = DataContainer::Instance();
}

void QuestsSystem::Start() {
    Bind();
    PickRandomQuest();
}

std::vector<int32_t> QuestsSystem::GroupTypes() const {
    std::vector<int32_t> types;
    if (dataC)
        for (int32_t i = 0; i <= kLastNormalType && size_t(i) < dataC->buildingsUnlocked.size(); ++i)
            if (dataC->buildingsUnlocked[size_t(i)] == 1) types.push_back(i);
    if (types.empty()) types.push_back(0);
    return types;
}

std::vector<int32_t> QuestsSystem::LevelTypes() const {
    std::vector<int32_t> shown;
    // Listeners fill the list by reference during Raise. Duplicates are dropped below so that a
    // type shown twice is not twice as likely to be drawn.
    DataContainer::resourceLabelsShownAsked.Raise(shown);
    std::vector<int32_t> types;
    for (int32_t r : shown)
        if (r >= 0 && r <= kLastNormalType && std::find(types.begin(), types.end(), r) == types.end())
            types.push_back(r);
    if (types.empty()) types.push_back(0);
    return types;
}

int32_t QuestsSystem::UnlockProgress() const {
    if (!dataC) return 0;
    // Starts below the first type and stops at the first gap: flags 1, 1, 0, 1 give 1, not 3. With
    // nothing unlocked, -1 is lifted to 0.
    int32_t k = -1;
    while (k < kLastNormalType && size_t(k + 1) < dataC->buildingsUnlocked.size() &&
           dataC->buildingsUnlocked[size_t(k + 1)] == 1)
        ++k;
    return std::max(k, 0);
}

bool QuestsSystem::UnlockQuestLeft() const { return quest_unlockTile + 1 < EconomyContent::kCatalogueSize; }

std::vector<int32_t>* QuestsSystem::LevelsOf(int32_t _kind) {
    switch (_kind) {
        case 0: return &quest_buildGroupOfSize_lvl;
        case 1: return &quest_achieveRes_lvl;
        case 2: return &quest_buildNrOfGroups_lvl;
        default: return nullptr;
    }
}

int32_t QuestsSystem::LevelOf(int32_t _kind, int32_t _q) const {
    if (_kind == 3) return quest_unlockTile;
    // The cast reuses the switch in LevelsOf; the list is only read through a const pointer, so
    // the object stays unchanged.
    const std::vector<int32_t>* l = const_cast<QuestsSystem*>(this)->LevelsOf(_kind);
    if (!l || _q < 0 || size_t(_q) >= l->size()) return 0;
    return (*l)[size_t(_q)];
}

// An unknown kind or an index outside the list is ignored, and kind 3 does not look at _q.
void QuestsSystem::RaiseLevel(int32_t _kind, int32_t _q) {
    if (_kind == 3) {
        ++quest_unlockTile;
        return;
    }
    std::vector<int32_t>* l = LevelsOf(_kind);
    if (l && _q >= 0 && size_t(_q) < l->size()) ++(*l)[size_t(_q)];
}

void QuestsSystem::PickRandomQuest() {
    Bind();
    // The quest line shows the quest; without it nothing is drawn.
    if (questPicked.SubscriberCount() == 0) return;
    // Stays 0 if no listener answers, which then rules out kind 0.
    int32_t active = 0;
    activeKindAsked.Raise(active);
    eng::Random& rnd = eng::Random::Default();
    const bool unlockLeft = UnlockQuestLeft();
    // Kinds other than the current one (the first quest after a start is never kind 0); the unlock
    // kind only while a type is left to unlock.
    int32_t kinds[kKinds];
    int32_t count = 0;
    // At least two kinds always remain, so the draw below has something to choose from: with kind
    // 1 active and no unlock left, kinds holds 0 and 2.
    for (int32_t k = 0; k < kKinds; ++k)
        if (k != active && (k != 3 || unlockLeft)) kinds[count++] = k;
    const int32_t kind = kinds[rnd.Range(0, count)];
    int32_t q = 0;
    if (kind != 3) {
        const std::vector<int32_t> types = kind == 1 ? LevelTypes() : GroupTypes();
        // Both lists fall back to type 0 when empty, so the index is valid. For kind 3 this is
        // skipped and q stays 0.
        q = types[size_t(rnd.Range(0, int32_t(types.size())))];
    }
    questPicked.Raise(kind, q);
}
