#pragma once
// One card of the upgrade view: production, build cost or tile pack of one normal type, with its
// level, its current value, what one more level changes, and the price of that level in coins.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class DataContainer;
class UI_Panel_Notifications;

class UI_Card_Upgrade : public eng::Component {
  public:
    enum Kind : int32_t { production = 0, buildCost = 1, tilesPack = 2 };

    DataContainer* dataC = nullptr;
    UI_Panel_Notifications* panel_notifications = nullptr;
    int32_t id = 0;
    int32_t type = 0;
    eng::Image* img_icon = nullptr;
    eng::Image* img_icon_2 = nullptr;
    int sprite_icon_plus = -1;
    int sprite_icon_reduce = -1;
    int sprite_icon_coin = 6;
    int sprite_icon_tiles = 2;
    eng::Text* text_title = nullptr;
    eng::Text* text_lvl = nullptr;
    eng::Text* text_value = nullptr;
    eng::Text* text_value_change = nullptr;
    eng::Text* text_price = nullptr;
    double actualPrice = 0;
    std::string feedback_tap_active = "upgrade_tap_active";
    std::string feedback_tap_inactive = "upgrade_tap_inactive";

    // What a card at its kind's highest level says instead of a price, and the line a tap on it
    // shows (only the build cost has a highest level: a tenth off per level, at most nine).
    // Keys in the text tables.
    static constexpr const char* kMaxLevelPrice = "shop.upgrade.maxPrice";
    static constexpr const char* kMaxLevelNotice = "notice.maxLevel";

    void SetCard(int32_t _id, int32_t _type);
    void ButtonUpgrade();
    // The card's kind can go no higher for its entry: nothing is for sale.
    bool AtHighestLevel() const;

    // The card's level as stored on the entry (0 when the card shows nothing).
    int32_t Level() const;

    // A number as plain text: whole numbers without a point, others with up to seven significant
    // digits ("2", "2.5", "12.25").
    static std::string PlainNumber(double _value);

  private:
    void LookUpReferences();
};
