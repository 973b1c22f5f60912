#pragma once
// The heads-up display over the board: the coin counter against the bank cap (red while the banks
// are full), the crown and gem counters, a scrolling row of resource labels (one per tile type the
// player has resources of, or has unlocked among the normal types), the buttons that open the
// quest, settings, arch-points offer, doubled-income and coin-shop panels, the doubled-income
// indicator and a pool of coin bursts played where board coins are collected. The economy calls
// the counter updates after every change; the tutorial hides and reveals parts of it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace eng {
class Canvas;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace eng

class DataContainer;
class UI_Label_Resource;

class UI_Panel_HUD : public eng::Component {
  public:
    static constexpr float kLabelSpacing = 280;     // resource labels stand this far apart
    static constexpr int kLabelsWithoutScroll = 5;  // the row scrolls from six labels on
    static constexpr int kCoinBursts = 10;
    static constexpr float kCoinBurstSeconds = 0.8f;

    static UI_Panel_HUD* instance;
    static UI_Panel_HUD* Instance() { return instance; }

    DataContainer* dataC = nullptr;

    std::vector<UI_Label_Resource*> texts_resource;  // in the order they were made
    std::vector<int32_t> resources_showed;           // the resource index of each label
    eng::Template prefab_resource_txt;

    eng::Text* text_coins = nullptr;
    eng::Text* text_crowns = nullptr;
    eng::Text* text_gems = nullptr;
    eng::Text* text_archPoints = nullptr;  // the construction points, by the button that offers more
    // What the tax collectors bring in by themselves: a badge under the coin counter, shown once a
    // tax collector stands.
    eng::GameObject* taxIncome = nullptr;
    eng::Text* text_taxIncome = nullptr;
    eng::Color color_coins_normal{1, 1, 1, 1};
    eng::Color color_coins_full = eng::Color::FromHex(0xFF4B3E);

    std::string feedback_updateCoin_txt = "hud_coins_update";
    std::string feedback_updateCrown_txt = "hud_crowns_update";
    std::string feedback_updateGem_txt = "hud_gems_update";
    std::string feedback_updateArchPoint_txt = "hud_archPoints_update";
    std::string feedback_cant_collect_archPoints_txt = "hud_archPoints_cant_collect";

    eng::RectTransform* rect_scroll_content = nullptr;  // holds the resource labels
    eng::RectTransform* rect_parent = nullptr;          // the visible part of the row
    eng::RectTransform* rect_scroll_bottom_content = nullptr;
    eng::Canvas* canvas_hud = nullptr;

    eng::Template prefab_particle_coinCollect;
    std::vector<eng::ParticleSystem*> particles_coinCollect;

    eng::GameObject* button_shop = nullptr;
    eng::GameObject* button_AD_archpoints = nullptr;
    eng::GameObject* button_settings = nullptr;
    eng::GameObject* button_quests = nullptr;
    eng::GameObject* button_x2_rev_ad = nullptr;

    eng::CanvasGroup* cg = nullptr;  // the HUD's own group, taken from its object
    eng::CanvasGroup* cg_topPanel = nullptr;
    eng::GameObject* text_revenuex2 = nullptr;
    eng::GameObject* timer_revenue_x2 = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Counters.
    void UpdateCoinsTxt();
    void UpdateCrownsTxt();
    void UpdateGemsTxt();
    void UpdateAllHUDTxts();
    // The three counters, the arch points and every resource label shown, redrawn from the
    // economy's values (after a load).
    void UpdateEveryTxt();
    void UpdateArchPointsTxt();
    void CantCollectArchPointsTxt();
    // The tax badge: hidden while no tax collector stands; else the coins per minute the covered
    // groups pay by themselves, or that they wait while the banks are full.
    void UpdateTaxIncomeTxt(int32_t _taxCollectors, double _coinsPerMin, bool _banksFull);
    static std::string TaxIncomeText(double _coinsPerMin, bool _banksFull);
    // Whether the coin counter shows the banks as full (coins at or above the cap).
    bool CoinsAtCap() const;

    // Resource labels.
    bool FindIfResourceShowed(int32_t _resIDX) const;
    void SpawnNewResourceText(int32_t _idx);
    void AddOrUpdateResourceTxt(int32_t _id);
    void UpdateResourceTxt(int32_t _idx);
    void UpdateResourcesTxts_All();
    void UpdateRectContent();
    // World position of the label of resource _type - 1 (production types count from 1); zero
    // when no label shows it.
    eng::Vec3 FindResTextByType(int32_t _type) const;
    void ResetRectToInitPos();

    // Buttons and the tutorial.
    void HideAllButtonsOnTutorial();
    void ShowTopResPanel();
    void ShowTopPanel();
    void ShowAllButtonsOnTutorialOver();
    void HideSomeButtonsOnEarlyGame();
    void ShowAllButtons2();
    void Revenue_X2_Show();
    void Revenue_X2_Hide();

    // Coin bursts.
    void SpawnParticlesCoinCollect();
    void ShowParticelCoinCollect(eng::Vec3 _pos);
    void HideParticleCoinCollect(eng::ParticleSystem* _burst);
    int BurstsShowing() const;

  private:
    eng::Subscription balanceSub_, labelsSub_;
    DataContainer* Data();
    void UpdateLabelAt(size_t _p, bool _all);
};
