#pragma once
// The coin shop: five packs of coins for gems, each worth a fixed time of the island's current
// coin production (1 hour, 5 hours, 1 day, 3 days, 7 days). An island that produces nothing yet
// is sold packs at five coins a minute. Buying opens the reward panel with exactly the amount the
// shop showed; the coins fly to the counter from there.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/ui/UI_PanelShell.h"

namespace eng {
class Text;
}

class DataContainer;
class UI_Panel_Reward;

class UI_Panel_Shop : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Shop, "shop", PanelId::shop)

  public:
    static constexpr int kPacks = 5;
    static constexpr std::array<int32_t, kPacks> kPackMinutes{60, 300, 1440, 4320, 10080};
    static constexpr double kCoinsPerMinWithoutProduction = 5;
    static constexpr const char* kNotEnoughGems = "notice.notEnoughGems";  // its key in the text tables

    DataContainer* dataC = nullptr;
    UI_Panel_Reward* panel_reward = nullptr;

    // Gem price of each pack (scene configuration).
    std::array<int32_t, kPacks> coinsPack_prices{10, 40, 150, 400, 850};
    std::array<eng::Text*, kPacks> text_coinsPack_value{};
    std::array<eng::Text*, kPacks> text_coinsPack_price{};

    // The coins each pack is worth, as shown when the panel opened.
    std::array<double, kPacks> packValues{};
    double coinsPerMinShown = 0;

    // What pack `_packNr` is worth at `_coinsPerMin` coins a minute.
    static double PackValue(int32_t _packNr, double _coinsPerMin);

    void PanelShown() override { OpenPanel(); }
    void PanelHiding(bool) override { ClosePanel(); }
    void OpenPanel();
    void BuyCoinsPack(int32_t _packNr);
    void ClosePanel();

  private:
    void LookUp();
};
