#pragma once
// The quest levels and the drawing of the one active quest. Four kinds: close a group of a given
// size, reach a resource level, close a number of groups of a type, unlock the next tile type.
// Each kind keeps a level per tile type (one level for unlocking) that rises with every quest
// completed, so targets and rewards grow. Draws stay inside the lists they read: only types that
// can make progress are drawn, and the unlock kind is left out once no type is left to unlock.
#include <cstdint>
#include <vector>

#include "game/persistence/SaveEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class DataContainer;

class QuestsSystem : public eng::Component {
  public:
    static constexpr int32_t kLevelSlots = 15;
    static constexpr int32_t kKinds = 4;

    static QuestsSystem* instance;
    static QuestsSystem* Instance() { return instance; }

    DataContainer* dataC = nullptr;

    std::vector<int32_t> quest_buildGroupOfSize_lvl = std::vector<int32_t>(kLevelSlots, 0);
    std::vector<int32_t> quest_achieveRes_lvl = std::vector<int32_t>(kLevelSlots, 0);
    std::vector<int32_t> quest_buildNrOfGroups_lvl = std::vector<int32_t>(kLevelSlots, 0);
    int32_t quest_unlockTile = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The levels, into and out of the save record.
    void SaveNew(Dt& _d);
    void LoadNew(const Dt& _d);

    // Draws a new active quest of another kind than the current one and shows it.
    // Draws the next quest (never the kind on show) and raises questPicked with its kind and
    // which one; the quest line shows it. The quest line answers activeKindAsked with the kind
    // it shows.
    void PickRandomQuest();
    static eng::Event<int32_t, int32_t> questPicked;
    static eng::Event<int32_t&> activeKindAsked;

    // The types kinds 0 and 2 (groups) may name now: the unlocked normal types. The types kind 1
    // (levels) may name: those whose resource labels the HUD shows. Never empty (houses).
    std::vector<int32_t> GroupTypes() const;
    std::vector<int32_t> LevelTypes() const;
    // Whether a type is left for the unlock kind to name.
    bool UnlockQuestLeft() const;
    // How far the unlock kind has come: the highest normal type up to which every type is
    // unlocked. The unlock quest naming type t is done once this reaches t, so a type unlocked
    // ahead of its turn never marks an earlier one done.
    int32_t UnlockProgress() const;

    // The level list of a kind (0..2), or null for kind 3.
    std::vector<int32_t>* LevelsOf(int32_t _kind);
    // Level of kind `_kind` for type `_q` (kind 3: the unlock level); 0 for an index outside.
    int32_t LevelOf(int32_t _kind, int32_t _q) const;
    // Raises that level by one (after a completed quest).
    void RaiseLevel(int32_t _kind, int32_t _q);

    // Takes the references it has not been given.
    void Bind();

  private:
    eng::EventToken saveToken_ = 0, loadToken_ = 0;
};
