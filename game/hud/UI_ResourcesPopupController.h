#pragma once
// Rewards fly to their counters: a reward is split into pieces, launched one every 0.05 s from
// pools (one per kind of piece) at the place it was earned; each piece adds its share to the
// economy when it lands on its counter. Pools only grow, by whole batches.
//
// Kinds: "resources" (a closed group's resource, to its label on the heads-up display),
// "coins_h" and "coins_w" (coins from the board and from a window), "crowns", "    " (four
// blanks: gems) and "archPoints". A kind outside these is logged and pays nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

class DataContainer;
class UI_Panel_HUD;
class UI_RewardPiece;

class UI_ResourcesPopupController : public eng::Component {
  public:
    static UI_ResourcesPopupController* instance;
    static UI_ResourcesPopupController* Instance() { return instance; }

    enum class Kind : int32_t { resources, coins_h, coins_w, crowns, gems, archPoints };
    // The kind string of gems: four blanks, as rewards and records have always named it.
    static constexpr const char kGemsKind[] = "    ";
    static constexpr int kKindCount = 6;
    // The kind of a kind string; -1 for one outside the table.
    static int KindOf(std::string_view _type);
    static const char* KindName(Kind _kind);
    static int BatchSize(Kind _kind);

    // How a reward is cut into pieces. Above 10: pieces of ceil(amount / 10) (single precision)
    // while the rest allows, then one piece with the rest; from 0 to 10: ceil(amount) pieces of 1;
    // nothing for 0 or less. An amount too large for a single-precision piece size takes its size
    // in double precision, so the pieces still add up to the whole.
    struct Split {
        double rest = 0;
        double piece = 0;
        double small = 0;  // amount of the "pieces of 1" case (0: not that case)
        int launched = 0;
        static Split Of(double _amount);
        // The next piece's share; false when the reward is all out.
        bool Next(double& out);
    };
    static constexpr int kMaxPieces = 32;  // a safety net: the last allowed piece takes the rest

    DataContainer* dataC = nullptr;
    UI_Panel_HUD* ui_panel_hud = nullptr;

    eng::Text* text_coins = nullptr;
    eng::Text* text_crowns = nullptr;
    eng::Text* text_gems = nullptr;
    eng::Text* text_archPoints = nullptr;

    std::vector<eng::GameObject*> resPopups, coinsPopups_h, coinsPopups_w, crownsPopups, gemsPopups, archPointsPopups;
    eng::Template prefab_resourcePopup, prefab_coinsPopup_hud, prefab_coinsPopup_window, prefab_crownsPopup,
        prefab_gemsPopup, prefab_archPointsPopup;
    eng::RectTransform* popups_parent = nullptr;
    eng::RectTransform* panel_coinsCrowns = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Splits `_amount` of kind `_type` into pieces and launches them from `_spawnpos` (screen
    // space); `_restype` is the production type (from 1) of a "resources" reward, else 0.
    void PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type);
    void PopupsEffect(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type);

    // Lands every piece in the air at once and pays the shares not launched yet, so that nothing
    // earned is lost (called before the game is saved).
    void LandAllPieces();

    std::vector<eng::GameObject*>& Pool(Kind _kind);
    // Pieces shown and not landed, of every kind; the shares of rewards still being launched.
    int FlyingCount() const;
    double PendingAmount() const;
    template <typename Fn>
    void ForEachFlying(Fn&& fn) const;

  private:
    eng::Subscription landSub_;
    struct Job {
        Kind kind = Kind::coins_h;
        int32_t restype = 0;
        eng::Vec2 spawnpos;
        Split split;
        double due = 0;
    };
    void CreatePools();
    void AddBatch(Kind _kind);
    void SpawnPopup(Kind _kind, int32_t _restype, double _amount, eng::Vec2 _spawnpos);
    eng::RectTransform* ParentOf(Kind _kind) const;
    const eng::Template& TemplateOf(Kind _kind) const;
    void PayAtOnce(Kind _kind, int32_t _restype, double _amount);
    double Now() const;
    void LookUp();

    bool poolsMade_ = false;
    std::vector<Job> jobs_;
};

template <typename Fn>
void UI_ResourcesPopupController::ForEachFlying(Fn&& fn) const {
    const std::vector<eng::GameObject*>* pools[kKindCount] = {&resPopups,    &coinsPopups_h, &coinsPopups_w,
                                                              &crownsPopups, &gemsPopups,    &archPointsPopups};
    for (int k = 0; k < kKindCount; ++k)
        for (eng::GameObject* g : *pools[k])
            if (g && g->activeSelf()) fn(Kind(k), g);
}
