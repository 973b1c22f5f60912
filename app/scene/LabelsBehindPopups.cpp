#include "app/scene/LabelsBehindPopups.h"

#include <algorithm>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/economy/World_CoinPopup.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

bool Overlap(const eng::UIRect& a, const eng::UIRect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
}

eng::UIRect Union(const eng::UIRect& a, const eng::UIRect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

// Grows (or with a negative share shrinks) a rectangle about its middle.
eng::UIRect Scaled(const eng::UIRect& r, float share) {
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

void LabelsBehindPopups::LateUpdate() {
    HexNodeGroupsLabelsManager* lm = HexNodeGroupsLabelsManager::Instance();
    DataContainer* data = DataContainer::Instance();
    if (!lm || !data) return;
    std::vector<eng::UIRect>& popups = popups_;
    popups.clear();
    for (const World_CoinPopup* p : data->coinPopups) {
        eng::UIRect r;
        if (PopupRect(p, r)) popups.push_back(r);
    }
    const float step = fadeSeconds > 0 ? float(eng::Time().deltaTime()) / fadeSeconds : 1.0f;
    for (UI_NodeGroupLabel* l : lm->activeLabels) {
        if (!l || !l->gameObject()->activeInHierarchy()) continue;
        auto* cg = l->gameObject()->GetComponent<eng::CanvasGroup>();
        bool covered = false;
        eng::UIRect r;
        if (!popups.empty() && l->background && l->background->GetScreenRect(r)) {
            // A touch of the popup's rounded corners hides nothing; a label already out of the
            // way stays out while the popup touches it at all, so a slow camera does not make it
            // flicker.
            const float reach = cg && !cg->blocksRaycasts ? 0.0f : -0.06f;
            covered = std::any_of(popups.begin(), popups.end(),
                                  [&](const eng::UIRect& p) { return Overlap(Scaled(p, reach), r); });
        }
        if (!cg) {
            if (!covered) continue;  // labels never covered need no group of their own
            cg = l->gameObject()->AddComponent<eng::CanvasGroup>();
        }
        cg->blocksRaycasts = !covered;
        cg->alpha = std::clamp(cg->alpha + (covered ? -step : step), 0.0f, 1.0f);
    }
}
