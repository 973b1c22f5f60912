#pragma once
// The tile-pack shop: one button per catalogue entry on two tabs (the basic tab for the normal
// types, the special tab for the special and bonus types), the upgrade view of a type inside the
// same panel, and the exclamation mark on the dock's shop button. Buying a pack puts its tiles
// into the stack and closes the panel; unlocking a type costs crowns.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace eng

class DataContainer;
class UI_HexTiles_Stack_New;
class UI_Windows;
class UI_Panel_UpgradeTiles;
class UI_Button_AddCards;
class UI_Button_AddCards_normal;
class UI_Tutorial;

class UI_Panel_AddCards : public UI_PanelShell {
  public:
    static UI_Panel_AddCards* instance;
    static UI_Panel_AddCards* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    UI_HexTiles_Stack_New* ui_hexTiles_stack_new = nullptr;
    UI_Windows* ui_windows = nullptr;
    UI_Panel_UpgradeTiles* ui_panel_Upgrades = nullptr;

    eng::CanvasGroup* cg = nullptr;
    eng::CanvasGroup* cg_rect_basic = nullptr;
    eng::CanvasGroup* cg_rect_special = nullptr;
    eng::CanvasGroup* cg_addTiles = nullptr;
    eng::CanvasGroup* cg_upgradeTiles = nullptr;

    std::vector<UI_Button_AddCards*> buttons_special;
    std::vector<UI_Button_AddCards_normal*> buttons_normal;
    eng::Template prefab_button_special;
    eng::Template prefab_button_normal;
    eng::RectTransform* scrollRect_content_basic = nullptr;
    eng::RectTransform* scrollRect_content_special = nullptr;

    int32_t numbersOpened_b = 0;
    int32_t numbersOpened_s = 0;
    int32_t ny1 = 0;
    int32_t ny2 = 0;
    int32_t buttonsSpawned_basic = 0;
    int32_t buttonsSpawned_special = 0;

    eng::GameObject* label_exMark_addButton = nullptr;
    eng::Button* switch_basic = nullptr;
    eng::Button* switch_special = nullptr;
    eng::GameObject* indicator_basic = nullptr;
    eng::GameObject* indicator_special = nullptr;

    bool canClick = true;
    bool panelOpened = false;
    bool panelBasicOpened = true;

    std::string feedback_openWindow = "shop_open";
    std::string feedback_closeWindow = "shop_close";
    std::string feedback_exitButton = "shop_exit";
    std::string feedback_openPanel_addTiles = "shop_open_addTiles";
    std::string feedback_closePanel_addTiles = "shop_close_addTiles";
    std::string feedback_openPanel_upgradeTiles = "shop_open_upgradeTiles";
    std::string feedback_closePanel_upgradeTiles = "shop_close_upgradeTiles";
    std::string feedback_exitButton_upgrades = "shop_exit_upgrades";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PanelShown() override { Openpanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    // The upgrades of catalogue entry `_page`; the tile packs for kMainPage.
    void ShowPage(int32_t _page) override {
        if (_page == kMainPage) OpenAddTilesPanel();
        else OpenUpgradeTilesPanel(_page);
    }
    void Openpanel();
    void ClosePanel();
    const char* PanelName() const override { return "addCards"; }
    void SwitchPanel();
    void SetWindow_Basic();
    void SetWindow_Special();
    void SpawnButton(int32_t _id, int32_t _basic);
    void UpdateScrollRect(int32_t _basic);
    void ChooseGroup(int32_t _id);
    // The tiles a purchase of entry `_id` puts into the stack now: the tutorial's pack of houses
    // three, a special or bonus pack one, a normal pack tilesPackLvl + 5 and five more for the
    // first pack after the tutorial. The buttons show it and ChooseGroup gives it.
    int32_t TilesInPack(int32_t _id) const;
    // Three free tiles of entry 0, each of a random shape and without an attached node. Nothing is
    // charged and the panel stays as it is.
    void AddFreeTiles();
    void OpenUpgradeTilesPanel(int32_t _id);
    void OpenAddTilesPanel();
    void ShowOrHideExMarkLabel();
    bool CheckIfCanBuy();
    // Entry `_id` is on sale: unlocked, or a bonus entry whose type is.
    bool OnSale(size_t _id) const;

    // Never stuck: a player past the first tour with no tile to place, no pack the coins, crowns
    // or gems cover and no closed group that pays (no coin popup) gets a few free houses tiles and
    // a word, a moment after the last spending (and after a load). `rescues` counts them (the
    // runner's state answer shows it).
    static constexpr float kStuckLookSeconds = 1.5f;
    static constexpr int kRescueTiles = 3;
    static constexpr const char* kRescueNotice = "notice.freeTiles";  // its key in the text tables
    bool PlayerStuck();
    void HelpIfStuck();
    int32_t rescues = 0;
    bool CheckIfCanUnlock();

    // The dock's shop button. Opening is refused for a second after each opening and while the
    // last closing still runs, and then the panel is not shown at all: a panel shown without being
    // opened would ignore every tap.
    bool CanOpen() const;
    void ShopButton();

    // What the buttons read of the tutorial: 1 once it is finished (also when there is none).
    int32_t InitTutorialDone() const;
    int32_t TutNr() const;
    // The title of a button: the entry's name; the tax collector's names the type the next one
    // covers while that is a producing type.
    std::string TitleOf(int32_t _id) const;
    bool UpgradeViewShown() const;

  private:
    eng::Subscription stuckSub_;
    eng::Subscription balanceSub_;
    eng::Subscription languageSub_;
    void LookUpReferences();
    eng::Routine ButtonBlock();
    eng::Routine SetCanvasFalseWithDelay(eng::CanvasGroup* _cg);
    void ShowGroup(eng::CanvasGroup* _cg);
    void HideGroupLater(eng::CanvasGroup* _cg);

    eng::RoutineHandle buttonBlock_;
    eng::RoutineHandle hideAddTiles_;
    eng::RoutineHandle hideUpgradeTiles_;
    double reopenAfter_ = -1;  // clock time until which the manager's hide of the last closing runs
};
