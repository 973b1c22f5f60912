/*
 * Fades out group labels that a shown coin popup overlaps on screen and brings them back when the
 * overlap ends. LateUpdate drives it: once the check interval has passed or the number of shown
 * popups has changed, Recheck rebuilds the popup rectangles, their index by screen column and the
 * list of labels to fade. Other frames only step the alpha of that list. A label's canvas group
 * carries its state between checks, since Recheck reads its alpha and raycast flag.
 */
#include "app/scene/LabelsBehindPopups.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

bool Overlap(const eng::UIRect& a, const eng::UIRect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
}

// Grows (or with a negative share shrinks) a rectangle about its middle.
eng::UIRect Scaled(const eng::UIRect& r, float share) {
    // The share goes on each side: -0.06 turns a width of 100 into 88 and moves x by 6.
    const float gx = r.width * share, gy = r.height * share;
    return {r.x - gx, r.y - gy, r.width + 2 * gx, r.height + 2 * gy};
}

// What a shown popup takes of the screen at rest (not swelling as it pops in): its coin and its
// amount pill.
bool PopupRect(const World_CoinPopup* p, eng::UIRect& out) {
    if (!p || !p->shown() || !p->gameObject()->activeInHierarchy()) return false;
    bool any = false;
    for (const eng::GameObject* part : {p->visual, p->label}) {
        const auto* rt = part && part->activeInHierarchy() ? part->GetComponent<eng::RectTransform>() : nullptr;
        eng::UIRect r;
        if (!rt || !rt->GetScreenRect(r)) continue;
        out = any ? Union(out, r) : r;
        any = true;
    }
    if (any && p->visual) {
        // Divides the pop-in scale out: at 0.5 the share is 0.5, so a measured width of 100
        // becomes 200. Scales of 0.05 and below are left as measured, which keeps the division
        // away from zero.
        const float s = p->visual->transform().localScale.x;
        if (s > 0.05f) out = Scaled(out, 0.5f * (1 / s - 1));
    }
    return any;
}

}  // namespace

bool LabelsBehindPopups::HiddenByPopup(const UI_NodeGroupLabel* _label) {
    const auto* cg = _label ? _label->gameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
    return cg && cg->alpha < 0.5f;
}

namespace {
constexpr float kColumn = 96;  // screen pixels of one column of the popup index
// Popups and labels go through the same clamp, so an overlapping pair shares a column even beyond
// the screen's edges.
int ColumnOf(float x) { return std::clamp(int(std::floor(x / kColumn)), 0, 255); }
}  // namespace

void LabelsBehindPopups::Recheck() {
    HexNodeGroupsLabelsManager* lm = HexNodeGroupsLabelsManager::Instance();
    DataContainer* data = DataContainer::Instance();
    popups_.clear();
    for (auto& c : columns_) c.clear();
    for (const World_CoinPopup* p : data->coinPopups) {
        eng::UIRect r;
        if (!PopupRect(p, r)) continue;
        const uint32_t n = uint32_t(popups_.size());
        popups_.push_back(r);
        const int last = ColumnOf(r.xMax());
        if (size_t(last) >= columns_.size()) columns_.resize(size_t(last) + 1);
        // A popup reaching from 90 to 200 is listed in columns 0, 1 and 2.
        for (int c = ColumnOf(r.x); c <= last; ++c) columns_[size_t(c)].push_back(n);
    }
    targets_.clear();
    for (UI_NodeGroupLabel* l : lm->activeLabels) {
        if (!l || !l->gameObject()->activeInHierarchy()) continue;
        auto* cg = l->gameObject()->GetComponent<eng::CanvasGroup>();
        bool covered = false;
        eng::UIRect r;
        if (!popups_.empty() && l->background && l->background->GetScreenRect(r)) {
            // A touch of the popup's rounded corners hides nothing; a label already out of the
            // way stays out while the popup touches it at all, so a slow camera does not make it
            // flicker.
            const float reach = cg && !cg->blocksRaycasts ? 0.0f : -0.06f;
            const int last = std::min(ColumnOf(r.xMax()), int(columns_.size()) - 1);
            // The reach is never positive, so the tested rectangle stays within the columns its
            // popup was listed in.
            for (int c = ColumnOf(r.x); c <= last && !covered; ++c)
                for (uint32_t p : columns_[size_t(c)])
                    if (Overlap(Scaled(popups_[p], reach), r)) {
                        covered = true;
                        break;
                    }
        }
        // A label still partly faded stays listed, uncovered, until its alpha is back at 1.
        if (!covered && (!cg || cg->alpha >= 1.0f)) continue;  // shown, and staying so
        if (!cg) cg = l->gameObject()->AddComponent<eng::CanvasGroup>();
        targets_.push_back({l, cg, covered});
    }
}

void LabelsBehindPopups::LateUpdate() {
    DataContainer* data = DataContainer::Instance();
    if (!HexNodeGroupsLabelsManager::Instance() || !data) return;
    size_t shown = 0;
    for (const World_CoinPopup* p : data->coinPopups) shown += p && p->shown();
    const float dt = float(eng::Time().deltaTime());
    sinceCheck_ += dt;
    if (sinceCheck_ >= checkSeconds || shown != shownPopups_) {
        sinceCheck_ = 0;
        shownPopups_ = shown;
        Recheck();
    }
    // At 0.15 seconds a frame of 0.015 moves alpha by 0.1; a fade time of zero switches at once.
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
    for (const Target& t : targets_) {
        if (!t.label->gameObject()->activeInHierarchy()) continue;
        // The flag changes at once, before the fade ends, and is what Recheck reads to choose the
        // reach.
        t.group->blocksRaycasts = !t.covered;
        t.group->alpha = std::clamp(t.group->alpha + (t.covered ? -step : step), 0.0f, 1.0f);
    }
}
