#pragma once
// The pool of group labels: shows, refreshes, moves and hides them as the registry changes, and
// closes a group's label when the group closes.
//
// Within one registry operation a label may be refreshed thousands of times (a join renumbers
// a large group edge by edge). Which labels are shown, for which group, and their counts are
// settled at every call; the visible refresh (text, backing plate, glide) runs once per label
// when the outermost operation ends.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

class HexCell;
class HexGrid;
class HexNodeGroupsManager;
class UI_NodeGroupLabel;

class HexNodeGroupsLabelsManager : public eng::Component {
  public:
    static HexNodeGroupsLabelsManager* instance;
    static HexNodeGroupsLabelsManager* Instance() { return instance; }
    static constexpr int kPoolSize = 10;

    eng::Template labelTemplate;  // empty: the standard label
    eng::GameObject* container = nullptr;
    std::vector<UI_NodeGroupLabel*> labelsList;
    std::vector<UI_NodeGroupLabel*> activeLabels;
    // Counts the labels handed out; each new one joins the back of activeLabels at scale 1, so a
    // view that sizes the labels needs to look only at the newest ones until the zoom changes.
    uint32_t labelsShown = 0;
    UI_NodeGroupLabel* actual_labelController = nullptr;
    eng::ParticleSystem* particle_closeGroup = nullptr;
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;
    HexGrid* hexGrid = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowGroupLabel(int32_t _groupNr);
    void UpdateGroupLabel(int32_t _groupNr);
    void HideUnusedGroupLabel(int32_t _groupNr);
    void SetLabelWrong(int32_t _groupNr);
    void SetLabelNotWrong(int32_t _groupNr);
    void HideGroupLabelWhenClosed(int32_t _groupNr, bool _loaded);
    void SetAllNodesInGroupClosed(int32_t _groupNr);
    // The judgement after an accept or a rebuild: a wrong group's label is hidden, a closed
    // group's label closes it (nothing for -1, an open group or one without records).
    void JudgeGroupLabel(int32_t _groupNr, bool _loaded);
    // The same for every local group of the cell's tile and, across each of its edges, the group
    // of a built neighbour's facing edge, edge by edge.
    void JudgeGroupLabelsInCell(HexCell* _cell, bool _loaded);
    // While a stored island is rebuilt no label is handed out: its groups join, split and are
    // renumbered thousands of times on the way, and most of them end closed, so labels made then
    // would only be culled. The hold starts with the first stored tile; JudgeStoredIsland ends it.
    void HoldLabels() { holding_ = true; }
    bool holding() const { return holding_; }
    // The judgement of a rebuilt island, cell by cell in the given order as JudgeGroupLabelsInCell
    // does it: the closed groups close (their coin popups and HUD counters as a label closed on
    // load gives them) without a label; then the hold ends and each open group, in the
    // registry's order, gets its one label. Without a hold, the plain judgement of the cells.
    void JudgeStoredIsland(const std::vector<int32_t>& _cells);
    UI_NodeGroupLabel* PickFreeLabel();
    UI_NodeGroupLabel* PickShowedLabel(int32_t _groupNr) const;
    UI_NodeGroupLabel* AddNewLabel();
    void EaseLabel_Show(eng::Vec3 _endPos, eng::Transform* _labelTransform);
    void EaseLabel_Update(eng::Vec3 _endPos, eng::Transform* _labelTransform);

    // Groups the visible refresh of the labels touched inside it (nestable).
    class Batch {
      public:
        explicit Batch(HexNodeGroupsLabelsManager* m) : m_(m) {
            if (m_) ++m_->batchDepth_;
        }
        ~Batch() {
            if (m_ && --m_->batchDepth_ == 0) m_->FlushRefreshes();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        HexNodeGroupsLabelsManager* m_;
    };
    void FlushRefreshes();
    // Labels shown for groups right now (active and not closed).
    int32_t ShownCount() const;

    static void BuildStandardLabel(eng::GameObject& root);

  private:
    void ShowLabelNow(int32_t _groupNr);
    void CloseHeldGroup(int32_t _groupNr);
    void QueueRefresh(UI_NodeGroupLabel* _label, bool _show);
    void Refresh(UI_NodeGroupLabel* _label);
    void Index(UI_NodeGroupLabel* _label, int32_t _groupNr);
    void Unindex(UI_NodeGroupLabel* _label);
    void RemoveFromActive(UI_NodeGroupLabel* _label);
    void LookUp();

    std::vector<UI_NodeGroupLabel*> byGroup_;  // first label of activeLabels per group number
    std::vector<UI_NodeGroupLabel*> pending_;
    int batchDepth_ = 0;
    bool holding_ = false;
};
