/*
 * Turns a reward into a stream of pooled flying pieces and keeps track of every share on the way.
 * PopupsEffectCoroutine splits the amount, shows the first piece at once and queues the rest as a
 * job, which Update drains piece by piece. SpawnPopup shows a hidden object from the pool of the
 * kind and grows that pool when none is free. A share is thus either on a shown piece or still in
 * jobs_, and LandAllPieces settles both when a save asks for it.
 */
#include "game/hud/UI_ResourcesPopupController.h"

#include <cmath>
#include <limits>

#include "game/economy/DataContainer.h"
#include "game/hud/ResourcePopupController.h"
#include "game/hud/UI_CoinPopup.h"
#include "game/hud/UI_CrownPopup.h"
#include "game/hud/UI_GemPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_archPoints_popup.h"
#include "game/persistence/SaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_ResourcesPopupController* UI_ResourcesPopupController::instance = nullptr;

namespace {

using Kind = UI_ResourcesPopupController::Kind;

constexpr float kLaunchInterval = 0.05f;  // between two pieces of one reward
constexpr float kCurrencyScale = 1.25f;

bool IsCurrency(Kind k) { return k != Kind::resources; }

// A plain piece for a kind the scene gave no template for: a rectangle with an icon.
void PlainPiece(eng::GameObject& root, Kind kind) {
    auto* rt = root.AddComponent<eng::RectTransform>();
    rt->sizeDelta = kind == Kind::resources ? eng::Vec2{60, 80} : eng::Vec2{64, 64};
    if (kind == Kind::resources) {
        // The text sits on the child, and img points at that same child, so SpawnPopup can show it
        // again before each flight.
        auto* piece = root.AddComponent<ResourcePopupController>();
        eng::GameObject* icon = root.CreateChild("Icon");
        icon->AddComponent<eng::RectTransform>()->StretchToParent();
        piece->img = icon;
        piece->text_res = icon->AddComponent<eng::Text>();
        piece->text_res->fontSize = 56;
        return;
    }
    auto* img = root.AddComponent<eng::Image>();
    img->raycastTarget = false;
    switch (kind) {
        case Kind::crowns: img->sprite = 10, root.AddComponent<UI_CrownPopup>(); break;
        case Kind::gems: img->sprite = 14, root.AddComponent<UI_GemPopup>(); break;
        case Kind::archPoints: img->sprite = 15, root.AddComponent<UI_archPoints_popup>(); break;
        // Both coin kinds end here; AddBatch tells them apart afterwards through fromWindow.
        default: img->sprite = 6, root.AddComponent<UI_CoinPopup>(); break;
    }
}

}  // namespace

// ---------------------------------------------------------------- kinds and splitting

int UI_ResourcesPopupController::KindOf(std::string_view _type) {
    // Compares with KindName, so the names stand in one place only. This needs the enum values to
    // run from 0 to kKindCount - 1 without gaps.
    for (int k = 0; k < kKindCount; ++k)
        if (_type == KindName(Kind(k))) return k;
    return -1;
}

const char* UI_ResourcesPopupController::KindName(Kind _kind) {
    switch (_kind) {
        case Kind::resources: return "resources";
        case Kind::coins_h: return "coins_h";
        case Kind::coins_w: return "coins_w";
        case Kind::crowns: return "crowns";
        case Kind::gems: return kGemsKind;
        case Kind::archPoints: return "archPoints";
    }
    return "";
}

// Above 10 the piece size is about a tenth of the amount, and up to 10 there are at most ten
// pieces of 1, so a batch of 10 usually holds one whole reward and a batch of 20 holds two.
int UI_ResourcesPopupController::BatchSize(Kind _kind) {
    switch (_kind) {
        case Kind::resources:
        case Kind::coins_h:
        case Kind::coins_w: return 20;
        default: return 10;
    }
}

UI_ResourcesPopupController::Split UI_ResourcesPopupController::Split::Of(double _amount) {
    Split s;
    if (!(_amount > 0) || !std::isfinite(_amount)) return s;  // nothing, also for NaN and infinity
    if (_amount > 10) {
        // For 25 the size is ceil(2.5) = 3, so Next hands out eight pieces of 3 and a last one of
        // 1.
        const float c = std::ceil(float(_amount) / 10.0f);
        // Beyond single precision the piece size would be infinite (one piece of everything):
        // take it in double precision instead.
        s.piece = std::isfinite(c) ? double(c) : std::ceil(_amount / 10.0);
        s.rest = _amount;
    } else {
        s.small = _amount;
    }
    return s;
}

