#pragma once
// The buttons of the tile-pack shop. A normal type's button has a main part (buy a pack) and an
// unlock/upgrade part; a special or bonus type's button is one part with a lock and an upgrade
// control. Both show the entry's picture, name, pack price and pack size.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class DataContainer;
class UI_Panel_AddCards;
class UI_Panel_HUD;
class UI_Panel_Quest;
class UI_Windows;
class UI_Panel_Notifications;
class UI_Tutorial;
class UI_Tutorial_ButtonBlock;

// What both kinds of button share.
class UI_Button_AddCards_Base : public eng::Component {
  public:
    int32_t id = 0;
    bool unlocked = false;

    UI_Tutorial_ButtonBlock* gate = nullptr;  // the tutorial gate of the buying part
    eng::Image* img_icon = nullptr;
    eng::GameObject* label_unlock = nullptr;
    eng::GameObject* label_upgrade = nullptr;
    eng::GameObject* img_lock = nullptr;
    eng::Text* text_title = nullptr;
    eng::Text* text_description = nullptr;
    eng::Text* text_price = nullptr;
    eng::Text* text_unlock_price = nullptr;
    eng::Text* text_nrOfTiles = nullptr;
    eng::Color color_txt_active{1, 1, 1, 1};
    eng::Color color_txt_inactive{0.6f, 0.6f, 0.6f, 1};
    // The unlock price, and the red it flashes when the crowns do not cover it.
    eng::Color color_unlock_price{1, 1, 1, 1};
    eng::Color color_unlock_price_refused{1.0f, 0.29f, 0.24f, 1};
    static constexpr float kRefusedFlashSeconds = 0.8f;

    DataContainer* dataC = nullptr;
    UI_Panel_AddCards* ui_panel_addCards = nullptr;
    UI_Panel_HUD* panel_hud = nullptr;
    UI_Panel_Quest* panel_quests = nullptr;
    UI_Windows* ui_windows = nullptr;
    UI_Panel_Notifications* panel_notifications = nullptr;
    UI_Tutorial* tutorial = nullptr;

    // Shows entry `_id`.
    virtual void SetButton(int32_t _id) = 0;
    // Whether a tap on the buying part can be paid: crowns for the unlock of a locked type,
    // coins or gems for a pack of an unlocked one.
    bool CheckIfCanBuy();
    // Buys a pack.
    void ChooseGroup();

    // The unlock cost of the entry in crowns (0 when the table has no slot for it).
    int32_t UnlockCost();
    // Whether the crowns cover the unlock cost.
    bool CanUnlock();
    // The unlock price shows red for a moment after a refused unlock.
    bool UnlockPriceFlashing() const { return flash_.IsRunning(); }

  protected:
    void LookUpReferences();
    // The part common to both kinds. False when the entry is not in the catalogue.
    bool SetButtonCommon(int32_t _id);
    // Buildings-unlocked value of the entry, and for a bonus entry of the type it depends on.
    int32_t UnlockedValue(int32_t _id);
    int32_t BonusUnlockedValue(int32_t _id);
    void Unlock();
    // A tap on the unlock control of a locked type whose unlock the crowns do not cover: the
    // crowns are missing, said as for a pack, and the unlock price flashes red.
    void RefuseUnlock();
    // Tells the player which currency is short.
    void ShowMissing(int32_t _currency);
    virtual void PlayBuyFeedback(bool _active) = 0;
    void Show(eng::GameObject* _obj, bool _on);
    void Show(eng::Text* _text, bool _on);
    // What the pack count shows: the tiles a purchase of the entry puts into the stack now.
    std::string PackSize(int32_t _id) const;

  private:
    eng::Routine FlashUnlockPrice();
    eng::RoutineHandle flash_;
};

class UI_Button_AddCards_normal : public UI_Button_AddCards_Base {
  public:
    eng::Button* button_main = nullptr;
    eng::Button* button_unlock_upgrade = nullptr;
    eng::Image* img_background_main = nullptr;
    eng::Image* img_background_upgrade_unlock = nullptr;
    int sprite_background_main_active = 0;
    int sprite_background_main_inactive = 0;
    int sprite_background_upgrade_unlock_active = 0;
    int sprite_background_upgrade_unlock_inactive = 0;
    // Tints that go with the sprites.
    eng::Color color_background_main_active{1, 1, 1, 1};
    eng::Color color_background_main_inactive{0.8f, 0.8f, 0.8f, 1};
    eng::Color color_background_upgrade_unlock_active{1, 1, 1, 1};
    eng::Color color_background_upgrade_unlock_inactive{0.8f, 0.8f, 0.8f, 1};

    std::string feedback_button_m_active = "shop_button_m_active";
    std::string feedback_button_m_inactive = "shop_button_m_inactive";
    std::string feedback_button_u_active = "shop_button_u_active";
    std::string feedback_button_u_inactive = "shop_button_u_inactive";

    void SetButton(int32_t _id) override;
    // Unlocks a locked type, or opens the upgrade view of an unlocked one.
    void UnlockUpgradeButton();

  protected:
    void PlayBuyFeedback(bool _active) override;

  private:
    void SetMainBackground(bool _active);
    void SetUnlockBackground(bool _active);
};

class UI_Button_AddCards : public UI_Button_AddCards_Base {
  public:
    eng::Button* button = nullptr;
    eng::Button* button_lock = nullptr;
    eng::Image* img_background = nullptr;
    int sprite_background_active = 0;
    int sprite_background_inactive = 0;
    eng::Color color_background_active{1, 1, 1, 1};
    eng::Color color_background_inactive{0.8f, 0.8f, 0.8f, 1};
    eng::Text* text_profit = nullptr;
    eng::Text* text_profit_desc = nullptr;

    std::string feedback_button_active = "shop_button_active";
    std::string feedback_button_inactive = "shop_button_inactive";

    void SetButton(int32_t _id) override;
    void UnlockButton();

  protected:
    void PlayBuyFeedback(bool _active) override;

  private:
    void SetBackground(bool _active);
};