bool UI_ResourcesPopupController::Split::Next(double& out) {
    if (small > 0) {
        // An amount of 2.5 gives three pieces: launched is 0, 1 and 2 while still below 2.5, and
        // at 3 the reward is out.
        if (double(launched) >= small) return false;
        ++launched;
        out = 1;
        return true;
    }
    if (!(rest > 0)) return false;
    // Once kMaxPieces - 1 pieces are out, the other branch is forced and the last piece carries
    // all that is left, so loops over Next end without dropping a share.
    if (rest >= piece && launched < kMaxPieces - 1) {
        out = piece;
        rest -= piece;
    } else {
        out = rest;
        rest = 0;
    }
    ++launched;
    return true;
}

// ---------------------------------------------------------------- lifecycle

void UI_ResourcesPopupController::Awake() {
    instance = this;
    // A save keeps what is still flying to its counter.
    landSub_ = eng::Subscription(SaveRequests::landFlyingRewards, [this] { LandAllPieces(); });
}

void UI_ResourcesPopupController::OnDestroy() {
    // The callback holds `this`, so the subscription must end with the object. The pointer is
    // cleared only if it is still ours, because another controller may have taken it over in its
    // Awake.
    landSub_.Reset();
    if (instance == this) instance = nullptr;
}

// Called again before each use, since either singleton may have been null at the last try; a
// pointer that is already set is kept.
void UI_ResourcesPopupController::LookUp() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!ui_panel_hud) ui_panel_hud = UI_Panel_HUD::Instance();
}

void UI_ResourcesPopupController::Start() {
    LookUp();
    CreatePools();
}

// Without a current engine the time is 0. A job queued then is due at 0.05 and stays in the queue
// until a clock gets that far or LandAllPieces pays it.
double UI_ResourcesPopupController::Now() const {
    eng::Engine* e = eng::Engine::current();
    return e ? e->clock().time() : 0.0;
}

// Returns the member itself, so AddBatch grows the real pool. ForEachFlying lists the same vectors
// in enum order, so a new kind has to be added in both places.
std::vector<eng::GameObject*>& UI_ResourcesPopupController::Pool(Kind _kind) {
    switch (_kind) {
        case Kind::resources: return resPopups;
        case Kind::coins_h: return coinsPopups_h;
        case Kind::coins_w: return coinsPopups_w;
        case Kind::crowns: return crownsPopups;
        case Kind::gems: return gemsPopups;
        case Kind::archPoints: break;
    }
    return archPointsPopups;
}

// May be null when the scene sets no parent; AddBatch then hangs the pieces under the controller's
// own object.
eng::RectTransform* UI_ResourcesPopupController::ParentOf(Kind _kind) const {
    return _kind == Kind::resources ? popups_parent : panel_coinsCrowns;
}

const eng::Template& UI_ResourcesPopupController::TemplateOf(Kind _kind) const {
    switch (_kind) {
        case Kind::resources: return prefab_resourcePopup;
        case Kind::coins_h: return prefab_coinsPopup_hud;
        case Kind::coins_w: return prefab_coinsPopup_window;
        case Kind::crowns: return prefab_crownsPopup;
        case Kind::gems: return prefab_gemsPopup;
        case Kind::archPoints: break;
    }
    return prefab_archPointsPopup;
}

// Runs from Start and from each reward, because a reward may come before Start; the flag lets only
// the first call through. A second run would clear the pools and lose sight of pieces still in the
// air.
void UI_ResourcesPopupController::CreatePools() {
    if (poolsMade_) return;
    poolsMade_ = true;
    for (int k = 0; k < kKindCount; ++k) Pool(Kind(k)).clear();
    for (int k = 0; k < kKindCount; ++k) AddBatch(Kind(k));
}

void UI_ResourcesPopupController::AddBatch(Kind _kind) {
    eng::Scene* scene = gameObject()->scene();
    eng::RectTransform* parentRect = ParentOf(_kind);
    eng::GameObject* parent = parentRect ? parentRect->gameObject() : gameObject();
    const eng::Template& tmpl = TemplateOf(_kind);
    std::vector<eng::GameObject*>& pool = Pool(_kind);
    const int n = BatchSize(_kind);
    for (int i = 0; i < n; ++i) {
        eng::GameObject* obj =
            tmpl ? scene->Instantiate(tmpl, parent, KindName(_kind))
                 : scene->Instantiate([_kind](eng::GameObject& r) { PlainPiece(r, _kind); }, parent, KindName(_kind));
        obj->transform().SetPosition(transform().position());
        if (IsCurrency(_kind)) obj->transform().localScale = {kCurrencyScale, kCurrencyScale, kCurrencyScale};
        if (_kind == Kind::coins_w)
            if (auto* c = obj->GetComponent<UI_CoinPopup>()) c->fromWindow = true;
        // Overwrites whatever the piece found for itself, so it belongs to the controller that
        // made it and not to the current singleton.
        if (auto* piece = obj->GetComponent<UI_RewardPiece>()) piece->popupController = this;
        obj->SetAsLastSibling();
        // Hidden means free: SpawnPopup picks pool entries by this state alone.
        obj->SetActive(false);
        pool.push_back(obj);
    }
}

// ---------------------------------------------------------------- launching

void UI_ResourcesPopupController::PopupsEffect(int32_t _restype, double _amount, eng::Vec2 _spawnpos,
                                               const std::string& _type) {
    PopupsEffectCoroutine(_restype, _amount, _spawnpos, _type);
}

// Runs to its end within the call; the later pieces are launched by Update.
void UI_ResourcesPopupController::PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos,
                                                        const std::string& _type) {
    const int k = KindOf(_type);
    if (k < 0) {
        eng::Log::Warning("reward effect: unknown kind '" + _type + "'; nothing paid");
        return;
    }
    // Split::Of would give nothing for such an amount too, but silently; the check here leaves a
    // trace in the log.
    if (!std::isfinite(_amount)) {
        eng::Log::Warning("reward effect: amount of kind '" + _type + "' is not a finite number; nothing paid");
        return;
    }
    LookUp();
    CreatePools();
    Job job;
    job.kind = Kind(k);
    job.restype = _restype;
    job.spawnpos = _spawnpos;
    job.split = Split::Of(_amount);
    double piece = 0;
    // The first piece leaves at once; the others follow 0.05 s apart.
    if (!job.split.Next(piece)) return;
    SpawnPopup(job.kind, _restype, piece, _spawnpos);
    job.due = Now() + kLaunchInterval;
    // Looks ahead on a copy, so job.split still holds every share not launched. A reward of a
    // single piece is never queued.
    Split probe = job.split;
    double next = 0;
    if (probe.Next(next)) jobs_.push_back(job);
}

// Launches at most one piece per job and frame, so a long frame delays the stream and does not
// release several pieces on one spot.
void UI_ResourcesPopupController::Update() {
    if (jobs_.empty()) return;
    const int64_t now = eng::Clock::ToTicks(Now());
    for (size_t i = 0; i < jobs_.size();) {
        Job& job = jobs_[i];
        if (eng::Clock::ToTicks(job.due) > now) {
            ++i;
            continue;
        }
        double piece = 0;
        if (job.split.Next(piece)) {
            const Job copy = job;  // launching may add a batch; the job list itself stays put
            SpawnPopup(copy.kind, copy.restype, piece, copy.spawnpos);
            // Counted from now and not from the old due time, which keeps the full gap after a
            // late frame.
            jobs_[i].due = Now() + kLaunchInterval;
        }
        Split probe = jobs_[i].split;
        double next = 0;
        // The next job slides into slot i when this one is erased, so i stays put and that job
        // still gets its turn in this frame.
        if (!probe.Next(next)) jobs_.erase(jobs_.begin() + std::ptrdiff_t(i));
        else ++i;
    }
}

void UI_ResourcesPopupController::SpawnPopup(Kind _kind, int32_t _restype, double _amount, eng::Vec2 _spawnpos) {
    std::vector<eng::GameObject*>& pool = Pool(_kind);
    eng::GameObject* obj = nullptr;
    for (eng::GameObject* g : pool)
        if (g && !g->activeSelf()) {
            obj = g;
            break;
        }
    if (!obj) {
        AddBatch(_kind);
        // The new batch was appended hidden, so its last object is certainly free.
        obj = pool.back();
    }
    UI_RewardPiece* piece = obj->GetComponent<UI_RewardPiece>();
    obj->SetActive(true);
    if (!piece) {
        eng::Log::Warning(std::string("reward effect: the '") + KindName(_kind) +
                          "' template has no piece; paid at once");
        // Without a piece component nothing would ever land this object. It goes back to the pool
        // and its share is paid directly.
        obj->SetActive(false);
        PayAtOnce(_kind, _restype, _amount);
        return;
    }
    piece->amount = _amount;
    // Still true from the last landing of a reused piece. If it stayed so, Land would return at
    // once and the share would not be paid.
    piece->finished = false;
    obj->transform().SetPosition({_spawnpos.x, _spawnpos.y, 0});
    if (IsCurrency(_kind)) obj->transform().localScale = {kCurrencyScale, kCurrencyScale, kCurrencyScale};
    // Taken after the object is placed, as is the scatter point, which ResetMiddlePos draws round
    // the current position.
    piece->startPos = obj->transform().position();
    if (_kind != Kind::resources) {
        piece->ResetMiddlePos();
        piece->StartMovement();
        return;
    }
    // The cast is unchecked: the piece on a resource template must be a ResourcePopupController.
    auto* res = static_cast<ResourcePopupController*>(piece);
    LookUp();
    const eng::Vec3 t = ui_panel_hud ? ui_panel_hud->FindResTextByType(_restype) : eng::Vec3{};
    res->target = {t.x, t.y};
    res->ResetMiddlePos();
    res->SetResource(_restype);
    if (res->img) res->img->SetActive(true);
    res->StartMovement();
}

// ---------------------------------------------------------------- landing everything

void UI_ResourcesPopupController::PayAtOnce(Kind _kind, int32_t _restype, double _amount) {
    LookUp();
    if (!dataC) return;
    switch (_kind) {
        case Kind::resources:
            // Production types count from 1 and the resources from 0, so type 1 pays into index 0.
            // Type 0 and types past the end pay nothing.
            if (_restype >= 1 && size_t(_restype - 1) < dataC->resources.size())
                dataC->AddResource(_restype - 1, _amount);
            break;
        case Kind::coins_h:
        case Kind::coins_w: dataC->AddCoins(_amount); break;
        case Kind::crowns: dataC->AddCrowns(_amount); break;
        case Kind::gems: dataC->AddGems(_amount); break;
        case Kind::archPoints: dataC->AddArchPoints(_amount); break;
    }
}

// Settles the shown pieces first and the queue second. Land marks a piece finished and hides it,
// so a second call finds nothing left to pay.
void UI_ResourcesPopupController::LandAllPieces() {
    for (int k = 0; k < kKindCount; ++k)
        for (eng::GameObject* g : Pool(Kind(k)))
            if (g && g->activeSelf())
                if (auto* piece = g->GetComponent<UI_RewardPiece>(); piece && !piece->finished) piece->Land(false);
    // Shares not launched yet: paid in one sum per reward.
    std::vector<Job> jobs;
    // Empties the queue before anything is paid, so Update cannot launch these shares again and a
    // reward queued meanwhile does not disturb the loop.
    jobs.swap(jobs_);
    for (Job& job : jobs) {
        double sum = 0, piece = 0;
        while (job.split.Next(piece)) sum += piece;
        // If two pieces of 3 from a reward of 25 are already out, the sum here is 19.
        if (sum > 0) PayAtOnce(job.kind, job.restype, sum);
    }
}

int UI_ResourcesPopupController::FlyingCount() const {
    int n = 0;
    ForEachFlying([&n](Kind, eng::GameObject* g) {
        if (auto* p = g->GetComponent<UI_RewardPiece>(); p && !p->finished) ++n;
    });
    return n;
}

// Adds up the queued shares of all kinds together, without the pieces in the air. Each split is
// copied, so counting uses nothing up.
double UI_ResourcesPopupController::PendingAmount() const {
    double sum = 0;
    for (const Job& job : jobs_) {
        Split s = job.split;
        double piece = 0;
        while (s.Next(piece)) sum += piece;
    }
    return sum;
}
